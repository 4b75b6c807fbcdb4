/*
 * Connects the main window to the gdb backend and the breakpoint store, so that a project's
 * program can be run, stopped, stepped and inspected. What the user changes goes to the store,
 * whose signals update the editors, the breakpoint list, the watches and a delayed save. A run
 * starts when the session announces a program; from then on the backend's signals drive the
 * window. A stop asks for the call stack, the frame chosen from it becomes the selected frame, and
 * locals, watches and editor tooltips are read in that frame. Answers come through callbacks,
 * possibly after the views have changed. Leaving the stopped state empties what described the
 * stop.
 */
#include "shell/debugcommands.h"

#include "debugger/breakpointstore.h"
#include "debugger/gdbbackend.h"
#include "debugger/valuesmodel.h"
#include "editor/tsediteurchild.h"
#include "project/messageswindow.h"
#include "project/projectsession.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolTip>
#include <QHelpEvent>
#include <QTreeView>

namespace {

// Resolves links and relative parts, so that one file reached by two paths gives the same string
// and can be compared. Qt returns an empty path for a file that does not exist; the name then
// stays as it was given.
QString canonical(const QString &file)
{
    const QString path = QFileInfo(file).canonicalFilePath();
    return path.isEmpty() ? file : path;
}

// Qt's and the system's headers are shown, never edited.
bool isSystemFile(const QString &file)
{
    // A file outside /usr/ counts too when this user may not write to it, and so does a path that
    // does not exist, for which isWritable is false.
    return file.startsWith(QLatin1String("/usr/")) || !QFileInfo(file).isWritable();
}

// The view is made without a parent: the caller must hand it to a dock, which then owns it.
// Uniform row heights let Qt skip measuring each row, which holds only while the rows are all of
// the same height.
QTreeView *newView(QAbstractItemModel *model, const char *name)
{
    auto *view = new QTreeView;
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(true);
    view->header()->setStretchLastSection(true);
    return view;
}

// The Debug toolbar's icons, drawn at 16 pixels in the colours of the others.
enum class IconShape
{
    Debug,
    Pause,
    StepOver,
    StepInto,
    StepOut,
};

QIcon debugIcon(IconShape shape)
{
    // Twice the size of the icon: the painter's scale of 2 lets the shapes below use coordinates
    // from 0 to 16 while 32 real pixels are filled.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    const QColor ink(0x35, 0x3d, 0x48);
    const QColor green(0x3c, 0xaa, 0x4e);
    const QColor blue(0x3b, 0x7d, 0xd8);
    p.setPen(QPen(ink, 1));
    switch (shape) {
    case IconShape::Debug: {
        // A green triangle, Run's sign, over a red breakpoint.
        p.setBrush(QColor(200, 30, 60));
        p.drawRoundedRect(QRectF(1.5, 8.5, 6, 6), 1.5, 1.5);
        QPainterPath triangle;
        triangle.moveTo(5.5, 1.5);
        triangle.lineTo(14.5, 7.5);
        triangle.lineTo(5.5, 13.5);
        triangle.closeSubpath();
        p.setBrush(green);
        p.drawPath(triangle);
        break;
    }
    case IconShape::Pause:
        p.setBrush(blue);
        // The pen is 1 wide and centred on the edge, so half coordinates give sharp outlines: this
        // bar runs from 3.5 to 6.5 and with its outline covers exactly 3 to 7.
        p.drawRect(QRectF(3.5, 2.5, 3, 11));
        p.drawRect(QRectF(9.5, 2.5, 3, 11));
        break;
    case IconShape::StepOver:
    case IconShape::StepInto:
    case IconShape::StepOut: {
        // A line of text, and an arrow over it, into it or out of it.
        p.setBrush(ink);
        p.drawRect(QRectF(2.5, 12.5, 11, 1));
        QPainterPath arrow;
        p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        if (shape == IconShape::StepOver) {
            arrow.moveTo(3, 9);
            arrow.cubicTo(3, 1, 13, 1, 13, 8);
            p.drawPath(arrow);
            p.drawLine(QPointF(13, 9), QPointF(10.5, 6.5));
            p.drawLine(QPointF(13, 9), QPointF(14.5, 6));
        } else if (shape == IconShape::StepInto) {
            p.drawLine(QPointF(8, 1.5), QPointF(8, 9.5));
            p.drawLine(QPointF(8, 10), QPointF(5, 7));
            p.drawLine(QPointF(8, 10), QPointF(11, 7));
        } else {
            p.drawLine(QPointF(8, 10), QPointF(8, 2));
            p.drawLine(QPointF(8, 1.5), QPointF(5, 4.5));
            p.drawLine(QPointF(8, 1.5), QPointF(11, 4.5));
        }
        break;
    }
    }
    // The painter must let go of the pixmap before it is changed and copied. The ratio is set only
    // now because a painter begun on a pixmap of ratio 2 would scale by itself, and scale(2, 2)
    // would then double the shapes again. 32 pixels at ratio 2 show as 16.
    p.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}

} // namespace

