#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"
#include "codemodel/codemodel.h"
#include "project/diagnostics.h"
#include "project/messageswindow.h"
#include "project/settings.h"
#include "shell/debugcommands.h"
#include "shell/recentfiles.h"
#include "shell/version.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalMapper>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include <utility>

TessalyWindow::TessalyWindow(QString appDirectory, QString fileName, QString settingsDirectory,
                             Platform platformOfCommands)
    : TessalyWindow(std::move(appDirectory), fileName.isEmpty() ? QStringList() : QStringList{fileName},
                    std::move(settingsDirectory), std::move(platformOfCommands))
{
}

TessalyWindow::TessalyWindow(QString appDirectory, QStringList fileNames, QString settingsDirectory,
                             Platform platformOfCommands)
    : platform(std::move(platformOfCommands))
{
    workspace = new QMdiArea;
    setCentralWidget(workspace);
    connect(workspace, &QMdiArea::subWindowActivated, this, &TessalyWindow::updateMenus);

    windowMapper = new QSignalMapper(this);
    connect(windowMapper, &QSignalMapper::mappedObject, this, [this](QObject *window) {
        workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window));
    });

    helpDir = appDirectory + QLatin1String("/AideTessaly");
    encodingName = platform.utf8Documents ? "UTF-8" : "ISO 8859-1";

    settings = std::make_unique<Settings>(appDirectory, settingsDirectory, platform);
    readPreferences();
    // A missing or damaged list is an empty one.
    recentFiles = std::make_unique<RecentFiles>(QDir(settings->folder()).filePath(QStringLiteral("tessaly.recent")));
    recentFiles->read();

    createDockWindows();

    fileToolBar = addToolBar(tr("File toolbar"));
    editToolBar = addToolBar(tr("Edit toolbar"));
    projectToolBar = addToolBar(tr("Project toolbar"));
    // Named so that the window state of the toolbars can be told apart.
    fileToolBar->setObjectName(QStringLiteral("fileToolBar"));
    editToolBar->setObjectName(QStringLiteral("editToolBar"));
    projectToolBar->setObjectName(QStringLiteral("projectToolBar"));

    createActions();
    // The Window menu is filled only when it opens; its keys work before that too.
    addActions({closeAct, nextAct, previousAct, zoomInAct, zoomOutAct, zoomResetAct});
    createMenus();
    createToolBars();
    createStatusBar();

    updateMenus();

    diagnostics = new DiagnosticsStore(this);
    connect(diagnostics, &DiagnosticsStore::changed, this, [this](const QString &file) {
        if (TsEditeurChild *child = findMdiChild(file))
            child->setDiagnostics(diagnostics->forFile(file));
    });
    session = new ProjectSession(platform, settings.get(), diagnostics, this);
    connectSession();
    createCodeModel();
    debugCommands = new DebugCommands(this);
    connect(session, &ProjectSession::projectChanged, debugCommands, &DebugCommands::projectChanged);
    createNavigation();

    connect(textMessages, &QTextEdit::copyAvailable, this, &TessalyWindow::retrouveErreur);

    updateProjectCommands();

    positionLabel = new QLabel(QString(16, QLatin1Char(' ')), statusBar());
    positionLabel->setObjectName(QStringLiteral("positionLabel"));
    statusBar()->addPermanentWidget(positionLabel, 0);
    modeLabel = new QLabel(QString(5, QLatin1Char(' ')), statusBar());
    modeLabel->setObjectName(QStringLiteral("modeLabel"));
    statusBar()->addPermanentWidget(modeLabel, 0);
    encodingLabel = new QLabel(statusBar());
    encodingLabel->setObjectName(QStringLiteral("encodingLabel"));
    statusBar()->addPermanentWidget(encodingLabel, 0);
    lineEndsLabel = new QLabel(statusBar());
    lineEndsLabel->setObjectName(QStringLiteral("lineEndsLabel"));
    statusBar()->addPermanentWidget(lineEndsLabel, 0);

    setWindowTitle(tr("Tessaly ") + QLatin1String(version));

    const Settings::ReadResult configuration = readConfiguration();
    const bool configured = configuration == Settings::ReadResult::Read
                            || (configuration == Settings::ReadResult::Missing && takeDetectedConfiguration());
    if (!configured) {
        dirProjectAct->setEnabled(false);
        assistantAct->setEnabled(false);
        designerAct->setEnabled(false);
        linguistAct->setEnabled(false);
        const QString notice = tr("To use the Project commands, first execute the Tools/Configure Tessaly ")
                             + tr("command\nin order to define the Qt Version and some environment variables");
        appendMessage(notice, Qt::red);
        configureNoticeShown = true;
        dockMessages->setVisible(true);
    }

    dockTitle = tr("Compiler messages - Qt");
    dockMessages->setWindowTitle(dockTitle + settings->configuration().qtVersion);

    // The project of the last session, when it is still there to be built.
    if (dirProjectAct->isEnabled() && session->reopenLastFolder()) {
        clearMessages();
        showProject();
    }

    if (settings->reopenSession())
        reopenLastSession();
    // Unlike Open, the start-up files are not remembered as the last folder;
    // one the last session brought back already is only activated.
    for (const QString &fileName : std::as_const(fileNames)) {
        if (TsEditeurChild *open = findMdiChild(fileName))
            workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(open->parentWidget()));
        else
            loadMdiChild(fileName);
    }
    updateRecentCommand();

    statusBar()->showMessage(tr("Ready"));
    QTimer::singleShot(0, this, &TessalyWindow::offerRecovery);
}

