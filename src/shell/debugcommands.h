#pragma once

#include "debugger/debuggerbackend.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QModelIndex;
class QStandardItemModel;
class QTemporaryDir;
class QToolBar;
class QTreeView;
class BreakpointStore;
class GdbBackend;
class TessalyWindow;
class TsEditeurChild;
class ValuesModel;

// The Debug menu, its toolbar and docks, and what ties the debugger to the
// window: the breakpoints of the documents, the line where the program
// stands, the status bar's reasons. The debugging run itself is the
// backend's; the breakpoints and watches are the store's.
class DebugCommands : public QObject
{
    Q_OBJECT

public:
    explicit DebugCommands(TessalyWindow *window);
    ~DebugCommands() override;

    // A program is being debugged (or its debugger is still ending).
    bool isDebugging() const;
    DebuggerBackend *debugger() const;
    BreakpointStore *breakpoints() const { return store; }

    // The documents' breakpoints follow the store, and clicks in their gutters reach it.
    void attach(TsEditeurChild *child);
    // Another project: its own breakpoints and watches.
    void projectChanged();
    // Stop and Shift+F8 while debugging.
    void stop();
    // The window closes: nothing of the run is left.
    void endNow();

    QMenu *menu() const { return debugMenu; }
    QToolBar *toolBar() const { return debugToolBar; }

protected:
    // The value of the name under the mouse, while the program is stopped.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createDocks();
    void debugOrContinue();
    void startDebugging(const QString &program, const QString &folder);
    void stateChanged(DebuggerBackend::State state);
    void programStopped(const StopEvent &event);
    void programExited(int code, const QString &signalName);
    void showFrames(const QList<StackFrame> &frames, bool goToFirst);
    void selectFrame(const StackFrame &frame);
    void showWhere(const StackFrame &frame);
    void clearWhere();
    void refreshWatches();
    void refreshThreads();
    void runToCursor();
    void toggleBreakpoint();
    void addWatch();
    void updateActions();
    void showReason(const QString &text);
    void showBreakpoint(int key);
    void removeBreakpointShown(int key, const QString &file);
    void syncDocument(TsEditeurChild *child);
    void readMoves(TsEditeurChild *child);
    void fillBreakpointList();
    QString storeFile() const;
    void saveSoon();
    void saveNow();

    TessalyWindow *window;
    GdbBackend *backend = nullptr;
    BreakpointStore *store = nullptr;
    ValuesModel *locals = nullptr;
    QStandardItemModel *stack = nullptr;
    QStandardItemModel *threads = nullptr;
    QStandardItemModel *watches = nullptr;
    QStandardItemModel *breakpointList = nullptr;
    QList<StackFrame> frames;
    int selectedFrame = 0;
    QPointer<TsEditeurChild> whereEditor;
    QString project;
    QTimer saveTimer;
    bool fillingList = false;
    bool exitShown = false; // the program's end is in the status bar
    QList<QKeySequence> runKeys;
    std::unique_ptr<QTemporaryDir> printers; // where gdb reads Qt's pretty-printers from

    QMenu *debugMenu = nullptr;
    QToolBar *debugToolBar = nullptr;
    QList<QDockWidget *> docks;
    QDockWidget *breakpointsDock = nullptr;
    QDockWidget *watchesDock = nullptr;
    QTreeView *localsView = nullptr;
    QLabel *stateLabel = nullptr; // why the program stopped, or how it ended

public:
    QAction *debugAct = nullptr;
    QAction *pauseAct = nullptr;
    QAction *stepOverAct = nullptr;
    QAction *stepIntoAct = nullptr;
    QAction *stepOutAct = nullptr;
    QAction *runToCursorAct = nullptr;
    QAction *toggleBreakpointAct = nullptr;
    QAction *breakpointsAct = nullptr;
    QAction *addWatchAct = nullptr;
};
