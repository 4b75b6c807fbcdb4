/*
 * Exercises breakpoints at three levels: an editor document whose breakpoints shift with edits, a
 * BreakpointStore that saves and loads them under a project's key, and a whole window where the
 * two work together. The first tests drive the editor and the store alone, with signal spies
 * counting notifications. The last one sets a breakpoint in a running window, edits above it,
 * closes the window and builds a second one on the same settings folder, so what it finds there
 * must have come through the file on disk.
 */
#include "projectfixture.h"

#include "debugger/breakpointstore.h"
#include "editor/linenumbergutter.h"
#include "shell/debugcommands.h"

#include <QDockWidget>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTreeView>
#include <QTextCursor>

// Breakpoints follow the text they were set on, and are kept per project in
// one file of the settings folder, which a damaged copy does not break.
class TestBreakpoints : public QObject
{
    Q_OBJECT

private slots:
    void followTheText();
    void storeReadsBack();
    void damagedFile_data();
    void damagedFile();
    void placementMovesOrMarks();
    void keptAcrossRestart();
};

namespace {

// Gives the lines in the order the editor lists its breakpoints, and the callers compare ordered
// lists. A breakpoint still waiting for its line to exist is not among them.
QList<int> linesOf(const TsEditeurChild &editor)
{
    QList<int> lines;
    for (const DocumentBreakpoints::Breakpoint &breakpoint : editor.breakpoints().breakpoints())
        lines << breakpoint.line();
    return lines;
}

// Line n reads "line n", so a test can tell by its text where a line went. No newline ends the
// text: numbered(10) makes exactly ten blocks, not an empty eleventh.
QString numbered(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Edits one document step by step, and every expected list builds on the edits before it, so a
// step changed here shifts the numbers of those that follow.
void TestBreakpoints::followTheText()
{
    TsEditeurChild editor("UTF-8");
    editor.setPlainText(numbered(10));
    QSignalSpy moved(&editor, &TsEditeurChild::breakpointsMoved);
    // The arguments are an id, a one-based line and whether it is enabled. The ids serve again
    // below, where remove() takes an id while at() takes a line.
    editor.breakpoints().set(1, 5);
    editor.breakpoints().set(2, 8, false);
    // A line not in the document yet waits for it.
    editor.breakpoints().set(3, 12);
    QCOMPARE(linesOf(editor), (QList<int>{5, 8}));

    QTextCursor cursor(editor.document()->findBlockByNumber(1));
    cursor.insertText(QStringLiteral("new\n"));
    QCOMPARE(linesOf(editor), (QList<int>{6, 9}));
    QCOMPARE(moved.size(), 1);

    // Text typed at the start of its own line keeps it there.
    cursor.setPosition(editor.document()->findBlockByNumber(5).position());
    cursor.insertText(QStringLiteral("x"));
    QCOMPARE(linesOf(editor), (QList<int>{6, 9}));

    // Two lines taken out above.
    cursor.setPosition(editor.document()->findBlockByNumber(0).position());
    cursor.setPosition(editor.document()->findBlockByNumber(2).position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(linesOf(editor), (QList<int>{4, 7}));

    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\na\nb\nc\nd"));
    QVERIFY(editor.breakpoints().anchor());
    QCOMPARE(linesOf(editor), (QList<int>{4, 7, 12}));
    QVERIFY(!editor.breakpoints().at(7)->enabled);
    QVERIFY(editor.breakpoints().remove(1));
    QVERIFY(!editor.breakpoints().remove(1));
    QCOMPARE(linesOf(editor), (QList<int>{7, 12}));

    // The gutter draws them.
    editor.resize(400, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QStringList shown;
    for (const LineNumberGutter::Row &row : editor.findChild<LineNumberGutter *>()->rows()) {
        if (row.breakpoint != LineNumberGutter::Row::Breakpoint::None)
            shown << QString::number(row.line) + (row.breakpoint == LineNumberGutter::Row::Breakpoint::Disabled ? " disabled" : " set");
    }
    QCOMPARE(shown, (QStringList{"7 disabled", "12 set"}));
}

// Two stores save to one path under different projects, so the second save must keep the section
// the first one wrote.
void TestBreakpoints::storeReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tessaly.breakpoints"));
    BreakpointStore first;
    QSignalSpy added(&first, &BreakpointStore::added);
    // toggle() returns the new breakpoint's key, above 0, when it adds one, and 0 when it removes
    // one, as checked at the end.
    const int key = first.toggle(QStringLiteral("/p/main.cpp"), 12);
    QVERIFY(key > 0);
    QCOMPARE(added.size(), 1);
    first.add(QStringLiteral("/p/calc.cpp"), 3, false, QStringLiteral("i > 10"));
    first.setWatches({QStringLiteral("total * 2")});
    QVERIFY(first.save(path, QStringLiteral("/p")));

    BreakpointStore other;
    other.add(QStringLiteral("/q/x.cpp"), 1);
    QVERIFY(other.save(path, QStringLiteral("/q")));

    BreakpointStore again;
    again.load(path, QStringLiteral("/p"));
    QCOMPARE(again.all().size(), 2);
    QCOMPARE(again.all().at(0).file, QStringLiteral("/p/main.cpp"));
    QCOMPARE(again.all().at(0).line, 12);
    QVERIFY(again.all().at(0).enabled);
    QVERIFY(!again.all().at(1).enabled);
    QCOMPARE(again.all().at(1).condition, QStringLiteral("i > 10"));
    QCOMPARE(again.watches(), QStringList{QStringLiteral("total * 2")});
    // Loading replaces what the store held: one breakpoint remains, not three, and the watch of
    // the other project is gone.
    again.load(path, QStringLiteral("/q"));
    QCOMPARE(again.all().size(), 1);
    QCOMPARE(again.watches(), QStringList());

    // The toggle takes it away again.
    QCOMPARE(first.toggle(QStringLiteral("/p/main.cpp"), 12), 0);
    QCOMPARE(first.all().size(), 1);
}

// The rows fail at different depths: bytes that are not JSON, an object that breaks off inside a
// key, valid JSON whose top level is no object, and a proper project entry whose values have the
// wrong types.
void TestBreakpoints::damagedFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("garbage") << QByteArray("\x01{{{ not json");
    QTest::newRow("cut short") << QByteArray(R"({"projects": {"/p": {"breakpoints": [{"file": "/p/a.cpp", "li)");
    QTest::newRow("an array") << QByteArray("[1, 2, 3]");
    QTest::newRow("wrong types") << QByteArray(R"({"projects": {"/p": {"breakpoints": [{"file": 3, "line": "x"}, 7], "watches": {}}}})");
}

void TestBreakpoints::damagedFile()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tessaly.breakpoints"));
    writeFile(path, contents);
    BreakpointStore store;
    store.load(path, QStringLiteral("/p"));
    QCOMPARE(store.all().size(), 0);
    QCOMPARE(store.watches(), QStringList());
    // Saving replaces it with a sound one.
    store.add(QStringLiteral("/p/a.cpp"), 2);
    QVERIFY(store.save(path, QStringLiteral("/p")));
    BreakpointStore again;
    again.load(path, QStringLiteral("/p"));
    QCOMPARE(again.all().size(), 1);
}

// A placement reports where a breakpoint ended up, or why it could not be placed. The spy starts
// after both add() calls, so it counts the placements only.
void TestBreakpoints::placementMovesOrMarks()
{
    BreakpointStore store;
    const int moved = store.add(QStringLiteral("/p/main.cpp"), 14);
    const int missing = store.add(QStringLiteral("/p/other.cpp"), 3);
    QSignalSpy changed(&store, &BreakpointStore::changed);
    store.applyPlacement({moved, 1, true, QStringLiteral("/p/main.cpp"), 17, QString(), 0});
    store.applyPlacement({missing, 2, false, QString(), 0, QStringLiteral("No source file named /p/other.cpp."), 0});
    QCOMPARE(changed.size(), 2);
    QCOMPARE(store.find(moved)->line, 17);
    QVERIFY(!store.find(missing)->placed);
    QCOMPARE(store.find(missing)->line, 3);
    QCOMPARE(store.find(missing)->reason, QStringLiteral("No source file named /p/other.cpp."));
    // Forgetting clears the refusal mark, but a line that was moved stays at 17 and does not
    // return to 14.
    store.forgetPlacements();
    QVERIFY(store.find(missing)->placed);
    QCOMPARE(store.find(moved)->line, 17);
}

// Set with the key on the caret's line, moved by an edit, and there again
// in the next session of the same project.
void TestBreakpoints::keptAcrossRestart()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/main.cpp", numbered(6).toUtf8());
    auto s = std::make_unique<ProjectWindow>(configurationFile("/usr/lib/qt6", "/usr"), folder);
    TsEditeurChild *editor = s->open(folder + "/main.cpp");
    QVERIFY(editor);
    editor->moveToLine(3);
    s->action("toggleBreakpointAct")->trigger();
    QCOMPARE(linesOf(*editor), QList<int>{3});
    QTextCursor cursor(editor->document());
    cursor.insertText(QStringLiteral("// above\n"));
    QCOMPARE(linesOf(*editor), QList<int>{4});
    auto *commands = s->window->findChild<DebugCommands *>();
    QCOMPARE(commands->breakpoints()->all().at(0).line, 4);
    const QString settingsFile = s->app.path(QStringLiteral("tessaly.breakpoints"));
    // Written soon after the change, without waiting for the window's end.
    QTRY_VERIFY(readFile(settingsFile).contains("\"line\": 4"));
    QVERIFY(editor->saveDocument());
    // The Locals dock moved to the left side, as a user drags it there.
    auto *locals = s->window->findChild<QDockWidget *>("localsDock");
    // Checks the starting side first, so that finding the dock on the left later proves the move
    // was remembered.
    QCOMPARE(s->window->dockWidgetArea(locals), Qt::RightDockWidgetArea);
    s->window->addDockWidget(Qt::LeftDockWidgetArea, locals);
    s->window->close();
    QVERIFY(QFile::exists(settingsFile));

