/*
 * Checks the way from a tool's raw output to a mark in the text. BuildOutputReader takes bytes per
 * channel, resolves file names and adds entries to a DiagnosticsStore, which keeps them by file
 * and by source and signals each file that changed. DocumentMarks takes a file's diagnostics and
 * ties them to positions that follow edits of a QTextDocument. A reader needs finish() after its
 * last piece, and marks that named a line not yet there wait for anchor(). No compiler is started:
 * the output is given as literal bytes.
 */
#include "editor/documentmarks.h"
#include "project/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// What the tools of a build said, file by file, read from their real output.
class TestDiagnostics : public QObject
{
    Q_OBJECT

private slots:
    void buildOutput_data();
    void buildOutput();
    void splitPieces();
    void sourcesKeepTheirOwn();
    void namesOfOneFileMeet();
    void marksFollowTheirLines();
    void buildMarksCountTabsAsTheCompiler();
};

namespace {

// No default case, so a compiler can warn when a kind is added to the enumeration. The "?" after
// the switch serves a value outside it and would show up in a failed comparison.
const char *kindName(DiagnosticKind kind)
{
    switch (kind) {
    case DiagnosticKind::Error:
        return "error";
    case DiagnosticKind::Warning:
        return "warning";
    case DiagnosticKind::Note:
        return "note";
    }
    return "?";
}

// Every entry of the store as "file:line:column kind: text", files in name order.
QStringList entries(const DiagnosticsStore &store)
{
    // Sorting makes the result independent of the order in which the store lists its files. Within
    // one file the store's own order is kept, so the rows also test that messages stay in the
    // order they were given: column 35 before column 20 in the g++ row.
    QStringList files = store.files();
    files.sort();
    QStringList list;
    for (const QString &file : files)
        for (const Diagnostic &d : store.forFile(file))
            list << QStringLiteral("%1:%2:%3 %4: %5").arg(file).arg(d.line).arg(d.column).arg(kindName(d.kind), d.text);
    return list;
}

} // namespace