// The order matters: the models come before the docks that show them, and the actions before
// updateActions, which uses them all. The window must already have its session, status bar, Run
// and Stop actions and Tools menu.
DebugCommands::DebugCommands(TessalyWindow *mainWindow) : QObject(mainWindow), window(mainWindow)
{
    backend = new GdbBackend(this);
    store = new BreakpointStore(this);
    locals = new ValuesModel(this);
    locals->setBackend(backend);
    stack = new QStandardItemModel(0, 3, this);
    stack->setHorizontalHeaderLabels({tr("Function"), tr("File"), tr("Line")});
    threads = new QStandardItemModel(0, 3, this);
    threads->setHorizontalHeaderLabels({tr("Id"), tr("Name"), tr("Function")});
    watches = new QStandardItemModel(0, 2, this);
    watches->setHorizontalHeaderLabels({tr("Expression"), tr("Value")});
    breakpointList = new QStandardItemModel(0, 5, this);
    breakpointList->setHorizontalHeaderLabels({tr("File"), tr("Line"), tr("Enabled"), tr("Condition"), tr("Hits")});

    // Each further change starts the 300 ms again, so a burst of changes is written once, after
    // the last of them.
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(300);
    connect(&saveTimer, &QTimer::timeout, this, [this] { store->save(storeFile(), project); });

    connect(backend, &DebuggerBackend::stateChanged, this, &DebugCommands::stateChanged);
    connect(backend, &DebuggerBackend::stopped, this, &DebugCommands::programStopped);
    connect(backend, &DebuggerBackend::exited, this, &DebugCommands::programExited);
    // Breakpoints are toggled under canonical paths, so the debugger's path is brought to the same
    // form before the store is asked to match it.
    connect(backend, &DebuggerBackend::breakpointChanged, store, [this](const BreakpointPlacement &placement) {
        BreakpointPlacement where = placement;
        where.file = canonical(placement.file);
        store->applyPlacement(where);
    });
    connect(backend, &DebuggerBackend::programOutput, window,
            [this](const QByteArray &piece) { window->textMessages->addOutput(QProcess::StandardOutput, piece); });
    // A failure counts as the end having been explained: with exitShown set, the Idle state that
    // follows does not replace its text with the general one.
    connect(backend, &DebuggerBackend::message, window, [this](const QString &text, bool failure) {
        window->showMessagesWindow();
        window->textMessages->appendMessage(text, failure ? Qt::red : Qt::blue);
        if (failure) {
            showReason(text);
            exitShown = true;
        }
    });

    connect(store, &BreakpointStore::added, this, [this](int key) {
        showBreakpoint(key);
        if (const BreakpointStore::Breakpoint *breakpoint = store->find(key))
            backend->setBreakpoint(BreakpointStore::requestOf(*breakpoint));
        fillBreakpointList();
        saveSoon();
    });
    // The signal carries the file as well as the key, so the editor can be found without looking
    // the entry up in the store.
    connect(store, &BreakpointStore::removed, this, [this](int key, const QString &file) {
        removeBreakpointShown(key, file);
        backend->removeBreakpoint(key);
        fillBreakpointList();
        saveSoon();
    });
    // The backend is not told from here. An edit made in the breakpoint list sends its own request
    // after it has changed the store.
    connect(store, &BreakpointStore::changed, this, [this](int key) {
        showBreakpoint(key);
        fillBreakpointList();
        saveSoon();
    });
    connect(store, &BreakpointStore::watchesChanged, this, [this] {
        refreshWatches();
        saveSoon();
    });

    // The second half of debugOrContinue: it asks the session to debug, and the run itself starts
    // when the session answers with this signal.
    connect(window->session, &ProjectSession::programToDebug, this, &DebugCommands::startDebugging);
    connect(window->session, &ProjectSession::stateChanged, this, &DebugCommands::updateActions);

    stateLabel = new QLabel(window->statusBar());
    stateLabel->setObjectName(QStringLiteral("debugStateLabel"));
    window->statusBar()->addPermanentWidget(stateLabel);
    createActions();
    createDocks();
    // Must be read before updateActions first runs. That sets Run's shortcuts from runKeys
    // whenever the program is not stopped, and an empty list would leave Run without keys.
    runKeys = window->runAct->shortcuts();
    projectChanged();
    // Called here as well because projectChanged returns early when no project is open, the folder
    // then being equal to the still empty project.
    updateActions();
}

// Writes a change still waiting for the timer. With none waiting, saveNow returns before it
// touches the window or its settings.
DebugCommands::~DebugCommands()
{
    saveNow();
}

// Starting counts as debugging just as Running and Stopped do, so a second run cannot begin while
// the first is still coming up.
bool DebugCommands::isDebugging() const
{
    return backend->state() != DebuggerBackend::State::Idle;
}

DebuggerBackend *DebugCommands::debugger() const
{
    return backend;
}

