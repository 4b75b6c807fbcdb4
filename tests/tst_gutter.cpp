#include "editor/linelayout.h"
#include "editor/linenumbergutter.h"
#include "projectfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolTip>

// The line numbers beside a document, the marks of a build in them, and the
// moves that bring a line into view: a jump, Go to line, Find, a message.
class TestGutter : public QObject
{
    Q_OBJECT

private slots:
    void numbersOfTheLinesOnScreen();
    void widthFollowsTheDigitsAndTheFont();
    void clickSelectsLines();
    void preferenceAppliesToOpenDocuments();
    void marksOfABuild_data();
    void marksOfABuild();
    void marksFollowTheirLinesUntilTheNextBuild();
    void jumpsShowTheLinesAround_data();
    void jumpsShowTheLinesAround();
    void jumpLeavesAViewThatShowsTheLineWell();
    void stepThroughTheMessages();
};

namespace {

LineNumberGutter *gutterOf(const TsEditeurChild *editor)
{
    return editor->findChild<LineNumberGutter *>();
}

qreal lineHeight(const TsEditeurChild *editor)
{
    return static_cast<const LineLayout *>(editor->document()->documentLayout())->lineHeight();
}

// "line 1" to "line <count>", without a line end after the last.
QByteArray numberedLines(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + (i < count ? "\n" : "");
    return text;
}

// The darkest grey of a band of the image, 0 black to 255 white.
int darkest(const QImage &image, int top, int bottom)
{
    int value = 255;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            value = std::min(value, qGray(image.pixel(x, y)));
    return value;
}

// The marks in the gutter of a document, as "line kind".
QStringList marksShown(const TsEditeurChild *editor)
{
    QStringList shown;
    for (const LineNumberGutter::Row &row : gutterOf(editor)->rows())
        if (row.mark)
            shown << QStringLiteral("%1 %2").arg(row.line).arg(*row.mark == DiagnosticKind::Error ? "error" : "warning");
    return shown;
}

// The tooltip of the gutter at a line on screen.
QString tooltipAt(TsEditeurChild *editor, int line)
{
    LineNumberGutter *gutter = gutterOf(editor);
    for (const LineNumberGutter::Row &row : gutter->rows()) {
        if (row.line != line)
            continue;
        const QPoint at(gutter->width() / 4, int(row.top + lineHeight(editor) / 2));
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return QStringLiteral("a tooltip that stays");
        QHelpEvent help(QEvent::ToolTip, at, gutter->mapToGlobal(at));
        QCoreApplication::sendEvent(gutter, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    return QString();
}

// Where the caret's line stands in the view, as a share of its height.
double caretHeightShare(const TsEditeurChild *editor)
{
    return double(editor->cursorRect().top()) / editor->viewport()->height();
}

} // namespace

// After Ctrl+End in a document of 10,000 lines, the gutter numbers exactly the
// lines on screen, the last one in the text colour, the others in grey.
void TestGutter::numbersOfTheLinesOnScreen()
{
    Session session;
    writeFile(session.file("long.txt"), numberedLines(10000));
    TsEditeurChild *editor = session.open(session.file("long.txt"));
    QTRY_VERIFY(!editor->isLoading());
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();

    const LineNumberGutter *gutter = gutterOf(editor);
    QVERIFY(gutter->isVisible());
    QCOMPARE(editor->viewport()->x(), gutter->x() + gutter->width());
    const QList<LineNumberGutter::Row> rows = gutter->rows();
    const qreal height = lineHeight(editor);
    const int onScreen = int(editor->viewport()->height() / height);
    QVERIFY2(rows.size() >= onScreen && rows.size() <= onScreen + 2, qPrintable(QString::number(rows.size())));
    QCOMPARE(rows.last().line, 10000);
    for (const LineNumberGutter::Row &row : rows) {
        const int middle = int(row.top + height / 2);
        if (middle < 0 || middle >= editor->viewport()->height())
            continue;
        // The text drawn at that height is that line's.
        QCOMPARE(editor->cursorForPosition(QPoint(1, middle)).blockNumber() + 1, row.line);
        QCOMPARE(row.current, row.line == 10000);
    }

    const QImage drawn = const_cast<LineNumberGutter *>(gutter)->grab().toImage();
    const LineNumberGutter::Row &current = rows.last();
    const LineNumberGutter::Row &above = rows.at(rows.size() - 2);
    const int currentInk = darkest(drawn, int(current.top), int(current.top + height));
    const int aboveInk = darkest(drawn, int(above.top), int(above.top + height));
    QVERIFY2(currentInk < 60 && aboveInk > currentInk + 40,
             qPrintable(QStringLiteral("current %1, above %2").arg(currentInk).arg(aboveInk)));
}

// As wide as the last line's number needs, in the editor's font of the moment.
void TestGutter::widthFollowsTheDigitsAndTheFont()
{
    TsEditeurChild editor("UTF-8");
    editor.resize(500, 300);
    editor.show();
    const LineNumberGutter *gutter = gutterOf(&editor);
    QList<int> widths;
    for (int lines : {9, 99, 100, 100000}) {
        editor.setPlainText(QString::fromLatin1(numberedLines(lines)));
        widths << gutter->width();
        QCOMPARE(editor.viewport()->x(), gutter->x() + gutter->width());
        // The number and the column of the marks, as wide as a line is high.
        const QFontMetrics metrics(editor.document()->defaultFont());
        QVERIFY(metrics.horizontalAdvance(QString::number(lines)) + lineHeight(&editor) <= gutter->width());
    }
    const int digit = widths.at(1) - widths.at(0);
    QVERIFY(digit > 0);
    QCOMPARE(widths.at(2) - widths.at(1), digit);
    QVERIFY(qAbs(widths.at(3) - widths.at(2) - 3 * digit) <= 1);

    // A larger font: wider numbers and higher lines.
    QFont larger = editor.font();
    larger.setPointSize(larger.pointSize() * 2);
    editor.setFont(larger);
    QApplication::processEvents();
    QVERIFY(gutter->width() > widths.last() + digit);
    QCOMPARE(editor.viewport()->x(), gutter->x() + gutter->width());
    QVERIFY(QFontMetrics(larger).horizontalAdvance(QStringLiteral("100000")) < gutter->width());
    const QList<LineNumberGutter::Row> rows = gutter->rows();
    QCOMPARE(rows.at(1).top - rows.at(0).top, lineHeight(&editor));
    QCOMPARE(editor.cursorForPosition(QPoint(1, int(rows.at(5).top + lineHeight(&editor) / 2))).blockNumber() + 1,
             rows.at(5).line);
}

// A click on a number selects its line, Shift+click or a drag the lines between.
void TestGutter::clickSelectsLines()
{
    TsEditeurChild editor("UTF-8");
    editor.resize(500, 600);
    editor.show();
    editor.setPlainText(QString::fromLatin1(numberedLines(20)));
    LineNumberGutter *gutter = gutterOf(&editor);
    const auto at = [&](int line) {
        const LineNumberGutter::Row row = gutter->rows().at(line - 1);
        return QPoint(gutter->width() / 2, int(row.top + lineHeight(&editor) / 2));
    };
    const QString separator(QChar::ParagraphSeparator);

    QTest::mouseClick(gutter, Qt::LeftButton, {}, at(5));
    QCOMPARE(editor.textCursor().selectedText(), "line 5" + separator);
    QTest::mouseClick(gutter, Qt::LeftButton, Qt::ShiftModifier, at(7));
    QCOMPARE(editor.textCursor().selectedText(), "line 5" + separator + "line 6" + separator + "line 7" + separator);

    // Dragged upwards: the caret at the top.
    QTest::mousePress(gutter, Qt::LeftButton, {}, at(12));
    QMouseEvent move(QEvent::MouseMove, at(10), gutter->mapToGlobal(at(10)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(gutter, &move);
    QTest::mouseRelease(gutter, Qt::LeftButton, {}, at(10));
    QCOMPARE(editor.textCursor().selectedText(), "line 10" + separator + "line 11" + separator + "line 12" + separator);
    QCOMPARE(editor.textCursor().blockNumber() + 1, 10);

    // The last line has no line end to take.
    QTest::mouseClick(gutter, Qt::LeftButton, {}, at(20));
    QCOMPARE(editor.textCursor().selectedText(), QStringLiteral("line 20"));
}

// Preferences: switching the line numbers off takes them from the open
// documents at once, and from those opened later.
void TestGutter::preferenceAppliesToOpenDocuments()
{
    Session session;
    TsEditeurChild *editor = session.newDocument();
    QVERIFY(gutterOf(editor)->isVisible());
    const auto setShown = [&](bool shown) {
        ModalHelper dialogs;
        dialogs.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
            dialog->findChild<QCheckBox *>(QStringLiteral("cbShowLineNumbers"))->setChecked(shown);
        });
        session.action("preferencesAct")->trigger();
        QVERIFY(dialogs.waitAnswered());
    };

    setShown(false);
    QVERIFY(!gutterOf(editor)->isVisible());
    QCOMPARE(editor->viewport()->x(), editor->frameWidth());
    QVERIFY(!gutterOf(session.newDocument())->isVisible());

    setShown(true);
    for (TsEditeurChild *child : session.children()) {
        QVERIFY(!gutterOf(child)->isHidden());
        QCOMPARE(child->viewport()->x(), child->frameWidth() + gutterOf(child)->width());
    }
}

void TestGutter::marksOfABuild_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("onStandardOutput");
    QTest::addColumn<QStringList>("marks"); // "file line kind" for main.cpp, util.h and CMakeLists.txt

    QTest::newRow("gcc") << QByteArray("main.cpp: In function \xe2\x80\x98int main()\xe2\x80\x99:\n"
                                       "main.cpp:3:5: error: \xe2\x80\x98x\xe2\x80\x99 was not declared in this scope\n"
                                       "    3 |     x = 1;\n"
                                       "      |     ^\n"
                                       "main.cpp:4:9: warning: unused variable \xe2\x80\x98y\xe2\x80\x99\n")
                         << false << QStringList{"main.cpp 3 error", "main.cpp 4 warning"};
    QTest::newRow("gcc through Ninja, on standard output")
        << QByteArray("FAILED: CMakeFiles/hello.dir/main.cpp.o \n"
                      "main.cpp:6:1: error: expected \xe2\x80\x98;\xe2\x80\x99 before \xe2\x80\x98}\xe2\x80\x99 token\n"
                      "ninja: build stopped: subcommand failed.\n")
        << true << QStringList{"main.cpp 6 error"};
    QTest::newRow("a header, and a note that marks nothing")
        << QByteArray("In file included from main.cpp:1:\n"
                      "util.h:2:6: error: redefinition of \xe2\x80\x98void f()\xe2\x80\x99\n"
                      "util.h:1:6: note: \xe2\x80\x98void f()\xe2\x80\x99 previously defined here\n")
        << false << QStringList{"util.h 2 error"};
    QTest::newRow("an error and a warning on one line")
        << QByteArray("main.cpp:5:1: warning: no return statement\nmain.cpp:5:12: error: expected primary-expression\n")
        << false << QStringList{"main.cpp 5 error"};
    QTest::newRow("ld with the debugging information")
        << QByteArray("/usr/bin/ld: main.o: in function `main':\n"
                      "main.cpp:7: undefined reference to `helper()'\n"
                      "collect2: error: ld returned 1 exit status\n")
        << false << QStringList{"main.cpp 7 error"};
    QTest::newRow("ld without it") << QByteArray("/usr/bin/ld: main.o: in function `main':\n"
                                                 "main.cpp:(.text+0x9): undefined reference to `helper()'\n")
                                   << false << QStringList{};
    QTest::newRow("CMake") << QByteArray("CMake Warning (dev) at CMakeLists.txt:1 (project):\n"
                                         "  No cmake_minimum_required command is present.\n"
                                         "\n"
                                         "CMake Error at CMakeLists.txt:2 (add_executable):\n"
                                         "  Cannot find source file:\n"
                                         "\n"
                                         "    missing.cpp\n")
                           << true << QStringList{"CMakeLists.txt 1 warning", "CMakeLists.txt 2 error"};
    QTest::newRow("French gcc")
        << QByteArray("main.cpp:3:5: erreur: \xc2\xab x \xc2\xbb n'a pas \xc3\xa9t\xc3\xa9 d\xc3\xa9" "clar\xc3\xa9\n"
                      "main.cpp:4:9: attention : variable \xc2\xab y \xc2\xbb inutilis\xc3\xa9" "e\n")
        << false << QStringList{"main.cpp 3 error", "main.cpp 4 warning"};
}

// What a build reports, from real tools' output, marks the lines of the files
// it names, whichever stream it came on.
void TestGutter::marksOfABuild()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, onStandardOutput);
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("Makefile", "all:\n");
    project.write("main.cpp", numberedLines(10) + "\n");
    project.write("util.h", numberedLines(3) + "\n");
    project.write("CMakeLists.txt", numberedLines(3) + "\n");
    project.write("build.sh", "cat " + QByteArray(onStandardOutput ? "" : ">&2 ") + "<<'END'\n" + output + "END\n");
    // One document open before the build, the others after it.
    s.open(project.folder + "/main.cpp");
    s.runAndWait("buildAct");

    QStringList shown;
    for (const QString name : {"main.cpp", "util.h", "CMakeLists.txt"}) {
        TsEditeurChild *editor = s.open(project.folder + "/" + name);
        for (const QString &mark : marksShown(editor))
            shown << name + " " + mark;
    }
    QTEST(shown, "marks");
}