// Each row holds what a tool wrote on its two channels and the entries that must come out.
// Relative names are resolved against /p, the folder given to the reader in buildOutput, and a
// message without a column has column 0. Lines that only give context, such as "In function", the
// echoed source and the carets, make no entry.
void TestDiagnostics::buildOutput_data()
{
    QTest::addColumn<QByteArray>("stderrBytes");
    QTest::addColumn<QByteArray>("stdoutBytes");
    // The expected entries are in the order of entries(), by file name first. In the g++ row b.h
    // therefore comes last although its error was printed first. "required from here" carries no
    // kind word and is expected as a note.
    QTest::addColumn<QStringList>("expected");

    // g++ 12 on a header with an error, an undeclared name, an unused variable
    // and a template instantiated with the wrong type.
    QTest::newRow("g++") << QByteArray("In file included from a.cpp:1:\n"
                                       "b.h: In function \xe2\x80\x98int h()\xe2\x80\x99:\n"
                                       "b.h:1:47: error: expected \xe2\x80\x98;\xe2\x80\x99 before \xe2\x80\x98}\xe2\x80\x99 token\n"
                                       "    1 | struct S { int a; }; inline int h() { return 1 }\n"
                                       "      |                                               ^~\n"
                                       "a.cpp: In function \xe2\x80\x98int f(int)\xe2\x80\x99:\n"
                                       "a.cpp:2:35: error: \xe2\x80\x98y\xe2\x80\x99 was not declared in this scope\n"
                                       "a.cpp:2:20: warning: unused variable \xe2\x80\x98unused\xe2\x80\x99 [-Wunused-variable]\n"
                                       "a.cpp: In instantiation of \xe2\x80\x98void g(T) [with T = int]\xe2\x80\x99:\n"
                                       "a.cpp:4:15:   required from here\n"
                                       "a.cpp:3:35: error: request for member \xe2\x80\x98nope\xe2\x80\x99 in \xe2\x80\x98t\xe2\x80\x99\n")
                         << QByteArray("g++ -c -pipe -O2 -Wall -o a.o a.cpp\n")
                         << QStringList{"/p/a.cpp:2:35 error: \u2018y\u2019 was not declared in this scope",
                                        "/p/a.cpp:2:20 warning: unused variable \u2018unused\u2019 [-Wunused-variable]",
                                        "/p/a.cpp:4:15 note: required from here",
                                        "/p/a.cpp:3:35 error: request for member \u2018nope\u2019 in \u2018t\u2019",
                                        "/p/b.h:1:47 error: expected \u2018;\u2019 before \u2018}\u2019 token"};
    // The kind has to be recognised in translation: "erreur" is an error and "attention" a
    // warning. Some literals are cut in two because a hexadecimal escape takes in every hex digit
    // after it: without the cut, the c of "clar" would be read as part of \xa9.
    QTest::newRow("g++ in French") << QByteArray("Dans le fichier inclus depuis a.cpp:1:\n"
                                                 "a.cpp:2:35: erreur: \xc2\xab\xc2\xa0y\xc2\xa0\xc2\xbb n'a pas \xc3\xa9t\xc3\xa9 d\xc3\xa9" "clar\xc3\xa9\n"
                                                 "a.cpp:2:20: attention: variable inutilis\xc3\xa9" "e [-Wunused-variable]\n"
                                                 "a.cpp:4:15:   requis depuis ici\n")
                                   << QByteArray()
                                   << QStringList{"/p/a.cpp:2:35 error: \u00ab\u00a0y\u00a0\u00bb n'a pas \u00e9t\u00e9 d\u00e9clar\u00e9",
                                                  "/p/a.cpp:2:20 warning: variable inutilis\u00e9e [-Wunused-variable]",
                                                  "/p/a.cpp:4:15 note: requis depuis ici"};
    // Clang echoes the source without a line number and a bar, and those lines must be passed over
    // too. "fatal error" counts as an error with the word "fatal" dropped, and "./b.h" ends up as
    // /p/b.h.
    QTest::newRow("clang") << QByteArray("In file included from a.cpp:1:\n"
                                         "./b.h:1:47: error: expected ';' after return statement\n"
                                         "struct S { int a; }; inline int h() { return 1 }\n"
                                         "                                              ^\n"
                                         "a.cpp:3:34: error: member reference base type 'int' is not a structure or union\n"
                                         "a.cpp:4:14: note: in instantiation of function template specialization 'g<int>' requested here\n"
                                         "a.cpp:1:10: fatal error: 'missing.h' file not found\n")
                           << QByteArray()
                           << QStringList{"/p/a.cpp:3:34 error: member reference base type 'int' is not a structure or union",
                                          "/p/a.cpp:4:14 note: in instantiation of function template specialization 'g<int>' requested here",
                                          "/p/a.cpp:1:10 error: 'missing.h' file not found",
                                          "/p/b.h:1:47 error: expected ';' after return statement"};
    // With debugging information ld names the source line; without, only an object's offset.
    QTest::newRow("ld") << QByteArray("/usr/bin/ld: /tmp/ccJMGW1S.o: in function `main':\n"
                                      "/tmp/diag/l.cpp:1: undefined reference to `foo()'\n"
                                      "/usr/bin/ld: l.o: in function `main':\n"
                                      "l.cpp:(.text+0x5): undefined reference to `foo()'\n"
                                      "collect2: error: ld returned 1 exit status\n"
                                      "make: *** [Makefile:255: app] Error 1\n")
                        << QByteArray()
                        << QStringList{"/tmp/diag/l.cpp:1:0 error: undefined reference to `foo()'"};
    // CMake's message stands on the indented lines below its location.
    QTest::newRow("CMake") << QByteArray("CMake Error at CMakeLists.txt:3 (foo_bar):\n"
                                         "  Unknown CMake command \"foo_bar\".\n\n\n"
                                         "CMake Warning at CMakeLists.txt:4 (message):\n"
                                         "  careful\n\n  second\n\n\n"
                                         "CMake Warning (dev) at cmake/extra.cmake:7 (message):\n"
                                         "  dev\n"
                                         "This warning is for project developers.  Use -Wno-dev to suppress it.\n")
                           << QByteArray("-- Configuring incomplete, errors occurred!\n")
                           << QStringList{"/p/CMakeLists.txt:3:0 error: Unknown CMake command \"foo_bar\".",
                                          "/p/CMakeLists.txt:4:0 warning: careful second",
                                          "/p/cmake/extra.cmake:7:0 warning: dev"};
    // Ninja passes the compiler's errors on standard output, with CMake's absolute paths.
    QTest::newRow("Ninja") << QByteArray()
                           << QByteArray("[1/2] Building CXX object CMakeFiles/x.dir/main.cpp.o\n"
                                         "FAILED: CMakeFiles/x.dir/main.cpp.o \n"
                                         "/usr/bin/c++ -MD -MT CMakeFiles/x.dir/main.cpp.o -c \"/home/ana/my app/main.cpp\"\n"
                                         "/home/ana/my app/main.cpp: In function \xe2\x80\x98int main()\xe2\x80\x99:\n"
                                         "/home/ana/my app/main.cpp:16:9: error: \xe2\x80\x98x\xe2\x80\x99 was not declared in this scope\n"
                                         "ninja: build stopped: subcommand failed.\n")
                           << QStringList{"/home/ana/my app/main.cpp:16:9 error: \u2018x\u2019 was not declared in this scope"};
    // A location without a column or a kind word is still an error here. The second line names the
    // same file but no line, and gives no entry.
    QTest::newRow("qmake") << QByteArray("/p/app.pro:3: Parse Error ('SOURCES += (')\n"
                                         "Error processing project file: /p/app.pro\n")
                           << QByteArray()
                           << QStringList{"/p/app.pro:3:0 error: Parse Error ('SOURCES += (')"};
    // The ".." is taken out of the name, so a file reached from a build subfolder is listed under
    // its plain path.
    QTest::newRow("subfolder, relative") << QByteArray("src/../src/util.cpp:7:3: warning: unused\n") << QByteArray()
                                         << QStringList{"/p/src/util.cpp:7:3 warning: unused"};
}

