#pragma once

#include <QString>
#include <QStringList>

// Documents that share a file name are told apart by the end of their folder:
// for each path, the fewest last folders that no other path of the same file
// name ends in ("Calculator Form" for /src/Calculator Form/main.cpp beside
// /src/Path Stroke/main.cpp). Empty for a path whose file name is unique, and
// for a name without a folder (an untitled document). The whole folder when
// nothing shorter will do. Names are compared as they are, letter case included.
QStringList distinguishingFolders(const QStringList &paths);