// A mark stays with its line as lines are added above it, tells what was said
// of the line in its tooltip, and goes with the next build.
void TestGutter::marksFollowTheirLinesUntilTheNextBuild()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("Makefile", "all:\n");
    project.write("main.cpp", numberedLines(10) + "\n");
    project.write("build.sh", "cat >&2 <<'END'\n"
                              "main.cpp:3:5: error: 'x' was not declared in this scope\n"
                              "main.cpp:3:9: warning: comparison is always true\n"
                              "main.cpp:3:1: note: in expansion of macro 'CHECK'\n"
                              "END\n");
    TsEditeurChild *editor = s.open(project.folder + "/main.cpp");
    s.runAndWait("buildAct");
    QCOMPARE(marksShown(editor), QStringList{"3 error"});
    QCOMPARE(tooltipAt(editor, 3), QStringLiteral("Error: 'x' was not declared in this scope\n"
                                                  "Warning: comparison is always true\n"
                                                  "Note: in expansion of macro 'CHECK'"));
    QCOMPARE(tooltipAt(editor, 2), QString());

    QTextCursor top(editor->document());
    top.insertText(QStringLiteral("// one\n// two\n"));
    QCOMPARE(marksShown(editor), QStringList{"5 error"});
    QCOMPARE(tooltipAt(editor, 5).section('\n', 0, 0), QStringLiteral("Error: 'x' was not declared in this scope"));

    project.write("build.sh", "echo 'main.cpp:8:1: warning: unused parameter' >&2\n");
    s.runAndWait("buildAct");
    QCOMPARE(marksShown(editor), QStringList{"8 warning"});
}

