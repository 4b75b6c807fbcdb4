/*
 * Table-driven checks of the functions that tell the tools' paths for Windows and Unix, build the
 * environment of a child process, read qmake's answer and find an installed Qt. Each test slot
 * takes its rows from the slot of the same name ending in _data and compares whole results, so the
 * order of the variables and of the PATH folders counts as much as their values. The platform is a
 * value handed to the functions, so the Windows rows run on Unix too. Finding a Qt is the
 * exception: it runs shell scripts put in a temporary folder. The rows share the two sample
 * configurations and are otherwise independent of each other.
 */
#include "project/environment.h"
#include "core/platform.h"
#include "project/qtdetection.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Lets the test tables carry these types as columns; addColumn and QFETCH go through QVariant.
Q_DECLARE_METATYPE(Platform)
Q_DECLARE_METATYPE(Configuration)

char *toString(const Configuration &c)
{
    // QCOMPARE finds this overload by the argument's type and prints both configurations when they
    // differ. It must return memory allocated with new[], as QTest::toString does, because the
    // test library deletes it.
    return QTest::toString(QStringList{c.qtVersion, c.qtDir, c.qmakeSpec, c.mingwDir}.join(" | "));
}

namespace {

// The fields are the Qt version, the Qt folder, the make spec and the compiler's folder. The last
// is given without its bin: C:\MinGW shows up in PATH as C:\MinGW\bin.
const Configuration windowsQt{"4.3.3", "C:\\Qt\\4.3.3", "win32-g++", "C:\\MinGW"};
// The compiler's folder is /usr, so /usr/bin is the folder expected in PATH.
const Configuration debian{"6.4.2", "/usr/lib/qt6", "linux-g++", "/usr"};

// A Windows environment as QProcess::systemEnvironment() gives it.
QStringList windowsSystem(const QString &path)
{
    // The path argument is a whole entry, name included, so that a row chooses between Path and
    // PATH. It stands in the middle of the list, which shows whether an entry is rewritten in
    // place or moved to the end.
    return {"ALLUSERSPROFILE=C:\\ProgramData", "ComSpec=C:\\WINDOWS\\system32\\cmd.exe", path,
            "PSModulePath=C:\\Program Files\\WindowsPowerShell\\Modules", "windir=C:\\WINDOWS"};
}

} // namespace

// Qt Test runs a slot once for each row of its _data slot. A QFETCH must name a column of that
// slot and use the same type, or the test aborts at run time.
class TestEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void platform_data();
    void platform();
    void assemble_data();
    void assemble();
    void launchers_data();
    void launchers();
    void parseQuery_data();
    void parseQuery();
    void detect_data();
    void detect();
};

void TestEnvironment::platform_data()
{
    QTest::addColumn<Platform>("platform");
    // In order: Qt's bin, the System32 folder, the built program, qmake, lupdate and designer. The
    // test builds its list in the same order.
    QTest::addColumn<QStringList>("paths"); // derived from C:\Qt\4.3.3\bin or /usr/lib/qt6/bin and the project "hello"
    QTest::addColumn<QString>("buildProgram");
    QTest::addColumn<QStringList>("buildArguments");
    QTest::addColumn<QString>("pathListSeparator");
    QTest::addColumn<bool>("namesIgnoreCase");

    // Only the built program and designer carry .exe here; qmake and lupdate are named without it.
    // The program is expected in the project's release subfolder, and the build goes through the
    // command interpreter, which runs make.bat from Qt's bin.
    QTest::newRow("Windows") << Platform::windows()
                             << QStringList{"C:\\Qt\\4.3.3\\bin", "C:\\WINDOWS\\System32", "C:\\dev\\hello\\release\\hello.exe",
                                            "C:\\Qt\\4.3.3\\bin\\qmake", "C:\\Qt\\4.3.3\\bin\\lupdate",
                                            "C:\\Qt\\4.3.3\\bin\\designer.exe"}
                             << "C:\\WINDOWS\\system32\\cmd.exe"
                             << QStringList{"/c", "C:\\Qt\\4.3.3\\bin\\make.bat"} << ";" << true;
    // There is no System32 folder, so its place holds an empty string, and the program lies
    // directly in the project folder.
    QTest::newRow("Unix") << Platform::posix()
                          << QStringList{"/usr/lib/qt6/bin", "", "/home/ana/hello/hello", "/usr/lib/qt6/bin/qmake",
                                         "/usr/lib/qt6/bin/lupdate", "/usr/lib/qt6/bin/designer"}
                          << "/bin/sh" << QStringList{"-c", "make"} << ":" << false;
}

