/*
 * Runs gdb as a child process and talks to it through its machine interface. send() numbers a
 * command and stores its handler; readGdb() parses the output and handle() passes each answer to
 * the handler with its number, or turns gdb's own notices into states and signals. start() queues
 * the whole set-up, from settings to -exec-run, before gdb is up. The state gates the rest: steps
 * and requests need Stopped, and a run ends in gdbEnded(), which goes back to Idle. Values shown
 * at one stop are forgotten at the next.
 */
#include "debugger/gdbbackend.h"

#include "debugger/programterminal.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

namespace {

// The longest silence allowed while a command waits for its answer, not the time given to each
// command.
constexpr int defaultAnswerMilliseconds = 30000;
// gdb asked to exit after the program's end is killed after this.
constexpr int exitGraceMilliseconds = 2000;

void killGroupOrProcess(qint64 pid)
{
    // Zero must not reach kill(), where it means the caller's own process group.
    if (pid <= 0)
        return;
    // A negative id addresses a whole process group. When the process leads no group of its own,
    // that fails and the process alone is killed.
    if (::kill(-pid_t(pid), SIGKILL) != 0)
        ::kill(pid_t(pid), SIGKILL);
}

// Searches the PATH the program will run with, not this process's own. Without a PATH entry the
// list stays empty, and findExecutable() then falls back on this process's PATH.
QString findProgram(const QString &program, const QStringList &environment)
{
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable() ? program : QString();
    QStringList path;
    for (const QString &entry : environment) {
        // Five characters are "PATH=": "PATH=/usr/bin:/bin" gives /usr/bin and /bin.
        if (entry.startsWith(QLatin1String("PATH=")))
            path = entry.mid(5).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    return QStandardPaths::findExecutable(program, path);
}

} // namespace

GdbBackend::GdbBackend(QObject *parent) : DebuggerBackend(parent)
{
    watchdog = new QTimer(this);
    watchdog->setSingleShot(true);
    watchdog->setInterval(defaultAnswerMilliseconds);
    connect(watchdog, &QTimer::timeout, this, &GdbBackend::answerTimedOut);
}

GdbBackend::~GdbBackend()
{
    if (gdb && gdb->state() != QProcess::NotRunning) {
        // Cut off first, so that the death of gdb does not run gdbEnded() and send signals from an
        // object being destroyed.
        disconnect(gdb, nullptr, this, nullptr);
        killAll();
        // SIGKILL is not refused: this returns as soon as the kernel has it done.
        gdb->waitForFinished(1000);
    }
}

void GdbBackend::setAnswerTimeout(int milliseconds)
{
    watchdog->setInterval(milliseconds);
}

qint64 GdbBackend::debuggerPid() const
{
    return gdb && gdb->state() != QProcess::NotRunning ? gdb->processId() : 0;
}

void GdbBackend::setState(State state)
{
    // gdb may report running twice, in the answer and in a notice of its own; listeners hear of it
    // once.
    if (current == state)
        return;
    // Stored before the signal, so that a slot asking for state() gets the new one.
    current = state;
    emit stateChanged(state);
}

void GdbBackend::start(const DebugTarget &target, const QList<BreakpointRequest> &breakpoints)
{
    if (current != State::Idle)
        return;
    // Looked up before anything is replaced: when gdb is not found, the state is still Idle and
    // the last run's objects are untouched.
    const QString program = findProgram(target.debugger, target.environment);
    if (program.isEmpty()) {
        emit message(tr("gdb was not found: install the Debian package gdb to debug."), true);
        return;
    }

    delete terminal;
    terminal = new ProgramTerminal(this);
    connect(terminal, &ProgramTerminal::output, this, &DebuggerBackend::programOutput);
    // A terminal that cannot be opened does not stop the run; the command that hands it to gdb is
    // then left out below.
    const bool withTerminal = terminal->open();
    if (!withTerminal)
        emit message(tr("No terminal for the program (%1): its output is shown with gdb's.").arg(terminal->errorString()), true);

    delete gdb;
    gdb = new QProcess(this);
    gdb->setProcessChannelMode(QProcess::SeparateChannels);
    gdb->setEnvironment(target.environment);
    gdb->setWorkingDirectory(target.folder);
    // Run in the child before gdb itself: it gets a process group of its own, so that killing the
    // group does not reach this program.
    gdb->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(gdb, &QProcess::readyReadStandardOutput, this, &GdbBackend::readGdb);
    connect(gdb, &QProcess::readyReadStandardError, this, [this] {
        const QString text = QString::fromLocal8Bit(gdb->readAllStandardError()).trimmed();
        if (!text.isEmpty())
            emit message(text, false);
    });
    connect(gdb, &QProcess::started, this, [this] {
        // Equal to the process id, because the child made itself the leader of its group.
        gdbGroup = gdb->processId();
        // Commands sent while gdb was starting go out now, in the order they were given.
        for (const QByteArray &command : std::exchange(unsent, {}))
            gdb->write(command);
    });
    connect(gdb, &QProcess::finished, this, &GdbBackend::gdbEnded);
    // QProcess does not emit finished() for a program that failed to start, so the run is closed
    // from here.
    connect(gdb, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            emit message(tr("gdb could not be started: %1").arg(gdb->errorString()), true);
            gdbEnded();
        }
    });

    // Breakpoint numbers, value names, waiting handlers and half-read output belong to the last
    // gdb and mean nothing to a new one.
    reader = MiReader();
    handlers.clear();
    unsent.clear();
    numberOfKey.clear();
    keyOfNumber.clear();
    values.clear();
    inferior = 0;
    gdbGroup = 0;
    pauseAsked = false;
    ending = false;
    noSymbolsSaid = false;
    // Must come before the commands below: setBreakpoint() refuses to work while Idle.
    setState(State::Starting);
    // With -nx gdb reads no start-up files, so a user's own settings cannot change the dialogue.
    gdb->start(program, {QStringLiteral("-q"), QStringLiteral("-nx"), QStringLiteral("--interpreter=mi3")});

    // Lets gdb take commands while the program runs, which pause() relies on. It has to be set
    // before the program starts.
    send("-gdb-set mi-async on");
    // Nobody is there to answer a question from gdb.
    send("-gdb-set confirm off");
    for (const QString &script : std::as_const(scripts))
        send("-interpreter-exec console " + Mi::quoted(QLatin1String("source ") + script));
    // Without this, variable objects show the raw members of a type and pass over its Python
    // printer.
    send("-enable-pretty-printing");
    send("-environment-cd " + Mi::quoted(target.folder));
    if (withTerminal)
        send("-inferior-tty-set " + terminal->name().toLocal8Bit());
    send("-file-exec-and-symbols " + Mi::quoted(target.program), [this](const MiRecord &answer) {
        if (answer.className == QLatin1String("error")) {
            emit message(answer.results["msg"].text(), true);
            stop();
        }
    });
    if (!target.arguments.isEmpty()) {
        // gdb hands the rest of this line to the shell that starts the
        // program: each argument goes in single quotes, taken as it is. A line
        // break would end gdb's command, and is given as a blank.
        QByteArray arguments = "-exec-arguments";
        for (QString argument : target.arguments) {
            // A quote closes the string, adds an escaped quote and opens it again: it's is sent as
            // 'it'\''s'.
            argument.replace(QLatin1Char('\''), QLatin1String("'\\''")).replace(QLatin1Char('\n'), QLatin1Char(' '));
            arguments += " '" + argument.toLocal8Bit() + '\'';
        }
        send(arguments);
    }
    // Set before -exec-run, so that code run early in the program can already hit them.
    for (const BreakpointRequest &request : breakpoints)
        setBreakpoint(request);
    // Only failure is dealt with here; handle() sets Running when gdb says so.
    send("-exec-run", [this](const MiRecord &answer) {
        if (answer.className == QLatin1String("error")) {
            emit message(answer.results["msg"].text(), true);
            stop();
        }
    });
}