void TestGutter::jumpsShowTheLinesAround_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("column"); // where the caret ends, from 1
    QTest::newRow("a jump to a line") << "jump" << 1;
    QTest::newRow("a jump to a line and column") << "jump 4" << 4;
    QTest::newRow("Go to line") << "go to line" << 1;
    QTest::newRow("Find") << "find" << 9; // after the match
}

// A jump to line 500 of 2,000 shows it in the upper half of the view, with
// lines above it and many more below.
void TestGutter::jumpsShowTheLinesAround()
{
    QFETCH(QString, how);
    Session session;
    writeFile(session.file("long.txt"), numberedLines(2000));
    TsEditeurChild *editor = session.open(session.file("long.txt"));
    QTRY_VERIFY(!editor->isLoading());

    if (how.startsWith("jump")) {
        editor->moveToLine(500, how.section(' ', 1).toInt());
    } else {
        ModalHelper dialogs;
        dialogs.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
            if (how == "find")
                dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(QStringLiteral("line 500"));
            else
                dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(500);
        });
        session.action(how == "find" ? "findAct" : "goToLineAct")->trigger();
        QVERIFY(dialogs.waitAnswered());
    }
    QCOMPARE(editor->textCursor().blockNumber() + 1, 500);
    QTEST(editor->textCursor().positionInBlock() + 1, "column");
    const double share = caretHeightShare(editor);
    QVERIFY2(share > 0.15 && share < 0.5, qPrintable(QString::number(share)));
}

