#pragma once

#include "project/settingsfile.h"

#include <QByteArray>
#include <QStringList>

// The answer of `qmake -query QT_VERSION QT_HOST_BINS QMAKE_XSPEC`: the version,
// the folder above the host binaries (QTDIR) and QMAKESPEC. No compiler folder.
Configuration parseQmakeQuery(const QByteArray &output);

// The Qt and the compiler found in the search folders (PATH when none are
// given): the first qmake6, else the first qmake, asked for its installation,
// and the folder above the one holding g++. Empty when no qmake answers.
Configuration detectQt(const QStringList &searchFolders = {});
