#include "project/environment.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

struct Variables
{
    const Platform &platform;
    QStringList &list;

    int indexOf(const QString &name) const
    {
        for (int i = 0; i < list.size(); ++i)
            if (platform.sameName(Platform::variableName(list.at(i)), name))
                return i;
        return -1;
    }

    // The value of the first entry named so; null when there is none.
    QString value(const QString &name) const
    {
        const int i = indexOf(name);
        return i < 0 ? QString() : list.at(i).mid(name.size() + 1);
    }

    // The first entry of that name becomes NAME=value where it stands, and any
    // later one goes, so no stale value is left beside the configured one.
    void set(const QString &name, const QString &value)
    {
        const QString entry = name + QLatin1Char('=') + value;
        const int first = indexOf(name);
        if (first < 0) {
            list.append(entry);
            return;
        }
        list[first] = entry;
        for (int i = list.size() - 1; i > first; --i)
            if (platform.sameName(Platform::variableName(list.at(i)), name))
                list.removeAt(i);
    }
};

// The hosts of a DISTCC_HOSTS list: its words, less options such as --randomize.
int countHosts(const QString &hosts)
{
    int count = 0;
    for (const QString &word : hosts.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        if (!word.startsWith(QLatin1Char('-')))
            ++count;
    return count;
}

} // namespace

QString BuildEnvironment::launcherText() const
{
    QStringList words;
    if (ccache)
        words << QStringLiteral("ccache");
    if (distccHosts == 1)
        words << QCoreApplication::translate("TessalyWindow", "distcc: 1 host");
    else if (distccHosts > 1)
        words << QCoreApplication::translate("TessalyWindow", "distcc: %1 hosts").arg(distccHosts);
    return words.join(QLatin1String(", "));
}

QString distccHostsInUse(const Platform &platform, const QStringList &system, const Preferences &preferences)
{
    if (!preferences.distccHosts.trimmed().isEmpty())
        return preferences.distccHosts;
    QStringList list = system;
    return Variables{platform, list}.value(QStringLiteral("DISTCC_HOSTS"));
}

BuildEnvironment assembleEnvironment(const Platform &platform, const QStringList &system,
                                     const Configuration &configuration, int processors,
                                     const Launchers &installed, const Preferences &preferences)
{
    BuildEnvironment result;
    result.variables = system;
    Variables variables{platform, result.variables};

    if (platform.isWindows) {
        result.comspec = variables.value(QStringLiteral("COMSPEC"));
        result.comspecMissing = result.comspec.isNull();
        result.winDir = variables.value(QStringLiteral("WinDir"));
        result.winDirMissing = result.winDir.isNull();
    }

    variables.set(QStringLiteral("QTDIR"), configuration.qtDir);
    variables.set(QStringLiteral("QMAKESPEC"), configuration.qmakeSpec);

    const QString sep = platform.pathListSeparator;
    QStringList folders{platform.binFolder(configuration.qtDir), platform.binFolder(configuration.mingwDir)};
    if (platform.isWindows)
        folders << platform.system32(result.winDir);

    const QString pathName = QStringLiteral("PATH");
    int pathEntry = -1; // the last entry named PATH is the one looked at
    for (int i = 0; i < result.variables.size(); ++i)
        if (platform.sameName(Platform::variableName(result.variables.at(i)), pathName))
            pathEntry = i;
    if (pathEntry < 0) {
        result.variables.append(pathName + QLatin1Char('=') + folders.join(sep));
    } else {
        // A folder counts as present when its text appears anywhere in the entry.
        const QString current = result.variables.at(pathEntry);
        QString addition;
        for (const QString &folder : folders)
            if (!current.contains(folder, platform.nameCase))
                addition += sep + folder;
        // Each PATH entry is written PATH=value: one that had no "=" gets one,
        // or the folders would become part of its name.
        // An empty PATH gets no empty first folder, which would stand for the
        // current folder and make the project folder's files win over the tools.
        if (!addition.isEmpty()) {
            for (QString &entry : result.variables)
                if (platform.sameName(Platform::variableName(entry), pathName)) {
                    const QString value = entry.mid(pathName.size() + 1);
                    entry = pathName + QLatin1Char('=') + (value.isEmpty() ? addition.mid(sep.size()) : value + addition);
                }
        }
    }

    int jobs = processors;
    if (platform.compilerLaunchers) {
        const QString hosts = distccHostsInUse(platform, system, preferences);
        result.ccache = preferences.useCcache && !installed.ccacheFolder.isEmpty();
        if (!installed.distccFolder.isEmpty())
            result.distccHosts = countHosts(hosts);
        // The folder whose g++ is the launcher goes first; ccache hands the
        // compile to distcc itself.
        QString first;
        if (result.ccache)
            first = installed.ccacheFolder;
        else if (result.distccHosts > 0)
            first = installed.distccFolder;
        if (result.distccHosts > 0) {
            if (result.ccache)
                variables.set(QStringLiteral("CCACHE_PREFIX"), QStringLiteral("distcc"));
            if (!preferences.distccHosts.trimmed().isEmpty())
                variables.set(QStringLiteral("DISTCC_HOSTS"), hosts);
            if (installed.distccJobs > 0)
                jobs = installed.distccJobs;
        }
        if (!first.isEmpty()) {
            for (QString &entry : result.variables)
                if (platform.sameName(Platform::variableName(entry), pathName)) {
                    const QString value = entry.mid(pathName.size() + 1);
                    if (value.isEmpty())
                        entry = pathName + QLatin1Char('=') + first;
                    else if (value != first && !value.startsWith(first + sep))
                        entry = pathName + QLatin1Char('=') + first + sep + value;
                }
        }
    }

    if (platform.parallelMake && variables.indexOf(QStringLiteral("MAKEFLAGS")) < 0)
        result.variables.append(QStringLiteral("MAKEFLAGS=-j") + QString::number(jobs));

    return result;
}