// Steps and Pause go straight to the backend; actions that need an editor, a dialog or the state
// pass through this class. Whether an action is enabled is left to updateActions.
void DebugCommands::createActions()
{
    const QString none;
    debugAct = window->newAction("debugAct", none, tr("Debug"), tr("F7"),
                                 tr("Build the project and run it under the debugger; go on when it is stopped"));
    connect(debugAct, &QAction::triggered, this, &DebugCommands::debugOrContinue);
    pauseAct = window->newAction("pauseAct", none, tr("Pause"), tr("Shift+F7"), tr("Interrupt the program being debugged"));
    connect(pauseAct, &QAction::triggered, backend, &GdbBackend::pause);
    // F10 steps over only while the program is stopped; Run keeps it otherwise.
    stepOverAct = window->newAction("stepOverAct", none, tr("Step Over"), none, tr("Run the program to the next line"));
    connect(stepOverAct, &QAction::triggered, backend, &GdbBackend::stepOver);
    stepIntoAct = window->newAction("stepIntoAct", none, tr("Step Into"), tr("F11"), tr("Run the program into the function called on this line"));
    connect(stepIntoAct, &QAction::triggered, backend, &GdbBackend::stepInto);
    stepOutAct = window->newAction("stepOutAct", none, tr("Step Out"), tr("Shift+F11"), tr("Run the program until the function returns"));
    connect(stepOutAct, &QAction::triggered, backend, &GdbBackend::stepOut);
    runToCursorAct = window->newAction("runToCursorAct", none, tr("Run to Cursor"), tr("Ctrl+F10"), tr("Run the program to the caret's line"));
    connect(runToCursorAct, &QAction::triggered, this, &DebugCommands::runToCursor);
    toggleBreakpointAct = window->newAction("toggleBreakpointAct", none, tr("Toggle Breakpoint"), tr("Ctrl+F9"),
                                            tr("Set or clear a breakpoint on the caret's line"));
    connect(toggleBreakpointAct, &QAction::triggered, this, &DebugCommands::toggleBreakpoint);
    breakpointsAct = window->newAction("breakpointsAct", none, tr("Breakpoints"), none, tr("Show the list of breakpoints"));
    connect(breakpointsAct, &QAction::triggered, this, [this] {
        breakpointsDock->show();
        breakpointsDock->raise();
    });
    addWatchAct = window->newAction("addWatchAct", none, tr("Add Watch..."), none,
                                    tr("Add an expression evaluated at each stop"));
    connect(addWatchAct, &QAction::triggered, this, &DebugCommands::addWatch);
    // Added to the window itself so that their shortcuts do not depend on a toolbar being visible.
    // Breakpoints and Add Watch are given no keys and are left out.
    window->addActions({debugAct, pauseAct, stepOverAct, stepIntoAct, stepOutAct, runToCursorAct, toggleBreakpointAct});

    debugMenu = new QMenu(tr("&Debug"), window);
    debugMenu->setObjectName(QStringLiteral("debugMenu"));
    debugMenu->addAction(debugAct);
    debugMenu->addAction(pauseAct);
    // Stop is the window's own action, shared by this menu, so its enabled state is not set in
    // this class.
    debugMenu->addAction(window->stopAct);
    debugMenu->addSeparator();
    debugMenu->addActions({stepOverAct, stepIntoAct, stepOutAct, runToCursorAct});
    debugMenu->addSeparator();
    debugMenu->addActions({toggleBreakpointAct, breakpointsAct, addWatchAct});
    // insertMenu places the new menu before the given one, so Debug stands to the left of Tools.
    window->menuBar()->insertMenu(window->toolsMenu->menuAction(), debugMenu);

    debugToolBar = new QToolBar(tr("Debug toolbar"), window);
    debugToolBar->setObjectName(QStringLiteral("debugToolBar"));
    debugAct->setIcon(debugIcon(IconShape::Debug));
    pauseAct->setIcon(debugIcon(IconShape::Pause));
    stepOverAct->setIcon(debugIcon(IconShape::StepOver));
    stepIntoAct->setIcon(debugIcon(IconShape::StepInto));
    stepOutAct->setIcon(debugIcon(IconShape::StepOut));
    debugToolBar->setIconSize(QSize(16, 16));
    debugToolBar->addActions({debugAct, pauseAct, stepOverAct, stepIntoAct, stepOutAct});
    window->addToolBar(debugToolBar);
}

