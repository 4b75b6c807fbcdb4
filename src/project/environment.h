#pragma once

#include "project/launchers.h"
#include "core/platform.h"
#include "project/settingsfile.h"

#include <QString>
#include <QStringList>

// The environment of the project commands' process, built afresh each time
// from the program's own environment and the configuration.
struct BuildEnvironment
{
    QStringList variables; // NAME=value entries, for QProcess::setEnvironment()
    // Read on Windows only; a missing one is reported by the window and keeps
    // the value it had.
    QString comspec;
    QString winDir;
    bool comspecMissing = false;
    bool winDirMissing = false;
    // The launchers the compiles go through: ccache, and distcc with its hosts.
    bool ccache = false;
    int distccHosts = 0; // 0: no distcc

    // The launchers in the user's words, as the Starting line of a build shows
    // them: "ccache, distcc: 3 hosts"; empty when there are none.
    QString launcherText() const;
};

// The distcc hosts of a build: the preference's, else DISTCC_HOSTS of the
// program's own environment.
QString distccHostsInUse(const Platform &platform, const QStringList &system, const Preferences &preferences);

// Variables are matched by their name (the text before the first "="), ignoring
// case where the platform does. QTDIR and QMAKESPEC are set; the Qt and
// compiler bin folders, and System32 on Windows, are added to PATH after the
// user's own path when PATH does not hold them yet; on Unix MAKEFLAGS asks make
// for a job per processor when the user has no MAKEFLAGS of their own.
//
// Where the platform has compiler launchers, ccache's masquerade folder goes
// first on PATH when it is installed and the preference allows it. With distcc
// installed and hosts known (distccHostsInUse()), compiles are sent to them: through
// CCACHE_PREFIX=distcc behind ccache, else by distcc's own masquerade folder
// first on PATH; the preference's hosts become DISTCC_HOSTS, and make gets the
// jobs distcc allows instead of one per processor.
BuildEnvironment assembleEnvironment(const Platform &platform, const QStringList &system,
                                     const Configuration &configuration, int processors,
                                     const Launchers &installed = {}, const Preferences &preferences = {});
