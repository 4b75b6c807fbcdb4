// A tool's output as the messages window receives it: in pieces cut anywhere,
// each decoded by the stream's own decoder without its zero bytes.
//
// Input: the last byte picks the platform's encoding (odd: Windows, Latin-1;
// even: Unix, UTF-8), the one before it the number of pieces, and the bytes
// before those where the pieces are cut; the rest, from the start, is the output.

#include "core/platform.h"
#include "project/tooloutput.h"
#include "check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const QStringConverter::Encoding encoding =
        (input.ConsumeBool() ? Platform::windows() : Platform::posix()).toolOutput;
    const int pieces = input.ConsumeIntegralInRange(1, 16);
    std::vector<qsizetype> cuts;
    for (int i = 1; i < pieces; ++i)
        cuts.push_back(input.ConsumeIntegral<uint16_t>());
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray output(rest.data(), qsizetype(rest.size()));
    for (qsizetype &cut : cuts)
        cut %= output.size() + 1;
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(output.size());

    QStringDecoder stream(encoding);
    QString shown;
    QByteArray kept; // each piece without its zero bytes
    qsizetype from = 0;
    for (const qsizetype to : cuts) {
        const QByteArray piece = output.mid(from, to - from);
        shown += toolOutputText(stream, piece);
        kept += QByteArray(piece).replace('\0', QByteArray());
        from = to;
    }

    // However the output was cut, the window shows what decoding the kept bytes
    // in one go gives, and never a zero. Only for output in the encoding: Qt
    // 6.4's UTF-8 decoder drops the byte that follows an invalid sequence held
    // back at the end of a piece.
    QStringDecoder once(encoding);
    const QString whole = once.decode(kept);
    if (!once.hasError())
        FUZZ_CHECK(shown == whole);
    FUZZ_CHECK(!shown.contains(QChar(0)));
    return 0;
}
