/*
 * Builds small programs with the real tools, debugs them through a project window's actions and
 * checks the state label, the gutter, the editors and the views. Each debugging test works in its
 * own temporary folder and takes the backend from DebugCommands. The build and gdb run as other
 * processes, so their results are awaited with the QTRY macros, and the plain checks come after a
 * wait that settles them. Expected lines are looked up from markers in the program sources instead
 * of being written as numbers. Process ids are read while a run is alive, for the checks made
 * after its end.
 */
#include "projectfixture.h"

#include "debugger/breakpointstore.h"
#include "debugger/debuggerbackend.h"
#include "editor/linenumbergutter.h"
#include "shell/debugcommands.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QColor>
#include <QHelpEvent>
#include <QStatusBar>
#include <QToolTip>
#include <QTreeView>

// Debugging a small Qt widgets program built through the Project menu, with
// the real qmake or cmake, make, g++ and gdb, as a user does it: a breakpoint
// clicked in the gutter, Debug, the locals, the steps, the stack, a watch and
// the end; a crash stopping on its line; the window closed while debugging.

namespace {

// The values expected later follow from this text. Started without arguments, argc is 1, so base
// is 2 and total is 6; addOne gives 7, total becomes 13, the five characters of label make it 18,
// and 18 % 7 is the exit code 4. A change to the arithmetic or to the label must be carried into
// the expected strings. The markers in the comments are what lineOf searches for, so lines can be
// added, but a marker must stay on its statement.
const QByteArray mainSource = R"cpp(#include "calc.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QString>

static int compute(int base)
{
    QString label = QString::fromUtf8("héllo");
    int total = base * 3; // @break
    total += addOne(total); // @call
    return total + int(label.size()); // @after
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("calc"));
    int result = compute(argc + 1); // @main
    if (QFile::exists(QStringLiteral("crash"))) {
        int *nothing = nullptr;
        *nothing = result; // @crash
    }
    return result % 7;
}
)cpp";

// addOne lives in a second source file so that stepping into it has to bring up another editor,
// not just move the line in the current one.
const QByteArray calcHeader = "int addOne(int value);\n";
const QByteArray calcSource = R"cpp(#include "calc.h"

int addOne(int value)
{
    int next = value + 1; // @helper
    return next;
}
)cpp";

// Written only for the CMake row of debugProject. The other runs write no project file of their
// own and trigger projectFileAct before debugging.
const QByteArray cmakeLists = R"(cmake_minimum_required(VERSION 3.16)
project(calc LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
qt_standard_project_setup()
qt_add_executable(calc main.cpp calc.cpp calc.h)
target_link_libraries(calc PRIVATE Qt6::Widgets)
)";

// Gives the 1-based line of the first "// " + marker in the source. With "@break" in mainSource
// that is 10, with "@helper" in calcSource it is 5.
int lineOf(const QByteArray &source, const char *marker)
{
    const QList<QByteArray> lines = source.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(QByteArray("// ") + marker))
            return i + 1;
    }
    // 0 is no valid line, but it is also what executionLine() gives when nothing is stopped in an
    // editor, so a misspelt marker would be compared with that value.
    return 0;
}

// Reads the state letter of a process from Linux's /proc. A zombie counts as gone: it has ended,
// and only its parent's wait is outstanding. A pid of 0 also reads as gone, because /proc/0/stat
// does not exist, so a caller that needs proof of a real process checks the pid first.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The line has the form "pid (name) state ...", and the name may itself hold spaces and
    // brackets. Searching for the last bracket finds the end of the name in any case; the state
    // letter stands two characters after it.
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

// The rows of a model as "name=value" of its first two columns.
QStringList rowsOf(const QAbstractItemModel *model)
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString() + QLatin1Char('=') + model->index(row, 1).data().toString();
    return rows;
}

// A folder of links to every program of /usr/bin but one, for a PATH without it.
QString binWithout(const QString &folder, const QString &left)
{
    QDir().mkpath(folder);
    // The rest of /usr/bin stays reachable through the links, so the project can still be built
    // and only the program left out is missing. QDir::System also lists entries such as links
    // whose target does not exist.
    for (const QFileInfo &program : QDir("/usr/bin").entryInfoList(QDir::Files | QDir::System))
        if (program.fileName() != left)
            QFile::link(program.filePath(), folder + "/" + program.fileName());
    return folder;
}

// Lays out the three source files without a project file. A failing QVERIFY marks the running test
// as failed but returns from this helper only, not from the test that called it.
void writeProject(const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/main.cpp", mainSource);
    writeFile(folder + "/calc.h", calcHeader);
    writeFile(folder + "/calc.cpp", calcSource);
}

} // namespace

