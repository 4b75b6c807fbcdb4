#pragma once

#include "project/platform.h"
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
};

// Variables are matched by their name (the text before the first "="), ignoring
// case where the platform does. QTDIR and QMAKESPEC are set; the Qt and
// compiler bin folders, and System32 on Windows, are added to PATH after the
// user's own path when PATH does not hold them yet; on Unix MAKEFLAGS asks make
// for a job per processor when the user has no MAKEFLAGS of their own.
BuildEnvironment assembleEnvironment(const Platform &platform, const QStringList &system,
                                     const Configuration &configuration, int processors);