void DebugCommands::createDocks()
{
    // Each dock goes back to the side of the window it was last moved to.
    const auto newDock = [this](const QString &title, const char *name, QWidget *content) {
        auto *dock = new QDockWidget(title, window);
        dock->setObjectName(QLatin1String(name));
        dock->setWidget(content);
        const QString key = QStringLiteral("Debugger/%1Area").arg(QLatin1String(name));
        // The number comes from a settings file and may be anything. Only the four single sides
        // are accepted, whose values are 1, 2, 4 and 8: a saved 3 is none of them, and the dock
        // goes to the right.
        const int saved = window->settings->value(key, int(Qt::RightDockWidgetArea)).toInt();
        const bool known = saved == Qt::LeftDockWidgetArea || saved == Qt::RightDockWidgetArea
                           || saved == Qt::TopDockWidgetArea || saved == Qt::BottomDockWidgetArea;
        window->addDockWidget(known ? Qt::DockWidgetArea(saved) : Qt::RightDockWidgetArea, dock);
        // Hidden until wanted: startDebugging shows the docks of a run, and the Breakpoints action
        // shows its own.
        dock->hide();
        docks << dock;
        return dock;
    };
    // Docks on the same side share it as they did at first.
    const auto together = [this](QDockWidget *first, QDockWidget *second) {
        return window->dockWidgetArea(first) == window->dockWidgetArea(second);
    };
    localsView = newView(locals, "localsView");
    QDockWidget *localsDock = newDock(tr("Locals"), "localsDock", localsView);
    QTreeView *watchesView = newView(watches, "watchesView");
    watchesView->setRootIsDecorated(false);
    watchesDock = newDock(tr("Watches"), "watchesDock", watchesView);
    QTreeView *stackView = newView(stack, "stackView");
    stackView->setRootIsDecorated(false);
    QDockWidget *stackDock = newDock(tr("Call Stack"), "stackDock", stackView);
    QTreeView *threadsView = newView(threads, "threadsView");
    threadsView->setRootIsDecorated(false);
    QDockWidget *threadsDock = newDock(tr("Threads"), "threadsDock", threadsView);
    QTreeView *breakpointsView = newView(breakpointList, "breakpointsView");
    breakpointsView->setRootIsDecorated(false);
    breakpointsDock = newDock(tr("Breakpoints"), "breakpointsDock", breakpointsView);
    // Locals above the Call Stack, each with its neighbours in tabs.
    if (together(localsDock, stackDock))
        window->splitDockWidget(localsDock, stackDock, Qt::Vertical);
    // tabifyDockWidget moves the second dock to where the first one is. With Locals on the right
    // and Watches last left at the bottom, joining them would undo the user's choice, so the sides
    // are compared first.
    if (together(localsDock, watchesDock))
        window->tabifyDockWidget(localsDock, watchesDock);
    if (together(stackDock, threadsDock))
        window->tabifyDockWidget(stackDock, threadsDock);
    if (together(stackDock, breakpointsDock))
        window->tabifyDockWidget(stackDock, breakpointsDock);
    // Tabbing can leave a dock added later in front, so the two main ones are brought forward once
    // all are in place.
    localsDock->raise();
    stackDock->raise();
    // Placed: from now on a move is the user's, and is kept.
    for (QDockWidget *dock : std::as_const(docks)) {
        // The object name is the name newDock was given, so this is the same key it reads at the
        // next start, such as Debugger/localsDockArea.
        const QString key = QStringLiteral("Debugger/%1Area").arg(dock->objectName());
        connect(dock, &QDockWidget::dockLocationChanged, this, [this, key](Qt::DockWidgetArea area) {
            if (area != Qt::NoDockWidgetArea && window->settings->value(key, {}).toInt() != int(area))
                window->settings->setValue(key, int(area));
        });
    }

    // Rows of the view and entries of frames share their index, as showFrames fills both together
    // and stateChanged empties both. The range check covers a click on a row with no frame behind
    // it.
    connect(stackView, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() >= 0 && index.row() < frames.size())
            selectFrame(frames.at(index.row()));
    });
    // The thread is selected before the frames are asked for, so that the answer describes that
    // thread. The view then goes to its first frame with a file to show.
    connect(threadsView, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        const QString id = threads->item(index.row(), 0)->text();
        backend->selectThread(id);
        backend->requestFrames([this](const QList<StackFrame> &list) { showFrames(list, true); });
    });
    // The list's checkboxes and conditions go to the store and to the running debugger.
    connect(breakpointList, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // Set while fillBreakpointList rebuilds the rows, so that its own work is not taken for an
        // edit by the user and sent back to the store.
        if (fillingList)
            return;
        // The key is read first and the item is not used after the store has been called: the
        // store's changed signal runs fillBreakpointList, which deletes the rows and this item
        // with them.
        const int key = breakpointList->item(item->row(), 0)->data().toInt();
        if (item->column() == 2)
            store->setEnabled(key, item->checkState() == Qt::Checked);
        else if (item->column() == 3)
            store->setCondition(key, item->text().trimmed());
        else
            return;
        // Looked up again after the change, so the backend gets the whole breakpoint as the store
        // now holds it and not just the edited column.
        if (const BreakpointStore::Breakpoint *breakpoint = store->find(key))
            backend->setBreakpoint(BreakpointStore::requestOf(*breakpoint));
    });
    // Delete takes the selected breakpoint or watch away.
    auto *deleteBreakpoint = new QAction(breakpointsView);
    deleteBreakpoint->setShortcut(QKeySequence::Delete);
    // Delete acts only while this view has the focus. A wider context would take the key from the
    // editors, and would make it ambiguous with the same key of the watches view.
    deleteBreakpoint->setShortcutContext(Qt::WidgetShortcut);
    breakpointsView->addAction(deleteBreakpoint);
    connect(deleteBreakpoint, &QAction::triggered, this, [this, breakpointsView] {
        const QModelIndex index = breakpointsView->currentIndex();
        if (index.isValid())
            store->remove(breakpointList->item(index.row(), 0)->data().toInt());
    });
    auto *deleteWatch = new QAction(watchesView);
    deleteWatch->setShortcut(QKeySequence::Delete);
    deleteWatch->setShortcutContext(Qt::WidgetShortcut);
    watchesView->addAction(deleteWatch);
    connect(deleteWatch, &QAction::triggered, this, [this, watchesView] {
        const QModelIndex index = watchesView->currentIndex();
        // Rows stand in the order of the store's list, so the row number picks the entry. Of two
        // equal expressions, the selected one goes and the other stays.
        QStringList expressions = store->watches();
        if (index.isValid() && index.row() < expressions.size()) {
            expressions.removeAt(index.row());
            store->setWatches(expressions);
        }
    });
}

// In the status bar's message, and in its label, which a status tip passing
// over it does not wipe out.
void DebugCommands::showReason(const QString &text)
{
    window->statusBar()->showMessage(text);
    stateLabel->setText(text);
}