void TestEnvironment::platform()
{
    QFETCH(Platform, platform);
    QFETCH(QStringList, paths);
    QFETCH(QString, buildProgram);
    QFETCH(QStringList, buildArguments);
    QFETCH(QString, pathListSeparator);
    QFETCH(bool, namesIgnoreCase);

    const bool windows = platform.isWindows;
    const QString qtDir = windows ? "C:\\Qt\\4.3.3" : "/usr/lib/qt6";
    const QString qtBin = platform.binFolder(qtDir);
    const QString project = windows ? "C:\\dev\\hello" : "/home/ana/hello";
    // The inner parentheses are needed: without them the macro would take the commas between the
    // braces as its own argument separators.
    QCOMPARE((QStringList{qtBin, platform.system32("C:\\WINDOWS"), platform.executable(project, "hello"),
                          platform.qtTool(qtBin, "qmake"), platform.qtTool(qtBin, "lupdate"),
                          platform.qtProgram(qtBin, "designer")}),
             paths);
    // Both rows pass the Windows interpreter. Unix must ignore it and answer /bin/sh.
    QCOMPARE(platform.buildProgram("C:\\WINDOWS\\system32\\cmd.exe"), buildProgram);
    QCOMPARE(platform.buildArguments(qtBin), buildArguments);
    QCOMPARE(QString(platform.pathListSeparator), pathListSeparator);
    QCOMPARE(platform.sameName("Path", "PATH"), namesIgnoreCase);
    QVERIFY(platform.sameName("PATH", "PATH"));
    // The whole name has to match; a name that merely ends in PATH is another variable.
    QVERIFY(!platform.sameName("MANPATH", "PATH"));
    QCOMPARE(platform.documentsCrLf, windows);
    QCOMPARE(platform.separator, windows ? "\\" : "/");
}

