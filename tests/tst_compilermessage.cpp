#include "project/compilermessage.h"
#include "project/platform.h"
#include "project/tooloutput.h"

#include <QTest>

class TestCompilerMessage : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void filePath_data();
    void filePath();
    void outputPieces();
};

void TestCompilerMessage::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("points");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("line");

    QTest::newRow("gcc") << "hello.c:4: error: 'x' undeclared" << true << "hello.c" << 4;
    QTest::newRow("g++ with column") << "main.cpp:12:5: error: expected ';' before '}' token" << true << "main.cpp"
                                     << 12;
    QTest::newRow("subfolder") << "src/main.cpp:7: warning: unused variable" << true << "src/main.cpp" << 7;
    QTest::newRow("in function") << "main.cpp: In function 'int main(int, char**)':" << true << "main.cpp" << 0;
    QTest::newRow("included from") << "In file included from main.cpp:3:" << true << "In file included from main.cpp"
                                   << 3;
    QTest::newRow("unix absolute") << "/usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h:1021:17: note: candidate"
                                   << true << "/usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h" << 1021;
    QTest::newRow("windows drive, slashes") << "C:/Qt/4.3.3/include/QtCore/qstring.h:123: error: x" << true
                                            << "C:/Qt/4.3.3/include/QtCore/qstring.h" << 123;
    QTest::newRow("windows drive, backslashes") << "C:\\dev\\hello\\main.cpp:9:2: error: x" << true
                                                << "C:\\dev\\hello\\main.cpp" << 9;
    QTest::newRow("no number after the name") << "main.cpp:" << true << "main.cpp" << 0;
    QTest::newRow("blank in the name") << "my file.cpp:2:1: error" << true << "my file.cpp" << 2;
    QTest::newRow("make's own line") << "make: Nothing to be done for 'first'." << true << "make" << 0;
    QTest::newRow("no colon") << "collect2 error ld returned 1 exit status" << false << "" << 0;
    QTest::newRow("plain line") << "g++ -c -pipe -O2 -o main.o main.cpp" << false << "" << 0;
    QTest::newRow("starts with a colon") << ":12: error" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("project block") << "Project name : hello" << true << "Project name " << 0;
}

void TestCompilerMessage::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, points);
    MessageLocation location;
    QCOMPARE(parseMessageLine(text, &location), points);
    if (points) {
        QTEST(location.fileName, "fileName");
        QTEST(location.line, "line");
    }
}

void TestCompilerMessage::filePath_data()
{
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("path");

    QTest::newRow("unix relative") << false << "main.cpp" << "/home/ana/hello world/main.cpp";
    QTest::newRow("unix subfolder") << false << "src/main.cpp" << "/home/ana/hello world/src/main.cpp";
    QTest::newRow("unix absolute") << false << "/usr/include/stdio.h" << "/usr/include/stdio.h";
    QTest::newRow("unix, a drive is a name") << false << "C:/x.h" << "/home/ana/hello world/C:/x.h";
    QTest::newRow("windows relative") << true << "src/main.cpp" << "C:\\dev\\hello\\src/main.cpp";
    QTest::newRow("windows drive slash") << true << "C:/Qt/include/a.h" << "C:/Qt/include/a.h";
    QTest::newRow("windows drive backslash") << true << "d:\\lib\\b.h" << "d:\\lib\\b.h";
    QTest::newRow("windows network") << true << "\\\\server\\share\\c.h" << "\\\\server\\share\\c.h";
}

void TestCompilerMessage::filePath()
{
    QFETCH(bool, windows);
    QFETCH(QString, fileName);
    const Platform platform = windows ? Platform::windows() : Platform::posix();
    const QString projectDir = windows ? QStringLiteral("C:\\dev\\hello") : QStringLiteral("/home/ana/hello world");
    QTEST(messageFilePath(platform, projectDir, fileName), "path");
}

// A piece is shown up to its first zero byte, and a character split between two
// pieces comes out whole.
void TestCompilerMessage::outputPieces()
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QCOMPARE(toolOutputText(utf8, "done\0garbage"), QStringLiteral("done"));
    const QByteArray quote = "\xe2\x80\x98x\xe2\x80\x99"; // gcc's ‘x’
    QCOMPARE(toolOutputText(utf8, quote.left(2)), QString());
    QCOMPARE(toolOutputText(utf8, quote.mid(2)), QStringLiteral("\u2018x\u2019"));

    QStringDecoder latin1(QStringConverter::Latin1);
    QCOMPARE(toolOutputText(latin1, "caf\xe9\0"), QStringLiteral("caf\u00e9"));
}

QTEST_GUILESS_MAIN(TestCompilerMessage)
#include "tst_compilermessage.moc"
