#include "project/wholefile.h"

#include "project/allocation.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

bool readWholeFile(QFile &file, QByteArray *bytes)
{
    // The size is only what the file had when asked: it may grow or shrink
    // while it is read, and a file of the system may say 0 and hold more.
    QByteArray read(file.size(), Qt::Uninitialized);
    preferLargePages(read.data(), read.size());
    qint64 got = 0;
    while (got < read.size()) {
        const qint64 count = file.read(read.data() + got, read.size() - got);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        got += count;
    }
    read.truncate(got);
    read += file.readAll();
    *bytes = std::move(read);
    return file.error() == QFileDevice::NoError;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count:
    // through the buffer, commit() would not see it and would keep a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    // A write cut short (the disk filled up, a size limit was reached) says why
    // only when the rest is tried again.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            break;
        written += count;
    }
    if (written != bytes.size()) {
        // The system's reason, taken before cancelling replaces it with its own.
        if (errorString)
            *errorString = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QCoreApplication::translate("TessalyWindow", "only part of the file could be written");
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    return true;
}
