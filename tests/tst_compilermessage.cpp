/*
 * Checks how text printed by build tools is read: whether a line points to a place in a source
 * file, whether it is an error, a warning or a note, which full path its file name stands for, and
 * how raw bytes become whole lines. Apart from outputPieces, each check runs once per row of the
 * table its _data partner fills. Place and kind are judged apart, so "collect2: error: ld returned
 * 1 exit status" is an error that points nowhere. Rows share no state, but outputPieces and
 * outputLines depend on call order, since undecoded or unfinished bytes carry over between pieces.
 */
#include "project/compilermessage.h"
#include "core/platform.h"
#include "project/tooloutput.h"

#include <QTest>

// Qt Test finds the tests through the private slots and pairs a test with its table by name alone,
// so parse and parse_data have to be renamed together. A slot ending in _data is not run as a test
// of its own.
class TestCompilerMessage : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void column_data();
    void column();
    void kind_data();
    void kind();
    void filePath_data();
    void filePath();
    void outputPieces();
    void outputLines_data();
    void outputLines();
    void quotedSource_data();
    void quotedSource();
};

// Outside CMake's lines, a place is a name, a colon, a number above zero and another colon
// straight after the number. Rows with false carry "" and 0 just to fill the columns; parse() does
// not compare them.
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
    QTest::newRow("in function") << "main.cpp: In function 'int main(int, char**)':" << false << "" << 0;
    // The name is all the text in front of the number's colon, so the lead-in words stay part of
    // it here, unlike in the CMake rows below.
    QTest::newRow("included from") << "In file included from main.cpp:3:" << true << "In file included from main.cpp"
                                   << 3;
    QTest::newRow("unix absolute") << "/usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h:1021:17: note: candidate"
                                   << true << "/usr/include/x86_64-linux-gnu/qt6/QtCore/qstring.h" << 1021;
    // The colon after the drive letter is followed by a slash instead of a digit, so it does not
    // end the name. The name ends at the colon before 123.
    QTest::newRow("windows drive, slashes") << "C:/Qt/4.3.3/include/QtCore/qstring.h:123: error: x" << true
                                            << "C:/Qt/4.3.3/include/QtCore/qstring.h" << 123;
    QTest::newRow("windows drive, backslashes") << "C:\\dev\\hello\\main.cpp:9:2: error: x" << true
                                                << "C:\\dev\\hello\\main.cpp" << 9;
    QTest::newRow("blank in the name") << "my file.cpp:2:1: error" << true << "my file.cpp" << 2;
    QTest::newRow("no number after the name") << "main.cpp:" << false << "" << 0;
    QTest::newRow("number without its colon") << "main.cpp:12" << false << "" << 0;
    QTest::newRow("blank before the number") << "main.cpp: 12: error" << false << "" << 0;
    // Lines count from 1, so a zero points nowhere even though the form is right.
    QTest::newRow("line zero") << "main.cpp:0: error" << false << "" << 0;
    QTest::newRow("make's own line") << "make: Nothing to be done for 'first'." << false << "" << 0;
    // Makefile:1219: has the form of a place, but inside make's brackets it must not be taken for
    // one.
    QTest::newRow("make's error") << "make: *** [Makefile:1219: main.o] Error 1" << false << "" << 0;
    QTest::newRow("linker, in function") << "/usr/bin/ld: main.o: in function `main':" << false << "" << 0;
    // What follows the colon after main.cpp is a section and an offset, not a line number.
    QTest::newRow("linker, undefined reference")
        << "/usr/bin/ld: main.cpp:(.text+0x1c): undefined reference to `helper()'" << false << "" << 0;
    QTest::newRow("collect2") << "collect2: error: ld returned 1 exit status" << false << "" << 0;
    QTest::newRow("shell") << "/bin/sh: 1: make: not found" << false << "" << 0;
    QTest::newRow("mingw linker") << "C:\\MinGW\\bin\\..\\lib\\gcc\\mingw32\\ld.exe: cannot find -lQtGui"
                                  << false << "" << 0;
    QTest::newRow("ninja, absolute path") << "/home/ana/my app/main.cpp:16:9: error: 'x' was not declared in this scope"
                                          << true << "/home/ana/my app/main.cpp" << 16;
    QTest::newRow("ninja, FAILED") << "FAILED: CMakeFiles/hello.dir/main.cpp.o " << false << "" << 0;
    QTest::newRow("ninja, progress") << "[3/7] Building CXX object CMakeFiles/hello.dir/main.cpp.o" << false << "" << 0;
    // CMake's form differs twice: "CMake Error at " is cut off the name, and the number is
    // followed by a blank and a command in parentheses instead of a colon. This row gives
    // CMakeLists.txt and 12, while a plain "main.cpp:12" gives nothing.
    QTest::newRow("cmake error") << "CMake Error at CMakeLists.txt:12 (qt_add_executable):" << true << "CMakeLists.txt"
                                 << 12;
    QTest::newRow("cmake warning (dev)") << "CMake Warning (dev) at cmake/extra.cmake:3 (message):" << true
                                         << "cmake/extra.cmake" << 3;
    QTest::newRow("cmake deprecation") << "CMake Deprecation Warning at CMakeLists.txt:1 (cmake_minimum_required):"
                                       << true << "CMakeLists.txt" << 1;
    QTest::newRow("cmake error, no line") << "CMake Error: The source directory \"/x\" does not exist." << false << ""
                                          << 0;
    QTest::newRow("cmake generate error") << "CMake Generate step failed.  Build files cannot be regenerated correctly."
                                          << false << "" << 0;
    QTest::newRow("no colon") << "collect2 error ld returned 1 exit status" << false << "" << 0;
    QTest::newRow("plain line") << "g++ -c -pipe -O2 -o main.o main.cpp" << false << "" << 0;
    // A number with no name in front of it is no place.
    QTest::newRow("starts with a colon") << ":12: error" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
    QTest::newRow("project block") << "Project name : hello" << false << "" << 0;
}

