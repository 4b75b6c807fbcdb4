/*
 * Checks a folder search that runs through grep, first by calling FileSearch directly and then
 * through the window's Find in Files action. The direct tests write a temporary tree, run search()
 * on it and compare the Outcome, whose result lines have the form path:line:column: text. The
 * window tests fill in the dialog through ModalHelper, wait for text in the messages window and,
 * in two of them, double-click a result to see where the editor lands. The search is asynchronous,
 * so handlers have to be in place before it starts, and checks wait for its output.
 */
#include "editor/tsediteurchild.h"
#include "fixtures.h"
#include "modalhelper.h"
#include "search/filesearch.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// A small Qt program as it stands in its folder, with what Find in Files must
// pass over: a build folder, Git's folder, a binary file, and names outside
// the filters. One source is in ISO 8859-1.
struct ExampleTree
{
    // Owns the folder on disk; the tree is deleted with this object, so it must outlive the search
    // that reads it.
    QTemporaryDir dir;

    ExampleTree()
    {
        // The folders come first, because opening a file for writing does not create the folder it
        // lies in.
        QDir(dir.path()).mkpath(QStringLiteral("src"));
        QDir(dir.path()).mkpath(QStringLiteral("build/src"));
        QDir(dir.path()).mkpath(QStringLiteral(".git"));
        write("main.cpp", "#include \"src/widget.h\"\n\nint main()\n{\n    return readSettings();\n}\n");
        write("src/widget.h", "class Widget\n{\n    int readSettings();\n};\n");
        write("src/widget.cpp", "int Widget::readSettings()\r\n{\r\n    readSettings_old();\r\n"
                                "    return x.readSettings() + READSETTINGS;\r\n}\r\n");
        // \xe9 and \xc9 are single ISO 8859-1 bytes, which are not valid UTF-8 where they stand.
        write("src/latin.cpp", "// caf\xe9 au lait: readSettings\n// CAF\xc9\n");
        // The emoji takes four bytes here and two units in a QString, but counts as one column:
        // readSettings is expected at 11, not 12.
        write("src/utf8.cpp", "// \xf0\x9f\x98\x80 Caf\xc3\xa9 readSettings\n");
        write("CMakeLists.txt", "add_executable(app main.cpp) # readSettings\n");
        // This name and the one in .git both pass the name filters, so only the rule about folders
        // can keep them out of the results.
        write("build/src/moc_widget.cpp", "readSettings();\n");
        write(".git/readSettings.txt", "readSettings\n");
        // The length is given because the text holds a NUL: 12 letters and 3 more bytes make 15.
        // Without it QByteArray would stop at the NUL and the file would be plain text with a
        // match.
        write("data.cpp", QByteArray("readSettings\0\x01\x02", 15));
        write("notes.md", "readSettings\n");
    }

    void write(const char *name, const QByteArray &bytes) const { writeFile(dir.filePath(QLatin1String(name)), bytes); }
};

// What one search delivered. The counts start at -1 so that a search that never finished differs
// from one that finished with 0 matches.
struct Outcome
{
    QStringList results;
    int matches = -1;
    int files = -1;
    bool stopped = false;
    int cutLines = -1;
    bool full = false;
};

// Runs one search to its end and returns what it reported, with the results sorted. On a timeout
// the test is marked as failed, and the counts stay at -1.
Outcome search(const QString &folder, const QString &text, const SearchOptions &options)
{
    FileSearch fileSearch;
    Outcome outcome;
    // One signal may carry several results joined by line ends, so it is split into one entry for
    // each. This works only because a line end inside a file name is replaced before it gets here.
    QObject::connect(&fileSearch, &FileSearch::found, [&](const QString &results) {
        outcome.results << results.split(QLatin1Char('\n'));
    });
    // cutLines() and endedFull() are asked for here, at the moment the search reports its end,
    // while fileSearch still exists.
    QObject::connect(&fileSearch, &FileSearch::finished, [&](int matches, int files, bool stopped) {
        outcome.matches = matches;
        outcome.files = files;
        outcome.stopped = stopped;
        outcome.cutLines = fileSearch.cutLines();
        outcome.full = fileSearch.endedFull();
    });
    // The spy is connected after the handler above. Qt calls slots in the order of their
    // connection, so outcome is filled by the time the wait ends.
    QSignalSpy finished(&fileSearch, &FileSearch::finished);
    fileSearch.start({text, options, folder, defaultNameFilters(), QString()});
    // QVERIFY returns without a value on failure, which a function returning Outcome cannot do, so
    // it sits in a lambda of its own. A failure there does not leave search().
    [&] { QVERIFY(finished.wait(20000)); }();
    // The order in which files are visited is not fixed. The sort compares characters, so the
    // expected lists have CMakeLists.txt before main.cpp, as capitals come first.
    outcome.results.sort();
    return outcome;
}

} // namespace

