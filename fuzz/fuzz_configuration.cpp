// tessaly.cfg as the window reads it at start-up.

#include "build/settingsfile.h"
#include "check.h"

#include <QBuffer>

namespace {

Configuration read(QByteArray bytes)
{
    QBuffer device(&bytes);
    FUZZ_CHECK(device.open(QIODevice::ReadOnly));
    return readConfigurationFile(device);
}

// Line `index` of the file: up to its LF, without the CR just before it; empty past the end.
QString line(const QList<QByteArray> &parts, int index)
{
    if (index >= parts.size())
        return QString();
    QByteArray text = parts.at(index);
    if (index < parts.size() - 1 && text.endsWith('\r'))
        text.chop(1);
    return QString::fromLocal8Bit(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const Configuration configuration = read(bytes);

    const QList<QByteArray> parts = bytes.split('\n');
    FUZZ_CHECK(configuration.qtVersion == line(parts, 2));
    FUZZ_CHECK(configuration.qtDir == line(parts, 3));
    FUZZ_CHECK(configuration.qmakeSpec == line(parts, 4));
    FUZZ_CHECK(configuration.mingwDir == line(parts, 5));

    // What the Configure dialog writes back reads as the same four values.
    FUZZ_CHECK(read(configurationFileBytes(configuration, QStringLiteral("C:\\WINDOWS"))) == configuration);
    FUZZ_CHECK(read(configurationFileBytes(configuration, QString())) == configuration);
    return 0;
}
