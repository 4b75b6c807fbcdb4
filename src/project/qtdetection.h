#pragma once

#include "project/settingsfile.h"

#include <QByteArray>
#include <QStringList>

// The answer of `qmake -query QT_VERSION QT_HOST_BINS QMAKE_XSPEC`: the version,
// the folder above the host binaries (QTDIR) and QMAKESPEC. No compiler folder.
Configuration parseQmakeQuery(const QByteArray &output);

// What `qmake -query NAME...` answers, run with the given environment (the
// program's own when empty); empty when qmake cannot run, fails, or has not
// answered after 10 s.
QByteArray queryQmake(const QString &qmake, const QStringList &names, const QStringList &environment = {});

// The Qt and the compiler found in the search folders (PATH when none are
// given): the first qmake6, else the first qmake, asked for its installation,
// and the folder above the one holding g++. Empty when no qmake answers.
Configuration detectQt(const QStringList &searchFolders = {});