void GdbBackend::send(const QByteArray &command, Handler handler)
{
    // After a run has ended a command is dropped, and its handler is not called.
    if (!gdb || (gdb->state() == QProcess::NotRunning && current == State::Idle))
        return;
    const qint64 token = nextToken++;
    // Stored even when empty, so that the watchdog also waits for commands nobody listens to.
    handlers.insert(token, std::move(handler));
    // The number leads the command and gdb repeats it in the answer: 7-exec-run is answered by
    // 7^running.
    const QByteArray line = QByteArray::number(token) + command + '\n';
    if (gdb->state() == QProcess::Running)
        gdb->write(line);
    else
        unsent << line;
    // A timer already running is left alone; otherwise a steady flow of new commands would keep
    // putting off the timeout of a silent gdb.
    if (!watchdog->isActive())
        watchdog->start();
}

void GdbBackend::readGdb()
{
    reader.feed(gdb->readAllStandardOutput());
    // One read may bring several records, so they are taken until none is left.
    while (auto record = reader.next())
        handle(*record);
}

void GdbBackend::handle(const MiRecord &record)
{
    switch (record.type) {
    case MiRecord::Type::Result: {
        const auto found = handlers.constFind(record.token);
        if (found != handlers.constEnd()) {
            // Copied and taken out before the call: a handler may send further commands, or stop
            // the run, and both change this table.
            const Handler handler = found.value();
            handlers.erase(found);
            // An answer proves gdb alive, so the commands still waiting get the full time again.
            if (handlers.isEmpty())
                watchdog->stop();
            else
                watchdog->start();
            if (handler)
                handler(record);
            else if (record.className == QLatin1String("error"))
                emit message(record.results["msg"].text(), false);
        }
        // Exited holds until gdb itself is gone; a late notice must not bring the run back to
        // life.
        if (record.className == QLatin1String("running") && current != State::Exited)
            setState(State::Running);
        // Cleared after the handler has run, so that setBreakpoint()'s handler finds just the text
        // gdb printed since the previous answer.
        lastLog.clear();
        break;
    }
    case MiRecord::Type::Exec:
        if (record.className == QLatin1String("running")) {
            if (current != State::Exited)
                setState(State::Running);
        } else if (record.className == QLatin1String("stopped")) {
            handleStopped(record);
        }
        break;
    case MiRecord::Type::Notify:
        if (record.className == QLatin1String("thread-group-started")) {
            // Kept so that the program can be killed together with gdb.
            inferior = record.results["pid"].toInt(0);
        } else if (record.className == QLatin1String("breakpoint-modified")
                   || record.className == QLatin1String("breakpoint-created")) {
            BreakpointPlacement placement = placementOf(record.results["bkpt"]);
            // Temporary breakpoints from runToLine() have no key; they come out as 0 and are not
            // reported.
            placement.key = keyOfNumber.value(placement.number);
            if (placement.key != 0)
                emit breakpointChanged(placement);
        }
        break;
    case MiRecord::Type::Console:
    case MiRecord::Type::Log:
        lastLog = record.text.trimmed();
        if (!noSymbolsSaid && record.text.contains(QLatin1String("No debugging symbols found"))) {
            noSymbolsSaid = true;
            emit message(tr("The program has no debug information: breakpoints and locals need a build with -g."), true);
        }
        break;
    case MiRecord::Type::Target:
        emit programOutput(record.text.toUtf8());
        break;
    default:
        break;
    }
}

