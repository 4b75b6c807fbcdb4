#include "editor/documentformat.h"

#include "core/platform.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

const QByteArrayView utf8ByteOrderMark("\xEF\xBB\xBF");

QByteArrayView lineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::Lf:
        break;
    }
    return "\n";
}

// Turns every line end of the text into LF. The end most lines have becomes
// the format's, and, where the platform keeps mixed ends, the other lines are
// listed with theirs. Equal counts go to the end met first.
void splitLineEnds(LoadedText &loaded, const Platform &platform)
{
    QString &text = loaded.text;
    loaded.format.lineEnd = platform.documentsCrLf ? LineEnd::CrLf : LineEnd::Lf;
    const qsizetype firstCr = text.indexOf(QLatin1Char('\r'));
    if (firstCr < 0)
        return; // LF only, the usual case, costs one search

    std::vector<LineEnd> ends;
    std::array<qsizetype, 3> counts{};
    for (qsizetype i = text.indexOf(QLatin1Char('\n')); i >= 0 && i < firstCr; i = text.indexOf(QLatin1Char('\n'), i + 1))
        ends.push_back(LineEnd::Lf);

    QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype out = firstCr;
    for (qsizetype in = firstCr; in < size; ++in) {
        const QChar c = data[in];
        if (c == QLatin1Char('\r')) {
            const bool crlf = in + 1 < size && data[in + 1] == QLatin1Char('\n');
            in += crlf;
            ends.push_back(crlf ? LineEnd::CrLf : LineEnd::Cr);
            data[out++] = QLatin1Char('\n');
        } else {
            if (c == QLatin1Char('\n'))
                ends.push_back(LineEnd::Lf);
            data[out++] = c;
        }
    }
    text.truncate(out);

    for (LineEnd end : ends)
        ++counts[size_t(end)];
    LineEnd most = ends.front();
    for (LineEnd end : {LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr})
        if (counts[size_t(end)] > counts[size_t(most)])
            most = end;
    if (platform.documentsCrLf)
        return;
    loaded.format.lineEnd = most;
    loaded.format.mixedLineEnds = counts[size_t(most)] != qsizetype(ends.size());
    if (!loaded.format.mixedLineEnds)
        return;
    for (size_t line = 0; line < ends.size(); ++line)
        if (ends[line] != most)
            loaded.otherEnds.append({qsizetype(line), ends[line]});
}

LoadedText decoded(QString text, QStringConverter::Encoding encoding, bool byteOrderMark, const Platform &platform)
{
    LoadedText loaded;
    loaded.text = std::move(text);
    loaded.format.encoding = encoding;
    loaded.format.byteOrderMark = byteOrderMark;
    splitLineEnds(loaded, platform);
    return loaded;
}

// The bytes decoded.
QString decodedText(QStringDecoder &decoder, QByteArrayView bytes)
{
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    text.truncate(decoder.appendToBuffer(text.data(), bytes) - text.constData());
    if (text.size() < text.capacity() / 2)
        text.squeeze(); // text of two or three bytes a character
    return text;
}

QString latin1Text(const QByteArray &bytes)
{
    QStringDecoder latin1(QStringConverter::Latin1);
    return decodedText(latin1, bytes);
}

// The bytes as UTF-8, their byte-order mark aside; nothing when they are not
// all UTF-8.
std::optional<LoadedText> decodeUtf8(const QByteArray &bytes, const Platform &platform)
{
    const bool byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
    QStringDecoder utf8(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decodedText(utf8, QByteArrayView(bytes).sliced(byteOrderMark ? utf8ByteOrderMark.size() : 0));
    // Stateless, the decoder expects no more bytes: a sequence cut short at
    // the very end is an error too.
    if (utf8.hasError())
        return std::nullopt;
    return decoded(std::move(text), QStringConverter::Utf8, byteOrderMark, platform);
}

// The length of the UTF-8 character that starts the bytes, or 0 when they
// start with none: a stray byte, an overlong form, a surrogate, a character
// beyond U+10FFFF or one cut short. The same rules as Qt's decoder.
int utf8CharacterLength(const uchar *bytes, qsizetype left)
{
    const uchar lead = bytes[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    char32_t character = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, character = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, character = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, character = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (bytes[i] & 0x3F);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

// The bytes as UTF-8 whatever they are: each byte that is not part of a
// character becomes one U+FFFD, listed with its position once the line ends
// are turned into LF.
LoadedText decodeUtf8Leniently(const QByteArray &bytes, const Platform &platform)
{
    const bool byteOrderMark = bytes.startsWith(utf8ByteOrderMark);
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    QString text;
    // Each run of characters decoded as it is: a U+FEFF that starts one is
    // text, not a mark to drop.
    const auto decodeRun = [&](qsizetype from, qsizetype to) {
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        text += utf8.decode(QByteArrayView(bytes).sliced(from, to - from));
    };
    // For each U+FFFD of the text in order, the byte it stands for, or -1
    // for one the bytes hold as a character.
    std::vector<int> replacements;
    qsizetype run = byteOrderMark ? utf8ByteOrderMark.size() : 0;
    for (qsizetype i = run; i < size;) {
        const int length = utf8CharacterLength(data + i, size - i);
        if (length > 0) {
            if (length == 3 && data[i] == 0xEF && data[i + 1] == 0xBF && data[i + 2] == 0xBD)
                replacements.push_back(-1);
            i += length;
            continue;
        }
        decodeRun(run, i);
        text += QChar::ReplacementCharacter;
        replacements.push_back(data[i]);
        run = ++i;
    }
    decodeRun(run, size);

    LoadedText loaded = decoded(std::move(text), QStringConverter::Utf8, byteOrderMark, platform);
    qsizetype at = -1;
    for (const int byte : replacements) {
        at = loaded.text.indexOf(QChar::ReplacementCharacter, at + 1);
        if (byte >= 0)
            loaded.undecoded.append({at, quint8(byte)});
    }
    return loaded;
}

} // namespace

LoadedText decodeDocument(const QByteArray &bytes, const Platform &platform)
{
    // Most files are UTF-8 (or ASCII): validated and decoded in one pass.
    if (platform.utf8Documents)
        if (std::optional<LoadedText> loaded = decodeUtf8(bytes, platform))
            return *std::move(loaded);
    return decoded(latin1Text(bytes), QStringConverter::Latin1, false, platform);
}

LoadedText decodeDocument(const QByteArray &bytes, const Platform &platform, QStringConverter::Encoding encoding)
{
    if (encoding == QStringConverter::Utf8)
        return decodeUtf8Leniently(bytes, platform);
    return decoded(latin1Text(bytes), QStringConverter::Latin1, false, platform);
}

DocumentFormat newDocumentFormat(const Platform &platform)
{
    DocumentFormat format;
    format.encoding = platform.utf8Documents ? QStringConverter::Utf8 : QStringConverter::Latin1;
    format.lineEnd = platform.documentsCrLf ? LineEnd::CrLf : LineEnd::Lf;
    return format;
}

QString encodingName(QStringConverter::Encoding encoding)
{
    return encoding == QStringConverter::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("ISO 8859-1");
}

qsizetype firstUnencodable(const QString &text, QStringConverter::Encoding encoding)
{
    if (encoding == QStringConverter::Utf8)
        return -1;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).unicode() > 0xFF)
            return i;
    return -1;
}

