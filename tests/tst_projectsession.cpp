#include "project/projectsession.h"
#include "project/settings.h"
#include "projectfixture.h"

#include <QScopeGuard>

// The project's commands and the steps that follow one another, run by the
// session alone, with no window: the tools are the fake Qt's scripts.
class TestProjectSession : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void newBuildReplacesItsDiagnostics();
    void windowsCommandLines();
    void copiedProjectKeepsTheOriginalsProgram();
    void stoppedGroupForgottenOnceGone();
    void runWhileAToolRuns();
};

namespace {

// A session on a project folder "my proj" beside a fake Qt, with everything it
// reports written down as one line each.
struct Harness
{
    FakeQt qt;
    PathGuard path{qt.dir.filePath("bin") + ':' + QString::fromLocal8Bit(qgetenv("PATH"))};
    QTemporaryDir parent;
    QTemporaryDir settingsFolder;
    QString folder = parent.filePath("my proj");
    Settings settings{settingsFolder.path(), settingsFolder.path(), Platform::posix()};
    DiagnosticsStore store;
    ProjectSession session{Platform::posix(), &settings, &store};
    QStringList log;
    QString output;
    int started = 0;
    bool replaceAnswer = false;
    QString unsaved; // what the save before a build fails on

    Harness()
    {
        QDir().mkpath(folder);
        // CMake configures by writing its cache and a file API reply, and builds with build.sh.
        qt.tool("cmake", "if [ \"$1\" = -S ]; then echo 'cmake configure' >> \"$LOG\"; exec sh ./configure.sh; fi\n"
                         "echo 'cmake build' >> \"$LOG\"\nexec sh ./build.sh\n");
        write("configure.sh", configuresBuildFolder);
        settings.setConfiguration({"6.4.2", qt.dir.path(), "linux-g++", qt.dir.path()});
        settings.assembleEnvironment(QProcess::systemEnvironment());
        session.refreshEnvironment();
        QObject::connect(&session, &ProjectSession::toolStarted, [this] { ++started; });
        QObject::connect(&session, &ProjectSession::standardOutput, [this](const QByteArray &b) { output += b; });
        QObject::connect(&session, &ProjectSession::toolFinished, [this](int code, QProcess::ExitStatus) {
            log << (session.wasStopped() ? "stopped" : QStringLiteral("finished %1").arg(code));
        });
        QObject::connect(&session, &ProjectSession::programToDebug, [this](const QString &program, const QString &) {
            log << "debug " + QFileInfo(program).fileName();
        });
        QObject::connect(&session, &ProjectSession::toolFailed, [this](const QString &program, const QString &) {
            log << "cannot start " + program;
        });
        QObject::connect(&session, &ProjectSession::message, [this](const QString &text, ProjectSession::MessageKind kind) {
            log << (kind == ProjectSession::MessageKind::Failure ? "failure: " : "note: ") + text;
        });
        QObject::connect(&session, &ProjectSession::refused, [this](ProjectSession::Refusal why, const QString &) {
            const char *names[] = {"no project", "no project file", "no Makefile", "no program"};
            log << QStringLiteral("refused: ") + names[int(why)];
        });
        session.setAsk([this](ProjectSession::Question, const QString &) {
            log << "asked";
            return replaceAnswer;
        });
        session.setSaveDocuments([this] {
            log << "saved";
            return unsaved;
        });
    }

    void write(const QString &name, const QByteArray &bytes, bool executable = false) const
    {
        writeFile(folder + "/" + name, bytes, executable);
    }
    QString program() const { return folder + "/my proj"; }
    bool idle() const { return !session.isBusy(); }
};

// What build.sh writes: a program that leaves a mark when it runs.
const QByteArray makesProgram = "printf '#!/bin/sh\\ntouch \"%s\"\\n' \"$PWD/ran\" > 'my proj'; chmod +x 'my proj'\n";
// A tool that waits to be stopped.
const QByteArray waits = "echo waiting; exec sleep 60\n";

} // namespace