// Qt Test runs the private slots as tests. Where a slot has a partner ending in _data, that one
// runs first and the test is repeated for each row it added.
class TestFindInFiles : public QObject
{
    Q_OBJECT

private slots:
    void results_data();
    void results();
    void requiredTexts_data();
    void requiredTexts();
    void beyondAscii_data();
    void beyondAscii();
    void lineEnds_data();
    void lineEnds();
    void fromTheWindow();
    void openedWhereItWasFound_data();
    void openedWhereItWasFound();
    void stopEndsIt();
    void manyMatchesAreCapped_data();
    void manyMatchesAreCapped();
    void countSaysWhatIsLeftOut();
};

void TestFindInFiles::results_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("regularExpression");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("files");

    // Columns count from 1 in the whole line, though the text is shown without its indent: in
    // main.cpp four blanks and "return " put the match at column 12.
    QTest::newRow("plain, any case")
        << "readSettings" << false << false << false
        << QStringList{"CMakeLists.txt:1:32: add_executable(app main.cpp) # readSettings",
                       "main.cpp:5:12: return readSettings();",
                       "src/latin.cpp:1:18: // caf\u00e9 au lait: readSettings",
                       "src/utf8.cpp:1:11: // \U0001F600 Caf\u00e9 readSettings",
                       "src/widget.cpp:1:13: int Widget::readSettings()",
                       "src/widget.cpp:3:5: readSettings_old();",
                       "src/widget.cpp:4:14: return x.readSettings() + READSETTINGS;",
                       "src/widget.cpp:4:31: return x.readSettings() + READSETTINGS;",
                       "src/widget.h:3:9: int readSettings();"}
        << 6;
    // Two of the nine results above drop out: readSettings_old, since the underscore belongs to
    // the word, and READSETTINGS, since its case differs.
    QTest::newRow("whole words, exact case")
        << "readSettings" << true << true << false
        << QStringList{"CMakeLists.txt:1:32: add_executable(app main.cpp) # readSettings",
                       "main.cpp:5:12: return readSettings();",
                       "src/latin.cpp:1:18: // caf\u00e9 au lait: readSettings",
                       "src/utf8.cpp:1:11: // \U0001F600 Caf\u00e9 readSettings",
                       "src/widget.cpp:1:13: int Widget::readSettings()",
                       "src/widget.cpp:4:14: return x.readSettings() + READSETTINGS;",
                       "src/widget.h:3:9: int readSettings();"}
        << 6;
    // Each file as the editor reads it: ISO 8859-1 and UTF-8 alike.
    QTest::newRow("an accent in both encodings, any case")
        << "caf\u00e9" << false << false << false
        << QStringList{"src/latin.cpp:1:4: // caf\u00e9 au lait: readSettings", "src/latin.cpp:2:4: // CAF\u00c9",
                       "src/utf8.cpp:1:6: // \U0001F600 Caf\u00e9 readSettings"}
        << 2;
    // The column is where the whole match begins, the x at 12, not where the captured name begins
    // at 14.
    QTest::newRow("regular expression")
        << "x\\.(\\w+)\\(\\)" << true << false << true
        << QStringList{"src/widget.cpp:4:12: return x.readSettings() + READSETTINGS;"} << 1;
    QTest::newRow("none") << "writeSettings" << false << false << false << QStringList{} << 0;
}

