#include "modalhelper.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Tessaly installed by root where users cannot write, used by one of them:
// the test installs it, then starts itself again as the user "nobody", and
// that second run drives the window of the installed folder: it configures
// Tessaly and builds a project.

namespace {

const char installedVariable[] = "TESSALY_INSTALLED";

bool enabled(const TessalyWindow &window, const char *action)
{
    return window.findChild<QAction *>(QLatin1String(action))->isEnabled();
}

// Configure Tessaly, answered with `values`; returns the dialog and the boxes
// that followed it.
QList<ModalHelper::Seen> configure(TessalyWindow &window, const QStringList &values)
{
    ModalHelper modals;
    modals.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
        const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
        for (int i = 0; i < fields.size(); ++i)
            fields.at(i)->setText(values.value(i));
    });
    modals.answer(QStringLiteral("OK")); // a box, if one comes
    window.findChild<QAction *>(QStringLiteral("configureAct"))->trigger();
    // The dialog and what follows it have come and gone by now.
    return modals.seen;
}

// What the second run does, as the unprivileged user: start (which takes the
// Qt found on PATH), configure, then build.
void useAsUser(const QString &installed)
{
    QVERIFY(geteuid() != 0);
    QVERIFY(!QFileInfo(installed).isWritable());
    // As the program's entry names it: the configuration folder is ~/.config/tessaly.
    QCoreApplication::setApplicationName(QStringLiteral("tessaly"));

    const QString cfg = QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/tessaly/tessaly.cfg");
    QVERIFY(!QFile::exists(cfg));
    TessalyWindow window(installed, QString());
    // Debian's qmake6 is on PATH: the first start took its Qt and wrote it down.
    QVERIFY(enabled(window, "dirProjectAct"));
    QVERIFY2(QFile::exists(cfg), qPrintable(cfg));

    const QList<ModalHelper::Seen> seen = configure(window, {"6.4.2", "/usr/lib/qt6", "linux-g++", "/usr"});
    QVERIFY(!seen.isEmpty());
    QVERIFY2(seen.size() == 1, qPrintable(seen.constLast().text)); // no box saying the file cannot be written

    for (const char *action : {"dirProjectAct", "assistantAct", "designerAct", "linguistAct"})
        QVERIFY2(enabled(window, action), action);
    QVERIFY2(QFile::exists(cfg), qPrintable(cfg));

    // And at the next start.
    TessalyWindow restarted(installed, QString());
    QVERIFY(enabled(restarted, "dirProjectAct"));

    // A project of the user's, built with Debian's qmake, make and g++.
    if (!QFile::exists(QStringLiteral("/usr/lib/qt6/bin/qmake")))
        return;
    const QString project = QDir::home().filePath(QStringLiteral("hello"));
    QVERIFY(QDir().mkpath(project));
    QFile source(project + QStringLiteral("/main.cpp"));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("#include <QApplication>\n#include <QLabel>\n"
                 "int main(int argc, char *argv[])\n{\n    QApplication app(argc, argv);\n"
                 "    QLabel label(\"hello\");\n    label.show();\n    return 0;\n}\n");
    source.close();
    ModalHelper folder;
    folder.answer(QString(), ModalHelper::chooseFile(project));
    window.findChild<QAction *>(QStringLiteral("dirProjectAct"))->trigger();
    QVERIFY(folder.waitAnswered());
    auto *messages = window.findChild<QTextEdit *>(QStringLiteral("textMessages"));
    const auto finished = [messages](const char *how) { return messages->toPlainText().count(QLatin1String(how)); };
    window.findChild<QAction *>(QStringLiteral("projectFileAct"))->trigger(); // qmake -project, then qmake
    QTRY_COMPARE_WITH_TIMEOUT(finished("Process finished"), 2, 60000);
    window.findChild<QAction *>(QStringLiteral("buildAct"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(finished("Process finished"), 3, 120000);
    QVERIFY2(finished("Process finished - exit code = 0 ") == 3, qPrintable(messages->toPlainText()));
    QVERIFY(QFileInfo(project + QStringLiteral("/hello")).isExecutable());
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void unprivilegedUserConfiguresAndBuilds();
};

void TestInstall::unprivilegedUserConfiguresAndBuilds()
{
    const QByteArray installedFolder = qgetenv(installedVariable);
    if (!installedFolder.isEmpty()) {
        useAsUser(QFile::decodeName(installedFolder));
        return;
    }
    if (geteuid() != 0)
        QSKIP("installing as root and running as another user needs root");
    const passwd *nobody = getpwnam("nobody");
    if (!nobody)
        QSKIP("this system has no user nobody");
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;

    // A prefix owned by root that everyone may read.
    QTemporaryDir prefix;
    QVERIFY(QFile::setPermissions(prefix.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                     | QFile::ExeOther));
    QProcess install;
    install.start(QStringLiteral(CMAKE_COMMAND),
                  {"--install", QStringLiteral(TESSALY_BUILD_DIR), "--prefix", prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0,
             install.readAllStandardError().constData());
    const QString installed = prefix.filePath(QStringLiteral("lib/tessaly"));
    QVERIFY(QFileInfo(installed + "/tessaly").isExecutable());
    // This test program goes beside it, where the user can run it: the build
    // folder may be closed to others.
    const QString self = prefix.filePath(QStringLiteral("tst_install"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), self));

    QTemporaryDir home;
    QVERIFY(::chown(QFile::encodeName(home.path()).constData(), uid, gid) == 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(installedVariable), installed);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR")); // root's
    QProcess user;
    user.setProcessEnvironment(environment);
    user.setWorkingDirectory(home.path());
    // In the child, before the program starts: become nobody for good.
    user.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    });
    user.start(self, {QStringLiteral("unprivilegedUserConfiguresAndBuilds")});
    QVERIFY(user.waitForFinished(120000));
    const QByteArray output = user.readAllStandardOutput() + user.readAllStandardError();
    QVERIFY2(user.exitStatus() == QProcess::NormalExit && user.exitCode() == 0, output.constData());
    QVERIFY2(output.contains("PASS   : TestInstall::unprivilegedUserConfiguresAndBuilds()"), output.constData());

    // The user's file is the user's, and nothing was written where the program lies.
    const QFileInfo cfg(home.filePath(QStringLiteral(".config/tessaly/tessaly.cfg")));
    QVERIFY(cfg.exists());
    QCOMPARE(cfg.ownerId(), uid);
    QVERIFY(!QFile::exists(installed + "/tessaly.cfg"));
}

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