void TestProjectSession::steps_data()
{
    QTest::addColumn<QString>("project");  // the files the folder holds: "pro", "Makefile", "CMake"
    QTest::addColumn<QString>("command");  // "project file", "makefile", "build", "build and run", "run"
    QTest::addColumn<QByteArray>("tool");  // what the build (or qmake -project) does
    QTest::addColumn<int>("stopAt");       // Stop once this many tools have started; 0: never
    QTest::addColumn<QString>("calls");    // the fake tools' log
    QTest::addColumn<QStringList>("log");  // what the session reported
    QTest::addColumn<bool>("ran");         // the program was started

    const QString qmakeProject = "qmake -project QT += widgets\n";
    QTest::newRow("Project file, then Makefile") << "" << "project file" << QByteArray() << 0
                                                 << qmakeProject + "qmake CONFIG+=debug\n"
                                                 << QStringList{"finished 0", "finished 0"} << false;
    QTest::newRow("Project file replaced: answered no") << "pro" << "project file" << QByteArray() << 0 << ""
                                                        << QStringList{"asked"} << false;
    QTest::newRow("Makefile without a project file") << "" << "makefile" << QByteArray() << 0 << ""
                                                     << QStringList{"refused: no project file"} << false;
    QTest::newRow("Build, then Run") << "Makefile" << "build and run" << makesProgram << 0 << "make\n"
                                     << QStringList{"saved", "finished 0"} << true;
    QTest::newRow("Build alone runs nothing") << "Makefile" << "build" << makesProgram << 0 << "make\n"
                                              << QStringList{"saved", "finished 0"} << false;
    // The old program went before the build, so Run finds nothing.
    QTest::newRow("failed Build, then Run") << "Makefile" << "build and run" << QByteArray("exit 2\n") << 0 << "make\n"
                                            << QStringList{"saved", "finished 2", "refused: no program"} << false;
    // Debug builds first, and hands over the program only after a build that went through.
    QTest::newRow("Build, then Debug") << "Makefile" << "debug" << makesProgram << 0 << "make\n"
                                       << QStringList{"saved", "finished 0", "debug my proj"} << false;
    QTest::newRow("failed Build, then no Debug") << "Makefile" << "debug" << QByteArray("exit 2\n") << 0 << "make\n"
                                                 << QStringList{"saved", "finished 2"} << false;
    QTest::newRow("Build without a Makefile") << "" << "build and run" << makesProgram << 0 << ""
                                              << QStringList{"saved", "refused: no Makefile"} << false;
    QTest::newRow("Run alone") << "program" << "run" << QByteArray() << 0 << "" << QStringList{} << true;
    QTest::newRow("CMake: configure, then Build") << "CMake" << "build" << QByteArray("true\n") << 0
                                                  << "cmake configure\ncmake build\n"
                                                  << QStringList{"saved", "finished 0", "saved", "finished 0"} << false;
    QTest::newRow("CMake: a failed configuration stops the sequence")
        << "CMake, failing" << "build and run" << QByteArray("true\n") << 0 << "cmake configure\n"
        << QStringList{"saved", "finished 1", "failure: The configuration failed: the project is not built."} << false;
    QTest::newRow("CMake: a configuration that describes no build folder is not run again")
        << "CMake, no reply" << "build" << QByteArray("true\n") << 0 << "cmake configure\n"
        << QStringList{"saved", "finished 0", "saved", "failure: The configuration failed: the project is not built."}
        << false;
    QTest::newRow("CMake: a build folder of the user's own, answered no")
        << "CMake, user's build folder" << "build and run" << QByteArray("true\n") << 0 << ""
        << QStringList{"saved", "asked"} << false;
    QTest::newRow("Stop during Project file") << "" << "project file" << waits << 1 << qmakeProject
                                              << QStringList{"stopped"} << false;
    QTest::newRow("Stop during the configuration") << "CMake, waiting" << "build and run" << QByteArray("true\n") << 1
                                                   << "cmake configure\n" << QStringList{"saved", "stopped"} << false;
    QTest::newRow("Stop during Build") << "Makefile" << "build and run" << makesProgram + waits << 1 << "make\n"
                                       << QStringList{"saved", "stopped"} << false;
}

