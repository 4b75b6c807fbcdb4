// tessaly.prf as the window reads it at start-up.

#include "project/settingsfile.h"
#include "check.h"

#include <QBuffer>

namespace {

Preferences read(QByteArray bytes)
{
    QBuffer device(&bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    return readPreferencesFile(device);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const Preferences preferences = read(bytes);

    const QList<QByteArray> parts = bytes.split('\n');
    FUZZ_CHECK(preferences.workingDir == QString::fromLocal8Bit(settingsLine(parts, 2)));
    FUZZ_CHECK(preferences.showMsgWinAtStart == (settingsLine(parts, 3) != "false"));
    FUZZ_CHECK(preferences.saveBeforeBuilding == (settingsLine(parts, 4) != "false"));
    FUZZ_CHECK(preferences.useCcache == (settingsLine(parts, 5) != "false"));
    // The hosts line counts once line 6 holds a flag, and never as the reserved text.
    const QByteArray flag = settingsLine(parts, 5), hosts = settingsLine(parts, 6);
    const bool counted = (flag == "true" || flag == "false") && hosts != "reserved line for futur preference";
    FUZZ_CHECK(preferences.distccHosts == (counted ? QString::fromLocal8Bit(hosts) : QString()));

    // What the Preferences dialog writes back reads as the same preferences,
    // less the line breaks that a value cannot keep on its line (a lone CR).
    const QByteArray written = preferencesFileBytes(preferences);
    FUZZ_CHECK(written.count("\r\n") == 10);
    Preferences kept = preferences;
    kept.workingDir = singleLine(preferences.workingDir);
    kept.distccHosts = singleLine(preferences.distccHosts);
    if (kept.distccHosts == QLatin1String("reserved line for futur preference"))
        kept.distccHosts.clear();
    FUZZ_CHECK(read(written) == kept);
    return 0;
}
