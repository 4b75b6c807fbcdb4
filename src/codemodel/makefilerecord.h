#pragma once

#include <QString>

// What the Makefile command wrote, remembered so that the code model runs
// make only on a Makefile that Tessaly's own qmake wrote: its size, time and
// the SHA-256 of its bytes, in a small file of the cache folder.
namespace MakefileRecord {

// Remembers the Makefile as it is now; false when it cannot be read or the
// record cannot be written.
bool remember(const QString &makefile, const QString &recordFile);
// The Makefile holds the very bytes that were remembered.
bool matches(const QString &makefile, const QString &recordFile);

} // namespace MakefileRecord