// Qt Test calls the private slots in the order declared, with initTestCase before the others, and
// runs debugProject once for each row of debugProject_data.
class TestDebugger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void debugProject_data();
    void debugProject();
    void breakpointsMovedOrNotPlaced();
    void exitsAtOnce();
    void gdbMissing();
    void changedWithinOneRun();
};

void TestDebugger::initTestCase()
{
    // A skip in initTestCase skips the whole class, gdbMissing included, although that test hides
    // gdb itself.
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        QSKIP("gdb is not installed");
}

void TestDebugger::debugProject_data()
{
    // Both rows share the session up to the exit code. The crash and the closing of the window are
    // run for qmake only.
    QTest::addColumn<bool>("cmake");
    QTest::newRow("qmake") << false;
    QTest::newRow("CMake") << true;
}

void TestDebugger::debugProject()
{
    QFETCH(bool, cmake);
    if (cmake && QStandardPaths::findExecutable(QStringLiteral("cmake")).isEmpty())
        QSKIP("cmake is not installed");
    QTemporaryDir parent;
    // The space in the folder's name is deliberate input: the build, gdb and the breakpoint's file
    // name all have to cope with it.
    const QString folder = parent.filePath(QStringLiteral("my calc"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/main.cpp", mainSource);
    writeFile(folder + "/calc.h", calcHeader);
    writeFile(folder + "/calc.cpp", calcSource);
    if (cmake)
        writeFile(folder + "/CMakeLists.txt", cmakeLists);

    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    auto *commands = s.window->findChild<DebugCommands *>();
    QVERIFY(commands);
    DebuggerBackend *backend = commands->debugger();
    // The CMake row already has its CMakeLists.txt on disk, so only the qmake row needs this
    // action before it can build.
    if (!cmake)
        s.runAndWait("projectFileAct", 2);

    // A click in the gutter's left column sets the breakpoint.
    TsEditeurChild *editor = s.open(folder + "/main.cpp");
    QVERIFY(editor);
    auto *gutter = editor->findChild<LineNumberGutter *>();
    const int breakLine = lineOf(mainSource, "@break");
    // Asks the gutter for its rows on every call, so a check made after the click or the stop sees
    // the present state and not an old copy. A line without a row gives a default Row.
    const auto rowOf = [&](int line) {
        for (const LineNumberGutter::Row &row : gutter->rows()) {
            if (row.line == line)
                return row;
        }
        return LineNumberGutter::Row();
    };
    // x = 2 falls in the left column, and 4 pixels below the row's top is inside the row rather
    // than on its border.
    QTest::mouseClick(gutter, Qt::LeftButton, {}, QPoint(2, int(rowOf(breakLine).top) + 4));
    QCOMPARE(rowOf(breakLine).breakpoint, LineNumberGutter::Row::Breakpoint::Set);
    QCOMPARE(commands->breakpoints()->all().size(), 1);
    QCOMPARE(editor->textCursor().blockNumber(), 0); // no lines selected by it

    // Debug builds, starts gdb and stops there.
    QVERIFY(s.action("debugAct")->isEnabled());
    QVERIFY(!s.action("stepOverAct")->isEnabled());
    s.action("debugAct")->trigger();
    // The label has to appear within three minutes because this one wait covers the build, the
    // start of gdb and the run to the breakpoint. Later waits in the session need no build and get
    // 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(s.label("debugStateLabel"), QStringLiteral("Stopped at breakpoint 1"), 180000);
    QCOMPARE(s.active(), editor);
    QCOMPARE(editor->executionLine(), breakLine);
    QVERIFY(rowOf(breakLine).execution);
    // F10 is Step Over's while stopped.
    QCOMPARE(s.action("stepOverAct")->shortcut(), QKeySequence(QStringLiteral("F10")));
    // Two enabled actions with the same key make a Qt shortcut ambiguous, and then neither is
    // triggered. Run therefore has to give F10 up while Step Over holds it, and gets it back after
    // the run, as checked below.
    QVERIFY(s.action("runAct")->shortcuts().isEmpty());

    // Locals: the argument, and the QString's text through Tessaly's printers.
    QAbstractItemModel *locals = s.window->findChild<QTreeView *>("localsView")->model();
    // The views are filled after the stop is reported, so the first look at them waits. The
    // breakpoint's line has not run yet: label is already built and base is 2, while total has no
    // value worth checking.
    QTRY_VERIFY_WITH_TIMEOUT(rowsOf(locals).contains("base=2"), 20000);
    QVERIFY2(rowsOf(locals).contains(QString::fromUtf8("label=u\"héllo\"")), qPrintable(rowsOf(locals).join(' ')));

    // Resting the mouse on a name shows its value.
    const QTextBlock block = editor->document()->findBlockByNumber(breakLine - 1);
    QTextCursor onName(block);
    // One past the start of "base" puts the cursor between its first two letters, so the centre of
    // its rectangle lies on the name and not at its edge.
    onName.setPosition(block.position() + int(block.text().indexOf(QLatin1String("base"))) + 1);
    const QPoint point = editor->cursorRect(onName).center();
    QHelpEvent help(QEvent::ToolTip, point, editor->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(editor->viewport(), &help);
    QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), QStringLiteral("base = 2"), 20000);

    // A watch on an expression.
    commands->breakpoints()->setWatches({QStringLiteral("base * 10")});
    QAbstractItemModel *watches = s.window->findChild<QTreeView *>("watchesView")->model();
    // The whole list is compared, so a second row would fail as well as a wrong value; base is 2,
    // which makes the expression 20.
    QTRY_COMPARE_WITH_TIMEOUT(rowsOf(watches), QStringList{"base * 10=20"}, 20000);

    // Step Over moves one line.
    s.action("stepOverAct")->trigger();
    // The line marked @break has now run, which gives total = 2 * 3, while the line marked @call
    // is only about to run.
    QTRY_COMPARE_WITH_TIMEOUT(editor->executionLine(), lineOf(mainSource, "@call"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(rowsOf(locals).contains("total=6"), 20000);

    // Step Into enters the function of the other file.
    s.action("stepIntoAct")->trigger();
    // active() is tested first because the condition is evaluated repeatedly while windows change,
    // and it may be null in between.
    QTRY_VERIFY_WITH_TIMEOUT(s.active() && s.active()->documentFile().endsWith("/calc.cpp"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(s.active()->executionLine(), lineOf(calcSource, "@helper"), 20000);
    // The execution mark moves with the stop, so the editor left behind must show none.
    QCOMPARE(editor->executionLine(), 0);

    // The stack: addOne, compute, main.
    QAbstractItemModel *stack = s.window->findChild<QTreeView *>("stackView")->model();
    QTRY_COMPARE_WITH_TIMEOUT(stack->rowCount(), 3, 20000);
    QCOMPARE(stack->index(0, 0).data().toString(), QStringLiteral("addOne"));
    QCOMPARE(stack->index(2, 0).data().toString(), QStringLiteral("main"));
    // Column 2 holds the line of a frame. For a caller that is the line of its pending call, here
    // main's call of compute.
    QCOMPARE(stack->index(2, 2).data().toInt(), lineOf(mainSource, "@main"));

    // Step Out returns to the caller's line.
    s.action("stepOutAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.active(), editor, 20000);
    // The line is still @call, not the one after it: addOne has returned, but the addition to
    // total has not finished.
    QTRY_COMPARE_WITH_TIMEOUT(editor->executionLine(), lineOf(mainSource, "@call"), 20000);

    // Continue to the end: the exit code, and nothing left running.
    const qint64 gdbPid = backend->debuggerPid();
    s.action("debugAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.label("debugStateLabel"), QStringLiteral("The program exited with code 4"), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(backend->state(), DebuggerBackend::State::Idle, 20000);
    QVERIFY(processGone(gdbPid));
    QCOMPARE(editor->executionLine(), 0);
    QVERIFY(!s.action("stepOverAct")->isEnabled());
    QCOMPARE(s.action("runAct")->shortcut(), QKeySequence(QStringLiteral("F10")));
    if (cmake)
        return;

    // A null-pointer write stops on its line, with the signal named.
    writeFile(folder + "/crash", "");
    // Without this the next run would stop in compute first and never reach the null write by
    // itself.
    commands->breakpoints()->clear();
    s.action("debugAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.label("debugStateLabel"),
                              QStringLiteral("The program received SIGSEGV (Segmentation fault)"), 120000);
    QCOMPARE(s.active(), editor);
    QCOMPARE(editor->executionLine(), lineOf(mainSource, "@crash"));
    QTRY_VERIFY_WITH_TIMEOUT(stack->rowCount() > 0, 20000);
    QCOMPARE(stack->index(0, 0).data().toString(), QStringLiteral("main"));

    // The window closed while debugging leaves neither gdb nor the program.
    const qint64 debuggerPid = backend->debuggerPid();
    const qint64 programPid = backend->programPid();
    // processGone reads a pid of 0 as gone, so without this check the waits after the close could
    // pass without any process having been there.
    QVERIFY(debuggerPid > 0 && programPid > 0);
    s.window->close();
    QTRY_VERIFY_WITH_TIMEOUT(processGone(debuggerPid), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(programPid), 10000);
}

// A breakpoint on a line without code goes to gdb's line; one in a file the
// program does not hold is drawn hollow, with gdb's reason as its tooltip.
// Stop while stopped ends the program and gdb.
void TestDebugger::breakpointsMovedOrNotPlaced()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("placed"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/main.cpp", mainSource);
    writeFile(folder + "/calc.h", calcHeader);
    writeFile(folder + "/calc.cpp", calcSource);
    const QString other = parent.filePath(QStringLiteral("other.cpp"));
    writeFile(other, "int other()\n{\n    return 1;\n}\n");

    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    auto *commands = s.window->findChild<DebugCommands *>();
    DebuggerBackend *backend = commands->debugger();
    s.runAndWait("projectFileAct", 2);
    const int blank = lineOf(mainSource, "@after") + 2; // between compute and main
    TsEditeurChild *otherEditor = s.open(other);
    QVERIFY(otherEditor);
    otherEditor->toggleBreakpoint(3);
    TsEditeurChild *editor = s.open(folder + "/main.cpp");
    QVERIFY(editor);
    QVERIFY(editor->document()->findBlockByNumber(blank - 1).text().isEmpty());
    editor->toggleBreakpoint(blank);
    QCOMPARE(commands->breakpoints()->all().size(), 2);

    s.action("debugAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.label("debugStateLabel"), QStringLiteral("Stopped at breakpoint 2"), 180000);
    const BreakpointStore::Breakpoint moved = commands->breakpoints()->all().at(1);
    // Which line gdb picks depends on the code generated, so only the direction is tested: below
    // 14. The store, the execution line and the editor's own breakpoint must then agree on that
    // same line.
    QVERIFY2(moved.line > blank, qPrintable(QString::number(moved.line)));
    QCOMPARE(editor->executionLine(), moved.line);
    QCOMPARE(editor->breakpoints().breakpoints().size(), 1);
    QCOMPARE(editor->breakpoints().breakpoints().at(0).line(), moved.line);

    const BreakpointStore::Breakpoint missing = commands->breakpoints()->all().at(0);
    QVERIFY(!missing.placed);
    QVERIFY2(missing.reason.contains(QLatin1String("other.cpp")), qPrintable(missing.reason));
    QCOMPARE(otherEditor->breakpoints().breakpoints().size(), 1);
    QVERIFY(!otherEditor->breakpoints().breakpoints().at(0).placed);
    // Drawn hollow, with gdb's reason as its tooltip.
    s.area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(otherEditor->parentWidget()));
    auto *otherGutter = otherEditor->findChild<LineNumberGutter *>();
    QTRY_VERIFY(otherGutter->isVisible());
    const QList<LineNumberGutter::Row> rows = otherGutter->rows();
    QVERIFY(rows.size() >= 3);
    QCOMPARE(rows.at(2).breakpoint, LineNumberGutter::Row::Breakpoint::NotPlaced);
    const QPoint onIt(2, int(rows.at(2).top) + 4);
    QHelpEvent help(QEvent::ToolTip, onIt, otherGutter->mapToGlobal(onIt));
    QCoreApplication::sendEvent(otherGutter, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().startsWith(QLatin1String("Breakpoint not placed: ")), qPrintable(QToolTip::text()));
    QVERIFY(QToolTip::text().contains(QLatin1String("other.cpp")));

    const qint64 debuggerPid = backend->debuggerPid();
    const qint64 programPid = backend->programPid();
    QVERIFY(s.action("stopAct")->isEnabled());
    s.action("stopAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(backend->state(), DebuggerBackend::State::Idle, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(debuggerPid), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(programPid), 10000);
    QCOMPARE(editor->executionLine(), 0);
    QVERIFY(!s.action("stopAct")->isEnabled());
    QCOMPARE(s.label("debugStateLabel"), QStringLiteral("The debugging run is over"));
}

// A program that ends before any breakpoint: its exit code, and nothing left.
void TestDebugger::exitsAtOnce()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("quick"));
    writeProject(folder);
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    DebuggerBackend *backend = s.window->findChild<DebugCommands *>()->debugger();
    s.runAndWait("projectFileAct", 2);
    // Attached before Debug so that no change is missed. Here there must be some; gdbMissing uses
    // the same spy to show that the backend never left Idle.
    QSignalSpy states(backend, &DebuggerBackend::stateChanged);
    s.action("debugAct")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.label("debugStateLabel"), QStringLiteral("The program exited with code 4"), 180000);
    QTRY_COMPARE_WITH_TIMEOUT(backend->state(), DebuggerBackend::State::Idle, 20000);
    QVERIFY(s.paragraphs().contains("The program exited with code 4 red"));
    QVERIFY(!states.isEmpty());
    QVERIFY(s.action("debugAct")->isEnabled());
}

// Without gdb, Debug says which package to install, in one line, and starts nothing.
void TestDebugger::gdbMissing()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("nogdb"));
    writeProject(folder);
    // Declared before the window, so the reduced PATH is in force when the window is made and, as
    // locals are destroyed in reverse order, outlives it.
    PathGuard path(binWithout(parent.filePath(QStringLiteral("bin")), QStringLiteral("gdb")));
    ProjectWindow s(configurationFile("/usr/lib/qt6", parent.path()), folder);
    DebuggerBackend *backend = s.window->findChild<DebugCommands *>()->debugger();
    s.runAndWait("projectFileAct", 2);
    QSignalSpy states(backend, &DebuggerBackend::stateChanged);
    const QString line = "gdb was not found: install the Debian package gdb to debug. red";
    s.action("debugAct")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(s.paragraphs().contains(line), 180000);
    // One paragraph in total, so the message is neither repeated nor split into several lines that
    // name gdb.
    QCOMPARE(s.paragraphs().filter(QStringLiteral("gdb was not found")).size(), 1);
    QCOMPARE(states.size(), 0);
    QCOMPARE(backend->debuggerPid(), 0);
    QCOMPARE(backend->state(), DebuggerBackend::State::Idle);
}

// A value is drawn as changed against the last stop of the same run only: the
// first stop of a new run shows nothing in red, in Locals and in Watches.
void TestDebugger::changedWithinOneRun()
{
    // base is 10 until a file named "second" exists beside the program and 20 from then on, so two
    // runs of one binary stop with different values.
    const QByteArray source = R"cpp(#include <QFile>

int main()
{
    const int base = QFile::exists(QStringLiteral("second")) ? 20 : 10;
    int seen = base; // @seen
    return seen - base;
}
)cpp";
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("runs"));
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/main.cpp", source);
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    auto *commands = s.window->findChild<DebugCommands *>();
    DebuggerBackend *backend = commands->debugger();
    s.runAndWait("projectFileAct", 2);
    TsEditeurChild *editor = s.open(folder + "/main.cpp");
    QVERIFY(editor);
    editor->toggleBreakpoint(lineOf(source, "@seen"));
    commands->breakpoints()->setWatches({QStringLiteral("base")});
    QAbstractItemModel *locals = s.window->findChild<QTreeView *>("localsView")->model();
    QAbstractItemModel *watches = s.window->findChild<QTreeView *>("watchesView")->model();
    // A model may give the foreground as a QColor or as a QBrush, so both are understood. A brush
    // without a style paints nothing and does not count as red.
    const auto red = [](const QModelIndex &index) {
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (foreground.typeId() == QMetaType::QColor)
            return foreground.value<QColor>() == QColor(Qt::red);
        return foreground.typeId() == QMetaType::QBrush && foreground.value<QBrush>().style() != Qt::NoBrush
            && foreground.value<QBrush>().color() == QColor(Qt::red);
    };

    // The first pass stops with base=10, is ended, and creates "second"; the next pass stops with
    // base=20. Compared with the earlier run the value did change, which is just the case that
    // must not be drawn red.
    for (const char *base : {"10", "20"}) {
        s.action("debugAct")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(s.label("debugStateLabel"), QStringLiteral("Stopped at breakpoint 1"), 180000);
        QTRY_VERIFY_WITH_TIMEOUT(rowsOf(locals).contains(QStringLiteral("base=") + base), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(watches), QStringList{QStringLiteral("base=") + base}, 20000);
        // seen is a local too, but its line has not run and its value is arbitrary. It is
        // therefore left out of the expected text, yet its row must not be red either.
        for (int row = 0; row < locals->rowCount(); ++row)
            QVERIFY2(!red(locals->index(row, 1)), qPrintable(rowsOf(locals).at(row)));
        QVERIFY(!red(watches->index(0, 1)));
        s.action("stopAct")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(backend->state(), DebuggerBackend::State::Idle, 20000);
        // Written only once the backend is idle, so the file cannot affect the run that has just
        // been checked.
        writeFile(folder + "/second", "");
    }
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(TestDebugger)
#include "tst_debugger.moc"
