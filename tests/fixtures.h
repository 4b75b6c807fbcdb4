#pragma once

#include "editor/tsediteurchild.h"
#include "modalhelper.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

// Nothing a test does reaches the user's own configuration folder.
inline const bool settingsIsolated = (QStandardPaths::setTestModeEnabled(true), true);

// Files are put into editors in pieces of a few characters until the end of
// the scope, so that even small files load a piece at a time.
struct SmallLoadPieces
{
    static constexpr qsizetype length = 4;
    const qsizetype saved = TsEditeurChild::setLoadPieceLength(length);
    ~SmallLoadPieces() { TsEditeurChild::setLoadPieceLength(saved); }
};

// The executable's folder of one test, which the tests give the window as the
// folder of tessaly.cfg and tessaly.prf too.
struct AppFolder
{
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const { writeFile(path(name), bytes); }
    QByteArray read(const QString &name) const { return readFile(path(name)); }
};

// PATH for the length of one test.
struct PathGuard
{
    const QByteArray saved = qgetenv("PATH");
    explicit PathGuard(const QString &path) { qputenv("PATH", QFile::encodeName(path)); }
    ~PathGuard() { qputenv("PATH", saved); }
};

// A machine where no Qt is found: nothing on PATH, for a window that must
// start unconfigured rather than take the Qt it finds.
struct NoQtOnPath
{
    QTemporaryDir empty;
    PathGuard path{empty.path()};
};

// The French interface for the length of a scope, when `french` says so: the
// translation built beside the program. A translator leaves the application
// when it is destroyed.
struct FrenchInterface
{
    QTranslator translator;
    explicit FrenchInterface(bool french = true)
    {
        if (!french)
            return;
        [this] {
            QVERIFY(translator.load(QStringLiteral(TESSALY_BUILD_DIR "/tessaly_fr")));
            QVERIFY(QCoreApplication::installTranslator(&translator));
        }();
    }
};

// The window's part of the given class and object name, with a warning when it is missing.
template<typename T> T *child(const QObject &window, const QString &name)
{
    T *object = window.findChild<T *>(name);
    if (!object)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return object;
}

// One running main window in a folder of its own, with a folder for documents.
struct Session
{
    AppFolder app;
    QTemporaryDir files;
    std::unique_ptr<TessalyWindow> window;
    QMdiArea *area = nullptr;

    // `configuration` and `preferences` become tessaly.cfg and tessaly.prf
    // before the window reads them. clangd stays off unless the test is about
    // it: what it would say of the documents is not what other tests look at.
    explicit Session(const QString &startFile = QString(), const QByteArray &configuration = QByteArray(),
                     const QByteArray &preferences = QByteArray(), bool codeModel = false)
    {
        if (!codeModel)
            app.write("tessaly.ini", "[CodeModel]\nUseClangd=false\n");
        if (!configuration.isEmpty())
            app.write("tessaly.cfg", configuration);
        if (!preferences.isEmpty())
            app.write("tessaly.prf", preferences);
        window = std::make_unique<TessalyWindow>(app.dir.path(), startFile, app.dir.path());
        area = window->findChild<QMdiArea *>();
        window->resize(900, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    QString file(const QString &name) const { return files.filePath(name); }
    QAction *action(const char *name) const { return child<QAction>(*window, name); }
    QString label(const char *name) const { return child<QLabel>(*window, name)->text(); }

    TsEditeurChild *active() const
    {
        QMdiSubWindow *frame = area->currentSubWindow();
        return frame ? qobject_cast<TsEditeurChild *>(frame->widget()) : nullptr;
    }
    QList<TsEditeurChild *> children() const
    {
        QList<TsEditeurChild *> list;
        for (QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder))
            list << qobject_cast<TsEditeurChild *>(frame->widget());
        return list;
    }

    TsEditeurChild *newDocument() const
    {
        action("newAct")->trigger();
        return active();
    }

    // The Open command, with the dialog answered. `startFolder` receives the
    // folder the dialog started in.
    TsEditeurChild *open(const QString &path, QString *startFolder = nullptr) const
    {
        ModalHelper dialogs;
        dialogs.answer(QString(), [&](QWidget *widget) {
            if (startFolder)
                *startFolder = qobject_cast<QFileDialog *>(widget)->directory().absolutePath();
            ModalHelper::chooseFile(path)(widget);
        });
        action("openAct")->trigger();
        [&] { QVERIFY(dialogs.waitAnswered()); }();
        return active();
    }
};

// Opens a file that the window refuses, at start-up or through Open: the text
// of the box that said why. The window goes on, with no document.
inline QString refusalOfOpening(const QString &path, bool atStartUp)
{
    ModalHelper boxes;
    std::unique_ptr<Session> session;
    if (atStartUp) {
        boxes.answer(QStringLiteral("OK"));
        session = std::make_unique<Session>(path);
    } else {
        session = std::make_unique<Session>();
        boxes.answer(QString(), ModalHelper::chooseFile(path));
        boxes.answer(QStringLiteral("OK"));
        session->action("openAct")->trigger();
    }
    [&] {
        QVERIFY(boxes.waitAnswered());
        QCOMPARE(boxes.seen.last().title, QStringLiteral("MDI"));
        QTRY_VERIFY(session->area->subWindowList().isEmpty());
        QVERIFY(session->window->isVisible());
    }();
    return boxes.seen.isEmpty() ? QString() : boxes.seen.last().text;
}
