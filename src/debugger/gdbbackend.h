#pragma once

#include "debugger/debuggerbackend.h"
#include "debugger/mirecord.h"

#include <QHash>
#include <QProcess>
#include <QStringList>

class QTimer;
class ProgramTerminal;

// gdb's machine interface (gdb --interpreter=mi3), one gdb per debugging run.
// Commands carry a token and their answers go to the handler of that token;
// the program's output comes through a pseudo-terminal of its own. gdb leads
// a process group of its own and the program another; Stop, a gdb that dies
// or does not answer, and the destructor end both by process id.
class GdbBackend : public DebuggerBackend
{
    Q_OBJECT

public:
    explicit GdbBackend(QObject *parent = nullptr);
    ~GdbBackend() override;

    // How long gdb may leave a command unanswered before it is taken for hung.
    void setAnswerTimeout(int milliseconds);
    // Python files gdb reads before the program is loaded (pretty-printers).
    void setStartupScripts(const QStringList &files) { scripts = files; }

    State state() const override { return current; }
    qint64 debuggerPid() const override;
    qint64 programPid() const override { return inferior; }

    void start(const DebugTarget &target, const QList<BreakpointRequest> &breakpoints) override;
    void continueRun() override;
    void pause() override;
    void stop() override;
    void stepOver() override;
    void stepInto() override;
    void stepOut() override;
    void runToLine(const QString &file, int line) override;

    void setBreakpoint(const BreakpointRequest &request) override;
    void removeBreakpoint(int key) override;

    void requestFrames(FramesCallback callback) override;
    void requestThreads(ThreadsCallback callback) override;
    void selectThread(const QString &id) override;
    void requestLocals(int frame, ValuesCallback callback) override;
    void requestChildren(const QString &handle, ValuesCallback callback) override;
    void evaluate(const QString &expression, int frame, TextCallback callback) override;

    // Reads a breakpoint tuple of gdb's (bkpt={...}).
    static BreakpointPlacement placementOf(const MiValue &bkpt);
    static StackFrame frameOf(const MiValue &frame);
    static StopEvent stopEventOf(const MiRecord &stopped);

private:
    using Handler = std::function<void(const MiRecord &)>;
    void send(const QByteArray &command, Handler handler = {});
    void readGdb();
    void handle(const MiRecord &record);
    void handleStopped(const MiRecord &record);
    void gdbEnded();
    void answerTimedOut();
    void setState(State state);
    void resume(const QByteArray &command);
    void forgetValues();
    QByteArray frameOptions(int frame) const;
    // Kills the program and gdb, by process group; nothing waits.
    void killAll();

    QProcess *gdb = nullptr;
    ProgramTerminal *terminal = nullptr;
    QTimer *watchdog = nullptr;
    MiReader reader;
    State current = State::Idle;
    qint64 nextToken = 1;
    QHash<qint64, Handler> handlers;
    QList<QByteArray> unsent; // commands given before gdb started
    QHash<int, int> numberOfKey;
    QHash<int, int> keyOfNumber;
    QStringList scripts;
    QStringList values; // the variable objects of this stop
    QString lastLog;   // gdb's last message, the reason a command's answer does not give
    QString threadId;
    qint64 inferior = 0;
    qint64 gdbGroup = 0;
    bool pauseAsked = false;
    bool ending = false;    // Stop or the program's end: gdb's end is expected
    bool noSymbolsSaid = false;
};