// A line already well inside the view is reached without scrolling; one at
// its edge is brought to a third from the top.
void TestGutter::jumpLeavesAViewThatShowsTheLineWell()
{
    TsEditeurChild editor("UTF-8");
    editor.resize(500, 600);
    editor.show();
    editor.setPlainText(QString::fromLatin1(numberedLines(2000)));
    editor.moveToLine(500);
    QScrollBar *bar = editor.verticalScrollBar();
    const int scrolled = bar->value();
    const int onScreen = int(editor.viewport()->height() / lineHeight(&editor));
    editor.moveToLine(500 + onScreen / 4);
    QCOMPARE(bar->value(), scrolled);

    // The last line on screen.
    const int last = editor.cursorForPosition(QPoint(1, editor.viewport()->height() - 1)).blockNumber() + 1;
    editor.moveToLine(last);
    QVERIFY(bar->value() > scrolled);
    const double share = caretHeightShare(&editor);
    QVERIFY2(share > 0.25 && share < 0.4, qPrintable(QString::number(share)));
}

// F6 and Shift+F6 step through the errors and warnings of a real build of
// three files, each opening its file at the line and column; at the end the
// status bar says there is no further one.
void TestGutter::stepThroughTheMessages()
{
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("g++ is not installed");
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("Makefile", "all:\n");
    // a.cpp: an error at line 60, column 12, far down the file.
    project.write("a.cpp", QByteArray("// a\n").repeated(58) + "int main()\n{ return 1 + missing; }\n"
                               + QByteArray("// after\n").repeated(100));
    project.write("b.cpp", "int f(int unused)\n{\n    return undeclared;\n}\n");
    // c.cpp: indented with a tab, which gcc counts as 8 columns.
    project.write("c.cpp", "void g()\n{\n\tint x = \"text\";\n}\n");
    project.write("build.sh", "g++ -fsyntax-only -fdiagnostics-color=never -Wall -Wextra a.cpp b.cpp c.cpp\n");
    // b.cpp is open before the build, its caret on the line of its error.
    TsEditeurChild *b = s.open(project.folder + "/b.cpp");
    QVERIFY(b);
    b->moveToLine(3);
    s.runAndWait("buildAct");

    const auto press = [&](bool back) {
        QTest::keyClick(s.window.get(), Qt::Key_F6, back ? Qt::ShiftModifier : Qt::NoModifier);
    };
    const auto at = [&] {
        TsEditeurChild *editor = s.active();
        if (!editor)
            return QString();
        const QTextCursor caret = editor->textCursor();
        return QStringLiteral("%1:%2:%3")
            .arg(QFileInfo(editor->documentFile()).fileName())
            .arg(caret.blockNumber() + 1)
            .arg(caret.positionInBlock() + 1);
    };
    const auto selectedMessage = [&] { return s.messages->textCursor().selectedText(); };

    // F6 through all of them, Shift+F6 back: each stop opens the file at the
    // message's line and column, and selects the message.
    const QList<std::pair<QString, QString>> stops{{"a.cpp:60:14: error", "a.cpp:60:14"},
                                                   {"b.cpp:3:12: error", "b.cpp:3:12"},
                                                   {"b.cpp:1:11: warning", "b.cpp:1:11"},
                                                   {"c.cpp:3:17: error", "c.cpp:3:10"},
                                                   {"c.cpp:3:13: warning", "c.cpp:3:6"}};
    // The status bar shows what was said of the line stopped at, never what
    // the last stop or the last word of F6 said.
    const QString cLine = "invalid conversion from \u2018const char*\u2019 to \u2018int\u2019 [-fpermissive] \u00b7 "
                          "unused variable \u2018x\u2019 [-Wunused-variable]";
    const QStringList said{"\u2018missing\u2019 was not declared in this scope",
                           "\u2018undeclared\u2019 was not declared in this scope",
                           "unused parameter \u2018unused\u2019 [-Wunused-parameter]", cLine, cLine};
    for (int i = 0; i < 2 * stops.size() - 1; ++i) {
        const bool back = i >= stops.size();
        press(back);
        const qsizetype stop = back ? 2 * stops.size() - 2 - i : i;
        const auto &[message, where] = stops.at(stop);
        QCOMPARE(at(), where);
        QCOMPARE(s.window->statusBar()->currentMessage(), said.at(stop));
        QVERIFY2(selectedMessage().startsWith(message + ": "), qPrintable(selectedMessage()));
        if (i == 0) {
            // Far down its file, the line comes with the lines around it.
            const double share = caretHeightShare(s.active());
            QVERIFY2(share > 0.15 && share < 0.5, qPrintable(QString::number(share)));
        }
        if (i == stops.size() - 1) {
            // The last one: a further press says so and moves nothing.
            press(false);
            QCOMPARE(at(), where);
            QCOMPARE(s.window->statusBar()->currentMessage(),
                     "No error or warning after this one in the compiler messages window");
        }
    }
    press(true);
    QCOMPARE(at(), "a.cpp:60:14");
    QCOMPARE(s.window->statusBar()->currentMessage(),
             "No error or warning before this one in the compiler messages window");

    // A message double-clicked is where F6 goes on from.
    s.doubleClickLine("b.cpp:3:12");
    QCOMPARE(at(), "b.cpp:3:12");
    press(false);
    QCOMPARE(at(), "b.cpp:1:11");
    QCOMPARE(s.children().size(), 3);
}

QTEST_MAIN(TestGutter)
#include "tst_gutter.moc"
