#include "projectfixture.h"

#include "loopback.h"
#include "project/settingsfile.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <signal.h>
#include <unistd.h>

// A real project built through the Project menu with Debian's qmake, make and
// g++, through ccache and through distcc sending its compiles to a daemon of
// its own on the loopback address.

namespace {

const QStringList sourceNames{"main.cpp", "one.cpp", "two.cpp"};

// A variable of the program's environment for the length of a test; the window
// reads its environment when it starts.
struct VariableGuard
{
    const char *name;
    const bool wasSet;
    const QByteArray saved;
    VariableGuard(const char *variable, const QByteArray &value)
        : name(variable), wasSet(qEnvironmentVariableIsSet(variable)), saved(qgetenv(variable))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~VariableGuard()
    {
        if (wasSet)
            qputenv(name, saved);
        else
            qunsetenv(name);
    }
};

// A project of three sources whose program writes ran.txt beside itself.
QString writeProject(const QTemporaryDir &parent)
{
    const QString folder = parent.filePath("three parts");
    QDir().mkpath(folder);
    writeFile(folder + "/one.cpp", "int one() { return 1; }\n");
    writeFile(folder + "/two.cpp", "int two() { return 2; }\n");
    writeFile(folder + "/main.cpp", "#include <cstdio>\nint one();\nint two();\nint main()\n{\n"
                                    "    std::FILE *f = std::fopen(\"" + QFile::encodeName(folder) + "/ran.txt\", \"w\");\n"
                                    "    std::fprintf(f, \"%d\", one() + two());\n    std::fclose(f);\n}\n");
    return folder;
}

QByteArray preferencesFile(bool useCcache, const QString &distccHosts)
{
    return preferencesFileBytes(Preferences{QString(), true, true, useCcache, distccHosts, {}});
}

// The counters of a cache, by name, as `ccache --print-stats` gives them.
QHash<QString, int> ccacheStats(const QString &cacheDir)
{
    QProcess ccache;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CCACHE_DIR", cacheDir);
    ccache.setProcessEnvironment(environment);
    ccache.start("ccache", {"--print-stats"});
    ccache.waitForFinished();
    QHash<QString, int> stats;
    for (const QByteArray &line : ccache.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2)
            stats.insert(QString::fromLatin1(fields.at(0)), fields.at(1).toInt());
    }
    return stats;
}

int hits(const QHash<QString, int> &stats)
{
    return stats.value("direct_cache_hit") + stats.value("preprocessed_cache_hit");
}

} // namespace

class TestLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ccache_data();
    void ccache();
    void distcc_data();
    void distcc();
};

void TestLaunchers::initTestCase()
{
    if (!QFile::exists("/usr/lib/qt6/bin/qmake"))
        QSKIP("Debian's Qt 6 tools are not installed");
}

void TestLaunchers::ccache_data()
{
    QTest::addColumn<bool>("useCcache");
    QTest::newRow("through ccache") << true;
    QTest::newRow("ccache turned off") << false;
}

// Built twice, the second time after the objects are gone: through ccache
// every compile of the second build is a hit; with the preference off, ccache
// is not asked at all.
void TestLaunchers::ccache()
{
    QFETCH(bool, useCcache);
    if (!QFile::exists("/usr/lib/ccache/g++"))
        QSKIP("ccache is not installed");
    QTemporaryDir parent;
    QTemporaryDir cache;
    const VariableGuard cacheDir("CCACHE_DIR", QFile::encodeName(cache.path()));
    const VariableGuard hosts("DISTCC_HOSTS", QByteArray());
    const VariableGuard prefix("CCACHE_PREFIX", QByteArray());
    const QString folder = writeProject(parent);
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, preferencesFile(useCcache, QString()));

    s.runAndWait("projectFileAct", 2);
    s.runAndWait("buildAct");
    QVERIFY2(QFile::exists(folder + "/three parts"), qPrintable(s.messages->toPlainText()));
    const QString starting = s.paragraphs().filter("Starting : Building").value(0);
    QCOMPARE(starting.endsWith(" (ccache) blue"), useCcache);
    QCOMPARE(ccacheStats(cache.path()).value("cache_miss"), useCcache ? 3 : 0);

    for (const QString &object : QDir(folder).entryList({"*.o"}))
        QVERIFY(QFile::remove(folder + "/" + object));
    s.runAndWait("buildAct");
    QVERIFY2(QFile::exists(folder + "/three parts"), qPrintable(s.messages->toPlainText()));
    const QHash<QString, int> stats = ccacheStats(cache.path());
    QCOMPARE(hits(stats), useCcache ? 3 : 0);
    QCOMPARE(stats.value("cache_miss"), useCcache ? 3 : 0);
}

