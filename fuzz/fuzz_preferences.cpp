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
    // The last project folder is there unless line 8 still holds the reserved text.
    const QByteArray last = settingsLine(parts, 7);
    FUZZ_CHECK(preferences.lastProjectDir
               == (last == "reserved line for futur preference" ? QString() : QString::fromLocal8Bit(last)));

    // What the Preferences dialog writes back reads as the same preferences,
    // less the line breaks that a value cannot keep on its line (a lone CR),
    // for each of the three values that hold text. A value that then is the
    // reserved text reads as none.
    const QByteArray written = preferencesFileBytes(preferences);
    FUZZ_CHECK(written.count('\n') == 10 && written.count("\r\n") == 10);
    auto keptText = [](const QString &value) {
        const QString line = singleLine(value);
        return line == QLatin1String("reserved line for futur preference") ? QString() : line;
    };
    Preferences kept = preferences;
    kept.workingDir = singleLine(preferences.workingDir);
    kept.distccHosts = keptText(preferences.distccHosts);
    kept.lastProjectDir = keptText(preferences.lastProjectDir);
    FUZZ_CHECK(read(written) == kept);
    return 0;
}
