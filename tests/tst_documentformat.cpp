/*
 * Takes bytes through decodeDocument to text and back through encodeDocument, mostly by way of
 * tables with one row for each case. Decoding gives the text with LF alone, a format, and a list
 * of the lines that end otherwise; encoding needs all three to write the same bytes again. With
 * Platform::posix() the encoding and line end are found from the bytes, while with
 * Platform::windows() each byte is one character and each line is written with CR LF. The
 * remaining tests cover characters an encoding cannot hold, the counting of characters, and the
 * cutting of text into pieces at line ends.
 */
#include "editor/documentformat.h"
#include "core/platform.h"

#include <QTest>

// Lets the test tables hold these types: addColumn and QFETCH pass values through Qt's meta-type
// system, which has to know them.
Q_DECLARE_METATYPE(LineEnd)
Q_DECLARE_METATYPE(QList<OtherLineEnd>)

namespace QTest {
// QCOMPARE uses this to print a failed value, as the line number, a colon and the end's number. Qt
// Test frees the string with delete[], hence qstrdup.
template<> char *toString(const OtherLineEnd &other)
{
    return qstrdup(QByteArray::number(other.line) + ':' + QByteArray::number(int(other.end)));
}
} // namespace QTest

class TestDocumentFormat : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void lineEnds_data();
    void lineEnds();
    void windowsInstance_data();
    void windowsInstance();
    void newDocuments();
    void everyByteIsItsOwnCharacter();
    void reopenInTheOtherEncoding();
    void bytesNotUtf8ReadAsUtf8_data();
    void bytesNotUtf8ReadAsUtf8();
    void typedCharacters_data();
    void typedCharacters();
    void unencodablePosition_data();
    void unencodablePosition();
    void characterCount_data();
    void characterCount();
    void pieces_data();
    void pieces();
};

void TestDocumentFormat::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byteOrderMark");

    const QString utf8 = QStringLiteral("UTF-8");
    const QString latin1 = QStringLiteral("ISO 8859-1");
    QTest::newRow("ASCII") << QByteArray("int main() {}\n") << utf8 << "int main() {}\n" << false;
    QTest::newRow("empty") << QByteArray() << utf8 << QString() << false;
    // The length is given because the constructor would otherwise stop at the NUL and keep only
    // "a".
    QTest::newRow("NUL is valid UTF-8") << QByteArray("a\0b", 3) << utf8 << QString::fromUtf16(u"a\0b", 3) << false;
    // The literal is split after \x87 since the "a" that follows is a hex digit and would be read
    // into the escape.
    QTest::newRow("UTF-8 with accents") << QByteArray("// \xC3\x87" "a marche \xE2\x80\x94 2 \xE2\x82\xAC\n") << utf8
                                        << QString::fromUtf16(u"// \u00C7a marche \u2014 2 \u20AC\n") << false;
    QTest::newRow("CJK and emoji") << QByteArray("// \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80\n") << utf8
                                   << QString::fromUtf16(u"// \u4E2D\u6587 \U0001F600\n") << false;
    // The mark does not appear in the text; the flag alone remembers it, and encoding puts it
    // back.
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\n") << utf8
                                                << QString::fromUtf16(u"caf\u00E9\n") << true;
    QTest::newRow("byte order mark only") << QByteArray("\xEF\xBB\xBF") << utf8 << QString() << true;
    // Only the first three bytes are the mark. The next three are the character U+FEFF and must
    // stay in the text, or saving would lose them.
    QTest::newRow("second byte order mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx") << utf8
                                                    << QChar(0xFEFF) + QStringLiteral("x") << true;
    // Read as ISO 8859-1 this would be two characters; bytes that are valid UTF-8 are taken as
    // UTF-8.
    QTest::newRow("C3 A9 is valid in both: UTF-8") << QByteArray("\xC3\xA9") << utf8 << QString::fromUtf16(u"\u00E9")
                                                   << false;
    // E9 opens a three-byte sequence in UTF-8, and the line feed cannot continue it.
    QTest::newRow("Latin-1 with e acute") << QByteArray("caf\xE9\n") << latin1 << QString::fromUtf16(u"caf\u00E9\n")
                                          << false;
    // E2 needs two more bytes and only one comes, so the check must also notice a sequence that
    // the end of the file cuts off.
    QTest::newRow("sequence cut at the very end") << QByteArray("ok \xE2\x82") << latin1
                                                  << QString::fromUtf16(u"ok \u00E2\u0082") << false;
    // One bad byte decides for the whole file: C3 A9 alone would be one character, but the last C3
    // turns all three bytes into characters of their own.
    QTest::newRow("lead byte at the very end") << QByteArray("\xC3\xA9\xC3") << latin1
                                               << QString::fromUtf16(u"\u00C3\u00A9\u00C3") << false;
    // These bytes would stand for U+D800, half of a surrogate pair, which UTF-8 does not allow.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << latin1
                                       << QString::fromUtf16(u"\u00ED\u00A0\u0080") << false;
    // A two-byte spelling of "/", which is 2F; UTF-8 allows only the shortest form.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << latin1 << QString::fromUtf16(u"\u00C0\u00AF")
                                    << false;
    // The mark's bytes become three characters of the text, so the flag must be false or saving
    // would write the mark twice.
    QTest::newRow("byte order mark, then not UTF-8: byte for byte")
        << QByteArray("\xEF\xBB\xBF\xE9") << latin1 << QString::fromUtf16(u"\u00EF\u00BB\u00BF\u00E9") << false;
}