StackFrame GdbBackend::frameOf(const MiValue &frame)
{
    StackFrame result;
    result.level = frame["level"].toInt(0);
    result.function = frame["func"].text();
    // The full name is absolute, while gdb's "file" is the path as the compiler recorded it, which
    // may be relative.
    result.file = frame["fullname"].text();
    result.line = frame["line"].toInt(0);
    result.address = frame["addr"].text();
    return result;
}

// Works from the record alone. Whether an interrupt was asked for by pause() is settled by
// handleStopped(), which knows.
StopEvent GdbBackend::stopEventOf(const MiRecord &stopped)
{
    const MiValue &results = stopped.results;
    const QString reason = results["reason"].text();
    StopEvent event;
    event.frame = frameOf(results["frame"]);
    event.threadId = results["thread-id"].text();
    // "del" marks a temporary breakpoint, as runToLine() sets it. It falls through to the next
    // case and counts as the end of a step.
    if (reason == QLatin1String("breakpoint-hit") && results["disp"].text() != QLatin1String("del")) {
        event.reason = StopEvent::Reason::Breakpoint;
        event.breakpoint = results["bkptno"].toInt(0);
    } else if (reason == QLatin1String("end-stepping-range") || reason == QLatin1String("function-finished")
               || reason == QLatin1String("location-reached") || reason == QLatin1String("breakpoint-hit")) {
        event.reason = StopEvent::Reason::Step;
    } else if (reason == QLatin1String("signal-received")) {
        event.reason = StopEvent::Reason::Signal;
        event.signalName = results["signal-name"].text();
        event.signalMeaning = results["signal-meaning"].text();
    }
    return event;
}