// On a real tree with the real grep: a line per match with its column in
// characters, nothing from build/, .git, a binary file or a name outside the
// filters, and the count of matches and files.
void TestFindInFiles::results()
{
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(bool, regularExpression);
    QFETCH(QStringList, expected);
    QFETCH(int, files);

    const ExampleTree tree;
    const Outcome outcome = search(tree.dir.path(), text, {caseSensitive, wholeWords, regularExpression});
    QCOMPARE(outcome.results, expected);
    // The reported count has to equal the number of lines delivered, so two matches in one line
    // count as two.
    QCOMPARE(outcome.matches, int(expected.size()));
    QCOMPARE(outcome.files, files);
    QVERIFY(!outcome.stopped);
}

// Each row pairs an expression with the texts of which every match must hold at least one. An
// empty list says that no such text can be relied on, so lines cannot be narrowed down by it.
void TestFindInFiles::requiredTexts_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("any one character") << "^caf.$" << QStringList{"caf"};
    QTest::newRow("the longest run") << "ab\\s+cdef\\d" << QStringList{"cdef"};
    // The escaped brackets at the end give "()", as long as "x.", and the first of two equally
    // long runs is taken.
    QTest::newRow("an escaped character") << "x\\.(\\w+)\\(\\)" << QStringList{"x."};
    // The question mark applies to the u alone, so the run ends before it: "colo" is left, and is
    // longer than "r".
    QTest::newRow("a character that may be missing") << "colou?r" << QStringList{"colo"};
    // The b occurs at least once and so stays in the run, but c cannot be joined to it: "abbc"
    // does not hold "abc".
    QTest::newRow("repeated") << "ab+c" << QStringList{"ab"};
    // A count that starts at 0 lets the c be absent, as a question mark does.
    QTest::newRow("counted") << "abc{0,2}d" << QStringList{"ab"};
    // The question mark after the star only makes it lazy; b may still be absent, which leaves "a"
    // and the longer "cd".
    QTest::newRow("lazy") << "ab*?cd" << QStringList{"cd"};
    // Between \Q and \E the dot is an ordinary character. The question mark after \E applies to
    // the last quoted one, so b drops out and "a." remains.
    QTest::newRow("quoted") << "\\Qa.b\\E?c" << QStringList{"a."};
    // A closing bracket directly after the opening one belongs to the class, and the parenthesis
    // inside opens no group. Read otherwise, the class would end too early.
    QTest::newRow("a class passed over") << "[]x(]yz" << QStringList{"yz"};
    // The bar inside the group does not split the whole expression, and the nested group has to be
    // closed before the outer one.
    QTest::newRow("a group passed over") << "(a|b(c))?de" << QStringList{"de"};
    QTest::newRow("alternatives") << "caf\u00e9|the" << QStringList{"caf\u00e9", "the"};
    // The emoji is two units in a QString. Both must go with the question mark, or half a
    // character would be left as a required text.
    QTest::newRow("beyond the basic plane") << "\U0001F600?x" << QStringList{"x"};
    // A match of digits alone holds no "abc", so one alternative without a text leaves the whole
    // expression without any.
    QTest::newRow("an alternative without one") << "abc|\\d+" << QStringList{};
    QTest::newRow("a character by its code") << "caf\\x{e9}" << QStringList{};
    QTest::newRow("options set inside") << "(?i)abc" << QStringList{};
    QTest::newRow("a brace that is not a count") << "a{b" << QStringList{};
}

// What grep looks for in place of an expression is in every match of it.
void TestFindInFiles::requiredTexts()
{
    QFETCH(QString, expression);
    // The leading :: picks the free function under test; without it the name would mean this slot,
    // which takes no argument.
    QTEST(::requiredTexts(expression), "texts");
}