// Loading finds the encoding, and saving without an edit writes the same bytes.
void TestDocumentFormat::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    QFETCH(bool, byteOrderMark);

    const LoadedText loaded = decodeDocument(bytes, Platform::posix());
    QCOMPARE(encodingName(loaded.format.encoding), encoding);
    QCOMPARE(loaded.text, text);
    QCOMPARE(loaded.format.byteOrderMark, byteOrderMark);
    // Whatever was decoded must fit the encoding found for it, or a file could be opened and then
    // not saved.
    QCOMPARE(firstUnencodable(loaded.text, loaded.format.encoding), -1);
    QCOMPARE(encodeDocument(loaded.text, loaded.format, loaded.otherEnds), bytes);
}

void TestDocumentFormat::lineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineEnd>("lineEnd");
    QTest::addColumn<QList<OtherLineEnd>>("otherEnds");

    // Each entry is a line counted from 0 and the end it has in place of the usual one.
    const QList<OtherLineEnd> none;
    QTest::newRow("LF") << QByteArray("a\nb\n") << "a\nb\n" << LineEnd::Lf << none;
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb\n" << LineEnd::CrLf << none;
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << "a\nb\n" << LineEnd::Cr << none;
    // With no end to go by, LF is the usual one on this platform.
    QTest::newRow("no line end") << QByteArray("int x;") << "int x;" << LineEnd::Lf << none;
    QTest::newRow("LF at start") << QByteArray("\nx") << "\nx" << LineEnd::Lf << none;
    QTest::newRow("LF first, one CR LF") << QByteArray("a\nb\r\nc\nd") << "a\nb\nc\nd" << LineEnd::Lf
                                         << QList<OtherLineEnd>{{1, LineEnd::CrLf}};
    QTest::newRow("CR LF first, LFs after") << QByteArray("a\r\nb\nc\nd\r\ne\r\nf\r\n") << "a\nb\nc\nd\ne\nf\n"
                                            << LineEnd::CrLf
                                            << QList<OtherLineEnd>{{1, LineEnd::Lf}, {2, LineEnd::Lf}};
    QTest::newRow("most lines decide, not the first") << QByteArray("a\nb\r\nc\r\n") << "a\nb\nc\n" << LineEnd::CrLf
                                                      << QList<OtherLineEnd>{{0, LineEnd::Lf}};
    QTest::newRow("lone CR among CR LF") << QByteArray("a\r\nb\rc\r\n\r\n") << "a\nb\nc\n\n" << LineEnd::CrLf
                                         << QList<OtherLineEnd>{{1, LineEnd::Cr}};
    // One end of each kind, so the first met decides. The last line has no end at all and is not
    // listed.
    QTest::newRow("equal counts: the first end met") << QByteArray("a\r\nb\nc") << "a\nb\nc" << LineEnd::CrLf
                                                     << QList<OtherLineEnd>{{1, LineEnd::Lf}};
    // Only CR followed by LF makes one end; in this order they are two, and the text has two line
    // feeds.
    QTest::newRow("LF then CR is two ends") << QByteArray("\n\r") << "\n\n" << LineEnd::Lf
                                            << QList<OtherLineEnd>{{1, LineEnd::Cr}};
    QTest::newRow("all three") << QByteArray("\xC3\xA9\r\r\n\n\n") << QString::fromUtf16(u"\u00E9\n\n\n\n")
                               << LineEnd::Lf << QList<OtherLineEnd>{{0, LineEnd::Cr}, {1, LineEnd::CrLf}};
}

