#pragma once

#include <QtGlobal>

// Makes every large buffer (a megabyte or more) a mapping of its own. The C
// library otherwise serves them from the heap once one has been freed, and
// then each time a buffer that grows by doubling (a large document's text, its
// tables of blocks) doubles, the whole of it is copied, holding the event loop
// up for tens of milliseconds. A mapping grows in place. Call it first thing.
void mapLargeBuffers();
