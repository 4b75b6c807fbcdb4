/*
 * Runs GdbBackend on a small C++ program and checks what it reports about stops, values,
 * breakpoints, output and the end of the session. The program is compiled once, before the first
 * test, and its lines are found by marker comments, so no line number is written into a test. Each
 * test makes a Session, which records the backend's signals, starts a target and then waits for a
 * state, a signal or an answer, as the backend works asynchronously. Other tests put a missing or
 * misbehaving debugger in gdb's place, or end the session in several ways and check that no
 * process is left.
 */
#include "debugger/gdbbackend.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

// The gdb session against the real gdb, on a small program built here with
// g++ -g; and against stand-ins for a gdb gone wrong.
class TestGdbBackend : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void stepsAndValues();
    void breakpointPlacement();
    void conditionAndDisabled();
    void breakpointWhileRunning();
    void stops_data();
    void stops();
    void programOutputApart();
    void gdbMissing();
    void brokenGdb_data();
    void brokenGdb();
    void gdbKilled();
    void stopLeavesNothing_data();
    void stopLeavesNothing();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // Gives the line, counted from 1, of the first "// " followed by the marker, or 0 if there is
    // none. A marker must therefore not be the beginning of one that stands earlier in the file.
    int lineOf(const QString &file, const char *marker) const;
    DebugTarget target(const QStringList &arguments = {}) const;

    // Holds the sources and the program for as long as the test object lives; the tests share them
    // and only read them.
    QTemporaryDir dir;
};

// Lets the spies' QVariant arguments be turned back into these types with value<>(). It has to
// stand outside any namespace and before the first such use.
Q_DECLARE_METATYPE(StopEvent)
Q_DECLARE_METATYPE(BreakpointPlacement)

namespace {

const char mainSource[] = R"cpp(#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int helper(int value);

static int twice(int value)
{
    int doubled = value * 2; // @twice
    int sum = helper(doubled); // @call
    return sum; // @return
}

static int sumTo(int count)
{
    int sum = 0;
    for (int i = 0; i < count; ++i)
        sum += i; // @loop
    return sum;
}

int main(int argc, char **argv)
{
    std::printf("héllo from the program\n");
    std::fflush(stdout);
    const char *mode = argc > 1 ? argv[1] : "";

    int result = twice(argc); // @main
    result += sumTo(20) > 0 ? 0 : 1;

    if (std::strcmp(mode, "crash") == 0) {
        int *nothing = nullptr;
        *nothing = result; // @crash
    }
    if (std::strcmp(mode, "abort") == 0)
        std::abort();
    if (std::strcmp(mode, "loop") == 0) {
        for (;;)
            ::usleep(1000); // @spin
    }
    return 10; // @exit
}
)cpp";

// Kept in a second source file so that stepping into helper() has to change the file of the frame.
const char helperSource[] = R"cpp(int helper(int value)
{
    int plus = value + 1; // @helper
    return plus;
}
)cpp";

// Tells from /proc whether a process has ended; a process without an entry there is gone.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // A zombie has ended; only its parent's wait is missing.
    const QByteArray text = stat.readAll();
    // The line reads like "4242 (program) Z 1", and the name in brackets may itself hold blanks or
    // brackets. The last closing bracket is at 13 here, so the state letter is at 15.
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) == "Z";
}

// A backend with a record of everything it signals. The backend is declared first because members
// are built in that order and the spies connect to it.
struct Session
{
    GdbBackend backend;
    QSignalSpy states{&backend, &DebuggerBackend::stateChanged};
    QSignalSpy stops{&backend, &DebuggerBackend::stopped};
    QSignalSpy exits{&backend, &DebuggerBackend::exited};
    QSignalSpy placements{&backend, &DebuggerBackend::breakpointChanged};
    QSignalSpy messages{&backend, &DebuggerBackend::message};
    QByteArray output;

