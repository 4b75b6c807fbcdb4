// A document's file, loaded and saved back on each platform, and read again
// in the other encoding; and text typed in the editor that ISO 8859-1 cannot
// hold, which saving reports by line and column.

#include "check.h"
#include "editor/documentformat.h"
#include "core/platform.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    (void)QString(utf8(bytes));
    return !utf8.hasError();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);

    // Unix: UTF-8 exactly when the bytes are, and saved back byte for byte,
    // whatever the encoding and the mixture of line ends.
    const LoadedText loaded = decodeDocument(bytes, Platform::posix());
    FUZZ_CHECK((loaded.format.encoding == QStringConverter::Utf8) == isUtf8(bytes));
    FUZZ_CHECK(loaded.format.byteOrderMark == (loaded.format.encoding == QStringConverter::Utf8 && bytes.startsWith("\xEF\xBB\xBF")));
    FUZZ_CHECK(!loaded.text.contains(QLatin1Char('\r')));
    FUZZ_CHECK(firstUnencodable(loaded.text, loaded.format.encoding) == -1);
    FUZZ_CHECK(loaded.format.mixedLineEnds == !loaded.otherEnds.isEmpty());
    const qsizetype lines = loaded.text.count(QLatin1Char('\n'));
    for (qsizetype i = 0; i < loaded.otherEnds.size(); ++i) {
        FUZZ_CHECK(loaded.otherEnds.at(i).line >= 0 && loaded.otherEnds.at(i).line < lines);
        FUZZ_CHECK(loaded.otherEnds.at(i).end != loaded.format.lineEnd);
        FUZZ_CHECK(i == 0 || loaded.otherEnds.at(i - 1).line < loaded.otherEnds.at(i).line);
    }
    if (loaded.format.encoding == QStringConverter::Latin1)
        FUZZ_CHECK(loaded.text.size() == bytes.size() - bytes.count("\r\n"));
    FUZZ_CHECK(encodeDocument(loaded.text, loaded.format, loaded.otherEnds) == bytes);

    // Read in the other encoding, the text still saves as that encoding allows:
    // byte for byte as ISO 8859-1, as valid UTF-8 otherwise.
    const QStringConverter::Encoding other = loaded.format.encoding == QStringConverter::Utf8
                                                 ? QStringConverter::Latin1
                                                 : QStringConverter::Utf8;
    const LoadedText reopened = decodeDocument(bytes, Platform::posix(), other);
    const QByteArray resaved = encodeDocument(reopened.text, reopened.format, reopened.otherEnds);
    if (other == QStringConverter::Latin1)
        FUZZ_CHECK(resaved == bytes);
    else
        FUZZ_CHECK(isUtf8(resaved));

    // Windows: every byte its own character, every line end written CR LF.
    const LoadedText windows = decodeDocument(bytes, Platform::windows());
    FUZZ_CHECK(windows.format.encoding == QStringConverter::Latin1 && windows.otherEnds.isEmpty());
    QByteArray withCrLf = bytes;
    withCrLf.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    FUZZ_CHECK(encodeDocument(windows.text, windows.format) == withCrLf);

    // The same bytes as typed text: the first character that cannot be saved is
    // reported where it stands.
    const QString typed = QString::fromUtf8(bytes);
    const qsizetype bad = firstUnencodable(typed, QStringConverter::Latin1);
    if (bad >= 0) {
        FUZZ_CHECK(typed.at(bad).unicode() > 0xFF);
        const TextPosition at = positionAt(typed, bad);
        const QStringList typedLines = typed.split(QLatin1Char('\n'));
        FUZZ_CHECK(at.line >= 1 && at.line <= typedLines.size());
        const QString &line = typedLines.at(at.line - 1);
        FUZZ_CHECK(at.column >= 1 && at.column <= characterCount(line));
        qsizetype offset = 0;
        for (int i = 0; i < at.line - 1; ++i)
            offset += typedLines.at(i).size() + 1;
        // Everything before it on its line is ISO 8859-1: one character, one unit.
        FUZZ_CHECK(offset + at.column - 1 == bad);
    }
    return 0;
}