void TestCompilerMessage::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, points);
    MessageLocation location;
    QCOMPARE(parseMessageLine(text, &location), points);
    // For a line that points nowhere nothing is asked of location, so whatever it then holds is
    // not part of the contract.
    if (points) {
        // QTEST looks up the expected value by column name, and its type must be the one given to
        // addColumn.
        QTEST(location.fileName, "fileName");
        QTEST(location.line, "line");
    }
}

void TestCompilerMessage::column_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    // Zero means that the line gives no column.
    QTest::addColumn<int>("column");

    QTest::newRow("g++") << "main.cpp:12:5: error: expected ';'" << 12 << 5;
    QTest::newRow("Find in Files") << "src/widget.cpp:4:14: return x.readSettings();" << 4 << 14;
    QTest::newRow("none") << "hello.c:4: error: 'x' undeclared" << 4 << 0;
    // The 12 is followed by a blank, so it belongs to the text and is not a column. The 4 still
    // counts, as it has a colon on both sides.
    QTest::newRow("a number without its colon") << "hello.c:4:12 apples" << 4 << 0;
    QTest::newRow("windows drive") << "C:\\dev\\main.cpp:9:2: error: x" << 9 << 2;
}

// The column after the line number, where the line gives one: the place a
// double-click on the message goes to.
void TestCompilerMessage::column()
{
    QFETCH(QString, text);
    MessageLocation location;
    // The rows of this table all point somewhere. QVERIFY returns on failure, so location is not
    // compared after a parse that found nothing.
    QVERIFY(parseMessageLine(text, &location));
    QTEST(location.line, "line");
    QTEST(location.column, "column");
}