void TestDocumentFormat::lineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(LineEnd, lineEnd);
    QFETCH(QList<OtherLineEnd>, otherEnds);

    const LoadedText loaded = decodeDocument(bytes, Platform::posix());
    QCOMPARE(loaded.text, text);
    QCOMPARE(loaded.format.lineEnd, lineEnd);
    // The flag and the list must agree: mixed exactly when some line is listed.
    QCOMPARE(loaded.format.mixedLineEnds, !otherEnds.isEmpty());
    QCOMPARE(loaded.otherEnds, otherEnds);
    QCOMPARE(encodeDocument(loaded.text, loaded.format, loaded.otherEnds), bytes);

    // A line added at the top gets the usual end; the others keep theirs.
    QList<OtherLineEnd> shifted = otherEnds;
    // encodeDocument goes by the line numbers it is given, so after an insertion the caller moves
    // them. The entry {1, CR LF} for "a, b, c, d" becomes {2, CR LF}, and "b" keeps its end.
    for (OtherLineEnd &other : shifted)
        ++other.line;
    const QByteArray usual = lineEnd == LineEnd::Lf ? "\n" : lineEnd == LineEnd::CrLf ? "\r\n" : "\r";
    // None of the rows has a byte order mark, so the new line comes first and the old bytes follow
    // unchanged.
    QCOMPARE(encodeDocument("new\n" + loaded.text, loaded.format, shifted), "new" + usual + bytes);
}

void TestDocumentFormat::windowsInstance_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // A column of its own, since on this platform saving may write other bytes than were read.
    QTest::addColumn<QByteArray>("written");

    // C3 and A9 stay two characters and are written back as the same two bytes; only the line end
    // changes.
    QTest::newRow("UTF-8 stays undecoded") << QByteArray("caf\xC3\xA9\n") << QString::fromUtf16(u"caf\u00C3\u00A9\n")
                                           << QByteArray("caf\xC3\xA9\r\n");
    QTest::newRow("byte order mark is three characters") << QByteArray("\xEF\xBB\xBFx") << QString::fromUtf16(u"\u00EF\u00BB\u00BFx")
                                                          << QByteArray("\xEF\xBB\xBFx");
    QTest::newRow("LF becomes CR LF") << QByteArray("a\nb") << "a\nb" << QByteArray("a\r\nb");
    // LF, CR LF and lone CR all come out as CR LF, so the file grows from 9 bytes to 12.
    QTest::newRow("mixed ends all become CR LF") << QByteArray("a\nb\r\nc\rd\r\n") << "a\nb\nc\nd\n"
                                                 << QByteArray("a\r\nb\r\nc\r\nd\r\n");
}

void TestDocumentFormat::windowsInstance()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    const LoadedText loaded = decodeDocument(bytes, Platform::windows());
    QCOMPARE(loaded.format.encoding, QStringConverter::Latin1);
    QCOMPARE(loaded.text, text);
    // Holds even for the row with only LF and the one without any line end: the bytes have no say.
    QCOMPARE(loaded.format.lineEnd, LineEnd::CrLf);
    QVERIFY(!loaded.format.mixedLineEnds);
    // No exceptions are kept, and so the encoding below writes each line with the usual end.
    QVERIFY(loaded.otherEnds.isEmpty());
    QCOMPARE(encodeDocument(loaded.text, loaded.format, loaded.otherEnds), written);
}

