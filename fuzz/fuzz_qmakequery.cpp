// The answer of `qmake -query`, read when Configure proposes the Qt found on PATH.

#include "project/qtdetection.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Configuration found = parseQmakeQuery(fuzzBytes(data, size));

    // One value per line, and qmake names no compiler.
    for (const QString &value : {found.qtVersion, found.qtDir, found.qmakeSpec})
        FUZZ_CHECK(!value.contains(QLatin1Char('\n')));
    FUZZ_CHECK(found.mingwDir.isEmpty());

    // The values, printed back the way qmake prints them, read the same.
    QByteArray answer;
    if (!found.qtVersion.isEmpty())
        answer += "QT_VERSION:" + found.qtVersion.toLocal8Bit() + '\n';
    if (!found.qtDir.isEmpty())
        answer += "QT_HOST_BINS:" + found.qtDir.toLocal8Bit() + "/bin\n";
    if (!found.qmakeSpec.isEmpty())
        answer += "QMAKE_XSPEC:" + found.qmakeSpec.toLocal8Bit() + '\n';
    FUZZ_CHECK(parseQmakeQuery(answer) == found);
    return 0;
}