void TestCompilerMessage::kind_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("kind"); // empty: none

    QTest::newRow("gcc error") << "main.cpp:7:5: error: \u2018QLabel\u2019 was not declared in this scope" << "error";
    QTest::newRow("gcc fatal error") << "main.cpp:1:10: fatal error: foo.h: No such file or directory" << "error";
    QTest::newRow("gcc warning") << "main.cpp:4:9: warning: unused variable \u2018y\u2019 [-Wunused-variable]"
                                 << "warning";
    QTest::newRow("gcc note") << "main.cpp:3:6: note: declared here" << "note";
    // The word "note" is missing here; the phrase itself makes the line a note.
    QTest::newRow("required from here") << "main.cpp:9:6:   required from here" << "note";
    QTest::newRow("in function") << "main.cpp: In function \u2018int main()\u2019:" << "note";
    QTest::newRow("in member function, blank in the path")
        << "/home/ana/my app/widget.cpp: In member function \u2018void Widget::f()\u2019:" << "note";
    QTest::newRow("at global scope") << "main.cpp: At global scope:" << "note";
    QTest::newRow("included from") << "In file included from /usr/include/c++/12/string:53," << "note";
    // This continues the line above it in gcc's output, and starts with blanks and "from" instead
    // of "In file included".
    QTest::newRow("included from, the next file") << "                 from main.cpp:1:" << "note";
    QTest::newRow("quoted source") << "    7 |     QLabel l;" << "";
    QTest::newRow("caret") << "      |     ^~~~~~" << "";
    QTest::newRow("linker, in function") << "/usr/bin/ld: main.o: in function `main':" << "note";
    // No word "error" appears; "undefined reference" is enough, whether a linker's path, a section
    // offset or a line number comes before it. The "in function" line that leads up to it is just
    // a note.
    QTest::newRow("linker, undefined reference")
        << "/usr/bin/ld: main.cpp:(.text+0x1c): undefined reference to `helper()'" << "error";
    QTest::newRow("undefined reference, older linker") << "main.cpp:(.text+0x9): undefined reference to `helper()'"
                                                        << "error";
    QTest::newRow("undefined reference with its line") << "main.cpp:5: undefined reference to `helper()'" << "error";
    QTest::newRow("linker, missing library") << "/usr/bin/ld: cannot find -lfoo: No such file or directory" << "error";
    QTest::newRow("mingw linker") << "C:\\MinGW\\bin\\..\\lib\\gcc\\mingw32\\ld.exe: cannot find -lQtGui" << "error";
    QTest::newRow("linker warning")
        << "/usr/bin/ld: warning: x.o: missing .note.GNU-stack section implies executable stack" << "warning";
    QTest::newRow("collect2") << "collect2: error: ld returned 1 exit status" << "error";
    QTest::newRow("compiler driver") << "g++: error: nosuch.cpp: No such file or directory" << "error";
    QTest::newRow("cc1plus warning")
        << "cc1plus: warning: command-line option \u2018-Wstrict-prototypes\u2019 is valid for C/ObjC but not for C++"
        << "warning";
    QTest::newRow("make") << "make: *** [Makefile:345: main.o] Error 1" << "error";
    QTest::newRow("make, sub-make") << "make[1]: *** [Makefile:12: all] Error 2" << "error";
    // The name "make:" alone decides nothing: this line has no kind, while the "***" lines above
    // are errors.
    QTest::newRow("make, nothing to do") << "make: Nothing to be done for 'first'." << "";
    QTest::newRow("ninja, FAILED") << "FAILED: CMakeFiles/hello.dir/main.cpp.o " << "error";
    QTest::newRow("ninja, stopped") << "ninja: build stopped: subcommand failed." << "error";
    QTest::newRow("ninja, progress") << "[3/7] Building CXX object CMakeFiles/hello.dir/main.cpp.o" << "";
    QTest::newRow("cmake error") << "CMake Error at CMakeLists.txt:12 (qt_add_executable):" << "error";
    QTest::newRow("cmake error, no line") << "CMake Error: The source directory \"/x\" does not exist." << "error";
    QTest::newRow("cmake warning (dev)") << "CMake Warning (dev) at cmake/extra.cmake:3 (message):" << "warning";
    QTest::newRow("cmake deprecation") << "CMake Deprecation Warning at CMakeLists.txt:1 (cmake_minimum_required):"
                                       << "warning";
    // The indented text under a CMake heading has no kind of its own; the heading line carries it.
    QTest::newRow("cmake's text") << "  Cannot find source file:" << "";
    QTest::newRow("cmake progress") << "-- Configuring done (0.1s)" << "";
    QTest::newRow("qmake error") << "Project ERROR: Unknown module(s) in QT: foo" << "error";
    // Upper case WARNING counts at the very start of a line, whereas the row "a word and a colon"
    // shows that a lower case "warning:" with nothing before it does not.
    QTest::newRow("qmake warning") << "WARNING: Failure to find: main.cpp" << "warning";
    QTest::newRow("French error") << "main.cpp:7:5: erreur: \u00ab QLabel \u00bb n'a pas \u00e9t\u00e9 d\u00e9clar\u00e9"
                                  << "error";
    // French messages put a blank before the colon, so "attention :" has to be matched as well as
    // "warning:".
    QTest::newRow("French warning") << "main.cpp:4:9: attention : variable \u00ab y \u00bb inutilis\u00e9e" << "warning";
    QTest::newRow("French, in function") << "main.cpp : Dans la fonction \u00ab int main() \u00bb :" << "note";
    QTest::newRow("French, included from") << "Dans le fichier inclus depuis main.cpp:1:" << "note";
    QTest::newRow("French linker, in function") << "/usr/bin/ld : main.o : dans la fonction \u00ab main \u00bb :"
                                                << "note";
    QTest::newRow("French linker, undefined reference")
        << "main.cpp:(.text+0x9) : r\u00e9f\u00e9rence ind\u00e9finie vers \u00ab helper() \u00bb" << "error";
    QTest::newRow("command") << "g++ -c -pipe -O2 -Wall -I/usr/include/qt6 -o main.o main.cpp" << "";
    QTest::newRow("shell") << "/bin/sh: 1: make: not found" << "";
    QTest::newRow("a word and a colon") << "warning: unused" << "";
    QTest::newRow("empty") << "" << "";
}