    Session()
    {
        // Output arrives in pieces of any size, so it is joined before a test looks for a whole
        // line in it.
        QObject::connect(&backend, &DebuggerBackend::programOutput, &backend,
                         [this](const QByteArray &piece) { output += piece; });
    }
    // Needs at least one recorded stop, so waitStop() has to succeed first.
    StopEvent lastStop() const { return stops.last().at(0).value<StopEvent>(); }
    // The count is the total since the session began, not the number of further stops: after the
    // first stop, the next one is waited for with 2. If it has already come, this returns at once.
    bool waitStop(int count) { return QTest::qWaitFor([&] { return stops.size() >= count; }, 20000); }
    QString allMessages() const
    {
        QStringList texts;
        for (const QList<QVariant> &m : messages)
            texts << m.at(0).toString();
        return texts.join(QLatin1Char('\n'));
    }
};

} // namespace

void TestGdbBackend::initTestCase()
{
    // A skip in initTestCase() leaves out all tests of the class, so a machine without gdb reports
    // no failures.
    if (QStandardPaths::findExecutable(QStringLiteral("gdb")).isEmpty())
        QSKIP("gdb is not installed");
    QVERIFY(dir.isValid());
    QFile main(path(QStringLiteral("main.cpp")));
    QVERIFY(main.open(QIODevice::WriteOnly));
    main.write(mainSource);
    main.close();
    QFile helper(path(QStringLiteral("helper.cpp")));
    QVERIFY(helper.open(QIODevice::WriteOnly));
    helper.write(helperSource);
    helper.close();
    QProcess gxx;
    gxx.setWorkingDirectory(dir.path());
    // -g gives gdb lines and names, and -O0 keeps the steps and local variables as they are
    // written in the source.
    gxx.start(QStringLiteral("g++"), {QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("main.cpp"),
                                      QStringLiteral("helper.cpp"), QStringLiteral("-o"), QStringLiteral("program")});
    // This is also false when g++ could not be started at all, so the exit code is read only after
    // a real run.
    QVERIFY(gxx.waitForFinished(60000));
    QCOMPARE(gxx.exitCode(), 0);
}

int TestGdbBackend::lineOf(const QString &file, const char *marker) const
{
    QFile source(path(file));
    if (!source.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = source.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // The "// " before the marker keeps other uses of the same word in the source from
        // matching.
        if (lines.at(i).contains(QByteArray("// ") + marker))
            return i + 1;
    }
    return 0;
}

DebugTarget TestGdbBackend::target(const QStringList &arguments) const
{
    // The debugger is named without a path here; tests of a broken gdb replace this field and
    // leave the rest.
    return {QStringLiteral("gdb"), path(QStringLiteral("program")), arguments, dir.path(),
            QProcess::systemEnvironment()};
}