void TestEnvironment::assemble_data()
{
    QTest::addColumn<Platform>("platform");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<Configuration>("configuration");
    QTest::addColumn<QStringList>("expected");
    // Null and empty compare equal as strings, so the difference matters only to the two checks of
    // the missing flags.
    QTest::addColumn<QString>("comspec"); // null: reported missing
    QTest::addColumn<QString>("winDir");

    const Platform windows = Platform::windows();
    const Platform posix = Platform::posix();

    // System32 is found in the Path although its case differs, so just the two bin folders are
    // appended. The entry keeps its place but is renamed PATH, while QTDIR and QMAKESPEC, which
    // were absent, go to the end.
    QTest::newRow("Windows: Path rewritten as PATH with the missing folders")
        << windows << windowsSystem("Path=C:\\WINDOWS\\system32;C:\\WINDOWS") << windowsQt
        << QStringList{"ALLUSERSPROFILE=C:\\ProgramData", "ComSpec=C:\\WINDOWS\\system32\\cmd.exe",
                       "PATH=C:\\WINDOWS\\system32;C:\\WINDOWS;C:\\Qt\\4.3.3\\bin;C:\\MinGW\\bin",
                       "PSModulePath=C:\\Program Files\\WindowsPowerShell\\Modules", "windir=C:\\WINDOWS",
                       "QTDIR=C:\\Qt\\4.3.3", "QMAKESPEC=win32-g++"}
        << "C:\\WINDOWS\\system32\\cmd.exe" << "C:\\WINDOWS";

    // With no folder to add the entry is not touched at all: even its name stays Path.
    QTest::newRow("Windows: folders already there in any case leave Path alone")
        << windows << windowsSystem("Path=c:\\qt\\4.3.3\\BIN;C:\\MINGW\\bin;c:\\windows\\SYSTEM32") << windowsQt
        << QStringList{"ALLUSERSPROFILE=C:\\ProgramData", "ComSpec=C:\\WINDOWS\\system32\\cmd.exe",
                       "Path=c:\\qt\\4.3.3\\BIN;C:\\MINGW\\bin;c:\\windows\\SYSTEM32",
                       "PSModulePath=C:\\Program Files\\WindowsPowerShell\\Modules", "windir=C:\\WINDOWS",
                       "QTDIR=C:\\Qt\\4.3.3", "QMAKESPEC=win32-g++"}
        << "C:\\WINDOWS\\system32\\cmd.exe" << "C:\\WINDOWS";

    // Names ignore case here, so qmakespec and QMAKESPEC are one variable. The first takes the new
    // value and the standard spelling where it stands, and the second is dropped, which leaves a
    // single entry.
    QTest::newRow("Windows: QTDIR kept when equal, others replaced where they stand")
        << windows
        << QStringList{"COMSPEC=C:\\WINDOWS\\system32\\cmd.exe", "QTDIR=C:\\Qt\\4.3.3", "qmakespec=win32-msvc",
                       "PATH=C:\\WINDOWS\\System32", "QMAKESPEC=win32-icc", "WinDir=C:\\WINDOWS"}
        << windowsQt
        << QStringList{"COMSPEC=C:\\WINDOWS\\system32\\cmd.exe", "QTDIR=C:\\Qt\\4.3.3", "QMAKESPEC=win32-g++",
                       "PATH=C:\\WINDOWS\\System32;C:\\Qt\\4.3.3\\bin;C:\\MinGW\\bin", "WinDir=C:\\WINDOWS"}
        << "C:\\WINDOWS\\system32\\cmd.exe" << "C:\\WINDOWS";

    // MY_QTDIR, QTDIR_OLD and MANPATH pass through untouched. As there is no PATH, one is created
    // after QTDIR and QMAKESPEC, with Qt's bin, the compiler's bin and System32 in that order.
    QTest::newRow("Windows: names, not parts of names")
        << windows
        << QStringList{"MY_QTDIR=C:\\old", "COMSPEC=C:\\cmd.exe", "QTDIR_OLD=x", "WinDir=C:\\WINDOWS",
                       "MANPATH=C:\\man"}
        << windowsQt
        << QStringList{"MY_QTDIR=C:\\old", "COMSPEC=C:\\cmd.exe", "QTDIR_OLD=x", "WinDir=C:\\WINDOWS",
                       "MANPATH=C:\\man", "QTDIR=C:\\Qt\\4.3.3", "QMAKESPEC=win32-g++",
                       "PATH=C:\\Qt\\4.3.3\\bin;C:\\MinGW\\bin;C:\\WINDOWS\\System32"}
        << "C:\\cmd.exe" << "C:\\WINDOWS";

    // An empty configuration still gives folders, made of an empty base and \bin. Both are added
    // although they are equal: added folders are not compared with each other. The null strings at
    // the end expect both missing flags to be set.
    QTest::newRow("Windows: COMSPEC and WinDir missing")
        << windows << QStringList{"PATH=C:\\tools"} << Configuration()
        << QStringList{"PATH=C:\\tools;\\bin;\\bin;\\System32", "QTDIR=", "QMAKESPEC="} << QString() << QString();

    // PATH already has /usr/bin, so only Qt's bin is appended. MAKEFLAGS=-j4 comes from the job
    // count of 4 that the test passes, and COMSPEC is neither used nor removed.
    QTest::newRow("Unix: Debian")
        << posix
        << QStringList{"HOME=/root", "PATH=/usr/local/bin:/usr/bin:/bin", "MANPATH=/usr/share/man",
                       "COMSPEC=/not/read"}
        << debian
        << QStringList{"HOME=/root", "PATH=/usr/local/bin:/usr/bin:/bin:/usr/lib/qt6/bin", "MANPATH=/usr/share/man",
                       "COMSPEC=/not/read", "QTDIR=/usr/lib/qt6", "QMAKESPEC=linux-g++", "MAKEFLAGS=-j4"}
        << "" << "";

    // Case counts on Unix: Path and qtdir are other variables, and /USR/LIB/QT6/BIN is another
    // folder, so both bins are appended. The second QTDIR goes away, and the user's -j1 wins over
    // the job count.
    QTest::newRow("Unix: exact names and folders, the user's MAKEFLAGS kept")
        << posix
        << QStringList{"Path=/opt/other", "qtdir=/opt/old", "PATH=/USR/LIB/QT6/BIN:/bin", "MAKEFLAGS=-j1",
                       "QTDIR=/opt/qt5", "QTDIR=/opt/stale"}
        << debian
        << QStringList{"Path=/opt/other", "qtdir=/opt/old", "PATH=/USR/LIB/QT6/BIN:/bin:/usr/lib/qt6/bin:/usr/bin",
                       "MAKEFLAGS=-j1", "QTDIR=/usr/lib/qt6", "QMAKESPEC=linux-g++"}
        << "" << "";

    // A PATH that has to be created comes after QMAKESPEC and before MAKEFLAGS.
    QTest::newRow("Unix: no PATH") << posix << QStringList{"HOME=/root"} << debian
                                   << QStringList{"HOME=/root", "QTDIR=/usr/lib/qt6", "QMAKESPEC=linux-g++",
                                                  "PATH=/usr/lib/qt6/bin:/usr/bin", "MAKEFLAGS=-j4"}
                                   << "" << "";

    // An entry without an equals sign still counts as PATH and is completed where it stands.
    QTest::newRow("Unix: PATH without a value") << posix << QStringList{"HOME=/root", "PATH"} << debian
                                                << QStringList{"HOME=/root", "PATH=/usr/lib/qt6/bin:/usr/bin",
                                                               "QTDIR=/usr/lib/qt6", "QMAKESPEC=linux-g++",
                                                               "MAKEFLAGS=-j4"}
                                                << "" << "";
    // No separator may precede the first folder: an empty element of a Unix PATH means the current
    // folder.
    QTest::newRow("Unix: empty PATH") << posix << QStringList{"PATH=", "HOME=/root"} << debian
                                      << QStringList{"PATH=/usr/lib/qt6/bin:/usr/bin", "HOME=/root",
                                                     "QTDIR=/usr/lib/qt6", "QMAKESPEC=linux-g++", "MAKEFLAGS=-j4"}
                                      << "" << "";
}

