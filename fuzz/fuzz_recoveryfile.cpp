// A recovery journal as the next start reads it back: cut anywhere or
// damaged, it gives the document as far as its last whole record, or nothing.

#include "core/platform.h"
#include "editor/recoveryfile.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const std::optional<RecoveredDocument> whole = parseRecoveryFile(bytes, Platform::posix());
    if (!whole)
        return 0;
    FUZZ_CHECK(whole->edits >= 0);
    // Any shorter piece of it holds no more edits than the whole.
    const std::optional<RecoveredDocument> half = parseRecoveryFile(bytes.first(bytes.size() / 2), Platform::posix());
    FUZZ_CHECK(!half || half->edits <= whole->edits);
    return 0;
}