void TessalyWindow::createDockWindows()
{
    dockMessages = new QDockWidget(dockTitle, this);
    dockMessages->setObjectName(QStringLiteral("dockMessages"));
    dockMessages->setAllowedAreas(Qt::BottomDockWidgetArea);
    dockMessages->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                              | QDockWidget::DockWidgetFloatable);
    textMessages = new MessagesWindow(dockMessages);
    textMessages->setObjectName(QStringLiteral("textMessages"));
    dockMessages->setWidget(textMessages);
    addDockWidget(Qt::BottomDockWidgetArea, dockMessages);
    if (!settings->preferences.showMsgWinAtStart)
        dockMessages->close();
}

void TessalyWindow::createStatusBar()
{
    statusBar()->showMessage(tr("Ready"));
}

// The active document's encoding, and whether its lines end in different ways.
void TessalyWindow::showDocumentFormat()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    const DocumentFormat &format = child->documentFormat();
    encodingLabel->setText(::encodingName(format.encoding));
    lineEndsLabel->setText(format.mixedLineEnds ? tr("Mixed line ends") : QString());
}

void TessalyWindow::closeEvent(QCloseEvent *event)
{
    // What was to follow the running tool waits for the answers: a Build that
    // started meanwhile would save the documents the user is being asked about.
    const QList<ProjectSession::Step> followUps = session->takeSteps();
    // The documents open now, to be reopened at the next start.
    QList<RecentFiles::Entry> openDocuments;
    int activeDocument = -1;
    for (TsEditeurChild *child : documents()) {
        if (!QFileInfo(child->documentFile()).isAbsolute())
            continue; // untitled
        if (child == activeMdiChild())
            activeDocument = int(openDocuments.size());
        openDocuments.append({child->documentFile(), child->textCursor().blockNumber() + 1});
    }
    // A document whose owner answered Cancel keeps the window open.
    if (!closeAllDocuments()) {
        event->ignore();
        session->resumeSteps(followUps);
        return;
    }
    // Written only when it changed: a start and end with nothing open leaves no file.
    recentFiles->read();
    if (openDocuments != recentFiles->session() || activeDocument != recentFiles->activeInSession()) {
        recentFiles->setSession(openDocuments, activeDocument);
        recentFiles->write();
    }
    event->accept();
    debugCommands->endNow();
    session->stopAndWait();
    if (codeModel)
        codeModel->endTools();
    emit fermetureAppli();
}

TessalyWindow::~TessalyWindow()
{
    // The debugger (which saves its breakpoints in the settings folder) and
    // the session go before the settings they read.
    delete std::exchange(debugCommands, nullptr);
    delete std::exchange(session, nullptr);
    delete std::exchange(codeModel, nullptr);
    // The base classes hide and delete the parts after this destructor, and the
    // parts signal as they go (the workspace announces a new active document,
    // say): by then none of this window's slots may run.
    for (QObject *part : findChildren<QObject *>())
        part->disconnect(this);
}