void TestEnvironment::assemble()
{
    QFETCH(Platform, platform);
    QFETCH(QStringList, system);
    QFETCH(Configuration, configuration);
    QFETCH(QStringList, expected);
    QFETCH(QString, comspec);
    QFETCH(QString, winDir);

    const BuildEnvironment first = assembleEnvironment(platform, system, configuration, 4);
    QCOMPARE(first.variables, expected);
    QCOMPARE(first.comspec, comspec);
    QCOMPARE(first.winDir, winDir);
    // The flags belong to Windows alone. On Unix they stay false whatever the strings hold.
    QCOMPARE(first.comspecMissing, platform.isWindows && comspec.isNull());
    QCOMPARE(first.winDirMissing, platform.isWindows && winDir.isNull());

    // Built from the program's own environment each time, so a second run gives the same list.
    QCOMPARE(assembleEnvironment(platform, system, configuration, 4).variables, expected);
}

void TestEnvironment::launchers_data()
{
    QTest::addColumn<Platform>("platform");
    // The names are looked for as parts of this text, so "ccache distcc" installs both.
    QTest::addColumn<QString>("installed"); // the launchers this machine has
    QTest::addColumn<QStringList>("user");   // the program's own environment, less PATH
    QTest::addColumn<bool>("useCcache");
    QTest::addColumn<QString>("hosts");      // the preference
    // The child's PATH, CCACHE_PREFIX, DISTCC_HOSTS and MAKEFLAGS ("-" for none),
    // and the launchers as the Starting line names them.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("shown");

    const Platform posix = Platform::posix();
    // Both bin folders of the Debian configuration are already in it, so on Unix a launcher's
    // folder in front is the only change a row can show.
    const QString path = "/usr/lib/qt6/bin:/usr/bin:/bin";
    const QString ccachePath = "/usr/lib/ccache:" + path;
    const QString distccPath = "/usr/lib/distcc:" + path;
    // Two hosts and an option: --randomize must not be counted, hence "2 hosts" in the rows below.
    const QStringList hosts{"DISTCC_HOSTS=build1/8 build2/8 --randomize"};

    QTest::newRow("nothing installed") << posix << "" << QStringList() << true << ""
                                       << QStringList{path, "-", "-", "-j4"} << "";
    QTest::newRow("ccache") << posix << "ccache" << QStringList() << true << ""
                            << QStringList{ccachePath, "-", "-", "-j4"} << "ccache";
    // Neither launcher is used: ccache is turned off, and distcc has no hosts to send work to.
    QTest::newRow("ccache turned off") << posix << "ccache distcc" << QStringList() << false << ""
                                       << QStringList{path, "-", "-", "-j4"} << "";
    QTest::newRow("distcc without hosts") << posix << "distcc" << QStringList() << true << ""
                                          << QStringList{path, "-", "-", "-j4"} << "";
    // Without ccache, distcc's own folder leads the PATH, and its job count of 16 replaces the 4
    // of this machine.
    QTest::newRow("distcc hosts of the user, no ccache")
        << posix << "distcc" << hosts << true << ""
        << QStringList{distccPath, "-", "build1/8 build2/8 --randomize", "-j16"} << "distcc: 2 hosts";
    // With both, only ccache's folder goes into PATH. distcc is reached through CCACHE_PREFIX,
    // which ccache puts before the compiler command it runs.
    QTest::newRow("distcc hosts of the user, behind ccache")
        << posix << "ccache distcc" << hosts << true << ""
        << QStringList{ccachePath, "distcc", "build1/8 build2/8 --randomize", "-j16"} << "ccache, distcc: 2 hosts";
    QTest::newRow("ccache off, distcc on")
        << posix << "ccache distcc" << hosts << false << ""
        << QStringList{distccPath, "-", "build1/8 build2/8 --randomize", "-j16"} << "distcc: 2 hosts";
    QTest::newRow("the preference's hosts win")
        << posix << "ccache distcc" << hosts << true << "127.0.0.1:3633/3 a b"
        << QStringList{ccachePath, "distcc", "127.0.0.1:3633/3 a b", "-j16"} << "ccache, distcc: 3 hosts";
    QTest::newRow("one host") << posix << "distcc" << QStringList() << true << "127.0.0.1:3633"
                              << QStringList{distccPath, "-", "127.0.0.1:3633", "-j16"} << "distcc: 1 host";
    // The preference is not written when distcc is absent: the child sees the user's own
    // DISTCC_HOSTS, and the job count stays 4.
    QTest::newRow("hosts but distcc not installed")
        << posix << "ccache" << hosts << true << "a b"
        << QStringList{ccachePath, "-", "build1/8 build2/8 --randomize", "-j4"} << "ccache";
    // The two variables are treated differently: distcc takes over CCACHE_PREFIX, but MAKEFLAGS
    // stays as the user set it, even against 16 jobs.
    QTest::newRow("the user's MAKEFLAGS and CCACHE_PREFIX")
        << posix << "ccache distcc" << (QStringList(hosts) << "MAKEFLAGS=-j2 -k" << "CCACHE_PREFIX=icecc") << true << ""
        << QStringList{ccachePath, "distcc", "build1/8 build2/8 --randomize", "-j2 -k"} << "ccache, distcc: 2 hosts";
    QTest::newRow("the user's CCACHE_PREFIX without distcc")
        << posix << "ccache" << QStringList{"CCACHE_PREFIX=icecc"} << true << ""
        << QStringList{ccachePath, "icecc", "-", "-j4"} << "ccache";
    // A preference of blanks counts as none, so it does not wipe out the user's hosts.
    QTest::newRow("blank hosts preference: the user's")
        << posix << "distcc" << hosts << true << "  "
        << QStringList{distccPath, "-", "build1/8 build2/8 --randomize", "-j16"} << "distcc: 2 hosts";
    // The list is split at semicolons here, so the Unix PATH is one unknown folder and all three
    // Windows folders are appended. With no WinDir the last becomes \System32. MAKEFLAGS is not
    // set on Windows.
    QTest::newRow("Windows: no launchers")
        << Platform::windows() << "ccache distcc" << hosts << true << "a b"
        << QStringList{"/usr/lib/qt6/bin:/usr/bin:/bin;/usr/lib/qt6\\bin;/usr\\bin;\\System32", "-",
                       "build1/8 build2/8 --randomize", "-"}
        << "";
}