// What a line of a tool's output says it is, whatever stream it came on.
void TestCompilerMessage::kind()
{
    QFETCH(QString, line);
    const std::optional<DiagnosticKind> kind = messageKind(line);
    // The empty case has to come first, because reading *kind without a value is undefined. The
    // last branch takes whatever is neither Error nor Warning, so a further DiagnosticKind would
    // show up here as "note".
    const QString name = !kind                                ? QString()
                         : *kind == DiagnosticKind::Error   ? QStringLiteral("error")
                         : *kind == DiagnosticKind::Warning ? QStringLiteral("warning")
                                                            : QStringLiteral("note");
    QTEST(name, "kind");
}

void TestCompilerMessage::filePath_data()
{
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("path");

    QTest::newRow("unix relative") << false << "main.cpp" << "/home/ana/hello world/main.cpp";
    QTest::newRow("unix subfolder") << false << "src/main.cpp" << "/home/ana/hello world/src/main.cpp";
    QTest::newRow("unix absolute") << false << "/usr/include/stdio.h" << "/usr/include/stdio.h";
    // On Unix a drive letter has no meaning, so the name is relative and goes under the project
    // folder.
    QTest::newRow("unix, a drive is a name") << false << "C:/x.h" << "/home/ana/hello world/C:/x.h";
    // The folder is joined with a backslash, but slashes inside the reported name stay as they
    // are, hence the mixed path.
    QTest::newRow("windows relative") << true << "src/main.cpp" << "C:\\dev\\hello\\src/main.cpp";
    QTest::newRow("windows drive slash") << true << "C:/Qt/include/a.h" << "C:/Qt/include/a.h";
    QTest::newRow("windows drive backslash") << true << "d:\\lib\\b.h" << "d:\\lib\\b.h";
    QTest::newRow("windows network") << true << "\\\\server\\share\\c.h" << "\\\\server\\share\\c.h";
}

void TestCompilerMessage::filePath()
{
    QFETCH(bool, windows);
    QFETCH(QString, fileName);
    // The platform is passed in instead of being taken from the host, so both sets of path rules
    // are tested on any system.
    const Platform platform = windows ? Platform::windows() : Platform::posix();
    const QString projectDir = windows ? QStringLiteral("C:\\dev\\hello") : QStringLiteral("/home/ana/hello world");
    QTEST(messageFilePath(platform, projectDir, fileName), "path");
}

// A piece is shown without its zero bytes, and a character split between two
// pieces comes out whole.
void TestCompilerMessage::outputPieces()
{
    QStringDecoder utf8(QStringConverter::Utf8);
    // The length is given because a QByteArray built from a plain C string would stop at the first
    // zero byte, after "done".
    QCOMPARE(toolOutputText(utf8, QByteArray("done\0next\0", 10)), QStringLiteral("donenext"));
    const QByteArray quote = "\xe2\x80\x98x\xe2\x80\x99"; // gcc's ‘x’
    // The opening quote takes three bytes and two of them arrive here, so no text comes out yet.
    // The same decoder must get the next piece, which starts with the third byte.
    QCOMPARE(toolOutputText(utf8, quote.left(2)), QString());
    QCOMPARE(toolOutputText(utf8, quote.mid(2)), QStringLiteral("\u2018x\u2019"));

    QStringDecoder latin1(QStringConverter::Latin1);
    QCOMPARE(toolOutputText(latin1, QByteArray("caf\xe9\0\xe9t\xe9", 8)), QStringLiteral("caf\u00e9\u00e9t\u00e9"));
}

