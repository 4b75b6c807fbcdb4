#pragma once

#include <QStringList>

class QIODevice;

// tessaly.cfg and tessaly.prf hold one value per line, found by position only.
// Returns the first `count` lines of the device: a line ends at LF, a CR just
// before it is dropped, and lines past the end of the file are empty. The text
// is in the system's local 8-bit encoding.
QStringList readSettingsLines(QIODevice &device, int count);