// What the installed launchers, the user's environment and the preferences
// make of the child's environment.
void TestEnvironment::launchers()
{
    QFETCH(Platform, platform);
    QFETCH(QString, installed);
    QFETCH(QStringList, user);
    QFETCH(bool, useCcache);
    QFETCH(QString, hosts);
    QFETCH(QStringList, expected);
    QFETCH(QString, shown);

    Launchers launchers;
    if (installed.contains("ccache"))
        launchers.ccacheFolder = "/usr/lib/ccache";
    if (installed.contains("distcc")) {
        launchers.distccFolder = "/usr/lib/distcc";
        // Different from the 4 passed below, so that MAKEFLAGS tells which of the two counts was
        // used.
        launchers.distccJobs = 16;
    }
    Preferences preferences;
    preferences.useCcache = useCcache;
    preferences.distccHosts = hosts;
    const QStringList system = QStringList{"HOME=/home/ana", "PATH=/usr/lib/qt6/bin:/usr/bin:/bin"} + user;

    const BuildEnvironment environment = assembleEnvironment(platform, system, debian, 4, launchers, preferences);
    // Gives the value of a variable, or "-" when it has no entry, which keeps a missing variable
    // apart from an empty one. The pattern is anchored at the start, so PATH does not match
    // MANPATH. Entries that occur twice are joined with a bar and so fail the comparison. For
    // PATH, mid(5) cuts off the name and the equals sign.
    const auto value = [&](const QString &name) {
        const QStringList entries = environment.variables.filter(QRegularExpression("^" + name + "="));
        return entries.isEmpty() ? QString("-") : entries.join("|").mid(name.size() + 1);
    };
    QCOMPARE((QStringList{value("PATH"), value("CCACHE_PREFIX"), value("DISTCC_HOSTS"), value("MAKEFLAGS")}),
             expected);
    QCOMPARE(environment.launcherText(), shown);
}

