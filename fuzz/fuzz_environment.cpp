// The environment the project commands run in, built from the program's own
// environment and the configuration.
//
// Input: the last byte picks the platform (odd: Windows), the one before it the
// processor count; the rest holds the configuration's four values and then the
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
    const std::string rest = input.ConsumeRemainingBytesAsString();
    QStringList fields = QString::fromUtf8(rest.data(), qsizetype(rest.size())).split(QChar(0));
    while (fields.size() < 4)
        fields.append(QString());
    const Configuration configuration{fields.at(0), fields.at(1), fields.at(2), fields.at(3)};
    const QStringList system = fields.mid(4);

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
    return 0;
}