void TestProjectSession::steps()
{
    QFETCH(QString, project);
    QFETCH(QString, command);
    QFETCH(QByteArray, tool);
    QFETCH(int, stopAt);
    QFETCH(bool, ran);
    Harness h;
    if (project == "pro" || project == "Makefile")
        h.write("my proj.pro", "");
    if (project == "Makefile")
        h.write("Makefile", "all:\n");
    if (project == "program")
        h.write("my proj", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n", true);
    if (project.startsWith("CMake"))
        h.write("CMakeLists.txt", "project(x)\n");
    if (project == "CMake, failing")
        h.write("configure.sh", "exit 1\n");
    if (project == "CMake, user's build folder") {
        QDir(h.folder).mkdir("build");
        h.write("build/deploy.sh", "scp app server:\n");
    }
    if (project == "CMake, no reply")
        h.write("configure.sh", "true\n");
    if (project == "CMake, waiting")
        h.write("configure.sh", waits);
    h.write("build.sh", tool);
    if (command == "project file" && !tool.isEmpty())
        h.qt.tool("qmake", "[ \"$1\" = -query ] && exit 0\necho \"qmake $*\" >> \"$LOG\"\n" + tool);
    h.session.openFolder(h.folder);

    if (command == "project file")
        h.session.createProjectFile();
    else if (command == "makefile")
        h.session.createMakefiles();
    else if (command == "run")
        h.session.run();
    else if (command == "debug")
        h.session.debug();
    else
        h.session.build(command == "build and run");

    if (stopAt > 0) {
        QTRY_COMPARE(h.started, stopAt);
        QTRY_VERIFY(h.output.contains("waiting"));
        QVERIFY(h.session.canStop());
        h.session.stop();
        QVERIFY(!h.session.canStop());
        QVERIFY(h.session.isBusy());
    }
    QTRY_VERIFY_WITH_TIMEOUT(h.idle(), 20000);
    QTEST(h.qt.calls(), "calls");
    QTEST(h.log, "log");
    if (ran)
        QTRY_VERIFY(QFile::exists(h.folder + "/ran"));
    else
        QVERIFY(!QFile::exists(h.folder + "/ran"));
}

// While a tool runs, a command starts nothing and touches nothing: no document
// saved, no program removed. A build's diagnostics last until the next build.
void TestProjectSession::newBuildReplacesItsDiagnostics()
{
    Harness h;
    h.write("my proj.pro", "");
    h.write("Makefile", "all:\n");
    h.write("build.sh", "echo 'main.cpp:3:5: error: first' >&2\n" + makesProgram + "read x\n");
    h.session.openFolder(h.folder);
    h.session.build();
    QTRY_VERIFY(QFile::exists(h.program()));
    QTRY_COMPARE(h.store.forFile(h.folder + "/main.cpp").size(), 1);

    h.log.clear();
    h.session.build(true);
    h.session.createProjectFile();
    QCOMPARE(h.log, QStringList(2, "failure: A tool is still running: the command was not started."));
    QVERIFY(QFile::exists(h.program()));

    // The first build ends, and a second one says something else.
    auto *process = h.session.findChild<QProcess *>();
    process->write("\n");
    QTRY_VERIFY(h.idle());
    h.write("build.sh", "echo 'util.cpp:7: warning: second' >&2\n");
    h.session.build();
    QTRY_VERIFY(h.idle());
    QVERIFY(h.store.forFile(h.folder + "/main.cpp").isEmpty());
    const QList<Diagnostic> second = h.store.forFile(h.folder + "/util.cpp");
    QCOMPARE(second.size(), 1);
    QCOMPARE(second.at(0).kind, DiagnosticKind::Warning);
    QCOMPARE(second.at(0).line, 7);

    // A document that cannot be saved cancels the build before anything else.
    h.log.clear();
    h.unsaved = "main.cpp";
    h.session.build(true);
    QCOMPARE(h.log, QStringList({"saved", "failure: Build cancelled: main.cpp could not be saved"}));
    QVERIFY(h.idle());
    QCOMPARE(h.qt.calls(), "make\nmake\n");
}

// The session as it runs on Windows: Build goes through COMSPEC with Qt's
// make.bat, and qmake is Qt's own, named with backslashes.
void TestProjectSession::windowsCommandLines()
{
    // Every path the session builds is a plain file name in the current folder.
    QTemporaryDir here;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.path()));
    const QByteArray savedComspec = qgetenv("COMSPEC");
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(previous);
        qputenv("COMSPEC", savedComspec);
    });
    writeFile(here.filePath("cmd.sh"), "#!/bin/sh\nprintf '%s\\n' \"$*\" > '" + here.filePath("cmd.log").toUtf8() + "'\n", true);
    qputenv("COMSPEC", QFile::encodeName(here.filePath("cmd.sh")));

    Settings settings(here.path(), here.path(), Platform::windows());
    settings.setConfiguration({"4.3.3", "C:\\Qt\\4.3.3", "win32-g++", "C:\\MinGW"});
    settings.assembleEnvironment(QProcess::systemEnvironment());
    DiagnosticsStore store;
    ProjectSession session(Platform::windows(), &settings, &store);
    QStringList failed;
    connect(&session, &ProjectSession::toolFailed, [&](const QString &program, const QString &) { failed << program; });
    QVERIFY(QDir(here.path()).mkdir("proj"));
    session.openFolder(here.filePath("proj"));
    QCOMPARE(session.folder(), QString(here.filePath("proj")).replace('/', '\\'));
    QVERIFY(QDir(here.path()).mkdir(session.folder()));
    writeFile(here.filePath(session.folder() + "\\Makefile"), "all:\n");

    session.build();
    QTRY_VERIFY(!session.isBusy());
    QCOMPARE(readFile(here.filePath("cmd.log")), "/c C:\\Qt\\4.3.3\\bin\\make.bat\n");

    writeFile(here.filePath(session.folder() + "\\proj.pro"), "");
    session.createMakefiles();
    QTRY_VERIFY(!session.isBusy());
    QCOMPARE(failed, QStringList{"C:\\Qt\\4.3.3\\bin\\qmake"});
}

