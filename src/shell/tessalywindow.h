#pragma once

#include "core/platform.h"
#include "project/projectsession.h"
#include "project/settings.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct LspTextEdit;

class QAction;
class QCloseEvent;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QSignalMapper;
class QToolBar;
class CodeModel;
class DiagnosticsStore;
class FileSearch;
class MessagesWindow;
class TsEditeurChild;
class RecentFiles;
class DebugCommands;
class LocatePopup;
class OutlineDock;
class ProjectDock;
struct LocateEntry;
struct LspLocation;
struct ProjectFiles;
template <typename T> class QFutureWatcher;
class QTimer;
struct RecoveredDocument;

// The main window: the actions, menus, toolbars, status bar, the document
// workspace and the dialogs. Its commands forward to the active document, the
// project session and the settings, which own their state.
class TessalyWindow : public QMainWindow
{
    Q_OBJECT

public:
    // tessaly.cfg and tessaly.prf are in `settingsDir`, by default where the
    // platform keeps them; `platform` decides the operating system's part of
    // every command, and tests pass the Windows instance to run those paths here.
    TessalyWindow(QString appDir, QString fileName, QString settingsDir = QString(),
                  Platform platform = Platform::native());
    // Every file named opens, the last one active.
    TessalyWindow(QString appDir, QStringList fileNames, QString settingsDir = QString(),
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
    void writeStdout(const QByteArray &piece);
    void writeStderr(const QByteArray &piece);
    void processInfo(const QString &description);
    void processInfoBis(int exitCode, QProcess::ExitStatus exitStatus);
    void processFailed(const QString &program, const QString &reason);
    void stopTool();

    void retrouveErreur(bool yes);
    // F6 and Shift+F6: the next or previous error or warning of the messages window.
    void nextMessage();
    void previousMessage();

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

    // Open Recent, the last session, documents of the same name, zoom.
    void updateRecentMenu();
    void openRecent(const QString &path);
    void clearRecentFiles();
    void retitleDocuments();
    // The code model (codemodelcommands.cpp).
    void goToDefinition();
    void goToDeclaration();
    void switchHeaderSource();
    void goBack();
    void completeCode();

private:
    void createDockWindows();
    void createActions();
    void createMenus();
    void createToolBars();
    void createStatusBar();
    void showDocumentFormat();
    Settings::ReadResult readConfiguration();
    bool takeDetectedConfiguration();
    void buildEnvironment();
    void readPreferences();
    TsEditeurChild *activeMdiChild() const;
    TsEditeurChild *findMdiChild(const QString &fileName) const;
    TsEditeurChild *openFile(const QString &fileName);
    // Closes the documents one at a time; false, with the rest left open, as
    // soon as one of them refuses (its owner answered Cancel).
    bool closeAllDocuments();
    TsEditeurChild *loadMdiChild(const QString &fileName);
    void connectSession();
    // Saves the modified documents before a build: the first that could not be saved, or nothing.
    QString saveModifiedDocuments();
    void showRefusal(ProjectSession::Refusal why, const QString &path);
    // A tool runs while another project is to be chosen: true when the user had it stopped.
    bool askToStopForAnotherProject();
    void showSessionMessage(const QString &text, ProjectSession::MessageKind kind);
    void updateProjectCommands();
    void showMessagesWindow();
    void appendMessage(const QString &text, const QColor &colour);
    void clearMessages();
    void appendProjectBlock();
    void showProject();
    void startQtProgram(const QString &name);
    // A document opened or saved under a new name goes first in Open Recent.
    void rememberRecent(TsEditeurChild *child);
    void updateRecentCommand();
    void reopenLastSession();
    QList<TsEditeurChild *> documents() const;
    // Opens the file a message line names, at its line and column; nothing
    // when it names no file that can be opened.
    void openMessageLine(const QString &text);
    void stepToMessage(bool forward);
    // The code model (codemodelcommands.cpp).
    struct Place
    {
        QString file;
        int line = 1;
        int column = 1;
    };
    void createCodeModel();
    void applyCodeModelSettings();
    void followCodeModel(TsEditeurChild *child);
    void askCompletion(TsEditeurChild *child);
    void askLocation(const QString &method);
    // Opens the file and puts the caret at the line and column: every jump of the code model goes here.
    void jumpTo(const Place &place);
    // Opens a file that a jump from the document `from` reached: one outside
    // the project opens read-only and is served by the project's clangd.
    TsEditeurChild *openReached(const QString &file, const QString &from);
    // The status bar says that a document reached is open read-only, when it is.
    void tellReadOnly(TsEditeurChild *child);
    Place placeOf(TsEditeurChild *child) const;
    // Formatting and comments (formatcommands.cpp).
    void createFormatActions();
    void formatCode(bool wholeDocument);
    void toggleComment();
    void quickFix();
    void renameSymbol();
    // Asks for the new name of `old`, then the changes clangd proposes, and puts them in the documents.
    void askRename(const QString &file, int position, const QString &old, const QString &own);
    // Shows the files `changes` would change, and puts them into the documents when accepted.
    void applyRename(const QString &name, const QString &own, QHash<QString, QList<LspTextEdit>> changes);
    void saveAll();

    QAction *newAction(const char *name, const QString &icon, const QString &text,
                       const QString &shortcut, const QString &statusTip);

    const Platform platform;
    std::unique_ptr<Settings> settings;
    DiagnosticsStore *diagnostics = nullptr;
    ProjectSession *session = nullptr;
    QMdiArea *workspace = nullptr;
    QSignalMapper *windowMapper = nullptr;
    QDockWidget *dockMessages = nullptr;
    MessagesWindow *textMessages = nullptr;
    const char *encodingName = nullptr;
    QString helpDir;
    QString lastDir; // where Open starts
    QString dockTitle;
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
    QAction *nextMessageAct = nullptr;
    QAction *previousMessageAct = nullptr;

    std::unique_ptr<RecentFiles> recentFiles;
    QMenu *recentMenu = nullptr;
    QAction *clearRecentAct = nullptr;
    QAction *zoomInAct = nullptr;
    QAction *zoomOutAct = nullptr;
    QAction *zoomResetAct = nullptr;

    CodeModel *codeModel = nullptr;
    QList<Place> jumpsBack; // where Back returns to, the last jump last
    QHash<TsEditeurChild *, QList<QMetaObject::Connection>> followed;
    QAction *definitionAct = nullptr;
    QAction *declarationAct = nullptr;
    QAction *switchHeaderAct = nullptr;
    QAction *backAct = nullptr;
    QAction *completeAct = nullptr;
    QAction *formatAct = nullptr;
    QAction *formatDocumentAct = nullptr;
    QAction *commentAct = nullptr;
    QAction *quickFixAct = nullptr;
    QAction *renameAct = nullptr;
    QAction *saveAllAct = nullptr;

    QLabel *positionLabel = nullptr;
    QLabel *modeLabel = nullptr;
    QLabel *encodingLabel = nullptr;
    QLabel *lineEndsLabel = nullptr;

    // Find in Files: the command, the search running, and what the last one
    // asked for, proposed by the next.
private slots:
    void findInFiles();
private:
    void showFileSearchEnd(int matches, int files, bool stopped);
    QAction *findInFilesAct = nullptr;
    FileSearch *fileSearch = nullptr;
    QString fileSearchText;
    bool fileSearchCase = false;
    bool fileSearchWords = false;
    bool fileSearchPattern = false;
    QString fileSearchFilters;
    // The results of the last search, by hash: a double-click on one goes to
    // its column, where a compiler's message goes to the start of its line.
    QSet<size_t> fileSearchResults;

    // The debugger: its menu, docks and breakpoints (debugcommands.cpp).
    friend class DebugCommands;
    DebugCommands *debugCommands = nullptr;
    // Navigation (navigationcommands.cpp): the Project dock, Locate (Ctrl+K),
    // the outline and Find References.
private slots:
    void locate();
    void findReferences();
private:
    void createNavigation();
    void readProjectFiles();
    // A form opens in Qt Designer, a translation in Qt Linguist, the rest here.
    void openProjectFile(const QString &path);
    QString codeModelAbsence() const;
    void askSymbols(bool project, const QString &text,
                    std::function<void(const QList<LocateEntry> &, const QString &)> answer);
    void followActiveDocument();
    void askOutline();
    void showReferences(const QString &name, QList<LspLocation> places);
    ProjectDock *projectDock = nullptr;
    OutlineDock *outlineDock = nullptr;
    LocatePopup *locatePopup = nullptr;
    QFutureWatcher<ProjectFiles> *projectFilesWatcher = nullptr;
    QTimer *outlineTimer = nullptr;
    QList<QMetaObject::Connection> outlineConnections; // to the active document
    QStringList lately; // the documents activated, the latest first
    QList<QAction *> dockToggles;
    QObject *windowKeys = nullptr; // keeps Locate's key from the editors
    QPointer<TsEditeurChild> locateFrom; // the document active when Locate opened
    QAction *locateAct = nullptr;
    QAction *findReferencesAct = nullptr;
    // The unsaved edits a program that ended without saving them left
    // behind, offered once the window is up (recovery.cpp).
private slots:
    void offerRecovery();
private:
    void recoverDocument(const RecoveredDocument &document);
    // Over the recovery dialog, which would keep a window beside it from the keys and the mouse.
    void showRecoveredDifferences(const RecoveredDocument &document, QWidget *over);
};
