#pragma once

#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

// The executable's folder of one test: where tessaly.cfg and tessaly.prf live.
struct AppFolder
{
    QTemporaryDir dir;

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// The window's part of the given class and object name, with a warning when it is missing.
template<typename T> T *child(const QObject &window, const char *name)
{
    T *object = window.findChild<T *>(QLatin1String(name));
    if (!object)
        qWarning("no %s named %s", T::staticMetaObject.className(), name);
    return object;
}