// A CMake project copied whole: its build folder's reply still describes the
// original's, whose program Build must not remove nor Run start.
void TestProjectSession::copiedProjectKeepsTheOriginalsProgram()
{
    Harness h;
    const QString original = h.parent.filePath("original/build");
    QVERIFY(QDir().mkpath(original));
    QVERIFY(QFile::copy("/usr/bin/true", original + "/app"));
    const QString replies = h.folder + "/build/.cmake/api/v1/reply";
    QVERIFY(QDir().mkpath(replies));
    writeFile(h.folder + "/build/CMakeCache.txt", "");
    writeFile(replies + "/index-1.json", R"({"reply": {"codemodel-v2": {"jsonFile": "codemodel.json"}}})");
    writeFile(replies + "/codemodel.json",
              QString(R"({"paths": {"build": "%1"}, "configurations": [{"projects": [{"name": "app"}],
                          "targets": [{"name": "app", "jsonFile": "app.json"}]}]})").arg(original).toUtf8());
    writeFile(replies + "/app.json", R"({"type": "EXECUTABLE", "artifacts": [{"path": "app"}]})");
    h.write("CMakeLists.txt", "project(app)\n");
    h.write("build.sh", "true\n");
    h.session.openFolder(h.folder);

    h.session.run();
    QCOMPARE(h.log, QStringList{"refused: no program"});
    h.session.build();
    QTRY_VERIFY(h.idle());
    QCOMPARE(h.qt.calls(), "cmake configure\ncmake build\n");
    QVERIFY(QFile::exists(original + "/app"));
}

// A stopped tool whose whole group ended at once leaves nothing to the grace:
// the group's number may go to a new process, which a late SIGKILL must not
// reach, and the commands need not wait for the grace.
void TestProjectSession::stoppedGroupForgottenOnceGone()
{
    Harness h;
    h.write("my proj.pro", "");
    h.write("lupdate.sh", waits);
    h.session.openFolder(h.folder);
    bool busyAtTheEnd = true;
    connect(&h.session, &ProjectSession::toolFinished, [&] { busyAtTheEnd = h.session.isBusy(); });
    h.session.updateTranslations();
    QTRY_VERIFY(h.output.contains("waiting"));
    h.session.stop();
    QTRY_COMPARE(h.log, QStringList{"stopped"});
    QVERIFY(!busyAtTheEnd);
}

// Run given while Project file runs comes after the Makefile step that was to
// follow, and says so; given while a stopped tool ends, it is refused.
void TestProjectSession::runWhileAToolRuns()
{
    Harness h;
    h.qt.tool("qmake", "[ \"$1\" = -query ] && exit 0\necho \"qmake $*\" >> \"$LOG\"\n"
                       "if [ \"$1\" = -project ]; then : > \"${PWD##*/}.pro\"; read x; else echo all: > Makefile; fi\n");
    h.write("my proj", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n", true);
    h.session.openFolder(h.folder);
    h.session.createProjectFile();
    QTRY_COMPARE(h.started, 1);
    h.session.run();
    h.session.run();
    QCOMPARE(h.log, QStringList(2, "note: Run will follow when the running tool has finished."));
    QVERIFY(!QFile::exists(h.folder + "/ran"));
    h.session.findChild<QProcess *>()->write("\n");
    QTRY_VERIFY(QFile::exists(h.folder + "/ran"));
    QTRY_VERIFY(h.idle());
    QCOMPARE(h.qt.calls(), "qmake -project QT += widgets\nqmake CONFIG+=debug\n");
    QCOMPARE(h.log.mid(2), QStringList({"finished 0", "finished 0"}));

    QVERIFY(QFile::remove(h.folder + "/ran"));
    h.write("lupdate.sh", waits);
    h.log.clear();
    h.session.updateTranslations();
    QTRY_VERIFY(h.output.contains("waiting"));
    h.session.stop();
    h.session.run();
    QTRY_VERIFY(h.idle());
    QCOMPARE(h.log, QStringList({"failure: A tool is still running: the command was not started.", "stopped"}));
    QVERIFY(!QFile::exists(h.folder + "/ran"));
}

QTEST_MAIN(TestProjectSession)
#include "tst_projectsession.moc"