void TestLaunchers::distcc_data()
{
    QTest::addColumn<bool>("useCcache");
    QTest::newRow("behind ccache") << true;
    QTest::newRow("alone") << false;
}

// A distccd of the test's own, on the loopback address only: every source is
// compiled there, and the program runs.
void TestLaunchers::distcc()
{
    QFETCH(bool, useCcache);
    if (QStandardPaths::findExecutable("distccd").isEmpty() || !QFile::exists("/usr/lib/distcc/g++"))
        QSKIP("distcc is not installed");
    if (useCcache && !QFile::exists("/usr/lib/ccache/g++"))
        QSKIP("ccache is not installed");

    // The daemon drops root for nobody, who must be able to write its log.
    QTemporaryDir logDir;
    QVERIFY(QFile::setPermissions(logDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    const QString log = logDir.filePath("distccd.log");
    writeFile(log, "");
    QVERIFY(QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
    const quint16 port = freeLoopbackPort();
    QProcess daemon;
    daemon.setProcessChannelMode(QProcess::ForwardedChannels);
    // A group of its own, so that the helpers it forks end with it.
    daemon.setChildProcessModifier([] { ::setpgid(0, 0); });
    daemon.start("distccd", {"--daemon", "--no-detach", "--listen", "127.0.0.1", "--port", QString::number(port),
                             "--allow", "127.0.0.1", "--log-file", log, "--log-level", "info", "--user", "nobody",
                             "--jobs", "2"});
    QVERIFY(daemon.waitForStarted());
    const qint64 group = daemon.processId();
    const auto stopDaemon = qScopeGuard([&] {
        ::kill(-pid_t(group), SIGTERM);
        if (!daemon.waitForFinished(10000))
            ::kill(-pid_t(group), SIGKILL);
        daemon.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(listeningOnLoopback(port), 10000);

    QTemporaryDir parent;
    QTemporaryDir cache;
    const VariableGuard cacheDir("CCACHE_DIR", QFile::encodeName(cache.path()));
    const VariableGuard userHosts("DISTCC_HOSTS", QByteArray());
    const VariableGuard prefix("CCACHE_PREFIX", QByteArray());
    // A compile that fails there fails the build instead of running here.
    const VariableGuard fallback("DISTCC_FALLBACK", "0");
    const QString folder = writeProject(parent);
    const QString hosts = QStringLiteral("127.0.0.1:%1/2").arg(port);
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, preferencesFile(useCcache, hosts));

    s.runAndWait("projectFileAct", 2);
    s.runAndWait("buildRunAct");
    const QString starting = s.paragraphs().filter("Starting : Building").value(0);
    QVERIFY2(starting.endsWith(useCcache ? " (ccache, distcc: 1 host) blue" : " (distcc: 1 host) blue"),
             qPrintable(starting));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(folder + "/ran.txt"), QByteArray("3"), 30000);

    const QString compiled = QString::fromUtf8(readFile(log));
    for (const QString &source : sourceNames)
        QVERIFY2(compiled.contains(QRegularExpression("COMPILE_OK .* " + QRegularExpression::escape(source) + "\n")),
                 qPrintable(source + " not compiled by the daemon:\n" + compiled));
}

QTEST_MAIN(TestLaunchers)
#include "tst_launchers.moc"
