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

    // What the Configure dialog writes back reads as the same four values.
    FUZZ_CHECK(read(configurationFileBytes(configuration, QStringLiteral("C:\\WINDOWS"))) == configuration);
    FUZZ_CHECK(read(configurationFileBytes(configuration, QString())) == configuration);
    return 0;
}
