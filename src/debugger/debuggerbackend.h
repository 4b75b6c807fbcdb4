#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// What a debugging run starts: the program, where and with what, as Run has it.
struct DebugTarget
{
    QString debugger; // the debugger's program, found on the tools' PATH
    QString program;
    QStringList arguments;
    QString folder;
    QStringList environment; // NAME=value
};

// A breakpoint as the user set it, by a key of the front end's own.
struct BreakpointRequest
{
    int key = 0;
    QString file;
    int line = 0; // from 1
    bool enabled = true;
    QString condition;
};

// What the debugger made of a breakpoint.
struct BreakpointPlacement
{
    int key = 0;
    int number = 0;  // the debugger's own number, shown to the user
    bool placed = false;
    QString file;    // where it is, when placed
    int line = 0;    // from 1; may differ from the line asked for
    QString reason;  // why it is not placed
    int hits = 0;
};

struct StackFrame
{
    int level = 0;
    QString function;
    QString file; // absolute, or empty without debug information
    int line = 0;
    QString address;
};

// Why the program stopped.
struct StopEvent
{
    enum class Reason
    {
        Breakpoint,
        Step,     // the end of a step, Step Out or Run to Cursor
        Signal,   // SIGSEGV, SIGABRT...
        Paused,   // interrupted by Pause
        Other,
    };
    Reason reason = Reason::Other;
    int breakpoint = 0; // the debugger's number of the breakpoint hit
    QString signalName;
    QString signalMeaning;
    StackFrame frame;
    QString threadId;
};

struct ThreadInfo
{
    QString id;
    QString name;
    StackFrame frame;
    bool current = false;
};

// One value the debugger shows, and how to reach its children.
struct DebugValue
{
    QString name;
    QString value;
    QString type;
    QString handle;    // the debugger's name for its children; empty when it has none
    int childCount = 0;
};

// A debugger the front end drives: gdb's machine interface today, the Debug
// Adapter Protocol later. Every command returns at once; answers come through
// the signals or the callbacks, never while the caller waits.
class DebuggerBackend : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        Idle,     // nothing started, or all of it ended
        Starting, // the debugger loads the program
        Running,
        Stopped,
        Exited,   // the program ended; the debugger is being ended
    };
    Q_ENUM(State)

    using ValuesCallback = std::function<void(const QList<DebugValue> &)>;
    using FramesCallback = std::function<void(const QList<StackFrame> &)>;
    using ThreadsCallback = std::function<void(const QList<ThreadInfo> &)>;
    using TextCallback = std::function<void(const QString &value, bool ok)>;

    using QObject::QObject;

    virtual State state() const = 0;
    // The process ids of the debugger and of the program, 0 when there is none.
    virtual qint64 debuggerPid() const = 0;
    virtual qint64 programPid() const = 0;

    virtual void start(const DebugTarget &target, const QList<BreakpointRequest> &breakpoints) = 0;
    virtual void continueRun() = 0;
    virtual void pause() = 0;
    // Ends the program and the debugger.
    virtual void stop() = 0;
    virtual void stepOver() = 0;
    virtual void stepInto() = 0;
    virtual void stepOut() = 0;
    virtual void runToLine(const QString &file, int line) = 0;

    virtual void setBreakpoint(const BreakpointRequest &request) = 0;
    virtual void removeBreakpoint(int key) = 0;

    // While stopped: the current thread's frames, its threads, the locals and
    // arguments of a frame, the children of a value, an expression.
    virtual void requestFrames(FramesCallback callback) = 0;
    virtual void requestThreads(ThreadsCallback callback) = 0;
    virtual void selectThread(const QString &id) = 0;
    virtual void requestLocals(int frame, ValuesCallback callback) = 0;
    virtual void requestChildren(const QString &handle, ValuesCallback callback) = 0;
    virtual void evaluate(const QString &expression, int frame, TextCallback callback) = 0;

signals:
    void stateChanged(DebuggerBackend::State state);
    void stopped(const StopEvent &event);
    // The program ended with this code, or by this signal.
    void exited(int code, const QString &signalName);
    void breakpointChanged(const BreakpointPlacement &placement);
    // The program's own output, as it comes.
    void programOutput(const QByteArray &piece);
    // A line for the user: the debugger's messages, a fault.
    void message(const QString &text, bool failure);
};
