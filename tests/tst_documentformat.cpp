#include "editor/documentformat.h"

#include <QTest>

class TestDocumentFormat : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void everyByteIsItsOwnCharacter();
    void unencodablePosition_data();
    void unencodablePosition();
};

void TestDocumentFormat::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QByteArray>("written"); // written back with the line end found

    QTest::newRow("LF") << QByteArray("a\nb\n") << "a\nb\n" << false << QByteArray("a\nb\n");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\nb\n" << true << QByteArray("a\r\nb\r\n");
    QTest::newRow("first line decides") << QByteArray("a\r\nb\nc") << "a\nb\nc" << true << QByteArray("a\r\nb\r\nc");
    QTest::newRow("LF first") << QByteArray("a\nb\r\nc") << "a\nb\nc" << false << QByteArray("a\nb\nc");
    QTest::newRow("no line end") << QByteArray("int x;") << "int x;" << false << QByteArray("int x;");
    QTest::newRow("empty") << QByteArray() << QString() << false << QByteArray();
    QTest::newRow("LF at start") << QByteArray("\nx") << "\nx" << false << QByteArray("\nx");
    QTest::newRow("UTF-8 byte order mark is three characters")
        << QByteArray("\xEF\xBB\xBFx\n") << QString::fromUtf16(u"\u00EF\u00BB\u00BFx\n") << false
        << QByteArray("\xEF\xBB\xBFx\n");
    QTest::newRow("UTF-8 text stays undecoded")
        << QByteArray("caf\xC3\xA9") << QString::fromUtf16(u"caf\u00C3\u00A9") << false << QByteArray("caf\xC3\xA9");
}

void TestDocumentFormat::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(bool, crlf);
    QFETCH(QByteArray, written);

    const LoadedText loaded = decodeDocument(bytes);
    QCOMPARE(loaded.text, text);
    QCOMPARE(loaded.crlf, crlf);
    QCOMPARE(encodeDocument(loaded.text, loaded.crlf), written);
}

void TestDocumentFormat::everyByteIsItsOwnCharacter()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    const LoadedText loaded = decodeDocument(bytes);
    QCOMPARE(loaded.text.size(), 256);
    for (int b = 0; b < 256; ++b)
        QCOMPARE(loaded.text.at(b).unicode(), char16_t(b));
    QCOMPARE(firstUnencodable(loaded.text), -1);
    QCOMPARE(encodeDocument(loaded.text, false), bytes);
}

void TestDocumentFormat::unencodablePosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line"); // 0: nothing unencodable
    QTest::addColumn<int>("column");

    QTest::newRow("Latin-1 only") << QString::fromUtf16(u"caf\u00E9 \u00FF\n\u00A0") << 0 << 0;
    QTest::newRow("euro sign") << QString::fromUtf16(u"int a;\n  x = \"\u20AC\";\n\u2013") << 2 << 8;
    QTest::newRow("dash at the start") << QString::fromUtf16(u"\u2013") << 1 << 1;
    QTest::newRow("first character, lines below") << QString::fromUtf16(u"\uFFFD\n") << 1 << 1;
    QTest::newRow("CJK after a tab") << QString::fromUtf16(u"a\n\n\t\u4E2D") << 3 << 2;
}

void TestDocumentFormat::unencodablePosition()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);

    const qsizetype index = firstUnencodable(text);
    if (line == 0) {
        QCOMPARE(index, -1);
        return;
    }
    QVERIFY(index >= 0);
    const TextPosition position = positionAt(text, index);
    QCOMPARE(position.line, line);
    QCOMPARE(position.column, column);
}

QTEST_APPLESS_MAIN(TestDocumentFormat)
#include "tst_documentformat.moc"