// Brings actions and shortcuts in line with the backend's state. It must run after each change of
// that state, of the session or of the project.
void DebugCommands::updateActions()
{
    const DebuggerBackend::State state = backend->state();
    const bool stopped = state == DebuggerBackend::State::Stopped;
    const bool idle = state == DebuggerBackend::State::Idle;
    // One action serves two purposes. Stopped, it continues whatever the session is doing; idle,
    // it needs a project and a session that is not busy; while starting or running it is off.
    debugAct->setEnabled(stopped || (idle && window->session->hasProject() && !window->session->isBusy()));
    debugAct->setText(stopped ? tr("Continue") : tr("Debug"));
    pauseAct->setEnabled(state == DebuggerBackend::State::Running);
    for (QAction *action : {stepOverAct, stepIntoAct, stepOutAct, runToCursorAct})
        action->setEnabled(stopped);
    // F10 is Run's, but Step Over's while the program is stopped here.
    if (stopped) {
        // Run gives up its keys before Step Over takes F10: with two enabled actions on one key Qt
        // finds the shortcut ambiguous and triggers neither. All of Run's keys go, and runKeys
        // brings them back.
        window->runAct->setShortcuts({});
        stepOverAct->setShortcut(QKeySequence(tr("F10")));
    } else {
        // The same exchange the other way round: F10 is freed before Run gets it again.
        stepOverAct->setShortcuts({});
        window->runAct->setShortcuts(runKeys);
    }
    window->updateProjectCommands();
}

// Continues a stopped program, or asks the session to debug when no run is under way. In the
// states between, the call does nothing.
void DebugCommands::debugOrContinue()
{
    if (backend->state() == DebuggerBackend::State::Stopped) {
        backend->continueRun();
        return;
    }
    if (backend->state() != DebuggerBackend::State::Idle)
        return;
    window->showMessagesWindow();
    window->session->debug();
}

void DebugCommands::startDebugging(const QString &program, const QString &folder)
{
    // A program announced while another is being debugged is dropped, so the present run is left
    // as it is.
    if (isDebugging())
        return;
    const ProjectContext context = window->session->context();
    DebugTarget target;
    // The debugger is looked up through the project's context, and the program gets that context's
    // environment, so both follow the project's settings.
    target.debugger = context.program(QStringLiteral("gdb"));
    target.program = program;
    target.folder = folder;
    target.environment = context.environment;
    // gdb reads files only: the printers built into Tessaly go to one of its
    // own for as long as the window lives.
    if (!printers) {
        // Made at the first run and kept for later ones. If the directory or the copy fails, the
        // run goes on without the script, and later runs do not try again.
        printers = std::make_unique<QTemporaryDir>();
        const QString script = printers->filePath(QStringLiteral("qt6printers.py"));
        if (printers->isValid() && QFile::copy(QStringLiteral(":/gdb/qt6printers.py"), script))
            backend->setStartupScripts({script});
    }
    // Done before requests() is read below, so the new run does not begin with placements from the
    // last one.
    store->forgetPlacements();
    window->showMessagesWindow();
    window->textMessages->appendCommandStart(tr("Debugging %1").arg(program), Qt::blue);
    // Opens the output that programExited or the Idle state closes with finishOutput.
    window->textMessages->startOutput(QStringConverter::Utf8);
    for (QDockWidget *dock : std::as_const(docks)) {
        // The breakpoint list is of use without a run too, so it stays shown or hidden as the user
        // left it.
        if (dock != breakpointsDock)
            dock->show();
    }
    backend->start(target, store->requests());
}

// Follows the backend through a run. Several of these conditions are tests of their own because
// Starting, Running and Idle share the clearing at the top and then differ.
void DebugCommands::stateChanged(DebuggerBackend::State state)
{
    // Frames, locals and the marked line describe one stop and no longer hold once the program
    // moves on. The frames list is emptied together with its view to keep their indexes in step.
    if (state != DebuggerBackend::State::Stopped) {
        clearWhere();
        locals->clear();
        stack->removeRows(0, stack->rowCount());
        threads->removeRows(0, threads->rowCount());
        frames.clear();
    }
    if (state == DebuggerBackend::State::Running)
        showReason(tr("The program is running"));
    if (state == DebuggerBackend::State::Starting) {
        // Each run begins with its end not yet explained. programExited or a failure message sets
        // this, and Idle looks at it to decide whether a general text is needed.
        exitShown = false;
        // Values of an earlier run are no "last stop" for this one's first.
        locals->forget();
        for (int row = 0; row < watches->rowCount(); ++row) {
            watches->item(row, 1)->setData(QVariant());
            watches->item(row, 1)->setForeground(QBrush());
        }
    }
    if (state == DebuggerBackend::State::Idle) {
        window->textMessages->finishOutput();
        // Ended by Stop or by a fault rather than by the program's own end.
        if (!exitShown)
            showReason(tr("The debugging run is over"));
    }
    updateActions();
}