void TestFindInFiles::beyondAscii_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("regularExpression");
    QTest::addColumn<QStringList>("expected");

    // The same two words are expected at the same places from both files, although the accent is
    // one byte in the first and two in the second.
    const QString latin1 = QStringLiteral("latin1.txt:1:1: caf\u00e9"), latin2 = QStringLiteral("latin1.txt:2:1: CAF\u00c9");
    const QString utf1 = QStringLiteral("utf8.txt:1:1: caf\u00e9"), utf2 = QStringLiteral("utf8.txt:2:1: CAF\u00c9");
    const QString kelvin = QStringLiteral("utf8.txt:3:1: 273 \u212a");
    QTest::newRow("any one character") << "^caf.$" << true << true << QStringList{latin1, utf1};
    QTest::newRow("any one character, any case") << "^caf.$" << false << true << QStringList{latin1, latin2, utf1, utf2};
    QTest::newRow("an accent") << "caf\u00e9" << true << true << QStringList{latin1, utf1};
    QTest::newRow("an accent, any case") << "CAF\u00c9" << false << true << QStringList{latin1, latin2, utf1, utf2};
    // Columns are in characters here too: the Kelvin sign follows "273 " and stands at 5.
    QTest::newRow("a class with an escape")
        << "[\u00c9\\x{212a}]$" << true << true
        << QStringList{"latin1.txt:2:4: CAF\u00c9", "utf8.txt:2:4: CAF\u00c9", "utf8.txt:3:5: 273 \u212a"};
    // The Kelvin sign is a capital k to the editor's search in any case.
    QTest::newRow("k, any case") << "273 k" << false << false << QStringList{kelvin};
    QTest::newRow("k in an expression, any case") << "\\d+ k" << false << true << QStringList{kelvin};
    // The second alternative begins at the digit before the blank, the 3 of 273, hence column 3 in
    // the Kelvin line.
    QTest::newRow("alternatives") << "^CAF\u00c9|\\d k$" << false << true
                                  << QStringList{latin1, latin2, utf1, utf2, "utf8.txt:3:3: 273 \u212a"};
}

// A regular expression, or a text beyond ASCII, finds in every file what the
// editor's Find finds in it, whatever the file's encoding: grep only narrows
// the lines down.
void TestFindInFiles::beyondAscii()
{
    QFETCH(QString, text);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, regularExpression);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("latin1.txt")), "caf\xe9\nCAF\xc9\n");
    // \xe2\x84\xaa is the Kelvin sign, U+212A, in UTF-8.
    writeFile(dir.filePath(QStringLiteral("utf8.txt")), "caf\xc3\xa9\nCAF\xc3\x89\n273 \xe2\x84\xaa\n");
    const Outcome outcome = search(dir.path(), text, {caseSensitive, false, regularExpression});
    QCOMPARE(outcome.results, expected);
}

void TestFindInFiles::lineEnds_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArrayList>("contents");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("regularExpression");
    QTest::addColumn<QStringList>("expected");

    // Shown with the control picture of a line end, never cut in two.
    QTest::newRow("a name holding a line end")
        << QStringList{"a\nb.cpp", "b.cpp"} << QByteArrayList{"int needle;\n", "int other;\n"} << "needle" << false
        << QStringList{"a\u240ab.cpp:1:5: int needle;"};
    QTest::newRow("lines ended by CR")
        << QStringList{"cr.cpp"} << QByteArrayList{"one\rtwo needle\rthree\rneedle four\r"} << "needle" << false
        << QStringList{"cr.cpp:2:5: two needle", "cr.cpp:4:1: needle four"};
    QTest::newRow("lines ended by CR, an expression")
        << QStringList{"cr.cpp"} << QByteArrayList{"one\rtwo needle\rthree\rneedle four"} << "^needle" << true
        << QStringList{"cr.cpp:4:1: needle four"};
    // The CR must not count as part of the line, or the dollar sign would not hold directly after
    // needle.
    QTest::newRow("lines ended by CR LF")
        << QStringList{"crlf.cpp"} << QByteArrayList{"one\r\ntwo needle\r\n"} << "needle$" << true
        << QStringList{"crlf.cpp:2:5: two needle"};
}

