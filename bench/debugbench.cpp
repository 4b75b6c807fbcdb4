// The debugger's figures (P10), each against gdb's own time for the same work:
//
//   tessaly_debugbench
//
// prints one line per figure: Step Over through the session (the call to the
// stop signal, median of 20) against the same -exec-next written to a bare
// gdb (the command to its *stopped line); Debug of a built program to the
// stop at a breakpoint in main against `gdb -batch -ex 'break …' -ex run`;
// the Locals of a frame holding a QList<int> of 100,000; and the event loop's
// worst lateness while a debugged program prints 1,000,000 lines into the
// messages window.

#include "projectfixture.h"

#include "debugger/gdbbackend.h"
#include "project/messageswindow.h"
#include "shell/debugcommands.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>

namespace {

const char source[] = R"cpp(#include <QList>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "flood") == 0) {
        for (int i = 0; i < 1000000; ++i)
            std::printf("line %d of the flood\n", i);
        return 0;
    }
    QList<int> numbers;
    for (int i = 0; i < 100000; ++i)
        numbers << i;
    int total = 0; // @start
    for (int round = 0; round < 30; ++round) {
        total += round;
        total ^= round * 3;
    }
    return total > 0 ? 0 : 1;
}
)cpp";

int lineOf(const char *marker)
{
    const QList<QByteArray> lines = QByteArray(source).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(marker))
            return i + 1;
    }
    return 0;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

DebugTarget targetIn(const QTemporaryDir &dir, const QStringList &arguments = {})
{
    return {QStringLiteral("gdb"), dir.filePath(QStringLiteral("program")), arguments, dir.path(),
            QProcess::systemEnvironment()};
}

// Step Over through the session, 20 times from the breakpoint.
QList<double> sessionSteps(const QTemporaryDir &dir)
{
    GdbBackend backend;
    QSignalSpy stops(&backend, &DebuggerBackend::stopped);
    backend.start(targetIn(dir), {{1, dir.filePath(QStringLiteral("program.cpp")), lineOf("@start"), true, {}}});
    if (!stops.wait(30000))
        return {};
    QList<double> times;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer clock;
        clock.start();
        backend.stepOver();
        if (!stops.wait(10000))
            break;
        times << clock.nsecsElapsed() / 1e6;
    }
    backend.stop();
    return times;
}

// The same steps written to a bare gdb: each -exec-next to its *stopped line.
QList<double> bareSteps(const QTemporaryDir &dir)
{
    QProcess gdb;
    gdb.setWorkingDirectory(dir.path());
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("--interpreter=mi3"),
                                      QStringLiteral("program")});
    QByteArray seen;
    const auto waitFor = [&](const QByteArray &what) {
        QElapsedTimer limit;
        limit.start();
        while (!seen.contains(what) && limit.elapsed() < 30000) {
            gdb.waitForReadyRead(100);
            seen += gdb.readAllStandardOutput();
        }
        const bool found = seen.contains(what);
        seen = seen.mid(seen.indexOf(what) + what.size());
        return found;
    };
    gdb.write("-gdb-set mi-async on\n-break-insert program.cpp:" + QByteArray::number(lineOf("@start")) + "\n-exec-run\n");
    QList<double> times;
    if (!waitFor("*stopped"))
        return times;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer clock;
        clock.start();
        gdb.write("-exec-next\n");
        if (!waitFor("*stopped"))
            break;
        times << clock.nsecsElapsed() / 1e6;
    }
    gdb.kill();
    gdb.waitForFinished();
    return times;
}

double sessionDebug(const QTemporaryDir &dir, const QStringList &scripts, double *locals)
{
    GdbBackend backend;
    backend.setStartupScripts(scripts);
    QSignalSpy stops(&backend, &DebuggerBackend::stopped);
    QElapsedTimer clock;
    clock.start();
    backend.start(targetIn(dir), {{1, dir.filePath(QStringLiteral("program.cpp")), lineOf("@start"), true, {}}});
    if (!stops.wait(30000))
        return -1;
    const double debug = clock.nsecsElapsed() / 1e6;
    if (locals) {
        bool answered = false;
        clock.restart();
        backend.requestLocals(0, [&](const QList<DebugValue> &) { answered = true; });
        (void)QTest::qWaitFor([&] { return answered; }, 30000);
        *locals = clock.nsecsElapsed() / 1e6;
    }
    backend.stop();
    (void)QTest::qWaitFor([&] { return backend.state() == DebuggerBackend::State::Idle; }, 10000);
    return debug;
}