void GdbBackend::handleStopped(const MiRecord &record)
{
    const QString reason = record.results["reason"].text();
    // Covers "exited", "exited-normally" and "exited-signalled". Of these the first alone carries
    // a code: 012 in octal is 10. A normal end gives 0, and an end by a signal gives -1 with the
    // signal's name.
    if (reason.startsWith(QLatin1String("exited"))) {
        // gdb writes the code in octal.
        const int code = reason == QLatin1String("exited") ? record.results["exit-code"].toInt(-1, 8) : 0;
        const QString signal = record.results["signal-name"].text();
        // The system may give this id to another process, so it must not be killed later.
        inferior = 0;
        // Tells gdbEnded() that the coming end of gdb is no surprise.
        ending = true;
        setState(State::Exited);
        emit exited(reason == QLatin1String("exited-signalled") ? -1 : code, signal);
        send("-gdb-exit");
        QPointer<QProcess> process = gdb;
        QTimer::singleShot(exitGraceMilliseconds, this, [this, process] {
            // By then a new run may have its own gdb. The pointer is null if the old process was
            // deleted, and the comparison makes sure that the current one is still the one asked
            // to exit.
            if (process && process == gdb && gdb->state() != QProcess::NotRunning)
                killAll();
        });
        return;
    }
    // Done before listeners are told, so that the old values are dropped before requests from this
    // stop add new ones.
    forgetValues();
    StopEvent event = stopEventOf(record);
    // gdb interrupts the program with SIGINT. Without a pause asked for, the same signal came from
    // elsewhere and stays a signal.
    if (event.reason == StopEvent::Reason::Signal && pauseAsked && event.signalName == QLatin1String("SIGINT"))
        event.reason = StopEvent::Reason::Paused;
    // Cleared at whatever stop comes first: if a breakpoint was hit before the interrupt, a later
    // SIGINT is not taken for that pause.
    pauseAsked = false;
    if (!event.threadId.isEmpty())
        threadId = event.threadId;
    // Set before stopped() goes out, because slots that ask for frames or locals are refused in
    // any other state.
    setState(State::Stopped);
    emit stopped(event);
}

// The common end of a run: gdb finished, failed to start, or was already gone when stop() was
// called. Handlers still waiting are dropped without a call, so a callback given to a request may
// never come.
void GdbBackend::gdbEnded()
{
    watchdog->stop();
    const bool expected = ending;
    // The program does not outlive its debugger.
    killGroupOrProcess(inferior);
    inferior = 0;
    handlers.clear();
    unsent.clear();
    if (!expected && current != State::Idle)
        emit message(tr("gdb ended unexpectedly: the debugging run is over."), true);
    // Comes last, so that listeners told of Idle find the handlers and the program's id already
    // cleared.
    setState(State::Idle);
}

void GdbBackend::answerTimedOut()
{
    if (current == State::Idle)
        return;
    emit message(tr("gdb does not answer: it is ended, and the program with it."), true);
    stop();
}