namespace {

struct StandIn
{
    char16_t kept;
    char16_t standIn;
};

constexpr std::array<StandIn, 4> standIns{{
    {u'\u2028', u'\u21B5'}, // line separator: downwards arrow with corner leftwards
    {u'\u2029', u'\u204B'}, // paragraph separator: reversed pilcrow
    {u'\uFDD0', u'\u25C7'}, // white diamond
    {u'\uFDD1', u'\u25C6'}, // black diamond
}};

} // namespace

bool isKeptCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\u2028' || u == u'\u2029' || u == u'\uFDD0' || u == u'\uFDD1';
}

QChar standInOf(QChar kept)
{
    for (const StandIn &pair : standIns)
        if (pair.kept == kept.unicode())
            return QChar(pair.standIn);
    return QChar();
}

QChar keptOf(QChar standIn)
{
    for (const StandIn &pair : standIns)
        if (pair.standIn == standIn.unicode())
            return QChar(pair.kept);
    return QChar();
}

QList<KeptCharacter> standInKeptCharacters(QString &text)
{
    QList<KeptCharacter> kept;
    // Most texts hold none: one read-only pass finds that out, with no copy.
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *first = std::find_if(begin, end, [](QChar c) {
        return c.unicode() >= u'\u2028' && isKeptCharacter(c);
    });
    if (first == end)
        return kept;
    QChar *data = text.data();
    for (qsizetype i = first - begin; i < text.size(); ++i) {
        if (data[i].unicode() >= u'\u2028' && isKeptCharacter(data[i])) {
            kept.append({i, data[i].unicode()});
            data[i] = standInOf(data[i]);
        }
    }
    return kept;
}

QString withLineFeeds(QString text)
{
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

int characterCount(QStringView text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    return count;
}

qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype maxLength, qsizetype maxLines)
{
    qsizetype end = from;
    for (qsizetype lines = 0; lines < maxLines && end - from < maxLength; ++lines) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), end);
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 1;
        if (next - from > maxLength && end > from)
            break;
        end = next;
        if (lineEnd < 0)
            break;
    }
    return end;
}

TextPosition positionAt(const QString &text, qsizetype index)
{
    // Only the text before the index counts; lastIndexOf(c, index - 1) would
    // search the whole text for index 0.
    const QStringView before = QStringView(text).left(index);
    const qsizetype lineStart = before.lastIndexOf(QLatin1Char('\n')) + 1;
    TextPosition position;
    position.line = int(before.count(QLatin1Char('\n'))) + 1;
    position.column = characterCount(before.sliced(lineStart)) + 1;
    return position;
}

QByteArray encodeDocument(const QString &text, const DocumentFormat &format, const QList<OtherLineEnd> &otherEnds)
{
    QByteArray bytes;
    if (format.encoding == QStringConverter::Utf8) {
        // Written by hand: the encoder leaves out the mark of an empty text.
        bytes = format.byteOrderMark ? utf8ByteOrderMark.toByteArray() + text.toUtf8() : text.toUtf8();
    } else {
        bytes = text.toLatin1();
    }

    // In both encodings a byte 0A is always an LF.
    if (otherEnds.isEmpty()) {
        if (format.lineEnd == LineEnd::CrLf)
            bytes.replace("\n", "\r\n");
        else if (format.lineEnd == LineEnd::Cr)
            bytes.replace('\n', '\r');
        return bytes;
    }

    QByteArray withEnds;
    withEnds.reserve(bytes.size() + bytes.size() / 16);
    auto other = otherEnds.cbegin();
    qsizetype line = 0;
    qsizetype from = 0;
    for (qsizetype lf = bytes.indexOf('\n'); lf >= 0; lf = bytes.indexOf('\n', from), ++line) {
        withEnds.append(QByteArrayView(bytes).sliced(from, lf - from));
        while (other != otherEnds.cend() && other->line < line)
            ++other;
        const bool listed = other != otherEnds.cend() && other->line == line;
        withEnds.append(lineEndBytes(listed ? other->end : format.lineEnd));
        from = lf + 1;
    }
    withEnds.append(QByteArrayView(bytes).sliced(from));
    return withEnds;
}
