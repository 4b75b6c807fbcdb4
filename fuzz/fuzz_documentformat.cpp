// A document's file, loaded as ISO 8859-1 and saved back; and text typed in the
// editor that ISO 8859-1 cannot hold, which saving reports by line and column.

#include "check.h"
#include "editor/documentformat.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);

    const LoadedText loaded = decodeDocument(bytes);
    // One character per byte, but for each CR LF that became an LF.
    FUZZ_CHECK(firstUnencodable(loaded.text) == -1);
    FUZZ_CHECK(loaded.text.size() == bytes.size() - bytes.count("\r\n"));
    const qsizetype firstLf = bytes.indexOf('\n');
    FUZZ_CHECK(loaded.crlf == (firstLf > 0 && bytes.at(firstLf - 1) == '\r'));

    // Written with LF line ends, the text is the file with each CR LF made an LF.
    QByteArray withLf = bytes;
    withLf.replace("\r\n", "\n");
    FUZZ_CHECK(encodeDocument(loaded.text, false) == withLf);

    // A file whose line ends all match its first line's saves back byte for byte.
    const bool uniform = loaded.crlf ? bytes.count('\n') == bytes.count("\r\n") : !bytes.contains("\r\n");
    if (uniform)
        FUZZ_CHECK(encodeDocument(loaded.text, loaded.crlf) == bytes);

    // The same bytes as typed text: the first character that cannot be saved is
    // reported where it stands.
    const QString typed = QString::fromUtf8(bytes);
    const qsizetype bad = firstUnencodable(typed);
    if (bad >= 0) {
        FUZZ_CHECK(typed.at(bad).unicode() > 0xFF);
        const TextPosition at = positionAt(typed, bad);
        const QStringList typedLines = typed.split(QLatin1Char('\n'));
        FUZZ_CHECK(at.line >= 1 && at.line <= typedLines.size());
        FUZZ_CHECK(at.column >= 1 && at.column <= typedLines.at(at.line - 1).size());
        qsizetype offset = at.column - 1;
        for (int i = 0; i < at.line - 1; ++i)
            offset += typedLines.at(i).size() + 1;
        FUZZ_CHECK(offset == bad);
    }
    return 0;
}