void TestDocumentFormat::newDocuments()
{
    const DocumentFormat posix = newDocumentFormat(Platform::posix());
    QCOMPARE(encodingName(posix.encoding), QStringLiteral("UTF-8"));
    QCOMPARE(posix.lineEnd, LineEnd::Lf);
    QVERIFY(!posix.byteOrderMark);
    // No list of other ends is passed, as a new document has none. The accent takes two bytes and
    // the euro sign three.
    QCOMPARE(encodeDocument(QString::fromUtf16(u"\u00E9\n\u20AC"), posix), QByteArray("\xC3\xA9\n\xE2\x82\xAC"));

    const DocumentFormat windows = newDocumentFormat(Platform::windows());
    QCOMPARE(encodingName(windows.encoding), QStringLiteral("ISO 8859-1"));
    QCOMPARE(windows.lineEnd, LineEnd::CrLf);
    QCOMPARE(encodeDocument(QString::fromUtf16(u"\u00E9\n"), windows), QByteArray("\xE9\r\n"));
}

// Not UTF-8, so one byte is one character, and the lone CR and the LF are both kept.
void TestDocumentFormat::everyByteIsItsOwnCharacter()
{
    // 80 comes right after 7F with no lead byte before it, which is enough to make the bytes
    // invalid as UTF-8.
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    const LoadedText loaded = decodeDocument(bytes, Platform::posix());
    QCOMPARE(loaded.format.encoding, QStringConverter::Latin1);
    // LF is byte 10 and CR byte 13, so they are not neighbours, no pair melts into one end, and
    // the count stays 256.
    QCOMPARE(loaded.text.size(), 256);
    for (int b = 0; b < 256; ++b)
        QCOMPARE(loaded.text.at(b).unicode(), char16_t(b == '\r' ? '\n' : b));
    QCOMPARE(firstUnencodable(loaded.text, loaded.format.encoding), -1);
    QCOMPARE(encodeDocument(loaded.text, loaded.format, loaded.otherEnds), bytes);
}

void TestDocumentFormat::reopenInTheOtherEncoding()
{
    const QByteArray utf8("caf\xC3\xA9\n");
    // The third argument overrules detection, which would have found UTF-8 in these bytes.
    const LoadedText asLatin1 = decodeDocument(utf8, Platform::posix(), QStringConverter::Latin1);
    QCOMPARE(asLatin1.text, QString::fromUtf16(u"caf\u00C3\u00A9\n"));
    QCOMPARE(encodeDocument(asLatin1.text, asLatin1.format), utf8);

    // Asked for UTF-8, it does not fall back to ISO 8859-1 at the stray E9: the mark still counts
    // as a mark, and the bad byte becomes U+FFFD.
    const LoadedText asUtf8 = decodeDocument("\xEF\xBB\xBF" "caf\xE9", Platform::posix(), QStringConverter::Utf8);
    QCOMPARE(asUtf8.format.encoding, QStringConverter::Utf8);
    QVERIFY(asUtf8.format.byteOrderMark);
    QCOMPARE(asUtf8.text, QString::fromUtf16(u"caf\uFFFD"));
}