void TestGdbBackend::stepsAndValues()
{
    const QString main = path(QStringLiteral("main.cpp"));
    const QString helper = path(QStringLiteral("helper.cpp"));
    Session s;
    // A breakpoint is given as key, file, line, whether it is enabled, and condition.
    s.backend.start(target(), {{1, main, lineOf(QStringLiteral("main.cpp"), "@twice"), true, {}}});
    // start() returns before gdb is ready, so the first stop has to be waited for.
    QCOMPARE(s.backend.state(), DebuggerBackend::State::Starting);
    QVERIFY(s.waitStop(1));
    StopEvent stop = s.lastStop();
    QCOMPARE(stop.reason, StopEvent::Reason::Breakpoint);
    QCOMPARE(stop.breakpoint, 1);
    QCOMPARE(stop.frame.file, main);
    QCOMPARE(stop.frame.line, lineOf(QStringLiteral("main.cpp"), "@twice"));
    QCOMPARE(stop.frame.function, QStringLiteral("twice"));
    QCOMPARE(s.backend.state(), DebuggerBackend::State::Stopped);
    QVERIFY(s.backend.programPid() > 0);

    QList<DebugValue> locals;
    bool answered = false;
    // The answer comes later through the callback. A flag of its own marks its arrival, as an
    // empty list could not be told from no answer.
    s.backend.requestLocals(0, [&](const QList<DebugValue> &values) { locals = values; answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
    QStringList names;
    for (const DebugValue &value : std::as_const(locals))
        names << value.name + QLatin1Char('=') + value.value + QLatin1Char(':') + value.type;
    // Only value is checked: the program stands before the line that sets doubled, so the other
    // variables hold nothing defined yet. Without arguments argc is 1, which is what twice() was
    // given.
    QVERIFY2(names.contains(QStringLiteral("value=1:int")), qPrintable(names.join(QLatin1Char(' '))));

    QList<StackFrame> frames;
    s.backend.requestFrames([&](const QList<StackFrame> &list) { frames = list; });
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 2, 10000);
    QCOMPARE(frames.at(1).function, QStringLiteral("main"));
    // The outer frame reports the line of the call still in progress.
    QCOMPARE(frames.at(1).line, lineOf(QStringLiteral("main.cpp"), "@main"));

    QList<ThreadInfo> threads;
    s.backend.requestThreads([&](const QList<ThreadInfo> &list) { threads = list; });
    QTRY_COMPARE_WITH_TIMEOUT(threads.size(), 1, 10000);
    QVERIFY(threads.at(0).current);
    QCOMPARE(threads.at(0).frame.function, QStringLiteral("twice"));

    QString evaluated;
    s.backend.evaluate(QStringLiteral("value + 40"), 0, [&](const QString &text, bool ok) {
        evaluated = ok ? text : QStringLiteral("error: ") + text;
    });
    QTRY_COMPARE_WITH_TIMEOUT(evaluated, QStringLiteral("41"), 10000);

    s.backend.stepOver();
    QVERIFY(s.waitStop(2));
    QCOMPARE(s.lastStop().reason, StopEvent::Reason::Step);
    QCOMPARE(s.lastStop().frame.line, lineOf(QStringLiteral("main.cpp"), "@call"));

    s.backend.stepInto();
    QVERIFY(s.waitStop(3));
    QCOMPARE(s.lastStop().frame.file, helper);
    QCOMPARE(s.lastStop().frame.line, lineOf(QStringLiteral("helper.cpp"), "@helper"));

    s.backend.stepOut();
    QVERIFY(s.waitStop(4));
    QCOMPARE(s.lastStop().frame.file, main);
    // Stepping out ends in the caller, so the frame is twice() again; only file and function are
    // compared.
    QCOMPARE(s.lastStop().frame.function, QStringLiteral("twice"));

    // A step given while the program runs is refused: no second stop follows it.
    s.backend.runToLine(main, lineOf(QStringLiteral("main.cpp"), "@exit"));
    QTRY_COMPARE_WITH_TIMEOUT(s.backend.state(), DebuggerBackend::State::Stopped, 20000);
    // The state can still read Stopped from the stop before, so it is the fifth stop that proves
    // the program ran on.
    QVERIFY(s.waitStop(5));
    QCOMPARE(s.lastStop().frame.line, lineOf(QStringLiteral("main.cpp"), "@exit"));

    s.backend.continueRun();
    QTRY_COMPARE_WITH_TIMEOUT(s.exits.size(), 1, 20000);
    QCOMPARE(s.exits.at(0).at(0).toInt(), 10); // written "012" by gdb
    QTRY_COMPARE_WITH_TIMEOUT(s.backend.state(), DebuggerBackend::State::Idle, 10000);
    // Breakpoint, step over, step into, step out and run to line make five; the exit must not be
    // recorded as a stop.
    QCOMPARE(s.stops.size(), 5);
}

// A breakpoint on a line without code moves to the next line that has some, and one in an unknown
// file is reported as not placed, with a reason.
void TestGdbBackend::breakpointPlacement()
{
    const QString main = path(QStringLiteral("main.cpp"));
    Session s;
    const int blank = lineOf(QStringLiteral("main.cpp"), "@main") - 1; // the empty line above
    s.backend.start(target(), {{1, main, blank, true, {}}, {2, path(QStringLiteral("elsewhere.cpp")), 3, true, {}}});
    QVERIFY(s.waitStop(1));
    QHash<int, BreakpointPlacement> placed;
    for (const QList<QVariant> &signal : std::as_const(s.placements)) {
        const BreakpointPlacement placement = signal.at(0).value<BreakpointPlacement>();
        // A breakpoint may be reported more than once; the later report replaces the earlier, so
        // the latest hit count is compared.
        placed.insert(placement.key, placement);
    }
    QVERIFY(placed.value(1).placed);
    QCOMPARE(placed.value(1).line, blank + 1);
    QCOMPARE(placed.value(1).hits, 1);
    QVERIFY(!placed.value(2).placed);
    QVERIFY2(placed.value(2).reason.contains(QLatin1String("elsewhere.cpp")), qPrintable(placed.value(2).reason));
    QCOMPARE(s.lastStop().frame.line, blank + 1);
    s.backend.stop();
    QTRY_COMPARE_WITH_TIMEOUT(s.backend.state(), DebuggerBackend::State::Idle, 10000);
}

// A breakpoint with a condition stops only when it holds; a disabled one not at all.
void TestGdbBackend::conditionAndDisabled()
{
    const QString main = path(QStringLiteral("main.cpp"));
    Session s;
    // twice() runs before the loop, so if the disabled breakpoint were active, the first stop
    // would be there and not at @loop.
    s.backend.start(target(), {{1, main, lineOf(QStringLiteral("main.cpp"), "@twice"), false, {}},
                               {2, main, lineOf(QStringLiteral("main.cpp"), "@loop"), true, QStringLiteral("i == 12")}});
    QVERIFY(s.waitStop(1));
    QCOMPARE(s.lastStop().reason, StopEvent::Reason::Breakpoint);
    QCOMPARE(s.lastStop().frame.line, lineOf(QStringLiteral("main.cpp"), "@loop"));
    QString i;
    s.backend.evaluate(QStringLiteral("i"), 0, [&](const QString &value, bool) { i = value; });
    QTRY_COMPARE_WITH_TIMEOUT(i, QStringLiteral("12"), 10000);

    // Disabled while stopped: the loop runs to its end.
    s.backend.setBreakpoint({2, main, lineOf(QStringLiteral("main.cpp"), "@loop"), false, QStringLiteral("i == 12")});
    s.backend.continueRun();
    // The exit with code 10 and the single stop show that nothing held the program up again.
    QTRY_COMPARE_WITH_TIMEOUT(s.exits.size(), 1, 20000);
    QCOMPARE(s.exits.at(0).at(0).toInt(), 10);
    QCOMPARE(s.stops.size(), 1);
}

// A breakpoint set while the program runs takes effect at once.
void TestGdbBackend::breakpointWhileRunning()
{
    Session s;
    // Started without breakpoints in its endless loop, the program would never stop by itself.
    s.backend.start(target({QStringLiteral("loop")}), {});
    QTRY_COMPARE_WITH_TIMEOUT(s.backend.state(), DebuggerBackend::State::Running, 20000);
    s.backend.setBreakpoint({7, path(QStringLiteral("main.cpp")), lineOf(QStringLiteral("main.cpp"), "@spin"), true, {}});
    QVERIFY(s.waitStop(1));
    QCOMPARE(s.lastStop().reason, StopEvent::Reason::Breakpoint);
    QCOMPARE(s.lastStop().frame.line, lineOf(QStringLiteral("main.cpp"), "@spin"));
    // The key is the caller's own number and must come back unchanged in the placement.
    QCOMPARE(s.placements.last().at(0).value<BreakpointPlacement>().key, 7);
    s.backend.stop();
    QTRY_COMPARE_WITH_TIMEOUT(s.backend.state(), DebuggerBackend::State::Idle, 10000);
}

void TestGdbBackend::stops_data()
{
    QTest::addColumn<QString>("mode");
    // Empty means that no signal is expected and the program should exit normally.
    QTest::addColumn<QString>("signalName");
    // Empty where the line is not checked: abort() raises its signal inside the C library, not on
    // a line of main.cpp.
    QTest::addColumn<QByteArray>("marker");

    QTest::newRow("null pointer write") << "crash" << "SIGSEGV" << QByteArray("@crash");
    QTest::newRow("abort") << "abort" << "SIGABRT" << QByteArray();
    // The argument reaches the program as it is, blanks and quotes too.
    QTest::newRow("argument taken whole") << "crash '\"$HOME" << "" << QByteArray();
}

void TestGdbBackend::stops()
{
    QFETCH(QString, mode);
    QFETCH(QString, signalName);
    QFETCH(QByteArray, marker);

    Session s;
    s.backend.start(target({mode}), {});
    if (signalName.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(s.exits.size(), 1, 20000);
        QCOMPARE(s.exits.at(0).at(0).toInt(), 10);
        return;
    }
    QVERIFY(s.waitStop(1));
    const StopEvent stop = s.lastStop();
    QCOMPARE(stop.reason, StopEvent::Reason::Signal);
    QCOMPARE(stop.signalName, signalName);
    QVERIFY(!stop.signalMeaning.isEmpty());
    if (!marker.isEmpty())
        QCOMPARE(stop.frame.line, lineOf(QStringLiteral("main.cpp"), marker.constData()));
    QStringList functions;
    s.backend.requestFrames([&](const QList<StackFrame> &frames) {
        for (const StackFrame &frame : frames)
            functions << frame.function;
    });
    // main() is looked for anywhere in the list, since after abort() frames of the C library stand
    // above it.
    QTRY_VERIFY_WITH_TIMEOUT(functions.contains(QStringLiteral("main")), 10000);

    // Going on from the signal ends the program by it.
    s.backend.continueRun();
    QTRY_COMPARE_WITH_TIMEOUT(s.exits.size(), 1, 20000);
    // The exit signal carries the exit code first and the name of the ending signal second.
    QCOMPARE(s.exits.at(0).at(1).toString(), signalName);
}

void TestGdbBackend::programOutputApart()
{
    Session s;
    QSignalSpy output(&s.backend, &DebuggerBackend::programOutput);
    s.backend.start(target(), {});
    QTRY_COMPARE_WITH_TIMEOUT(s.exits.size(), 1, 20000);
    // The exit may be reported before the last output has been read, so the text is waited for.
    // The é also shows that bytes beyond ASCII come through unchanged.
    QTRY_VERIFY_WITH_TIMEOUT(s.output.contains("héllo from the program\n"), 10000);
    // The terminal adds no CR, and nothing of gdb's own is mixed in.
    QVERIFY(!s.output.contains('\r'));
    // "^done" begins gdb's replies to commands, and "exited" is its wording for the end of a
    // program; neither is printed by the program itself.
    QVERIFY(!s.output.contains("^done"));
    QVERIFY(!s.output.contains("exited"));
}

void TestGdbBackend::gdbMissing()
{
    Session s;
    DebugTarget t = target();
    t.debugger = path(QStringLiteral("no-such-gdb"));
    s.backend.start(t, {});
    // Checked without waiting: a debugger that cannot be found must be reported within start()
    // itself.
    QCOMPARE(s.backend.state(), DebuggerBackend::State::Idle);
    QCOMPARE(s.messages.size(), 1);
    QVERIFY(s.allMessages().contains(QLatin1String("package gdb")));
    QCOMPARE(s.backend.debuggerPid(), 0);
}

void TestGdbBackend::brokenGdb_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("said");

    // cat swallows every command and stays alive, so only the time limit can end the session.
    QTest::newRow("answers nothing") << QByteArray("#!/bin/sh\nexec cat > /dev/null\n") << "does not answer";
    // The second line looks like a reply to command 1, but its value breaks off after the brace,
    // so it must not pass for an answer.
    QTest::newRow("answers garbage")
        << QByteArray("#!/bin/sh\nwhile read line; do echo '^^ }{ garbage \"'; echo '1^done,x={'; done\n")
        << "does not answer";
    QTest::newRow("dies at once") << QByteArray("#!/bin/sh\nexit 3\n") << "unexpectedly";
}