// Each result names its own file, and the line and column the editor shows.
void TestFindInFiles::lineEnds()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArrayList, contents);
    QFETCH(QString, text);
    QFETCH(bool, regularExpression);

    QTemporaryDir dir;
    // The two lists run in parallel, so a row needs as many contents as names.
    for (qsizetype i = 0; i < names.size(); ++i)
        writeFile(dir.filePath(names.at(i)), contents.at(i));
    const Outcome outcome = search(dir.path(), text, {true, false, regularExpression});
    QTEST(outcome.results, "expected");
}

// Edit > Find in Files in the window: the results and the count in the
// messages window; a double-click on a result opens its file there.
void TestFindInFiles::fromTheWindow()
{
    const ExampleTree tree;
    Session session;
    QTextEdit *messages = child<QTextEdit>(*session.window, QStringLiteral("textMessages"));
    QAction *findInFiles = session.action("findInFilesAct");
    QCOMPARE(findInFiles->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    QVERIFY(child<QMenu>(*session.window, QStringLiteral("editMenu"))->actions().contains(findInFiles));

    ModalHelper modals;
    QString proposedFilters;
    // The answer is prepared before the action is triggered, since a modal dialog can hold up the
    // code that opens it. The filters are only read, so the search runs with those the dialog
    // proposes.
    modals.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(QStringLiteral("readSettings"));
        dialog->findChild<QCheckBox *>(QStringLiteral("cbMotsEntiers"))->setChecked(true);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditDossier"))->setText(tree.dir.path());
        proposedFilters = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditFiltres"))->text();
    });
    findInFiles->trigger();
    QVERIFY(modals.waitAnswered());
    QCOMPARE(proposedFilters,
             QStringLiteral("*.cpp *.h *.hpp *.c *.cc *.cxx *.ui *.pro *.pri *.qrc *.txt *.cmake CMakeLists.txt"));
    // Case is left aside and whole words are on: of the nine places that hold the name in any
    // case, only readSettings_old drops out, which gives 8.
    QTRY_VERIFY_WITH_TIMEOUT(messages->toPlainText().contains(QStringLiteral("8 matches in 6 files")), 20000);
    // The window shows full paths, while search() above gets them relative to the folder.
    const QString root = QDir(tree.dir.path()).absolutePath() + QLatin1Char('/');
    const QString result = root + QStringLiteral("src/widget.cpp:4:14: return x.readSettings() + READSETTINGS;");
    QVERIFY2(messages->toPlainText().split(QLatin1Char('\n')).contains(result), qPrintable(messages->toPlainText()));

    // The double-click selects a word of the line, which opens the file at
    // the line and column the line gives.
    QTextBlock block = messages->document()->firstBlock();
    // Each result is a paragraph of its own, so its text can be compared whole. The loop ends on
    // an invalid block if the result is missing.
    while (block.isValid() && block.text() != result)
        block = block.next();
    QVERIFY(block.isValid());
    QTextCursor cursor(block);
    // Two characters into "return", well before the match, so the cursor position checked below
    // must come from the numbers in the line and not from the place of the click.
    cursor.setPosition(block.position() + int(block.text().indexOf(QLatin1String("return"))) + 2);
    const QPoint point = messages->cursorRect(cursor).center();
    // cursorRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // text edit around it.
    QTest::mouseDClick(messages->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    TsEditeurChild *editor = session.active();
    QVERIFY(editor);
    QCOMPARE(QFileInfo(editor->documentFile()).fileName(), QStringLiteral("widget.cpp"));
    // The result counts from 1 and the cursor from 0: 4:14 becomes block 3, position 13.
    QCOMPARE(editor->textCursor().blockNumber(), 3);
    QCOMPARE(editor->textCursor().positionInBlock(), 13);
}

void TestFindInFiles::openedWhereItWasFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("result");
    // Line and column as the text cursor counts them, from 0: a result at 2:5 is expected at 1 and
    // 4.
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    QTest::newRow("a name holding a line end")
        << "a\nb.cpp" << QByteArray("int x;\nint needle;\n") << "a\u240ab.cpp:2:5: int needle;" << 1 << 4;
    QTest::newRow("lines ended by CR")
        << "cr.cpp" << QByteArray("one\rtwo needle\r") << "cr.cpp:2:5: two needle" << 1 << 4;
}