// Tells why the program stopped, marks the place at once from the event's own frame, then asks for
// the full stack. The answer may move the mark to another frame, when the innermost one has no
// file to show.
void DebugCommands::programStopped(const StopEvent &event)
{
    QString reason;
    switch (event.reason) {
    case StopEvent::Reason::Breakpoint:
        reason = tr("Stopped at breakpoint %1").arg(event.breakpoint);
        break;
    case StopEvent::Reason::Signal:
        reason = tr("The program received %1 (%2)").arg(event.signalName, event.signalMeaning);
        break;
    case StopEvent::Reason::Paused:
        reason = tr("Paused in %1").arg(event.frame.function);
        break;
    case StopEvent::Reason::Step:
    case StopEvent::Reason::Other:
        // A frame without line information has no line above 0, and then only the function is
        // named.
        reason = event.frame.line > 0 ? tr("Stopped in %1, line %2").arg(event.frame.function).arg(event.frame.line)
                                      : tr("Stopped in %1").arg(event.frame.function);
        break;
    }
    showReason(reason);
    // A signal is also kept in the messages, since the status bar's text is replaced at the next
    // change of state.
    if (event.reason == StopEvent::Reason::Signal)
        window->textMessages->appendMessage(reason, Qt::red);
    // The window comes forward, as the program may have had the focus.
    window->raise();
    window->activateWindow();
    if (QFileInfo::exists(event.frame.file))
        showWhere(event.frame);
    backend->requestFrames([this](const QList<StackFrame> &list) { showFrames(list, true); });
    refreshThreads();
}

// An empty signal name means that the program ended by itself. Code 0 is then shown in blue and
// code 3 in red; an end by a signal is red whatever the code.
void DebugCommands::programExited(int code, const QString &signalName)
{
    const QString text = signalName.isEmpty() ? tr("The program exited with code %1").arg(code)
                                              : tr("The program was ended by %1").arg(signalName);
    // Keeps stateChanged from covering this text with the general one when the backend becomes
    // idle.
    exitShown = true;
    showReason(text);
    window->textMessages->finishOutput();
    window->textMessages->appendMessage(text, code == 0 && signalName.isEmpty() ? Qt::blue : Qt::red);
}

// Fills the call stack, innermost frame first as the debugger lists it. With goToFirst it also
// selects a frame, which loads the locals and watches.
void DebugCommands::showFrames(const QList<StackFrame> &list, bool goToFirst)
{
    frames = list;
    stack->removeRows(0, stack->rowCount());
    for (const StackFrame &frame : list) {
        const bool named = !frame.function.isEmpty() && frame.function != QLatin1String("??");
        QList<QStandardItem *> row{new QStandardItem(named ? frame.function : frame.address),
                                   new QStandardItem(QFileInfo(frame.file).fileName()),
                                   new QStandardItem(frame.line > 0 ? QString::number(frame.line) : QString())};
        row.at(1)->setToolTip(frame.file);
        for (QStandardItem *item : row)
            item->setEditable(false);
        stack->appendRow(row);
    }
    if (!goToFirst)
        return;
    // The first frame of a file there is to show: a crash inside the C
    // library is shown where the program called it.
    for (const StackFrame &frame : list) {
        if (QFileInfo::exists(frame.file)) {
            selectFrame(frame);
            return;
        }
    }
    // No frame has a file that exists here. The innermost is selected all the same, so locals and
    // watches are still asked for though no editor moves.
    if (!list.isEmpty())
        selectFrame(list.first());
}

void DebugCommands::selectFrame(const StackFrame &frame)
{
    // Watches and editor tooltips are evaluated at this level, so it is set before refreshWatches
    // runs below.
    selectedFrame = frame.level;
    if (QFileInfo::exists(frame.file))
        showWhere(frame);
    // Copied because the callback may run after the frame passed by reference is gone.
    const QString scope = frame.function;
    backend->requestLocals(frame.level, [this, scope](const QList<DebugValue> &values) {
        locals->setValues(values, scope);
    });
    refreshWatches();
}

void DebugCommands::showWhere(const StackFrame &frame)
{
    // Looked up before opening, to tell a document the user already had open from one opened for
    // the debugger. Only the latter is made read-only when it is a system file.
    TsEditeurChild *child = window->findMdiChild(frame.file);
    if (!child) {
        child = window->openFile(frame.file);
        if (child && isSystemFile(frame.file))
            child->setReadOnlyFile(true);
    } else {
        window->openFile(frame.file);
    }
    if (!child)
        return;
    // The mark is taken from the former editor first, so that a step into another file does not
    // leave two lines marked as the current one.
    if (whereEditor && whereEditor != child)
        whereEditor->setExecutionLine(0);
    whereEditor = child;
    child->setExecutionLine(frame.line);
    child->moveToLine(frame.line);
}

void DebugCommands::clearWhere()
{
    // Lines count from 1, so 0 stands for no marked line.
    if (whereEditor)
        whereEditor->setExecutionLine(0);
    whereEditor = nullptr;
}