void TestEnvironment::parseQuery_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<Configuration>("expected");

    // The Qt folder is the parent of QT_HOST_BINS: /usr/lib/qt6/bin gives /usr/lib/qt6. The
    // compiler's folder stays empty, as the answer does not tell it.
    QTest::newRow("Debian") << QByteArray("QT_VERSION:6.4.2\nQT_HOST_BINS:/usr/lib/qt6/bin\nQMAKE_XSPEC:linux-g++\n")
                            << Configuration{"6.4.2", "/usr/lib/qt6", "linux-g++", ""};
    // The carriage return must not end up in the values; the forward slashes stay as they are.
    QTest::newRow("Windows, CR LF")
        << QByteArray("QT_VERSION:6.5.3\r\nQT_HOST_BINS:C:/Qt/6.5.3/mingw_64/bin\r\nQMAKE_XSPEC:win32-g++\r\n")
        << Configuration{"6.5.3", "C:/Qt/6.5.3/mingw_64", "win32-g++", ""};
    // The slash at the end is dropped before the parent is taken, or the result would be
    // /opt/qt/bin. Properties missing from the answer leave their fields empty.
    QTest::newRow("trailing slash") << QByteArray("QT_HOST_BINS:/opt/qt/bin/\n") << Configuration{"", "/opt/qt", "", ""};
    QTest::newRow("nothing") << QByteArray("**Unknown**\n") << Configuration();
}

