// grep's output as Find in Files reads it, whole and in pieces cut anywhere;
// and the texts grep is given for a regular expression, which every match of
// it holds.
//
// Input: the first byte picks the options (bit 0: case sensitive, bit 1:
// whole words, bit 2: a regular expression), the second the length of the
// search text that follows it (UTF-8), the next the place of one cut; the
// rest is grep's output, its paths without colons, so that each result's
// place can be read back.

#include "search/filesearch.h"
#include "check.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

QString fromUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return decoder(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (bytes.size() < 3)
        return 0;
    const quint8 flags = quint8(bytes.at(0));
    const qsizetype length = qMin<qsizetype>(quint8(bytes.at(1)), bytes.size() - 3);
    const QString text = fromUtf8(bytes.mid(3, length));
    if (text.isEmpty())
        return 0;
    FileSearchRequest request;
    request.text = text;
    request.options = {(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    request.shownFolder = QStringLiteral("/p/");
    QByteArray output = bytes.mid(3 + length);
    bool inPath = true; // a path ends at a zero byte, a record at the line end after it
    for (char &c : output) {
        if (inPath && c == ':')
            c = '_';
        else if (c == (inPath ? '\0' : '\n'))
            inPath = !inPath;
    }
    const qsizetype cut = output.isEmpty() ? 0 : quint8(bytes.at(2)) * output.size() / 255;

    GrepLines whole(request);
    QStringList results = whole.take(output);
    results += whole.finish();
    GrepLines inPieces(request);
    QStringList again = inPieces.take(output.left(cut));
    again += inPieces.take(output.mid(cut));
    again += inPieces.finish();
    FUZZ_CHECK(again == results);
    FUZZ_CHECK(inPieces.matches() == whole.matches() && inPieces.files() == whole.files());
    FUZZ_CHECK(inPieces.cutLines() == whole.cutLines() && inPieces.isFull() == whole.isFull());

    // One result a match, never more than the bounds, each on a line of its
    // own, naming a place the editor can go to.
    FUZZ_CHECK(whole.matches() == results.size());
    FUZZ_CHECK(results.size() <= GrepLines::mostResults);
    static const QRegularExpression place(QStringLiteral("^/p/[^:]*:([0-9]+):([0-9]+): "));
    for (const QString &result : std::as_const(results)) {
        FUZZ_CHECK(!result.contains(QLatin1Char('\n')) && !result.contains(QLatin1Char('\r')));
        const QRegularExpressionMatch match = place.match(result);
        FUZZ_CHECK(match.hasMatch());
        FUZZ_CHECK(match.captured(1).toInt() >= 1 && match.captured(2).toInt() >= 1);
        FUZZ_CHECK(result.size() - match.capturedEnd() <= GrepLines::longestShownText + 6);
    }
    // grep may give a line twice here, never more than the bound for each.
    const qsizetype lines = output.count('\n') + output.count('\r') + 1;
    FUZZ_CHECK(results.size() <= lines * GrepLines::mostResultsPerLine);
    for (auto it = whole.hiddenNames().cbegin(); it != whole.hiddenNames().cend(); ++it)
        FUZZ_CHECK(it.key() != it.value() && it.key().size() == it.value().size());

    // Every match of an expression on a line of the output holds one of the
    // texts grep looks for in its place (the case is left out: the editor's
    // and QString's rules of any case differ at the edges).
    if (request.options.regularExpression && request.options.caseSensitive) {
        const SearchPattern pattern(text, request.options);
        const QStringList texts = requiredTexts(text);
        const QString lines = fromUtf8(output.left(4096));
        for (QStringView line : QStringView(lines).split(QLatin1Char('\n'))) {
            int tried = 0;
            for (SearchPattern::Match match = pattern.next(line, 0); match.found() && tried < 8; ++tried) {
                const QStringView matched = line.sliced(match.start, match.length);
                FUZZ_CHECK(texts.isEmpty() || std::any_of(texts.cbegin(), texts.cend(), [&](const QString &t) {
                               return matched.contains(t);
                           }));
                match = pattern.next(line, match.start + 1);
            }
        }
    }
    return 0;
}