void GdbBackend::killAll()
{
    // The program is killed by its own id, as it need not be in gdb's group.
    killGroupOrProcess(inferior);
    // Before started() has come the group is not known yet, and the process id stands in for it.
    if (gdb && gdb->state() != QProcess::NotRunning)
        killGroupOrProcess(gdbGroup > 0 ? gdbGroup : gdb->processId());
}

// Does not wait: gdb's finished() signal later leads to gdbEnded() and Idle.
void GdbBackend::stop()
{
    if (current == State::Idle || !gdb)
        return;
    ending = true;
    killAll();
    // With no process left there will be no finished() signal, so the run is closed at once.
    if (gdb->state() == QProcess::NotRunning)
        gdbEnded();
}

void GdbBackend::resume(const QByteArray &command)
{
    // The state is not changed here; it becomes Running when gdb reports it.
    if (current != State::Stopped)
        return;
    send(command);
}

void GdbBackend::continueRun()
{
    resume("-exec-continue");
}

void GdbBackend::pause()
{
    if (current != State::Running)
        return;
    // Remembered until the next stop, where handleStopped() tells this interrupt from other
    // signals.
    pauseAsked = true;
    send("-exec-interrupt");
}

void GdbBackend::stepOver()
{
    resume("-exec-next");
}

void GdbBackend::stepInto()
{
    resume("-exec-step");
}

void GdbBackend::stepOut()
{
    resume("-exec-finish");
}

void GdbBackend::runToLine(const QString &file, int line)
{
    if (current != State::Stopped)
        return;
    // With -t gdb deletes the breakpoint once it is hit, and stopEventOf() reports that stop as a
    // step.
    send("-break-insert -t " + Mi::quoted(file + QLatin1Char(':') + QString::number(line)));
    send("-exec-continue");
}

// Reads gdb's description of a breakpoint, both from an answer and from a notice. The key is left
// at 0 for the caller to fill in, as gdb knows its own number alone.
BreakpointPlacement GdbBackend::placementOf(const MiValue &bkpt)
{
    BreakpointPlacement placement;
    placement.number = bkpt["number"].toInt(0);
    placement.hits = bkpt["times"].toInt(0);
    // A breakpoint in several places (a template, an inline function) is
    // shown at its first.
    const MiValue &where = bkpt["addr"].text() == QLatin1String("<MULTIPLE>") ? bkpt["locations"].at(0) : bkpt;
    placement.file = where["fullname"].text();
    placement.line = where["line"].toInt(0);
    // Pending means that gdb has not found the place yet. A place without a line cannot be shown
    // in a file and does not count as placed either.
    placement.placed = bkpt["pending"].isAbsent() && placement.line > 0;
    return placement;
}

// Also changes an existing breakpoint: the one under the same key is deleted and inserted anew
// with the new line, condition and flag, and gets a new number from gdb.
void GdbBackend::setBreakpoint(const BreakpointRequest &request)
{
    if (current == State::Idle || current == State::Exited)
        return;
    removeBreakpoint(request.key);
    // With -f a place gdb does not know yet, such as one in a library loaded later, becomes a
    // pending breakpoint instead of an error.
    QByteArray command = "-break-insert -f";
    if (!request.enabled)
        command += " -d";
    if (!request.condition.isEmpty())
        command += " -c " + Mi::quoted(request.condition);
    command += ' ' + Mi::quoted(request.file + QLatin1Char(':') + QString::number(request.line));
    const int key = request.key;
    send(command, [this, key](const MiRecord &answer) {
        BreakpointPlacement placement;
        if (answer.className == QLatin1String("done")) {
            placement = placementOf(answer.results["bkpt"]);
            // Kept both ways: removal starts from the key, gdb's notices from the number.
            numberOfKey.insert(key, placement.number);
            keyOfNumber.insert(placement.number, key);
            // gdb answers "done" for a pending breakpoint as well; its reason is in the text
            // printed just before the answer.
            if (!placement.placed)
                placement.reason = lastLog.isEmpty() ? tr("Not in the program") : lastLog;
        } else {
            placement.reason = answer.results["msg"].text();
        }
        placement.key = key;
        emit breakpointChanged(placement);
    });
}