// Rebuilds the rows from the store in any state, so that the expressions can be seen and removed
// without a program. Values are asked for only when it is stopped.
void DebugCommands::refreshWatches()
{
    const QStringList expressions = store->watches();
    watches->removeRows(0, watches->rowCount());
    for (const QString &expression : expressions) {
        auto *name = new QStandardItem(expression);
        auto *value = new QStandardItem;
        name->setEditable(false);
        value->setEditable(false);
        watches->appendRow({name, value});
    }
    if (backend->state() != DebuggerBackend::State::Stopped)
        return;
    for (int row = 0; row < expressions.size(); ++row) {
        // The answer may come after the list has changed, so it is used only if its row still
        // holds the same expression. Take a, b and c with b asked for in row 1: once a is removed,
        // row 1 holds c, and the answer for b is dropped.
        QPointer<QStandardItemModel> model(watches);
        const QString expression = expressions.at(row);
        backend->evaluate(expression, selectedFrame, [model, row, expression](const QString &text, bool ok) {
            if (!model || row >= model->rowCount() || model->item(row, 0)->text() != expression)
                return;
            QStandardItem *value = model->item(row, 1);
            // Red when it changed since the last stop.
            const QString before = value->data().toString();
            value->setText(text);
            value->setForeground(ok && !before.isEmpty() && before != text ? QBrush(Qt::red) : QBrush());
            value->setData(text);
        });
    }
}

void DebugCommands::refreshThreads()
{
    backend->requestThreads([this](const QList<ThreadInfo> &list) {
        // Emptied when the answer arrives and not when it is asked for, so two requests answered
        // one after the other do not list the threads twice.
        threads->removeRows(0, threads->rowCount());
        for (const ThreadInfo &thread : list) {
            QList<QStandardItem *> row{new QStandardItem(thread.id), new QStandardItem(thread.name),
                                       new QStandardItem(thread.frame.function)};
            for (QStandardItem *item : row) {
                item->setEditable(false);
                if (thread.current) {
                    QFont font = item->font();
                    font.setBold(true);
                    item->setFont(font);
                }
            }
            threads->appendRow(row);
        }
    });
}

void DebugCommands::runToCursor()
{
    TsEditeurChild *child = window->activeMdiChild();
    // A document that was never saved has no absolute path, and the debugger could not find a line
    // in it.
    if (!child || !QFileInfo(child->documentFile()).isAbsolute())
        return;
    backend->runToLine(child->documentFile(), child->textCursor().blockNumber() + 1);
}

void DebugCommands::toggleBreakpoint()
{
    TsEditeurChild *child = window->activeMdiChild();
    // The editor is asked, not the store, which hears of toggles through the breakpointToggled
    // signal connected in attach.
    if (child)
        child->toggleBreakpoint(child->textCursor().blockNumber() + 1);
}

void DebugCommands::addWatch()
{
    bool ok = false;
    const QString expression =
        QInputDialog::getText(window, tr("Add Watch"), tr("Expression:"), QLineEdit::Normal, QString(), &ok).trimmed();
    if (!ok || expression.isEmpty())
        return;
    // The store takes the whole list, here the old one with the new expression at its end. The row
    // is made by the handler of watchesChanged, not here. An empty or cancelled input has already
    // returned.
    store->setWatches(store->watches() << expression);
    watchesDock->show();
    watchesDock->raise();
}

// Call this once for each editor. A second call would connect the signals twice, and one click
// would then set a breakpoint and clear it again.
void DebugCommands::attach(TsEditeurChild *child)
{
    connect(child, &TsEditeurChild::breakpointToggled, this, [this, child](int line) {
        const QString file = child->documentFile();
        if (QFileInfo(file).isAbsolute())
            store->toggle(canonical(file), line);
    });
    connect(child, &TsEditeurChild::fileChanged, this, [this, child] { syncDocument(child); });
    connect(child, &TsEditeurChild::breakpointsMoved, this, [this, child] { readMoves(child); });
    // Tooltip events of a text editor arrive at its viewport, so the filter goes there and
    // eventFilter finds the editor as the viewport's parent.
    child->viewport()->installEventFilter(this);
    syncDocument(child);
}

bool DebugCommands::eventFilter(QObject *watched, QEvent *event)
{
    // Values can be read only while the program is stopped. In other states, and for other events,
    // the editor behaves as usual.
    if (event->type() != QEvent::ToolTip || backend->state() != DebuggerBackend::State::Stopped)
        return QObject::eventFilter(watched, event);
    auto *child = qobject_cast<TsEditeurChild *>(watched->parent());
    if (!child)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    // The event was sent to the viewport, so its position is already in the coordinates that
    // cursorForPosition expects.
    QTextCursor cursor = child->cursorForPosition(help->pos());
    cursor.select(QTextCursor::WordUnderCursor);
    const QString name = cursor.selectedText();
    // Only a word that can begin a name is evaluated: count1 and _x pass, 42 and a bracket do not.
    if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
        return QObject::eventFilter(watched, event);
    const QPoint where = help->globalPos();
    // The editor may be closed before the debugger answers, so the callback holds a guarded
    // pointer and shows nothing once the viewport is gone or hidden.
    QPointer<QWidget> viewport = child->viewport();
    backend->evaluate(name, selectedFrame, [viewport, name, where](const QString &value, bool ok) {
        // A name the program does not know here shows nothing.
        if (ok && viewport && viewport->isVisible())
            QToolTip::showText(where, name + QLatin1String(" = ") + value, viewport);
    });
    // The event is taken even though the answer is still to come, so the editor does not show a
    // tooltip of its own meanwhile.
    return true;
}

