#pragma once

#include <QString>

// The compiler launchers this machine offers a build. Debian installs each with
// a masquerade folder, where g++, gcc and cc are the launcher itself: put first
// on PATH, it makes every compile of a Makefile go through it.
struct Launchers
{
    QString ccacheFolder; // empty when ccache is not installed
    QString distccFolder; // empty when distcc is not installed
    int distccJobs = 0;   // the jobs `distcc -j` allows for the hosts in use; 0 when unknown
};

// Looks at this machine: the masquerade folders, and distcc asked how many jobs
// `hosts` take.
Launchers findLaunchers(const QString &hosts);