void TestDiagnostics::buildOutput()
{
    QFETCH(QByteArray, stderrBytes);
    QFETCH(QByteArray, stdoutBytes);
    DiagnosticsStore store;
    // One reader takes both channels, since some tools report on standard output and others on
    // standard error. Names, separators and decoding depend on the platform, the folder and the
    // encoding given here, not on the machine the test runs on.
    BuildOutputReader reader(&store, Platform::posix(), QStringLiteral("/p"), QStringConverter::Utf8);
    reader.add(QProcess::StandardOutput, stdoutBytes);
    reader.add(QProcess::StandardError, stderrBytes);
    // Ends the input, so that whatever the reader still holds back is put in the store before the
    // comparison.
    reader.finish();
    QTEST(entries(store), "expected");
}

// A line cut between two reads, and a last line without its end, count once and whole.
void TestDiagnostics::splitPieces()
{
    DiagnosticsStore store;
    QSignalSpy changed(&store, &DiagnosticsStore::changed);
    BuildOutputReader reader(&store, Platform::posix(), QStringLiteral("/p"), QStringConverter::Utf8);
    reader.add(QProcess::StandardError, "main.cpp:3:1: err");
    // The piece stops in the middle of the word "error". Nothing may be stored until the line's
    // end has come, or a half message would be listed.
    QVERIFY(store.files().isEmpty());
    reader.add(QProcess::StandardError, "or: one\nmain.cpp:4:1: warning: \xc3");
    reader.add(QProcess::StandardError, "\xa9t\xc3\xa9");
    // The last line has no newline and enters the store only here.
    reader.finish();
    QCOMPARE(entries(store), QStringList({"/p/main.cpp:3:1 error: one", "/p/main.cpp:4:1 warning: \u00e9t\u00e9"}));
    // One signal for each of the two entries, with the file's full path as its argument. The cut
    // pieces cause none of their own.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toString(), "/p/main.cpp");
}

// A new build forgets what the last one said, and leaves what a code model says.
void TestDiagnostics::sourcesKeepTheirOwn()
{
    DiagnosticsStore store;
    // The fields are the file, line, column, kind, text and source. a.cpp gets an entry from both
    // sources and b.cpp from the build only, so clearing the build must shorten one list and empty
    // the other.
    store.add({"/p/a.cpp", 1, 1, DiagnosticKind::Error, "old", DiagnosticSource::Build});
    store.add({"/p/b.cpp", 2, 1, DiagnosticKind::Warning, "old", DiagnosticSource::Build});
    store.replace(DiagnosticSource::CodeModel, "/p/a.cpp", {{"/p/a.cpp", 5, 2, DiagnosticKind::Error, "typed", DiagnosticSource::CodeModel}});
    // Created after the entries are in, so it counts only what clear() sends: one signal for a.cpp
    // and one for b.cpp.
    QSignalSpy changed(&store, &DiagnosticsStore::changed);
    store.clear(DiagnosticSource::Build);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(entries(store), QStringList({"/p/a.cpp:5:2 error: typed"}));
    // Replacing with an empty list removes the last entry of a.cpp, and a file without entries is
    // no longer listed.
    store.replace(DiagnosticSource::CodeModel, "/p/a.cpp", {});
    QVERIFY(store.files().isEmpty());
}

