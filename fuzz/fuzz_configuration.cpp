// tessaly.cfg as the window reads it at start-up.

#include "project/settingsfile.h"
#include "check.h"

#include <QBuffer>

namespace {

Configuration read(QByteArray bytes)
{
    QBuffer device(&bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    return readConfigurationFile(device);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const Configuration configuration = read(bytes);

    const QList<QByteArray> parts = bytes.split('\n');
    FUZZ_CHECK(configuration.qtVersion == QString::fromLocal8Bit(settingsLine(parts, 2)));
    FUZZ_CHECK(configuration.qtDir == QString::fromLocal8Bit(settingsLine(parts, 3)));
    FUZZ_CHECK(configuration.qmakeSpec == QString::fromLocal8Bit(settingsLine(parts, 4)));
    FUZZ_CHECK(configuration.mingwDir == QString::fromLocal8Bit(settingsLine(parts, 5)));

    // What the Configure dialog writes back is seven lines, and reads as the
    // same four values less the line breaks a value cannot keep on its line: a
    // lone CR is part of a value when read, and dropped when written.
    const Configuration kept{singleLine(configuration.qtVersion), singleLine(configuration.qtDir),
                             singleLine(configuration.qmakeSpec), singleLine(configuration.mingwDir)};
    for (const QString &winDir : {QStringLiteral("C:\\WINDOWS"), QString()}) {
        const QByteArray written = configurationFileBytes(configuration, winDir);
        FUZZ_CHECK(written.count('\n') == 7 && written.count("\r\n") == 7);
        FUZZ_CHECK(read(written) == kept);
    }
    return 0;
}