double bareDebug(const QTemporaryDir &dir)
{
    QProcess gdb;
    gdb.setWorkingDirectory(dir.path());
    QElapsedTimer clock;
    clock.start();
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("-batch"),
                                      QStringLiteral("-ex"), QStringLiteral("break program.cpp:%1").arg(lineOf("@start")),
                                      QStringLiteral("-ex"), QStringLiteral("run"), QStringLiteral("program")});
    gdb.waitForFinished(60000);
    return clock.nsecsElapsed() / 1e6;
}

// The worst lateness of a 10 ms timer while the program floods the messages window.
double floodLateness(const QTemporaryDir &dir, qint64 *bytes)
{
    MessagesWindow messages;
    messages.resize(800, 600);
    messages.show();
    GdbBackend backend;
    QObject::connect(&backend, &DebuggerBackend::programOutput, &messages, [&](const QByteArray &piece) {
        *bytes += piece.size();
        messages.addOutput(QProcess::StandardOutput, piece);
    });
    messages.startOutput(QStringConverter::Utf8);
    QElapsedTimer clock;
    double worst = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        worst = std::max(worst, clock.nsecsElapsed() / 1e6 - 10);
        clock.restart();
    });
    backend.start(targetIn(dir, {QStringLiteral("flood")}), {});
    clock.start();
    tick.start();
    (void)QTest::qWaitFor([&] { return backend.state() == DebuggerBackend::State::Idle; }, 600000);
    return worst;
}