void TestGdbBackend::brokenGdb()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, said);

    QTemporaryDir fake;
    const QString program = fake.filePath(QStringLiteral("gdb"));
    QFile file(program);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    // Closed before it is run, since Linux refuses to execute a file that is still open for
    // writing.
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);

    Session s;
    // A short limit lets the silent debuggers be given up well within the ten seconds waited
    // below.
    s.backend.setAnswerTimeout(300);
    DebugTarget t = target();
    t.debugger = program;
    s.backend.start(t, {});
    QTRY_COMPARE_WITH_TIMEOUT(s.backend.state(), DebuggerBackend::State::Idle, 10000);
    QVERIFY2(s.allMessages().contains(said), qPrintable(s.allMessages()));
    QCOMPARE(s.stops.size(), 0);
}

void TestGdbBackend::gdbKilled()
{
    Session s;
    s.backend.start(target(), {{1, path(QStringLiteral("main.cpp")), lineOf(QStringLiteral("main.cpp"), "@twice"), true, {}}});
    QVERIFY(s.waitStop(1));
    // Both process numbers are taken while the session is alive, to be looked up after it has
    // ended.
    const qint64 gdbPid = s.backend.debuggerPid();
    const qint64 programPid = s.backend.programPid();
    QVERIFY(gdbPid > 0 && programPid > 0);
    ::kill(pid_t(gdbPid), SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(s.backend.state(), DebuggerBackend::State::Idle, 10000);
    QVERIFY(s.allMessages().contains(QLatin1String("unexpectedly")));
    // The debugged program must not live on without its debugger.
    QTRY_VERIFY_WITH_TIMEOUT(processGone(programPid), 10000);
}

void TestGdbBackend::stopLeavesNothing_data()
{
    QTest::addColumn<bool>("whileRunning");
    QTest::addColumn<bool>("byDestructor");
    QTest::addColumn<bool>("duringStep");

    QTest::newRow("stop while stopped") << false << false << false;
    QTest::newRow("stop while running") << true << false << false;
    QTest::newRow("stop during a step") << false << false << true;
    QTest::newRow("ended with its owner") << true << true << false;
}

void TestGdbBackend::stopLeavesNothing()
{
    QFETCH(bool, whileRunning);
    QFETCH(bool, byDestructor);
    QFETCH(bool, duringStep);

    // Held by pointer so that one row can destroy the session in the middle of the test.
    auto s = std::make_unique<Session>();
    // The loop mode keeps the program from ending by itself, so its end must come from the stop.
    // The breakpoint at @main gives a known point to begin from.
    s->backend.start(target({QStringLiteral("loop")}),
                     {{1, path(QStringLiteral("main.cpp")), lineOf(QStringLiteral("main.cpp"), "@main"), true, {}}});
    QVERIFY(s->waitStop(1));
    if (whileRunning) {
        s->backend.continueRun();
        QTRY_COMPARE_WITH_TIMEOUT(s->backend.state(), DebuggerBackend::State::Running, 10000);
        // Pause interrupts it, and it goes on again.
        s->backend.pause();
        QVERIFY(s->waitStop(2));
        // A pause is reported as a reason of its own, not as the signal that interrupts the
        // program.
        QCOMPARE(s->lastStop().reason, StopEvent::Reason::Paused);
        s->backend.continueRun();
        QTRY_COMPARE_WITH_TIMEOUT(s->backend.state(), DebuggerBackend::State::Running, 10000);
    }
    const qint64 gdbPid = s->backend.debuggerPid();
    const qint64 programPid = s->backend.programPid();
    QVERIFY(gdbPid > 0 && programPid > 0);
    if (duringStep)
        s->backend.stepInto(); // Stop follows before gdb answers
    if (byDestructor) {
        s.reset();
    } else {
        s->backend.stop();
        QTRY_COMPARE_WITH_TIMEOUT(s->backend.state(), DebuggerBackend::State::Idle, 10000);
        // An end that was asked for must not be reported as a crash of gdb. After reset() the
        // recorded messages are gone, so this is checked only here.
        QVERIFY2(!s->allMessages().contains(QLatin1String("unexpectedly")), qPrintable(s->allMessages()));
    }
    // Waited for, as both processes may take a moment to end after the session is over.
    QTRY_VERIFY_WITH_TIMEOUT(processGone(gdbPid), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(programPid), 10000);
}

// The backend needs only an event loop for its processes and signals, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestGdbBackend)
#include "tst_gdbbackend.moc"