void TestEnvironment::parseQuery()
{
    QFETCH(QByteArray, output);
    QFETCH(Configuration, expected);
    QCOMPARE(parseQmakeQuery(output), expected);
}

void TestEnvironment::detect_data()
{
    QTest::addColumn<QStringList>("tools"); // programs put in the search folder
    QTest::addColumn<Configuration>("expected");

    // qmake6 is preferred although qmake is there too. The "@" stands for the temporary folder,
    // whose name is not known until the test runs.
    QTest::newRow("qmake6 first") << QStringList{"qmake", "qmake6", "g++"}
                                  << Configuration{"6.5.1", "/opt/qt/6.5.1", "linux-g++", "@"};
    QTest::newRow("qmake") << QStringList{"qmake", "g++"} << Configuration{"5.15.8", "/opt/qt/5.15.8", "linux-g++", "@"};
    // Qt is still reported when no g++ is found; just the compiler's folder stays empty.
    QTest::newRow("no compiler") << QStringList{"qmake"} << Configuration{"5.15.8", "/opt/qt/5.15.8", "linux-g++", ""};
    // A compiler alone yields nothing: its folder is not reported without a Qt.
    QTest::newRow("no Qt") << QStringList{"g++"} << Configuration();
}

void TestEnvironment::detect()
{
#ifdef Q_OS_WIN
    QSKIP("the stand-in tools are shell scripts");
#endif
    QFETCH(QStringList, tools);
    QFETCH(Configuration, expected);

    // Stand-ins that answer like qmake only when asked the expected question.
    QTemporaryDir dir;
    // The tools need a folder named bin, since the compiler's folder is reported without it: g++
    // in bin gives the temporary folder itself.
    QVERIFY(QDir(dir.path()).mkdir("bin"));
    const QString bin = dir.filePath("bin");
    for (const QString &tool : tools) {
        const QByteArray version = tool == "qmake6" ? "6.5.1" : "5.15.8";
        QFile file(bin + "/" + tool);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The script joins its arguments with blanks and fails unless they are exactly this query,
        // in this order. The doubled backslashes leave \n in the script, which printf turns into
        // line ends.
        file.write("#!/bin/sh\n[ \"$*\" = \"-query QT_VERSION QT_HOST_BINS QMAKE_XSPEC\" ] || exit 1\n"
                   "printf 'QT_VERSION:" + version + "\\nQT_HOST_BINS:/opt/qt/" + version
                   + "/bin\\nQMAKE_XSPEC:linux-g++\\n'\n");
        // Closing writes the buffered text out, and Linux refuses to execute a file that is still
        // open for writing.
        file.close();
        QVERIFY(file.setPermissions(file.permissions() | QFile::ExeOwner));
    }
    if (expected.mingwDir == "@")
        expected.mingwDir = dir.path();

    // The search list holds the temporary folder alone, so the expected result does not depend on
    // a Qt installed on the machine.
    QCOMPARE(detectQt({bin}), expected);
}

// Nothing here needs a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestEnvironment)
#include "tst_environment.moc"