// A double-click on a result opens its own file there.
void TestFindInFiles::openedWhereItWasFound()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, result);
    QFETCH(int, line);
    QFETCH(int, column);

    QTemporaryDir dir;
    writeFile(dir.filePath(name), content);
    // Where the result would point if the name were cut at its line end.
    writeFile(dir.filePath(QStringLiteral("b.cpp")), "int other;\nint other;\n");
    Session session;
    QTextEdit *messages = child<QTextEdit>(*session.window, QStringLiteral("textMessages"));
    ModalHelper modals;
    modals.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(QStringLiteral("needle"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditDossier"))->setText(dir.path());
    });
    session.action("findInFilesAct")->trigger();
    QVERIFY(modals.waitAnswered());
    // The second file holds no needle, so the count stays at one file even where both names end in
    // b.cpp.
    QTRY_VERIFY_WITH_TIMEOUT(messages->toPlainText().contains(QStringLiteral("1 match in 1 file")), 20000);
    const QString shown = QDir(dir.path()).absolutePath() + QLatin1Char('/') + result;
    QTextBlock block = messages->document()->firstBlock();
    while (block.isValid() && block.text() != shown)
        block = block.next();
    QVERIFY2(block.isValid(), qPrintable(messages->toPlainText()));
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + int(block.text().indexOf(QLatin1String("needle"))) + 2);
    QTest::mouseDClick(messages->viewport(), Qt::LeftButton, Qt::NoModifier, messages->cursorRect(cursor).center());
    TsEditeurChild *editor = session.active();
    QVERIFY(editor);
    // The full path is compared: the file name alone would not tell in which folder the editor
    // looked.
    QCOMPARE(editor->documentFile(), dir.filePath(name));
    QCOMPARE(editor->textCursor().blockNumber(), line);
    QCOMPARE(editor->textCursor().positionInBlock(), column);
}

// Stop ends a search that is still running: what was found stays, the count
// follows, and Stop is disabled again. grep is slowed down here by a stand-in
// that gives one result and waits, as a search through a slow disk does.
void TestFindInFiles::stopEndsIt()
{
    QTemporaryDir bin;
    // The output imitates grep: file name, NUL, line number, colon, line. exec puts sleep in the
    // place of the shell, so ending the process leaves no sleep behind.
    writeFile(bin.filePath(QStringLiteral("grep")),
              "#!/bin/sh\nprintf './slow.cpp\\000%s\\n' '1:int count;'\nexec sleep 30\n", true);
    // The new folder goes first in PATH, so this grep is found before the real one, while sleep is
    // still found in the rest.
    const PathGuard path(bin.path() + QLatin1Char(':') + QString::fromLocal8Bit(qgetenv("PATH")));
    const ExampleTree tree;
    Session session;
    QTextEdit *messages = child<QTextEdit>(*session.window, QStringLiteral("textMessages"));
    QAction *stop = session.action("stopAct");
    QVERIFY(!stop->isEnabled());

    ModalHelper modals;
    modals.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(QStringLiteral("count"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditDossier"))->setText(tree.dir.path());
    });
    session.action("findInFilesAct")->trigger();
    QVERIFY(modals.waitAnswered());
    // The result has to show up while the process still sleeps, which proves that results are
    // passed on as they arrive. No file of the tree holds "count", so it can only come from the
    // script.
    QTRY_VERIFY(messages->toPlainText().contains(QStringLiteral("slow.cpp:1:5: int count;")));
    QVERIFY(stop->isEnabled());
    stop->trigger();
    // QTRY_VERIFY gives up after five seconds, far less than the thirty of the sleep, so this
    // count cannot be owed to grep ending by itself.
    QTRY_VERIFY(messages->toPlainText().contains(QStringLiteral("1 match in 1 file")));
    QVERIFY(messages->toPlainText().contains(QStringLiteral("Search stopped by the user")));
    QVERIFY(!stop->isEnabled());
}

