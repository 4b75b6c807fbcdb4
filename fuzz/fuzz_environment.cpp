// The environment the project commands run in, built from the program's own
// environment and the configuration.
//
// Input: the last byte picks the platform (odd: Windows), the one before it the
// processor count, the four before those the installed launchers (ccache,
// distcc, distcc's job count) and the ccache preference; the rest holds the
// configuration's four values, the distcc hosts preference and then the
// environment's NAME=value entries, all separated by zero bytes.

#include "project/environment.h"
#include "check.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

QString valueOf(const QString &entry)
{
    return entry.mid(Platform::variableName(entry).size() + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const Platform platform = input.ConsumeBool() ? Platform::windows() : Platform::posix();
    const int processors = input.ConsumeIntegralInRange(1, 256);
    Launchers installed;
    installed.ccacheFolder = input.ConsumeBool() ? QStringLiteral("/usr/lib/ccache") : QString();
    installed.distccFolder = input.ConsumeBool() ? QStringLiteral("/usr/lib/distcc") : QString();
    installed.distccJobs = input.ConsumeIntegralInRange(0, 64);
    Preferences preferences;
    preferences.useCcache = input.ConsumeBool();
    const std::string rest = input.ConsumeRemainingBytesAsString();
    QStringList fields = QString::fromUtf8(rest.data(), qsizetype(rest.size())).split(QChar(0));
    while (fields.size() < 5)
        fields.append(QString());
    const Configuration configuration{fields.at(0), fields.at(1), fields.at(2), fields.at(3)};
    preferences.distccHosts = fields.at(4);
    const QStringList system = fields.mid(5);

    // Without launchers first; what they change is checked at the end.
    const BuildEnvironment result = assembleEnvironment(platform, system, configuration, processors);

    const auto named = [&](const QString &entry, const QString &name) {
        return platform.sameName(Platform::variableName(entry), name);
    };
    const auto entriesNamed = [&](const QStringList &list, const QString &name) {
        QStringList entries;
        for (const QString &entry : list)
            if (named(entry, name))
                entries << entry;
        return entries;
    };
    const QString qtdir = QStringLiteral("QTDIR"), qmakespec = QStringLiteral("QMAKESPEC"),
                  path = QStringLiteral("PATH"), makeflags = QStringLiteral("MAKEFLAGS");
    const auto untouched = [&](const QStringList &list) {
        QStringList entries;
        for (const QString &entry : list)
            if (!named(entry, qtdir) && !named(entry, qmakespec) && !named(entry, path) && !named(entry, makeflags))
                entries << entry;
        return entries;
    };

    // The variables the configuration has no say in stay as they were, in their order.
    FUZZ_CHECK(untouched(result.variables) == untouched(system));

    // One QTDIR and one QMAKESPEC, with the configured values.
    FUZZ_CHECK(entriesNamed(result.variables, qtdir) == QStringList{qtdir + QLatin1Char('=') + configuration.qtDir});
    FUZZ_CHECK(entriesNamed(result.variables, qmakespec)
               == QStringList{qmakespec + QLatin1Char('=') + configuration.qmakeSpec});

    // Windows reads its interpreter and its folder from the first entries of those names.
    if (platform.isWindows) {
        const QStringList comspecs = entriesNamed(system, QStringLiteral("COMSPEC"));
        const QStringList winDirs = entriesNamed(system, QStringLiteral("WinDir"));
        FUZZ_CHECK(result.comspec == (comspecs.isEmpty() ? QString() : valueOf(comspecs.first())));
        FUZZ_CHECK(result.winDir == (winDirs.isEmpty() ? QString() : valueOf(winDirs.first())));
        FUZZ_CHECK(result.comspecMissing == result.comspec.isNull());
        FUZZ_CHECK(result.winDirMissing == result.winDir.isNull());
    } else {
        FUZZ_CHECK(result.comspec.isNull() && result.winDir.isNull());
        FUZZ_CHECK(!result.comspecMissing && !result.winDirMissing);
    }

    // PATH keeps the user's folders first; the configured bin folders follow
    // when the entry does not hold them yet.
    QStringList folders{platform.binFolder(configuration.qtDir), platform.binFolder(configuration.mingwDir)};
    if (platform.isWindows)
        folders << platform.system32(result.winDir);
    const QStringList pathsBefore = entriesNamed(system, path);
    const QStringList pathsAfter = entriesNamed(result.variables, path);
    if (pathsBefore.isEmpty()) {
        FUZZ_CHECK(pathsAfter == QStringList{path + QLatin1Char('=') + folders.join(platform.pathListSeparator)});
    } else {
        FUZZ_CHECK(pathsAfter.size() == pathsBefore.size());
        for (qsizetype i = 0; i < pathsBefore.size(); ++i)
            FUZZ_CHECK(valueOf(pathsAfter.at(i)).startsWith(valueOf(pathsBefore.at(i))));
        // The last PATH entry is the one looked at.
        bool held = true;
        for (const QString &folder : std::as_const(folders)) {
            held = held && pathsBefore.last().contains(folder, platform.nameCase);
            FUZZ_CHECK(pathsAfter.last().contains(folder, platform.nameCase));
        }
        if (held)
            FUZZ_CHECK(pathsAfter == pathsBefore);
    }

    // make gets a job per processor on Unix, unless the user has MAKEFLAGS.
    const QStringList makeflagsBefore = entriesNamed(system, makeflags);
    const QStringList makeflagsAfter = entriesNamed(result.variables, makeflags);
    if (platform.parallelMake && makeflagsBefore.isEmpty()) {
        const QString jobs = QStringLiteral("MAKEFLAGS=-j") + QString::number(processors);
        FUZZ_CHECK(makeflagsAfter == QStringList{jobs});
    } else {
        FUZZ_CHECK(makeflagsAfter == makeflagsBefore);
    }

    // Built afresh each time: the same input gives the same environment.
    FUZZ_CHECK(assembleEnvironment(platform, system, configuration, processors).variables == result.variables);

    // The launchers: a folder first on PATH, CCACHE_PREFIX, DISTCC_HOSTS and
    // MAKEFLAGS; nothing else differs, and nothing at all on Windows.
    const BuildEnvironment launched =
        assembleEnvironment(platform, system, configuration, processors, installed, preferences);
    if (!platform.compilerLaunchers) {
        FUZZ_CHECK(launched.variables == result.variables);
        FUZZ_CHECK(!launched.ccache && launched.distccHosts == 0);
        return 0;
    }
    FUZZ_CHECK(launched.ccache == (preferences.useCcache && !installed.ccacheFolder.isEmpty()));
    const bool distcc = launched.distccHosts > 0;
    FUZZ_CHECK(!distcc || !installed.distccFolder.isEmpty());
    const QString ccachePrefix = QStringLiteral("CCACHE_PREFIX"), distccHosts = QStringLiteral("DISTCC_HOSTS");
    const auto others = [&](const QStringList &list) {
        QStringList entries;
        for (const QString &entry : list)
            if (!named(entry, path) && !named(entry, makeflags) && !named(entry, ccachePrefix)
                && !named(entry, distccHosts))
                entries << entry;
        return entries;
    };
    FUZZ_CHECK(others(launched.variables) == others(result.variables));

    const QString first = launched.ccache ? installed.ccacheFolder : distcc ? installed.distccFolder : QString();
    const QString sep = platform.pathListSeparator;
    const QStringList plainPaths = entriesNamed(result.variables, path);
    const QStringList launchedPaths = entriesNamed(launched.variables, path);
    FUZZ_CHECK(launchedPaths.size() == plainPaths.size());
    for (qsizetype i = 0; i < plainPaths.size(); ++i) {
        const QString before = valueOf(plainPaths.at(i)), after = valueOf(launchedPaths.at(i));
        if (first.isEmpty() || before == first || before.startsWith(first + sep))
            FUZZ_CHECK(after == before);
        else
            FUZZ_CHECK(after == (before.isEmpty() ? first : first + sep + before));
    }

    const bool prefix = launched.ccache && distcc;
    FUZZ_CHECK(entriesNamed(launched.variables, ccachePrefix)
               == (prefix ? QStringList{ccachePrefix + QStringLiteral("=distcc")} : entriesNamed(system, ccachePrefix)));
    const bool ownHosts = distcc && !preferences.distccHosts.trimmed().isEmpty();
    FUZZ_CHECK(entriesNamed(launched.variables, distccHosts)
               == (ownHosts ? QStringList{distccHosts + QLatin1Char('=') + preferences.distccHosts}
                            : entriesNamed(system, distccHosts)));
    if (makeflagsBefore.isEmpty()) {
        const int jobs = distcc && installed.distccJobs > 0 ? installed.distccJobs : processors;
        FUZZ_CHECK(entriesNamed(launched.variables, makeflags)
                   == QStringList{QStringLiteral("MAKEFLAGS=-j") + QString::number(jobs)});
    } else {
        FUZZ_CHECK(entriesNamed(launched.variables, makeflags) == makeflagsBefore);
    }
    return 0;
}
