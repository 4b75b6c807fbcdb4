#pragma once

#include <QString>

// The indentation a new line takes from the line before it: the run of spaces
// and tabs that starts that line, tabs first, then spaces, whatever their order
// there. Any other character, a no-break space among them, ends the run.
QString copiedIndentation(const QString &previousLine);