void TestDocumentFormat::bytesNotUtf8ReadAsUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("undecoded"); // position:byte, in order

    // Positions count characters of the decoded text, not bytes: EF is at byte 8 of the file, but
    // CR LF has become one character, so it is listed at 7.
    QTest::newRow("Latin-1 accents, CR LF") << QByteArray("caf\xE9\r\nna\xEFve\r\n")
                                            << QString::fromUtf16(u"caf\uFFFD\nna\uFFFDve\n") << "3:e9 7:ef";
    // EF BF BD is a valid spelling of U+FFFD, so the first one shown is real text; only the list
    // tells the two apart.
    QTest::newRow("a replacement character of the file is no byte")
        << QByteArray("\xEF\xBF\xBD \xFF") << QString::fromUtf16(u"\uFFFD \uFFFD") << "2:ff";
    // Two bytes of an unfinished character give two replacements, not one, so that each byte keeps
    // its own place.
    QTest::newRow("character cut short: each byte") << QByteArray("\xE2\x82!") << QString::fromUtf16(u"\uFFFD\uFFFD!")
                                                    << "0:e2 1:82";
    QTest::newRow("overlong form and surrogate") << QByteArray("\xC0\xAF\xED\xA0\x80")
                                                 << QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD")
                                                 << "0:c0 1:af 2:ed 3:a0 4:80";
    // The mark is not in the text, so it does not count: byte 6 of the file is position 3.
    QTest::newRow("byte order mark aside") << QByteArray("\xEF\xBB\xBF" "caf\xE9") << QString::fromUtf16(u"caf\uFFFD")
                                           << "3:e9";
    QTest::newRow("second byte order mark is text") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xFF")
                                                    << QStringLiteral("\uFEFF\uFFFD") << "1:ff";
    // The three bytes are a mark only at the very start of the file.
    QTest::newRow("U+FEFF after a stray byte is text") << QByteArray("\xFF\xEF\xBB\xBFx")
                                                       << QStringLiteral("\uFFFD\uFEFFx") << "0:ff";
    QTest::newRow("UTF-8: none") << QByteArray("caf\xC3\xA9 \xF0\x9F\x98\x80") << QString::fromUtf16(u"caf\u00E9 \U0001F600")
                                 << "";
}

// Read as UTF-8 anyway, each byte that is not part of a character shows as
// one U+FFFD and is listed where it stands.
void TestDocumentFormat::bytesNotUtf8ReadAsUtf8()
{
    QFETCH(QByteArray, bytes);
    const LoadedText loaded = decodeDocument(bytes, Platform::posix(), QStringConverter::Utf8);
    QTEST(loaded.text, "text");
    QStringList undecoded;
    // Two hex digits, padded with a zero, so that byte E9 at position 3 reads "3:e9" as in the
    // table.
    for (const UndecodedByte &byte : loaded.undecoded)
        undecoded << QStringLiteral("%1:%2").arg(byte.position).arg(byte.byte, 2, 16, QLatin1Char('0'));
    QTEST(undecoded.join(QLatin1Char(' ')), "undecoded");
}

void TestDocumentFormat::typedCharacters_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("written"); // empty: refused

    QTest::newRow("e acute in UTF-8") << "UTF-8" << QString::fromUtf16(u"\u00E9") << QByteArray("\xC3\xA9");
    QTest::newRow("euro in UTF-8") << "UTF-8" << QString::fromUtf16(u"\u20AC") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("emoji in UTF-8") << "UTF-8" << QString::fromUtf16(u"\U0001F600") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("e acute in ISO 8859-1") << "ISO 8859-1" << QString::fromUtf16(u"\u00E9") << QByteArray("\xE9");
    QTest::newRow("euro in ISO 8859-1") << "ISO 8859-1" << QString::fromUtf16(u"\u20AC") << QByteArray();
}

void TestDocumentFormat::typedCharacters()
{
    QFETCH(QString, encoding);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);

    // The line end can keep its default, as the texts here are single lines.
    DocumentFormat format;
    format.encoding = encoding == QLatin1String("UTF-8") ? QStringConverter::Utf8 : QStringConverter::Latin1;
    const QString text = "x = " + typed;
    if (written.isEmpty()) {
        // The prefix "x = " takes indexes 0 to 3, so the typed character is at 4.
        QCOMPARE(firstUnencodable(text, format.encoding), 4);
        return;
    }
    QCOMPARE(firstUnencodable(text, format.encoding), -1);
    QCOMPARE(encodeDocument(text, format), "x = " + written);
}