void GdbBackend::removeBreakpoint(int key)
{
    // Taking an unknown key gives 0, so a breakpoint gdb never accepted needs no command.
    const int number = numberOfKey.take(key);
    if (number == 0)
        return;
    // Forgotten before gdb deletes it, so that later notices about this number are ignored.
    keyOfNumber.remove(number);
    send("-break-delete " + QByteArray::number(number));
}

// Names the thread and the frame in the command itself, so that the answer does not depend on what
// gdb has selected: thread 1 and frame 2 give " --thread 1 --frame 2".
QByteArray GdbBackend::frameOptions(int frame) const
{
    QByteArray options;
    if (!threadId.isEmpty())
        options += " --thread " + threadId.toLatin1();
    return options + " --frame " + QByteArray::number(frame);
}

void GdbBackend::forgetValues()
{
    // The list is emptied as it is taken. Handles given out by requestLocals() stop working for
    // requestChildren() from here on.
    for (const QString &name : std::exchange(values, {}))
        send("-var-delete " + name.toLatin1());
}

void GdbBackend::requestFrames(FramesCallback callback)
{
    // Here, as in the other requests, the callback is not called at all when the program is not
    // stopped.
    if (current != State::Stopped)
        return;
    send("-stack-list-frames", [callback](const MiRecord &answer) {
        QList<StackFrame> frames;
        const MiValue &stack = answer.results["stack"];
        for (qsizetype i = 0; i < stack.size(); ++i)
            frames << frameOf(stack.at(i));
        callback(frames);
    });
}

void GdbBackend::requestThreads(ThreadsCallback callback)
{
    if (current != State::Stopped)
        return;
    send("-thread-info", [callback](const MiRecord &answer) {
        QList<ThreadInfo> threads;
        const MiValue &list = answer.results["threads"];
        const QString currentId = answer.results["current-thread-id"].text();
        for (qsizetype i = 0; i < list.size(); ++i) {
            const MiValue &thread = list.at(i);
            ThreadInfo info;
            info.id = thread["id"].text();
            // A thread without a name is shown by the system's description of it.
            info.name = thread["name"].isAbsent() ? thread["target-id"].text() : thread["name"].text();
            info.frame = frameOf(thread["frame"]);
            info.current = info.id == currentId;
            threads << info;
        }
        callback(threads);
    });
}

void GdbBackend::selectThread(const QString &id)
{
    if (current != State::Stopped)
        return;
    // Set without waiting for gdb, so that locals asked for next are already those of this thread.
    // The command below is for requestFrames(), which names no thread.
    threadId = id;
    send("-thread-select " + id.toLatin1());
}