    s->window = std::make_unique<TessalyWindow>(s->app.dir.path(), QString(), s->app.dir.path());
    s->window->show();
    // The assignment above destroyed the old window together with its area, so the fixture's
    // pointer must be renewed before anything uses it.
    s->area = s->window->findChild<QMdiArea *>();
    TsEditeurChild *reopened = s->open(folder + "/main.cpp");
    QVERIFY(reopened);
    QCOMPARE(linesOf(*reopened), QList<int>{4});
    // Each debugging dock is back on the side it was moved to.
    QCOMPARE(s->window->dockWidgetArea(s->window->findChild<QDockWidget *>("localsDock")), Qt::LeftDockWidgetArea);
    QCOMPARE(s->window->dockWidgetArea(s->window->findChild<QDockWidget *>("stackDock")), Qt::RightDockWidgetArea);
    QCOMPARE(reopened->document()->findBlockByNumber(3).text(), QStringLiteral("line 3"));

    // The Breakpoints list disables it and gives it a condition.
    auto *list = qobject_cast<QStandardItemModel *>(s->window->findChild<QTreeView *>("breakpointsView")->model());
    QVERIFY(list);
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("4"));
    list->item(0, 2)->setCheckState(Qt::Unchecked);
    BreakpointStore *kept = s->window->findChild<DebugCommands *>()->breakpoints();
    QVERIFY(!kept->all().at(0).enabled);
    QVERIFY(!reopened->breakpoints().at(4)->enabled);
    list->item(0, 3)->setText(QStringLiteral("i > 10"));
    QCOMPARE(kept->all().at(0).condition, QStringLiteral("i > 10"));
    // Toggled off on its line by the key, and gone for the next session too.
    reopened->moveToLine(4);
    s->action("toggleBreakpointAct")->trigger();
    QCOMPARE(linesOf(*reopened), QList<int>());
    s->window->close();
    BreakpointStore store;
    store.load(settingsFile, QFileInfo(folder).canonicalFilePath());
    QCOMPARE(store.all().size(), 0);
}

QTEST_MAIN(TestBreakpoints)
#include "tst_breakpoints.moc"
