/*
 * Finds the compiler launchers a build can use from the disk and PATH, then asks distcc for its
 * job count. A failure is not reported: it leaves an empty folder or 0 jobs.
 */
#include "project/launchers.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

QString masqueradeFolder(const QString &launcher)
{
    const QString folder = QStringLiteral("/usr/lib/") + launcher;
    const bool installed = QFileInfo(folder + QStringLiteral("/g++")).isExecutable()
                           && !QStandardPaths::findExecutable(launcher).isEmpty();
    return installed ? folder : QString();
}

} // namespace

Launchers findLaunchers(const QString &hosts)
{
    Launchers launchers;
    launchers.ccacheFolder = masqueradeFolder(QStringLiteral("ccache"));
    launchers.distccFolder = masqueradeFolder(QStringLiteral("distcc"));
    if (launchers.distccFolder.isEmpty() || hosts.trimmed().isEmpty())
        return launchers;

    // distcc adds up the job limits of the hosts; it reads them and answers at once.
    QProcess distcc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISTCC_HOSTS"), hosts);
    distcc.setProcessEnvironment(environment);
    distcc.start(QStringLiteral("distcc"), {QStringLiteral("-j")});
    // After five seconds without an end distcc is killed, and the second wait lets it finish
    // before the QProcess is destroyed.
    if (!distcc.waitForFinished(5000)) {
        distcc.kill();
        distcc.waitForFinished();
        return launchers;
    }
    // Output that is not a number also becomes 0, which callers read as unknown.
    if (distcc.exitStatus() == QProcess::NormalExit && distcc.exitCode() == 0)
        launchers.distccJobs = distcc.readAllStandardOutput().trimmed().toInt();
    return launchers;
}