void TestDocumentFormat::unencodablePosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line"); // 0: nothing unencodable
    QTest::addColumn<int>("column");

    // U+00FF is the last character ISO 8859-1 can hold, and U+00A0 is inside its range too.
    QTest::newRow("Latin-1 only") << QString::fromUtf16(u"caf\u00E9 \u00FF\n\u00A0") << 0 << 0;
    QTest::newRow("euro sign") << QString::fromUtf16(u"int a;\n  x = \"\u20AC\";\n\u2013") << 2 << 8;
    QTest::newRow("dash at the start") << QString::fromUtf16(u"\u2013") << 1 << 1;
    QTest::newRow("first character, lines below") << QString::fromUtf16(u"\uFFFD\n") << 1 << 1;
    // A tab counts as one column, however wide it is drawn.
    QTest::newRow("CJK after a tab") << QString::fromUtf16(u"a\n\n\t\u4E2D") << 3 << 2;
    // The emoji is two UTF-16 units, and the index must point at the first of them.
    QTest::newRow("emoji") << QString::fromUtf16(u"\n\u00E9\U0001F600") << 2 << 2;
}

void TestDocumentFormat::unencodablePosition()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);

    // UTF-8 can hold every text in the table, so the same call finds nothing there.
    QCOMPARE(firstUnencodable(text, QStringConverter::Utf8), -1);
    const qsizetype index = firstUnencodable(text, QStringConverter::Latin1);
    if (line == 0) {
        QCOMPARE(index, -1);
        return;
    }
    QVERIFY(index >= 0);
    const TextPosition position = positionAt(text, index);
    QCOMPARE(position.line, line);
    QCOMPARE(position.column, column);
}

void TestDocumentFormat::characterCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("Latin-1") << QString::fromUtf16(u"caf\u00E9") << 4;
    QTest::newRow("CJK") << QString::fromUtf16(u"\u4E2D\u6587") << 2;
    QTest::newRow("emoji between letters") << QString::fromUtf16(u"a\U0001F600b") << 3;
    // Low half before high half, the wrong way round, so they do not join into one character.
    QTest::newRow("lone surrogates count one each") << QString::fromUtf16(u"\xDC00\xD800", 2) << 2;
}

void TestDocumentFormat::characterCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    // The leading :: reaches the function under test; without it the name would mean this slot.
    QCOMPARE(::characterCount(text), count);
}

void TestDocumentFormat::pieces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("pieces");

    const QString text = QStringLiteral("one\ntwo\nthree\nfour");
    QTest::newRow("all fits") << text << 100 << 100 << QStringList{text};
    // "one" and "two" with their ends make 8; "three" would bring that to 14, over 9. "three" and
    // "four" together make 10, so they part as well.
    QTest::newRow("by length, whole lines") << text << 9 << 100 << QStringList{"one\ntwo\n", "three\n", "four"};
    QTest::newRow("exactly one line") << text << 4 << 100 << QStringList{"one\n", "two\n", "three\n", "four"};
    // A line is never cut: the limit of 2 is passed so that each piece still holds a whole line.
    QTest::newRow("a longer line stays whole") << text << 2 << 100 << QStringList{"one\n", "two\n", "three\n", "four"};
    QTest::newRow("by lines") << text << 100 << 3 << QStringList{"one\ntwo\nthree\n", "four"};
    // The text ends with its last line end, and no empty piece follows.
    QTest::newRow("ends with a line end") << QStringLiteral("a\nb\n") << 2 << 100 << QStringList{"a\n", "b\n"};
    QTest::newRow("empty lines") << QStringLiteral("\n\n\n") << 100 << 2 << QStringList{"\n\n", "\n"};
    QTest::newRow("one long line") << QString(50, QLatin1Char('x')) << 8 << 2 << QStringList{QString(50, QLatin1Char('x'))};
    QTest::newRow("empty text") << QString() << 8 << 2 << QStringList{QString()};
}

void TestDocumentFormat::pieces()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(int, maxLines);
    QFETCH(QStringList, pieces);

    QStringList actual;
    qsizetype from = 0;
    // The body runs at least once, so an empty text gives one empty piece, as its row expects.
    do {
        const qsizetype end = pieceEnd(text, from, maxLength, maxLines);
        // Each call has to move forward; a piece of no length would keep this loop running for
        // ever.
        QVERIFY(end > from || text.isEmpty());
        actual << text.sliced(from, end - from);
        // The next piece starts where the last one ended, so the pieces joined give the whole
        // text.
        from = end;
    } while (from < text.size());
    QCOMPARE(actual, pieces);
}

// Makes no application object, as nothing here needs an event loop or a window.
QTEST_APPLESS_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