// Takes three rounds: the names of the variables, a variable object for each, and a summary for
// some printed values. The callback comes once, when the last of them is answered.
void GdbBackend::requestLocals(int frame, ValuesCallback callback)
{
    if (current != State::Stopped)
        return;
    const QByteArray options = frameOptions(frame);
    send("-stack-list-variables" + options + " --no-values", [this, options, callback](const MiRecord &answer) {
        const MiValue &variables = answer.results["variables"];
        // With nothing to wait for, the countdown below would never reach its end.
        if (variables.size() == 0) {
            callback({});
            return;
        }
        // One variable object each, so that structures and containers expand
        // on demand; the last answer calls back, with the values in order.
        const qsizetype count = variables.size();
        // Shared by the handlers, which outlive this call. Each writes to its own index, so the
        // order is that of gdb's list.
        auto collected = std::make_shared<QList<DebugValue>>(count);
        auto waiting = std::make_shared<qsizetype>(count);
        // Must run exactly once for each variable, whichever way it ends. With three variables the
        // count goes 3, 2, 1, 0, and the third call hands over the list.
        const auto done = [collected, waiting, callback] {
            if (--*waiting == 0)
                callback(*collected);
        };
        for (qsizetype i = 0; i < count; ++i) {
            const QString name = variables.at(i)["name"].text();
            // The dash lets gdb choose the object's name, which later serves as the handle.
            send("-var-create" + options + " - * " + Mi::quoted(name),
                 [this, i, name, options, collected, done](const MiRecord &created) {
                     DebugValue &value = (*collected)[i];
                     value.name = name;
                     if (created.className != QLatin1String("done")) {
                         // A variable that cannot be read keeps its row, with gdb's message as its
                         // value.
                         value.value = created.results["msg"].text();
                         done();
                         return;
                     }
                     value.value = created.results["value"].text();
                     value.type = created.results["type"].text();
                     value.childCount = created.results["numchild"].toInt(0);
                     const bool printed = created.results["dynamic"].text() == QLatin1String("1");
                     // A printer may report 0 children and yet have more to give; counting at
                     // least 1 keeps the value expandable.
                     if (printed && created.results["has_more"].toInt(0) > 0)
                         value.childCount = qMax(value.childCount, 1);
                     const QString handle = created.results["name"].text();
                     // Recorded even without children, since the object exists in gdb until
                     // forgetValues() deletes it.
                     values << handle;
                     if (value.childCount > 0)
                         value.handle = handle;
                     // A pointer to a QObject: its printer adds the object's name.
                     const bool summed = value.value == QLatin1String("{...}")
                         || (value.type.contains(QLatin1Char('*')) && value.value.startsWith(QLatin1String("0x")));
                     // Otherwise the variable is not finished yet, and the summary's handler
                     // counts it down.
                     if (!printed || !summed) {
                         done();
                         return;
                     }
                     // The machine interface shows a container printed by
                     // Qt's printers as {...}: its printer says what it is,
                     // such as its size.
                     send("-data-evaluate-expression" + options + " "
                              + Mi::quoted(QStringLiteral("$_tessaly_summary(%1)").arg(name)),
                          [collected, i, done](const MiRecord &summary) {
                              const QString text = summary.results["value"].text();
                              // The summary comes as a quoted string: "3 items" in quotes has 9
                              // characters, and the 7 between them are kept. An error or an empty
                              // string leaves the value as it was.
                              if (summary.className == QLatin1String("done") && text.size() > 2
                                  && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
                                  (*collected)[i].value = text.mid(1, text.size() - 2);
                              done();
                          });
                 });
        }
    });
}

void GdbBackend::requestChildren(const QString &handle, ValuesCallback callback)
{
    if (current != State::Stopped)
        return;
    // Asks for children 0 to 999, so that a huge container does not flood the view. Their names
    // are not added to the list of values: gdb deletes children along with their parent.
    send("-var-list-children --all-values " + Mi::quoted(handle) + " 0 1000", [callback](const MiRecord &answer) {
        QList<DebugValue> children;
        const MiValue &list = answer.results["children"];
        for (qsizetype i = 0; i < list.size(); ++i) {
            const MiValue &child = list.at(i);
            DebugValue value;
            // "exp" is the member as the user knows it, while "name" is gdb's handle for asking
            // further down.
            value.name = child["exp"].text();
            value.value = child["value"].text();
            value.type = child["type"].text();
            value.childCount = child["numchild"].toInt(0);
            if (child["dynamic"].text() == QLatin1String("1") && child["has_more"].toInt(0) > 0)
                value.childCount = qMax(value.childCount, 1);
            if (value.childCount > 0)
                value.handle = child["name"].text();
            children << value;
        }
        callback(children);
    });
}

void GdbBackend::evaluate(const QString &expression, int frame, TextCallback callback)
{
    if (current != State::Stopped)
        return;
    send("-data-evaluate-expression" + frameOptions(frame) + ' ' + Mi::quoted(expression),
         [callback](const MiRecord &answer) {
             // On failure the callback gets gdb's message in place of the value, and no message()
             // is sent, because the command has a handler.
             const bool ok = answer.className == QLatin1String("done");
             callback(ok ? answer.results["value"].text() : answer.results["msg"].text(), ok);
         });
}