// A build names the file through a link and with "..", the code model by its
// real path: both land on one file.
void TestDiagnostics::namesOfOneFileMeet()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("real/src"));
    // The file and the link are really created, because a link can be resolved only when it exists
    // on disk.
    QFile file(dir.filePath("real/src/a.cpp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("link")));
    DiagnosticsStore store;
    store.add({dir.filePath("link/src/../src/a.cpp"), 1, 1, DiagnosticKind::Error, "build", DiagnosticSource::Build});
    store.replace(DiagnosticSource::CodeModel, dir.filePath("real/src/a.cpp"),
                  {{dir.filePath("real/src/a.cpp"), 2, 1, DiagnosticKind::Warning, "typed", DiagnosticSource::CodeModel}});
    QCOMPARE(store.files().size(), 1);
    // Asked by a third spelling, through the link but without "..", which must find the entries of
    // both sources.
    QCOMPARE(store.forFile(dir.filePath("link/src/a.cpp")).size(), 2);
}

// Positions here count from 0 over the whole document, while a diagnostic's lines and columns
// count from 1.
void TestDiagnostics::marksFollowTheirLines()
{
    QTextDocument document(QStringLiteral("int a;\nint b = x;\nint c;"));
    DocumentMarks marks(&document);
    Diagnostic unknown{"/p/a.cpp", 2, 9, DiagnosticKind::Error, "'x' was not declared", DiagnosticSource::CodeModel, 2, 10};
    // The document has three lines, so this one has no place yet. It is kept but not counted among
    // the marks until anchor() can place it.
    Diagnostic beyond{"/p/a.cpp", 5, 1, DiagnosticKind::Warning, "later", DiagnosticSource::Build};
    Diagnostic wide{"/p/a.cpp", 3, 40, DiagnosticKind::Note, "past the end", DiagnosticSource::Build};
    marks.set({unknown, beyond, wide});
    QCOMPARE(marks.marks().size(), 2);
    QCOMPARE(marks.marks().at(0).start.position(), 15);
    QCOMPARE(marks.marks().at(0).end.position(), 16);
    // Column 40 lies past the six characters of "int c;", so the mark is drawn back to the end of
    // that line instead of running on or being dropped.
    QCOMPARE(marks.marks().at(1).start.position(), document.findBlockByNumber(2).position() + 6);

    // Two lines typed above the first mark take it down with its line.
    QTextCursor(&document).insertText(QStringLiteral("// one\n// two\n"));
    QCOMPARE(marks.marks().at(0).line(), 4);
    QCOMPARE(marks.marks().at(0).start.block().text().mid(8, 1), QStringLiteral("x"));

    // The line a diagnostic names arrives later (a file loading).
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("\nint d;\nint e;"));
    // Text that arrives does not place a waiting diagnostic by itself as far as this test goes;
    // anchor() is asked to. It returns true when it placed one, and false on the second call, when
    // nothing is left waiting.
    QVERIFY(marks.anchor());
    QCOMPARE(marks.marks().size(), 3);
    QVERIFY(!marks.anchor());

    // Read again: anchored afresh on the new text, from the lines given.
    document.setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
    marks.reset();
    QCOMPARE(marks.marks().size(), 3);
    QCOMPARE(marks.marks().at(0).line(), 2);
}

// gcc counts the columns a line takes on screen, a tab to the next multiple
// of 8; a mark of the build stands on the character it points at. A code
// model counts characters, and keeps its column.
void TestDiagnostics::buildMarksCountTabsAsTheCompiler()
{
    // The two tabs reach to screen column 16 and "return y + " takes 11 more, so the name starts
    // at column 28, as the compiler says below. Counted in characters it is 2 + 11, so the same
    // place is column 14.
    QTextDocument document(QStringLiteral("int f(int y)\n{\n\t\treturn y + undefinedName;\n}\n"));
    DiagnosticsStore store;
    BuildOutputReader reader(&store, Platform::posix(), QStringLiteral("/p"), QStringConverter::Utf8);
    // g++ 12 on that text.
    reader.add(QProcess::StandardError, "t.cpp: In function \xe2\x80\x98int f(int)\xe2\x80\x99:\n"
                                        "t.cpp:3:28: error: \xe2\x80\x98undefinedName\xe2\x80\x99 was not declared in this scope\n"
                                        "    3 |                 return y + undefinedName;\n"
                                        "      |                            ^~~~~~~~~~~~~\n");
    reader.finish();
    QList<Diagnostic> diagnostics = store.forFile(QStringLiteral("/p/t.cpp"));
    QCOMPARE(diagnostics.size(), 1);
    // The same spot in the code model's counting. Column 14 must be left as it is: read as a
    // screen column it would fall on the first tabs.
    diagnostics.append({"/p/t.cpp", 3, 14, DiagnosticKind::Warning, "typed", DiagnosticSource::CodeModel});
    DocumentMarks marks(&document);
    // The store and the reader never see the text of t.cpp. Only here do the columns meet the
    // document, whose tabs are needed to turn 28 into the right character.
    marks.set(diagnostics);
    QCOMPARE(marks.marks().size(), 2);
    for (const DocumentMarks::Mark &mark : marks.marks()) {
        QTextCursor word = mark.start;
        // Selecting from the mark to the end of the word gives the full name only if the mark
        // stands on its first letter. The line has 27 characters, so a 28 taken as a character
        // count would land at its end and select no name.
        word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        QCOMPARE(word.selectedText(), QStringLiteral("undefinedName"));
    }
}

QTEST_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
