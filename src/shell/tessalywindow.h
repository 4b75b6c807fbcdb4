#pragma once

#include "project/buildsystem.h"
#include "project/platform.h"

#include <QColor>
#include <QList>
#include <QMainWindow>
#include <QProcess>
#include <QString>

class QAction;
class QCloseEvent;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QSignalMapper;
class QToolBar;
class MessagesWindow;
class TsEditeurChild;
struct Configuration;
struct Preferences;

// The main window. Its operations are spread over the subsystem folders:
// src/shell (frame, actions, workspace), src/editor (editor commands),
// src/project (settings, project commands, process), src/help (Help, About).
class TessalyWindow : public QMainWindow
{
    Q_OBJECT

public:
    // tessaly.cfg and tessaly.prf are in `settingsDir`, by default where the
    // platform keeps them; `platform` decides the operating system's part of
    // every command, and tests pass the Windows instance to run those paths here.
    TessalyWindow(QString appDir, QString fileName, QString settingsDir = QString(),
                  Platform platform = Platform::native());
    ~TessalyWindow() override;

signals:
    void fermetureAppli();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void newFile();
    void open();
    void save();
    void saveAs();
    void reopenAs(QStringConverter::Encoding encoding);
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void editCherche();
    void editReplace();
    void editReplaceEncore();
    void goToLine();

    void dirProject();
    void createProjectFile();
    void makeMakeFiles();
    void createMakeFiles();
    void buildProject();
    void runProject();
    void runRun();

    void clearMsgWin();
    void writeStdout();
    void writeStderr();
    void processInfo();
    void processInfoBis(int exitCode, QProcess::ExitStatus exitStatus);
    void processFailed(QProcess::ProcessError error);
    void stopTool();

    void retrouveErreur(bool yes);

    void launchQtAssistant();
    void launchQtDesigner();
    void launchQtLinguist();
    void launchQtLUpdate();

    void preferencesTessaly();

    void configureTessaly();

    void help();
    void about();

    void updateMenus();
    void updateWindowMenu();
    TsEditeurChild *createMdiChild();
    void tileHorizontal();

    void numLineNumCol();
    void insertRewrite();
    void indentAuto();

private:
    void createDockWindows();
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void showDocumentFormat();
    QString settingsFileToRead(const QString &path) const;
    bool writeSettingsFile(const QString &path, const QByteArray &bytes);
    bool readConfiguration();
    void setConfiguration(const Configuration &configuration);
    void buildEnvironment();
    Preferences preferences() const;
    void readPreferences();
    TsEditeurChild *activeMdiChild() const;
    TsEditeurChild *findMdiChild(const QString &fileName) const;
    void openFile(const QString &fileName);
    // Closes the documents one at a time; false, with the rest left open, as
    // soon as one of them refuses (its owner answered Cancel).
    bool closeAllDocuments();
    void loadMdiChild(const QString &fileName);
    void setUpProcess();
    void startProcess(const QString &program, const QStringList &arguments);
    // Ends the running tool and waits for it: for the window that closes.
    void stopProcess();
    void showMessagesWindow();
    void appendMessage(const QString &text, const QColor &colour);
    void clearMessages();
    void appendProjectBlock();
    ProjectContext projectContext() const;
    void chooseProjectFolder(const QString &chosen);
    void rememberProjectFolder();
    void takeReportedName();
    void startTool(const ToolRun &run);
    void warnNoProject();
    // Warns and answers false unless a project folder with its project file is there.
    bool hasProjectFile();
    void startQtProgram(const QString &name);
    QAction *newAction(const char *name, const QString &icon, const QString &text,
                       const QString &shortcut, const QString &statusTip);

    const Platform platform;
    QMdiArea *workspace = nullptr;
    QSignalMapper *windowMapper = nullptr;
    QDockWidget *dockMessages = nullptr;
    MessagesWindow *textMessages = nullptr;
    const char *encodingName = nullptr;
    QProcess *process = nullptr;
    QString startedProgram; // as given to the process, which may not have taken it
    QString appDir;
    QString settingsDir;
    QString helpDir;
    QString lastDir;
    QString lastProjectDir; // kept in the preferences for the next start
    QString projectDir;
    QString projectName;
    std::unique_ptr<BuildSystem> buildSystem; // the chosen project's kind
    QString commandText;
    QString comspec;
    QString cfgPath;
    QString prfPath;
    QString qtVersion;
    QString qtDir;
    QString qmakeSpec;
    QString mingwDir;
    QString mingwBinDir;
    QString winDir;
    QString qtBinDir;
    QString workingDir;
    QString dockTitle;
    bool showMsgWinAtStart = true;
    bool saveBeforeBuilding = true;
    bool useCcache = true;
    QString distccHosts; // empty: DISTCC_HOSTS of the environment
    QString buildLaunchers; // what compiles go through, shown when a build starts
    bool runAfterBuild = false;
    bool makefilesAfterProcess = false;
    bool buildAfterConfigure = false; // a Build that had to configure first
    bool stoppedByUser = false; // the running tool was asked to end by Stop
    qint64 stoppedGroup = 0;    // its process group, until the grace is over
    bool configureNoticeShown = false; // the messages window asks for a configuration

    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *projectMenu = nullptr;
    QMenu *toolsMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QToolBar *fileToolBar = nullptr;
    QToolBar *editToolBar = nullptr;
    QToolBar *projectToolBar = nullptr;

    QAction *newAct = nullptr;
    QAction *openAct = nullptr;
    QAction *saveAct = nullptr;
    QAction *saveAsAct = nullptr;
    QAction *reopenUtf8Act = nullptr;
    QAction *reopenLatin1Act = nullptr;
    QAction *exitAct = nullptr;
    QAction *undoAct = nullptr;
    QAction *redoAct = nullptr;
    QAction *cutAct = nullptr;
    QAction *copyAct = nullptr;
    QAction *pasteAct = nullptr;
    QAction *findAct = nullptr;
    QAction *replaceAct = nullptr;
    QAction *repeatAct = nullptr;
    QAction *goToLineAct = nullptr;
    QAction *closeAct = nullptr;
    QAction *closeAllAct = nullptr;
    QAction *tileAct = nullptr;
    QAction *tileHorizontalAct = nullptr;
    QAction *cascadeAct = nullptr;
    QAction *arrangeAct = nullptr;
    QAction *nextAct = nullptr;
    QAction *previousAct = nullptr;
    QAction *separatorAct = nullptr;
    QAction *helpAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *aboutQtAct = nullptr;
    QAction *dirProjectAct = nullptr;
    QAction *projectFileAct = nullptr;
    QAction *makefileAct = nullptr;
    QAction *buildAct = nullptr;
    QAction *buildRunAct = nullptr;
    QAction *runAct = nullptr;
    QAction *clearMsgAct = nullptr;
    QAction *toggleMessagesAct = nullptr;
    QAction *toggleFileToolBarAct = nullptr;
    QAction *toggleEditToolBarAct = nullptr;
    QAction *toggleProjectToolBarAct = nullptr;
    QAction *assistantAct = nullptr;
    QAction *designerAct = nullptr;
    QAction *linguistAct = nullptr;
    QAction *lupdateAct = nullptr;
    QAction *preferencesAct = nullptr;
    QAction *configureAct = nullptr;
    QAction *stopAct = nullptr;

    QLabel *positionLabel = nullptr;
    QLabel *modeLabel = nullptr;
    QLabel *encodingLabel = nullptr;
    QLabel *lineEndsLabel = nullptr;
};
