// tessaly.recent as the window reads it at start-up, and written back.

#include "shell/recentfiles.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const RecentFiles::Lists lists = RecentFiles::parse(fuzzBytes(data, size));
    FUZZ_CHECK(lists.recent.size() <= RecentFiles::maximum);
    FUZZ_CHECK(lists.active >= -1 && lists.active < lists.session.size());
    for (const QList<RecentFiles::Entry> *entries : {&lists.recent, &lists.session})
        for (const RecentFiles::Entry &entry : *entries)
            FUZZ_CHECK(entry.line >= 1 && !entry.path.isEmpty());

    // What is written holds one line an entry, and reads as the same lists.
    const QByteArray written = RecentFiles::bytes(lists);
    FUZZ_CHECK(written.count('\n') == lists.recent.size() + lists.session.size());
    FUZZ_CHECK(RecentFiles::parse(written) == lists);
    return 0;
}
