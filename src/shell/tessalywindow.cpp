#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"
#include "project/messageswindow.h"
#include "project/wholefile.h"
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
#include <QToolBar>

TessalyWindow::TessalyWindow(QString appDirectory, QString fileName, QString settingsDirectory,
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

    const QString &sep = platform.separator;
    appDir = appDirectory;
    settingsDir = settingsDirectory.isEmpty() ? platform.settingsFolder(appDir) : settingsDirectory;
    helpDir = appDir + QLatin1String("/AideTessaly");

    saveBeforeBuilding = true;
    showMsgWinAtStart = true;
    encodingName = platform.utf8Documents ? "UTF-8" : "ISO 8859-1";

    cfgPath = settingsDir + sep + QLatin1String("tessaly.cfg");
    prfPath = settingsDir + sep + QLatin1String("tessaly.prf");

    readPreferences();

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
    addActions({closeAct, nextAct, previousAct});
    createMenus();
    createToolBars();
    createStatusBar();

    updateMenus();

    setUpProcess();

    connect(textMessages, &QTextEdit::copyAvailable, this, &TessalyWindow::retrouveErreur);

    projectFileAct->setEnabled(false);
    makefileAct->setEnabled(false);
    buildAct->setEnabled(false);
    buildRunAct->setEnabled(false);
    runAct->setEnabled(false);
    lupdateAct->setEnabled(false);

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

    if (!readConfiguration()) {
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
    dockMessages->setWindowTitle(dockTitle + qtVersion);

    // The project of the last session, when it is still there to be built.
    if (dirProjectAct->isEnabled() && !lastProjectDir.isEmpty() && platform.isAbsolute(lastProjectDir)
        && QFileInfo(lastProjectDir).isDir())
        chooseProjectFolder(lastProjectDir);

    runAfterBuild = false;
    makefilesAfterProcess = false;

    // Unlike Open, the start-up file is neither looked for among open documents
    // nor remembered as the last folder.
    if (!fileName.isEmpty())
        loadMdiChild(fileName);

    statusBar()->showMessage(tr("Ready"));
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
    if (!showMsgWinAtStart)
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

QString TessalyWindow::settingsFileToRead(const QString &path) const
{
    // A build folder used before the settings moved to the user's folder keeps
    // them beside the executable: they are read from there until written again.
    if (QFile::exists(path))
        return path;
    const QString beside = appDir + platform.separator + QFileInfo(path).fileName();
    return QFile::exists(beside) ? beside : path;
}

bool TessalyWindow::writeSettingsFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(settingsDir); // the user's folder may not be there yet
    return writeWholeFile(path, bytes);
}

void TessalyWindow::closeEvent(QCloseEvent *event)
{
    // A document whose owner answered Cancel keeps the window open.
    if (!closeAllDocuments()) {
        event->ignore();
        return;
    }
    event->accept();
    stopProcess();
    emit fermetureAppli();
}

TessalyWindow::~TessalyWindow()
{
    stopProcess();
    // The base classes hide and delete the parts after this destructor, and the
    // parts signal as they go (the workspace announces a new active document,
    // say): by then none of this window's slots may run.
    for (QObject *part : findChildren<QObject *>())
        part->disconnect(this);
}