void TestFindInFiles::manyMatchesAreCapped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("results");
    QTest::addColumn<int>("step"); // columns between two matches
    QTest::addColumn<int>("cutLines");
    QTest::addColumn<bool>("full");

    QByteArray longLine;
    // 40000 times 7 characters make 280000, all in one line, with a match every 7 columns.
    for (int i = 0; i < 40000; ++i)
        longLine += "needle ";
    // The leading tab counts as one column, which puts the first match at column 2.
    QTest::newRow("one line of 280 KB") << QByteArray("\t" + longLine + "\n") << GrepLines::mostResultsPerLine << 7 << 1
                                        << false;
    // The step of 0 leaves out the check of columns, as each match here has a line of its own.
    QTest::newRow("twelve thousand lines") << QByteArray("needle\n").repeated(12000) << GrepLines::mostResults << 0
                                           << 0 << true;
}

// A line with thousands of matches gives only its first ones, each showing a
// piece of the line around its match; a search with more results than the
// window can take stops at a bound.
void TestFindInFiles::manyMatchesAreCapped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, results);
    QFETCH(int, step);
    QFETCH(int, cutLines);
    QFETCH(bool, full);

    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("many.cpp")), bytes);
    const Outcome outcome = search(dir.path(), QStringLiteral("needle"), {});
    QCOMPARE(outcome.results.size(), results);
    QCOMPARE(outcome.matches, results);
    QCOMPARE(outcome.files, 1);
    QCOMPARE(outcome.cutLines, cutLines);
    QCOMPARE(outcome.full, full);
    for (const QString &result : outcome.results) {
        // The 30 characters leave room for what precedes the text, such as "many.cpp:1:695: " with
        // 16. A failure prints only the first 600 characters.
        QVERIFY2(result.size() < GrepLines::longestShownText + 30, qPrintable(result.left(600)));
        QVERIFY(result.contains(QLatin1String("needle")));
    }
    if (step > 0) {
        QStringList columns;
        // Expected starts of the results: 2, 9, 16 and so on, one for each match kept.
        for (int i = 0; i < results; ++i)
            columns << QStringLiteral("many.cpp:1:%1:").arg(2 + i * step);
        QStringList found;
        // Everything up to the first blank, such as "many.cpp:1:9:", is the place without the
        // text.
        for (const QString &result : outcome.results)
            found << result.section(QLatin1Char(' '), 0, 0);
        // search() sorted its results as text, where column 100 comes before 16 and 16 before 2,
        // so the expected ones must be put in the same order.
        std::sort(columns.begin(), columns.end());
        QCOMPARE(found, columns);
    }
}

// The count line says which results were left out.
void TestFindInFiles::countSaysWhatIsLeftOut()
{
    QTemporaryDir dir;
    // The first line alone passes the limit for one line. It contributes 100 results, so 9900 of
    // the 12000 lines after it fill up the total of 10000.
    writeFile(dir.filePath(QStringLiteral("many.cpp")),
              QByteArray("needle ").repeated(500) + '\n' + QByteArray("needle\n").repeated(12000));
    Session session;
    QTextEdit *messages = child<QTextEdit>(*session.window, QStringLiteral("textMessages"));
    ModalHelper modals;
    modals.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(QStringLiteral("needle"));
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditDossier"))->setText(dir.path());
    });
    session.action("findInFilesAct")->trigger();
    QVERIFY(modals.waitAnswered());
    // The limits are written out here, while manyMatchesAreCapped takes them from GrepLines; a
    // change of those constants has to be carried into this text.
    const QString count = QStringLiteral("10000 matches in 1 file; one line had more than 100 matches, only its first "
                                         "100 are shown; the search stopped at 10000 matches");
    QTRY_VERIFY_WITH_TIMEOUT(messages->toPlainText().contains(count), 30000);
}

// The tests open real windows, so they need the main function that sets up a full application and
// not only an event loop.
QTEST_MAIN(TestFindInFiles)
#include "tst_findinfiles.moc"