void DebugCommands::syncDocument(TsEditeurChild *child)
{
    DocumentBreakpoints &shown = child->breakpoints();
    // Emptied first because this also runs when the editor's file changes, and marks belonging to
    // the former file must not stay. The store itself is not touched.
    shown.clear();
    const QString file = child->documentFile();
    for (const BreakpointStore::Breakpoint &breakpoint : store->all()) {
        if (breakpoint.file == file)
            shown.set(breakpoint.key, breakpoint.line, breakpoint.enabled, breakpoint.placed, breakpoint.reason);
    }
    child->updateBreakpoints();
}

// Carries lines shifted by editing from the editor to the store. If a line is added above a
// breakpoint on 12, its anchor says 13 and the store is set to 13. The changed signal leads back
// to showBreakpoint, which finds both equal and stops there.
void DebugCommands::readMoves(TsEditeurChild *child)
{
    for (const DocumentBreakpoints::Breakpoint &breakpoint : child->breakpoints().breakpoints())
        store->setLine(breakpoint.key, breakpoint.line());
}

void DebugCommands::showBreakpoint(int key)
{
    // The pointer is null when the key is no longer in the store, and there is then nothing to
    // draw. A file open in no editor is skipped too: attach draws its breakpoints when it is
    // opened.
    const BreakpointStore::Breakpoint *breakpoint = store->find(key);
    if (!breakpoint)
        return;
    if (TsEditeurChild *child = window->findMdiChild(breakpoint->file)) {
        const DocumentBreakpoints::Breakpoint *shown = nullptr;
        for (const DocumentBreakpoints::Breakpoint &b : child->breakpoints().breakpoints()) {
            if (b.key == key)
                shown = &b;
        }
        // Moved by an edit: the anchor already stands where it should.
        if (shown && shown->line() == breakpoint->line && shown->enabled == breakpoint->enabled
            && shown->placed == breakpoint->placed && shown->reason == breakpoint->reason)
            return;
        child->breakpoints().set(key, breakpoint->line, breakpoint->enabled, breakpoint->placed, breakpoint->reason);
        child->updateBreakpoints();
    }
}

void DebugCommands::removeBreakpointShown(int key, const QString &file)
{
    if (TsEditeurChild *child = window->findMdiChild(file)) {
        // The editor is redrawn only if it really held this breakpoint.
        if (child->breakpoints().remove(key))
            child->updateBreakpoints();
    }
}

// Rebuilds the whole list from the store. The order of the columns is relied on by the itemChanged
// handler, which takes 2 for the checkbox and 3 for the condition.
void DebugCommands::fillBreakpointList()
{
    fillingList = true;
    breakpointList->removeRows(0, breakpointList->rowCount());
    for (const BreakpointStore::Breakpoint &breakpoint : store->all()) {
        auto *file = new QStandardItem(QFileInfo(breakpoint.file).fileName());
        // The key travels in the first column, and edits and Delete use it to get from a row to
        // its entry in the store.
        file->setData(breakpoint.key);
        // A breakpoint the debugger could not place explains itself here, in the place of its full
        // path.
        file->setToolTip(breakpoint.placed ? breakpoint.file : breakpoint.reason);
        file->setEditable(false);
        auto *line = new QStandardItem(QString::number(breakpoint.line));
        line->setEditable(false);
        auto *enabled = new QStandardItem;
        enabled->setCheckable(true);
        // Not editable means no text can be typed; the checkbox still answers to clicks. The
        // condition is the one column left open to typing.
        enabled->setEditable(false);
        enabled->setCheckState(breakpoint.enabled ? Qt::Checked : Qt::Unchecked);
        auto *condition = new QStandardItem(breakpoint.condition);
        auto *hits = new QStandardItem(QString::number(breakpoint.hits));
        hits->setEditable(false);
        breakpointList->appendRow({file, line, enabled, condition, hits});
    }
    fillingList = false;
}

// One file serves all projects, so load and save are also given the project's folder to tell them
// apart.
QString DebugCommands::storeFile() const
{
    return QDir(window->settings->folder()).filePath(QStringLiteral("tessaly.breakpoints"));
}

void DebugCommands::projectChanged()
{
    const QString folder = window->session->folder();
    // Without this test a repeated notice for the same project would stop its running program and
    // reload its breakpoints.
    if (folder == project)
        return;
    // Must come before project and the store change: saved later, the old project's breakpoints
    // would be written under the new one's folder.
    saveNow();
    backend->stop();
    project = folder;
    // Loading the new project's breakpoints is no change of its own to save.
    store->load(storeFile(), project);
    // Signals sent by the store while loading may have started the timer through saveSoon.
    saveTimer.stop();
    for (TsEditeurChild *child : window->documents())
        syncDocument(child);
    fillBreakpointList();
    refreshWatches();
    updateActions();
}

void DebugCommands::saveSoon()
{
    // Without a project there is no folder to save under, so changes then live in memory only.
    // Otherwise start() also restarts a timer already running.
    if (!project.isEmpty())
        saveTimer.start();
}

// What is waiting to be saved goes now.
void DebugCommands::saveNow()
{
    // The running timer is itself the sign of unsaved changes; there is no other flag. When it is
    // not running, the file is left alone.
    if (!saveTimer.isActive())
        return;
    saveTimer.stop();
    store->save(storeFile(), project);
}

void DebugCommands::stop()
{
    backend->stop();
}

// Saves at once, as the timer needs a running event loop to fire, which cannot be counted on when
// things are being closed.
void DebugCommands::endNow()
{
    saveNow();
    backend->stop();
}