void TestCompilerMessage::outputLines_data()
{
    QTest::addColumn<QByteArrayList>("pieces");
    QTest::addColumn<QStringList>("shown"); // what each piece completes; the last entry is the rest
    // The file name starts at byte 16 and its colon is byte 24, which the cuts below rely on:
    // left(10) ends after "/home/ana/", and left(28) ends after "main.cpp:16:".
    const QByteArray line = "/home/ana/hello/main.cpp:16:9: error: \xe2\x80\x98x\xe2\x80\x99 was not declared\n";

    // A null QString() means that the piece completed no line, while "" is an empty text that is
    // not null. The list is one longer than the pieces, and chopped(1) drops the line feed, which
    // is not part of what is shown.
    QTest::newRow("whole line") << QByteArrayList{line} << QStringList{line.chopped(1), ""};
    QTest::newRow("cut inside the file name")
        << QByteArrayList{line.left(10), line.mid(10)} << QStringList{QString(), line.chopped(1), ""};
    QTest::newRow("cut inside main.cpp:16:9:")
        << QByteArrayList{line.left(28), line.mid(28)} << QStringList{QString(), line.chopped(1), ""};
    QTest::newRow("cut inside a two-byte character")
        << QByteArrayList{"int caf\xc3", "\xa9 = 1;\nnext"} << QStringList{QString(), "int caf\u00e9 = 1;", "next"};
    QTest::newRow("linker line in three reads")
        << QByteArrayList{"/usr/bin/ld", ": main.o: in function `main':", "\n"}
        << QStringList{QString(), QString(), "/usr/bin/ld: main.o: in function `main':", ""};
    QTest::newRow("several lines and a start")
        << QByteArrayList{"a\nb\nc", "d\n"} << QStringList{"a\nb", "cd", ""};
    // The first piece shows just "one", since "two" is held back until its line feed comes.
    // Neither CR may reach the text, even when it arrives a piece earlier than its LF.
    QTest::newRow("CR LF, cut between CR and LF")
        << QByteArrayList{"one\r\ntwo\r", "\nthree\r\n"} << QStringList{"one", "two\nthree", ""};
    QTest::newRow("empty lines kept") << QByteArrayList{"\n\nx\n"} << QStringList{"\n\nx", ""};
    // A prompt has no line end, so take() shows nothing and the text can be had through rest()
    // alone.
    QTest::newRow("no line end at all") << QByteArrayList{"Password: "} << QStringList{QString(), "Password: "};
}

void TestCompilerMessage::outputLines()
{
    QFETCH(QByteArrayList, pieces);
    QFETCH(QStringList, shown);
    ToolOutputLines lines(QStringConverter::Utf8);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString taken = lines.take(pieces.at(i));
        // QString's comparison treats null and empty as equal, so the next check alone would not
        // tell "no line yet" from "an empty line".
        QCOMPARE(taken.isNull(), shown.at(i).isNull());
        QCOMPARE(taken, shown.at(i));
    }
    // This must be asked before rest(), which hands over the unfinished text and leaves nothing
    // behind, as the last check confirms.
    QCOMPARE(lines.hasRest(), !shown.last().isEmpty());
    QCOMPARE(lines.rest(), shown.last());
    QVERIFY(!lines.hasRest());
}

// A quoted line starts with blanks, with or without a number, then has a blank, a bar, and after
// the bar a blank or the end of the line. Words before the bar rule it out, so "  make | tee" is
// not taken for source.
void TestCompilerMessage::quotedSource_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("quoted");
    QTest::newRow("source") << "   11 |     int unusedValue = 42;" << true;
    QTest::newRow("carets") << "      |         ^~~~~~~~~~~" << true;
    QTest::newRow("empty source line") << "   12 |" << true;
    QTest::newRow("wide line number") << " 1234 | x" << true;
    QTest::newRow("message") << "w.cpp:11:9: warning: unused variable" << false;
    QTest::newRow("no blank before the bar") << "a|b" << false;
    QTest::newRow("bar first") << "| x" << false;
    QTest::newRow("no blank after the bar") << "   11 |x" << false;
    QTest::newRow("words before the bar") << "  make | tee" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCompilerMessage::quotedSource()
{
    QFETCH(QString, line);
    QTEST(isQuotedSource(line), "quoted");
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc file is included
// below because the class with Q_OBJECT is defined in a .cpp file, and it has to follow that
// definition.
QTEST_GUILESS_MAIN(TestCompilerMessage)
#include "tst_compilermessage.moc"
