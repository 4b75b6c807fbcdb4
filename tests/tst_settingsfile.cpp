/*
 * Feeds byte strings through an in-memory device to readSettingsLines and compares the list it
 * returns. The data rows cover both line ends, short and empty input, and blanks. Every row asks
 * for five lines and expects exactly five strings.
 */
#include "build/settingsfile.h"

#include <QBuffer>
#include <QTest>

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void readLines_data();
    void readLines();
};

void TestSettingsFile::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    const QStringList prefs{"header 1", "header 2", "/home/ana/projects", "false", "true"};
    // The sixth line, "reserved", lies beyond the five requested and must not appear in the
    // result.
    QTest::newRow("CR LF") << QByteArray("header 1\r\nheader 2\r\n/home/ana/projects\r\nfalse\r\ntrue\r\nreserved\r\n") << prefs;
    QTest::newRow("LF") << QByteArray("header 1\nheader 2\n/home/ana/projects\nfalse\ntrue\nreserved\n") << prefs;
    QTest::newRow("no final line end") << QByteArray("header 1\nheader 2\n/home/ana/projects\nfalse\ntrue") << prefs;
    // Three lines are present, so the last two strings must come back empty.
    QTest::newRow("short file")
        << QByteArray("h1\r\nh2\r\nC:\\work\r\n") << QStringList{"h1", "h2", "C:\\work", "", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList{"", "", "", "", ""};
    // Only LF or CR LF ends a line: "fa\rlse" stays one value, and "false " loses its CR but keeps
    // its blank.
    QTest::newRow("blanks and lone CR kept")
        << QByteArray("h1\nh2\n  spaced dir \nfalse \r\nfa\rlse\n")
        << QStringList{"h1", "h2", "  spaced dir ", "false ", "fa\rlse"};
    QTest::newRow("empty value lines")
        << QByteArray("h1\r\nh2\r\n\r\n\r\nfalse\r\n") << QStringList{"h1", "h2", "", "", "false"};
}

void TestSettingsFile::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);

    QBuffer buffer(&bytes);
    // Without QIODevice::Text, the CR bytes reach the function unchanged.
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(readSettingsLines(buffer, 5), expected);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
