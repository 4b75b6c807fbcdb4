#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringConverter>

struct Platform;

// How a document's text meets its file. A file is UTF-8 when its bytes are
// (where the platform reads UTF-8 at all), otherwise ISO 8859-1: one byte is
// one character of the same code, both ways, so a file in any 8-bit encoding
// loads and saves back unchanged.

enum class LineEnd : quint8 { Lf, CrLf, Cr };

// What a file holds beside its text.
struct DocumentFormat
{
    QStringConverter::Encoding encoding = QStringConverter::Utf8; // Utf8 or Latin1
    bool byteOrderMark = false;    // a UTF-8 file that starts with EF BB BF
    LineEnd lineEnd = LineEnd::Lf; // the end of most lines, given to the lines added
    bool mixedLineEnds = false;    // some lines end otherwise
    friend bool operator==(const DocumentFormat &a, const DocumentFormat &b)
    {
        return a.encoding == b.encoding && a.byteOrderMark == b.byteOrderMark && a.lineEnd == b.lineEnd
               && a.mixedLineEnds == b.mixedLineEnds;
    }
    friend bool operator!=(const DocumentFormat &a, const DocumentFormat &b) { return !(a == b); }
};

// A line, counted from 0, whose end is not the format's.
struct OtherLineEnd
{
    qsizetype line = 0;
    LineEnd end = LineEnd::Lf;
    friend bool operator==(const OtherLineEnd &a, const OtherLineEnd &b)
    {
        return a.line == b.line && a.end == b.end;
    }
};

// A byte that is not UTF-8 in bytes read as UTF-8 anyway, shown as U+FFFD.
struct UndecodedByte
{
    qsizetype position = 0; // of its U+FFFD in the text
    quint8 byte = 0;
    friend bool operator==(const UndecodedByte &a, const UndecodedByte &b)
    {
        return a.position == b.position && a.byte == b.byte;
    }
};

struct LoadedText
{
    QString text; // every line end turned into LF
    DocumentFormat format;
    QList<OtherLineEnd> otherEnds; // in line order; empty unless the ends are mixed
    QList<UndecodedByte> undecoded; // in order; each is one U+FFFD of the text
};

// The document held by a file's bytes, in the encoding they are found to be in.
LoadedText decodeDocument(const QByteArray &bytes, const Platform &platform);
// The same in the given encoding, whatever the bytes look like. Each byte
// that is not part of a UTF-8 character, read as UTF-8, shows as one
// replacement character, U+FFFD, and is listed.
LoadedText decodeDocument(const QByteArray &bytes, const Platform &platform, QStringConverter::Encoding encoding);

// What a new document is written as.
DocumentFormat newDocumentFormat(const Platform &platform);

// "UTF-8" or "ISO 8859-1".
QString encodingName(QStringConverter::Encoding encoding);

// Index of the first character that the encoding cannot hold, or -1. UTF-8
// holds every character.
qsizetype firstUnencodable(const QString &text, QStringConverter::Encoding encoding);

struct TextPosition
{
    int line = 1;   // from 1
    int column = 1; // from 1, in characters
};

TextPosition positionAt(const QString &text, qsizetype index);

// Where the piece of `text` that starts at `from` ends when a long text is
// put into a document a piece at a time: after its last whole line within
// `maxLength` characters and `maxLines` lines; after its first line when that
// line alone is longer; at the end of the text when the rest fits. Pieces
// never cut a line, which would be laid out again with every piece.
qsizetype pieceEnd(QStringView text, qsizetype from, qsizetype maxLength, qsizetype maxLines);

// Characters a text document cannot hold as they are: it takes U+2029 and
// U+FDD0, U+FDD1 (its own marks of a paragraph's end, a frame's start and
// end) for the end of a line, and breaks the line on screen at U+2028. A
// file that holds them keeps them: in the document each one is stood in for
// by a visible character, marked as standing for it, and written back as it
// was. The stand-ins are ↵ for U+2028, ⁋ for U+2029, ◇ for U+FDD0 and ◆ for
// U+FDD1.
struct KeptCharacter
{
    qsizetype position = 0; // in the text
    char16_t character = 0;
    friend bool operator==(const KeptCharacter &a, const KeptCharacter &b)
    {
        return a.position == b.position && a.character == b.character;
    }
};

bool isKeptCharacter(QChar c);
// The stand-in of a kept character, and the kept character of a stand-in (a
// null character for any other).
QChar standInOf(QChar kept);
QChar keptOf(QChar standIn);
// Replaces each kept character of the text by its stand-in, and lists them.
QList<KeptCharacter> standInKeptCharacters(QString &text);

// A text as a QTextDocument gives it (toRawText, selectedText), with its
// paragraph and line separators as LF: positions stay the document's.
QString withLineFeeds(QString text);

// Characters of a piece of text: a pair of surrogates is one.
int characterCount(QStringView text);

// The bytes of a text whose characters the format's encoding can all hold,
// each LF written as the end of its line.
QByteArray encodeDocument(const QString &text, const DocumentFormat &format,
                          const QList<OtherLineEnd> &otherEnds = {});