// Runs the event loop until `done` holds, checking after each event rather
// than at a polling interval, so that the time measured ends with the event
// that made it true.
bool runUntil(const std::function<bool()> &done, int timeout)
{
    QElapsedTimer limit;
    limit.start();
    QTimer wake;
    wake.start(50);
    while (!done()) {
        if (limit.elapsed() > timeout)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // What the event changed is drawn before the clock is read.
    QCoreApplication::processEvents();
    return true;
}

struct WindowFigures
{
    QList<double> steps;
    QList<double> debugs;
};

// The same through Tessaly's window, as a user gives the keys: the qmake
// project of the same source built once through the Project menu, then Debug
// to the arrow drawn at the breakpoint in main (5 times, the program already
// built), and Step Over to the arrow drawn on the next line (20 times, each
// key once the stop before it is shown whole).
WindowFigures windowFigures(const QTemporaryDir &dir)
{
    WindowFigures figures;
    const QString folder = dir.filePath(QStringLiteral("windowed"));
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/main.cpp"), source);
    ProjectWindow s(configurationFile(QStringLiteral("/usr/lib/qt6"), QStringLiteral("/usr")), folder);
    s.runAndWait("projectFileAct", 2);
    auto *commands = s.window->findChild<DebugCommands *>();
    DebuggerBackend *backend = commands->debugger();
    TsEditeurChild *editor = s.open(folder + QStringLiteral("/main.cpp"));
    if (!commands || !editor)
        return figures;
    const int line = lineOf("@start");
    editor->toggleBreakpoint(line);
    const auto idle = [&] { return backend->state() == DebuggerBackend::State::Idle; };
    // The first run builds.
    s.action("debugAct")->trigger();
    if (!runUntil([&] { return editor->executionLine() == line; }, 300000))
        return figures;
    s.action("stopAct")->trigger();
    runUntil(idle, 30000);
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer clock;
        clock.start();
        s.action("debugAct")->trigger();
        if (!runUntil([&] { return editor->executionLine() == line; }, 60000))
            return figures;
        figures.debugs << clock.nsecsElapsed() / 1e6;
        if (i < 4) {
            s.action("stopAct")->trigger();
            runUntil(idle, 30000);
        }
    }
    // A user's next key comes after the stop is shown whole: the stack, the
    // locals and the threads answered.
    const auto rows = [&](const char *view) {
        return s.window->findChild<QTreeView *>(view)->model()->rowCount() > 0;
    };
    const auto shown = [&] { return rows("stackView") && rows("localsView") && rows("threadsView"); };
    for (int i = 0; i < 20; ++i) {
        runUntil(shown, 30000);
        const int before = editor->executionLine();
        QElapsedTimer clock;
        clock.start();
        s.action("stepOverAct")->trigger();
        if (!runUntil([&] { return editor->executionLine() != 0 && editor->executionLine() != before; }, 30000))
            break;
        figures.steps << clock.nsecsElapsed() / 1e6;
    }
    s.action("stopAct")->trigger();
    runUntil(idle, 30000);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("program.cpp")));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(source);
    file.close();
    QProcess flags;
    flags.start(QStringLiteral("pkg-config"), {QStringLiteral("--cflags"), QStringLiteral("--libs"), QStringLiteral("Qt6Core")});
    flags.waitForFinished();
    QStringList arguments{QStringLiteral("-g"), QStringLiteral("-O0"), QStringLiteral("-fPIC"),
                          QStringLiteral("program.cpp"), QStringLiteral("-o"), QStringLiteral("program")};
    arguments << QString::fromLocal8Bit(flags.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    QProcess gxx;
    gxx.setWorkingDirectory(dir.path());
    gxx.start(QStringLiteral("g++"), arguments);
    if (!gxx.waitForFinished(120000) || gxx.exitCode() != 0) {
        std::fprintf(stderr, "%s", gxx.readAllStandardError().constData());
        return 1;
    }
    const QString printers = dir.filePath(QStringLiteral("qt6printers.py"));
    QFile::copy(QStringLiteral(":/gdb/qt6printers.py"), printers);

    const double step = median(sessionSteps(dir));
    const double bareStep = median(bareSteps(dir));
    std::printf("P10 Step Over, call → stop, median of 20: %.1f ms; gdb's own -exec-next: %.1f ms; ratio %.2f (≤ 1.3)\n",
                step, bareStep, bareStep > 0 ? step / bareStep : 0);

    QList<double> debugs, bares, locals;
    for (int i = 0; i < 5; ++i) {
        double local = 0;
        debugs << sessionDebug(dir, {printers}, &local);
        locals << local;
        bares << bareDebug(dir);
    }
    std::printf("P10 Debug → stopped at the breakpoint, median of 5: %.0f ms; gdb -batch break, run: %.0f ms; ratio %.2f (≤ 1.3)\n",
                median(debugs), median(bares), median(bares) > 0 ? median(debugs) / median(bares) : 0);
    std::printf("P10 Locals of a frame with a QList<int> of 100,000, asked → answered, median of 5: %.1f ms (≤ 100)\n",
                median(locals));

    const WindowFigures windowed = windowFigures(dir);
    std::printf("P10 Step Over in the window, key → arrow drawn on the next line, median of %lld: %.1f ms; "
                "gdb's own -exec-next: %.1f ms; ratio %.2f (≤ 1.3)\n",
                qlonglong(windowed.steps.size()), median(windowed.steps), bareStep,
                bareStep > 0 ? median(windowed.steps) / bareStep : 0);
    std::printf("P10 Debug in the window, key → arrow drawn at the breakpoint in main, median of %lld: %.0f ms; "
                "gdb -batch break, run: %.0f ms; ratio %.2f (≤ 1.3)\n",
                qlonglong(windowed.debugs.size()), median(windowed.debugs), median(bares),
                median(bares) > 0 ? median(windowed.debugs) / median(bares) : 0);

    qint64 bytes = 0;
    const double late = floodLateness(dir, &bytes);
    std::printf("P10 1,000,000 lines printed by the debugged program (%lld bytes): event loop late at worst %.1f ms (≤ 50)\n",
                bytes, late);
    std::fflush(stdout);
    return 0;
}
