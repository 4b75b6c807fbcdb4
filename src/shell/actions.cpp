/*
 * Sets up the commands of the main window as QAction objects, then hands the same objects to the
 * menus and the toolbars. Because an action is shared and not copied, its text, keys and enabled
 * state are set once and show wherever it appears. createActions has to run first, since
 * createMenus and createToolBars read the member pointers it fills. It in turn reads the MDI area,
 * the messages dock and the three toolbars, which must exist by then. Apart from a few small
 * lambdas, a triggered action leads straight to a slot of the window, the MDI area or the
 * application.
 */
#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"
#include "core/platform.h"
#include "shell/mdilayout.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// Common maker for nearly every action of the window. The action gets the window as parent, so Qt
// deletes it with the window and the caller keeps a plain pointer. The caller still has to connect
// it: an action returned from here does nothing yet. The name becomes the object name, which is
// not translated, so the action can be found by it in any language, unlike its text.
QAction *TessalyWindow::newAction(const char *name, const QString &icon, const QString &text,
                                  const QString &shortcut, const QString &statusTip)
{
    // An empty path takes the constructor without an icon. No QIcon is then made from an empty
    // file name, and the action counts as having no icon at all.
    QAction *action = icon.isEmpty() ? new QAction(text, this) : new QAction(QIcon(icon), text, this);
    action->setObjectName(QLatin1String(name));
    // An empty string means no key, and the action is left without a shortcut. The callers pass
    // most keys through tr(), so a translation can give a command another key. Such a string must
    // still be one that QKeySequence can parse.
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    action->setStatusTip(statusTip);
    return action;
}

// Fills the action members, making each action and connecting it on the spot. The workspace,
// dockMessages and the three toolbars are used here as they are, with no test for null, so this
// has to come after they are created and before any menu or toolbar is filled. Run twice, it would
// leave two sets of actions on the window with the same keys, and Qt triggers neither action of an
// ambiguous shortcut.
void TessalyWindow::createActions()
{
    // An empty QString that stands for "no icon" or "no shortcut" in the calls below. newAction
    // tests both for emptiness.
    const QString none;

    newAct = newAction("newAct", QStringLiteral(":/images/new.png"), tr("&New"), tr("Ctrl+N"), tr("Create a new file"));
    connect(newAct, &QAction::triggered, this, &TessalyWindow::newFile);

    openAct = newAction("openAct", QStringLiteral(":/images/open.png"), tr("&Open..."), tr("Ctrl+O"), tr("Open an existing file"));
    connect(openAct, &QAction::triggered, this, &TessalyWindow::open);

    saveAct = newAction("saveAct", QStringLiteral(":/images/save.png"), tr("&Save"), tr("Ctrl+S"), tr("Save the document to disk"));
    connect(saveAct, &QAction::triggered, this, &TessalyWindow::save);

    saveAsAct = newAction("saveAsAct", none, tr("Save &As..."), none, tr("Save the document under a new name"));
    connect(saveAsAct, &QAction::triggered, this, &TessalyWindow::saveAs);

    reopenUtf8Act = newAction("reopenUtf8Act", none, tr("Reopen as UTF-8"), none, tr("Read the document's file again as UTF-8"));
    // A lambda, because the triggered signal carries only a checked flag and the slot needs to
    // know the encoding. Both Reopen actions end in the same reopenAs, with a different constant.
    connect(reopenUtf8Act, &QAction::triggered, this, [this] { reopenAs(QStringConverter::Utf8); });

    reopenLatin1Act = newAction("reopenLatin1Act", none, tr("Reopen as ISO 8859-1"), none, tr("Read the document's file again as ISO 8859-1"));
    connect(reopenLatin1Act, &QAction::triggered, this, [this] { reopenAs(QStringConverter::Latin1); });

    exitAct = newAction("exitAct", none, tr("E&xit"), tr("Ctrl+Q"), tr("Exit the application"));
    // closeAllWindows sends each window a close event instead of quitting outright. A window that
    // ignores the event, for example because the user cancels over unsaved text, stays open and so
    // keeps the application running.
    connect(exitAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    undoAct = newAction("undoAct", QStringLiteral(":/images/defaire.png"), tr("Undo"), tr("Ctrl+Z"), tr("Annul the last editing operations"));
    connect(undoAct, &QAction::triggered, this, &TessalyWindow::undo);
    // Starts disabled, as redoAct does below. While an action is disabled its shortcut is dead
    // too, so Ctrl+Z does not reach the undo slot through it until setEnabled(true) is called.
    undoAct->setEnabled(false);

    redoAct = newAction("redoAct", QStringLiteral(":/images/refaire.png"), tr("Redo"), tr("Ctrl+Y"), tr("Annul the last undo operation"));
    connect(redoAct, &QAction::triggered, this, &TessalyWindow::redo);
    redoAct->setEnabled(false);

    cutAct = newAction("cutAct", QStringLiteral(":/images/cut.png"), tr("Cu&t"), tr("Ctrl+X"), tr("Cut the current selection's contents to the clipboard"));
    connect(cutAct, &QAction::triggered, this, &TessalyWindow::cut);

    copyAct = newAction("copyAct", QStringLiteral(":/images/copy.png"), tr("&Copy"), tr("Ctrl+C"), tr("Copy the current selection's contents to the clipboard"));
    connect(copyAct, &QAction::triggered, this, &TessalyWindow::copy);

    pasteAct = newAction("pasteAct", QStringLiteral(":/images/paste.png"), tr("&Paste"), tr("Ctrl+V"), tr("Paste the clipboard's contents into the current selection"));
    connect(pasteAct, &QAction::triggered, this, &TessalyWindow::paste);

    findAct = newAction("findAct", QStringLiteral(":/images/chercher.png"), tr("Find..."), tr("Ctrl+F"), tr("Search for a word or an expression in the active window"));
    connect(findAct, &QAction::triggered, this, &TessalyWindow::editCherche);

    replaceAct = newAction("replaceAct", none, tr("Replace..."), tr("Ctrl+R"), tr("Replace word(s) by other(s) in the active window"));
    connect(replaceAct, &QAction::triggered, this, &TessalyWindow::editReplace);

    repeatAct = newAction("repeatAct", none, tr("Repeat Find/Replace"), tr("F3"), tr("Repeat the last Find or Replace action"));
    connect(repeatAct, &QAction::triggered, this, &TessalyWindow::editReplaceEncore);

    findInFilesAct = newAction("findInFilesAct", none, tr("Find in Files..."), tr("Ctrl+Shift+F"), tr("Search for a text in the files of a folder"));
    connect(findInFilesAct, &QAction::triggered, this, &TessalyWindow::findInFiles);

    goToLineAct = newAction("goToLineAct", QStringLiteral(":/images/gotoline.png"), tr("Go to line..."), tr("F5"), tr("Go to the line number xx in the active window"));
    connect(goToLineAct, &QAction::triggered, this, &TessalyWindow::goToLine);

    definitionAct = newAction("definitionAct", none, tr("Go to Definition"), tr("F2"), tr("Go to the definition of the name under the cursor"));
    connect(definitionAct, &QAction::triggered, this, &TessalyWindow::goToDefinition);
    declarationAct = newAction("declarationAct", none, tr("Go to Declaration"), tr("Shift+F2"), tr("Go to the declaration of the name under the cursor"));
    connect(declarationAct, &QAction::triggered, this, &TessalyWindow::goToDeclaration);
    switchHeaderAct = newAction("switchHeaderAct", none, tr("Switch Header/Source"), tr("F4"), tr("Open the header of a source file, or the source of a header"));
    connect(switchHeaderAct, &QAction::triggered, this, &TessalyWindow::switchHeaderSource);
    backAct = newAction("backAct", none, tr("Back"), tr("Alt+Left"), tr("Go back to where the last jump started"));
    connect(backAct, &QAction::triggered, this, &TessalyWindow::goBack);
    completeAct = newAction("completeAct", none, tr("Complete"), tr("Ctrl+Space"), tr("Show what the code model offers to complete the word"));
    connect(completeAct, &QAction::triggered, this, &TessalyWindow::completeCode);
    // Their keys work wherever the focus is in the window, the popup included.
    addActions({completeAct, definitionAct, declarationAct, switchHeaderAct, backAct});
    createFormatActions();

    closeAct = newAction("closeAct", none, tr("Cl&ose"), tr("Ctrl+F4"), tr("Close the active window"));
    // Connected to the MDI area itself, not to a slot of the window. The subwindow passes the
    // close on to the widget inside it, so a document can still refuse to be closed.
    connect(closeAct, &QAction::triggered, workspace, &QMdiArea::closeActiveSubWindow);

    closeAllAct = newAction("closeAllAct", none, tr("Close &All"), none, tr("Close all the windows"));
    connect(closeAllAct, &QAction::triggered, this, &TessalyWindow::closeAllDocuments);

    tileAct = newAction("tileAct", none, tr("&Tile"), none, tr("Tile the windows"));
    connect(tileAct, &QAction::triggered, workspace, &QMdiArea::tileSubWindows);

    tileHorizontalAct = newAction("tileHorizontalAct", none, tr("Horizontal Tile"), none, tr("Tile the windows horizontaly"));
    connect(tileHorizontalAct, &QAction::triggered, this, &TessalyWindow::tileHorizontal);

    cascadeAct = newAction("cascadeAct", none, tr("&Cascade"), none, tr("Cascade the windows"));
    connect(cascadeAct, &QAction::triggered, workspace, &QMdiArea::cascadeSubWindows);

    arrangeAct = newAction("arrangeAct", none, tr("Arrange &icons"), none, tr("Arrange the icons"));
    // The context object is the workspace, so Qt drops this connection when the workspace is
    // destroyed and arrangeIcons is not called for an area that is gone. The lambda captures the
    // window only to read its workspace member.
    connect(arrangeAct, &QAction::triggered, workspace, [this] { arrangeIcons(workspace); });

    nextAct = newAction("nextAct", none, tr("Ne&xt"), tr("Ctrl+F6"), tr("Move the focus to the next window"));
    connect(nextAct, &QAction::triggered, workspace, &QMdiArea::activateNextSubWindow);

    previousAct = newAction("previousAct", none, tr("Pre&vious"), tr("Ctrl+Shift+F6"), tr("Move the focus to the previous window"));
    connect(previousAct, &QAction::triggered, workspace, &QMdiArea::activatePreviousSubWindow);

    // Built by hand, since a separator needs no text, key or status tip. It is kept as a member
    // and has an object name like the other actions, so it can be placed in a menu and found
    // again.
    separatorAct = new QAction(this);
    separatorAct->setObjectName(QStringLiteral("separatorAct"));
    separatorAct->setSeparator(true);

    dirProjectAct = newAction("dirProjectAct", none, tr("Project directory ..."), none, tr("Select the directory where files are put"));
    connect(dirProjectAct, &QAction::triggered, this, &TessalyWindow::dirProject);

    projectFileAct = newAction("projectFileAct", none, tr("Project file"), none, tr("Generate the .pro file"));
    connect(projectFileAct, &QAction::triggered, this, &TessalyWindow::createProjectFile);

    makefileAct = newAction("makefileAct", none, tr("Makefile"), none, tr("Generate the Makefile files"));
    connect(makefileAct, &QAction::triggered, this, &TessalyWindow::createMakeFiles);

    buildAct = newAction("buildAct", QStringLiteral(":/images/build.png"), tr("Build"), tr("F8"), tr("Build the project, create the exe file"));
    connect(buildAct, &QAction::triggered, this, &TessalyWindow::buildProject);

    buildRunAct = newAction("buildRunAct", QStringLiteral(":/images/buildrun.png"), tr("Build and Run"), tr("F9"), tr("Builds and runs the exe file created"));
    connect(buildRunAct, &QAction::triggered, this, &TessalyWindow::runProject);

    runAct = newAction("runAct", QStringLiteral(":/images/run.png"), tr("Run"), tr("F10"), tr("Runs the exe file created previously by Build"));
    connect(runAct, &QAction::triggered, this, &TessalyWindow::runRun);

    clearMsgAct = newAction("clearMsgAct", none, tr("Clear messages window"), none, tr("Clear the text of the compiler messages window"));
    connect(clearMsgAct, &QAction::triggered, this, &TessalyWindow::clearMsgWin);

    // This action and the three toolbar ones after it belong to the dock and the toolbars, which
    // is why newAction is not used and nothing is connected. Qt makes them checkable, shows or
    // hides the widget when they are triggered, and keeps the check mark right when the user
    // closes the widget by other means. Only the status tip has to be added.
    toggleMessagesAct = dockMessages->toggleViewAction();
    toggleMessagesAct->setStatusTip(tr("Shows or hides the compiler messages window"));
    toggleFileToolBarAct = fileToolBar->toggleViewAction();
    toggleFileToolBarAct->setStatusTip(tr("Shows or hides the File toolbar"));
    toggleEditToolBarAct = editToolBar->toggleViewAction();
    toggleEditToolBarAct->setStatusTip(tr("Shows or hides the Edit toolbar"));
    toggleProjectToolBarAct = projectToolBar->toggleViewAction();
    toggleProjectToolBarAct->setStatusTip(tr("Shows or hides the Project toolbar"));

    assistantAct = newAction("assistantAct", QStringLiteral(":/images/assistant.png"), tr("Qt Assistant"), none, tr("Launch Qt Assistant"));
    connect(assistantAct, &QAction::triggered, this, &TessalyWindow::launchQtAssistant);

    designerAct = newAction("designerAct", QStringLiteral(":/images/designer.png"), tr("Qt Designer"), none, tr("Launch Qt Designer"));
    connect(designerAct, &QAction::triggered, this, &TessalyWindow::launchQtDesigner);

    linguistAct = newAction("linguistAct", none, tr("Qt Linguist"), none, tr("Launch Qt Linguist"));
    connect(linguistAct, &QAction::triggered, this, &TessalyWindow::launchQtLinguist);

    lupdateAct = newAction("lupdateAct", none, tr("Translations files"), none, tr("Generate or Update the translations files"));
    connect(lupdateAct, &QAction::triggered, this, &TessalyWindow::launchQtLUpdate);

    preferencesAct = newAction("preferencesAct", none, tr("Preferences Tessaly"), none, tr("User preferences for Tessaly (working directory ...)"));
    connect(preferencesAct, &QAction::triggered, this, &TessalyWindow::preferencesTessaly);

    configureAct = newAction("configureAct", none, tr("Configure Tessaly"), none, tr("Configure Tessaly (Qt Dir ...)"));
    connect(configureAct, &QAction::triggered, this, &TessalyWindow::configureTessaly);

    helpAct = newAction("helpAct", none, tr("&Help"), tr("F1"), tr("Show the application's help manual"));
    connect(helpAct, &QAction::triggered, this, &TessalyWindow::help);

    aboutAct = newAction("aboutAct", none, tr("&About"), none, tr("Show the application's About box"));
    connect(aboutAct, &QAction::triggered, this, &TessalyWindow::about);

    aboutQtAct = newAction("aboutQtAct", none, tr("About &Qt"), none, tr("Show the Qt library's About box"));
    connect(aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);

    // Two keys: Ctrl+Break as in a console, and Shift+F8 beside Build's F8.
    // Break is the Pause key pressed with Ctrl; Qt knows it by that name only.
    // Enabled while a tool runs (setUpProcess).
    stopAct = newAction("stopAct", QStringLiteral(":/images/stop.png"), tr("Stop"), none,
                        tr("Stop the running tool and every program it started"));
    // newAction takes a single key, so it was given none and the list is set here. Order counts:
    // the first key is the primary one, which a menu shows beside the text. Here that is
    // Ctrl+Pause, while Shift+F8 works without being shown.
    stopAct->setShortcuts({QKeySequence(tr("Ctrl+Pause")), QKeySequence(tr("Shift+F8"))});
    connect(stopAct, &QAction::triggered, this, &TessalyWindow::stopTool);
    stopAct->setEnabled(false);

    // Open Recent and zoom.
    clearRecentAct = newAction("clearRecentAct", none, tr("&Clear list"), none, tr("Forget the files opened lately"));
    connect(clearRecentAct, &QAction::triggered, this, &TessalyWindow::clearRecentFiles);
    zoomInAct = newAction("zoomInAct", none, tr("Zoom In"), none, tr("Show the text of the active window larger"));
    // Two keys for one command. On many keyboards the plus sign is typed with Shift on the "="
    // key, so Ctrl+= lets the user zoom in without holding Shift.
    zoomInAct->setShortcuts({QKeySequence(tr("Ctrl++")), QKeySequence(tr("Ctrl+="))});
    connect(zoomInAct, &QAction::triggered, this, [this] {
        // The active document is looked up at the moment of the command, not when the action is
        // made. With no document active the pointer is null and the command does nothing. The two
        // other zoom commands follow the same pattern, with a step of -1 or a reset.
        if (TsEditeurChild *child = activeMdiChild())
            child->zoomBy(1);
    });
    zoomOutAct = newAction("zoomOutAct", none, tr("Zoom Out"), tr("Ctrl+-"), tr("Show the text of the active window smaller"));
    connect(zoomOutAct, &QAction::triggered, this, [this] {
        if (TsEditeurChild *child = activeMdiChild())
            child->zoomBy(-1);
    });
    zoomResetAct = newAction("zoomResetAct", none, tr("Normal Size"), tr("Ctrl+0"), tr("Show the text of the active window at its normal size"));
    connect(zoomResetAct, &QAction::triggered, this, [this] {
        if (TsEditeurChild *child = activeMdiChild())
            child->zoomReset();
    });
    // From the messages window's current line; enabled with a project (updateProjectCommands).
    nextMessageAct = newAction("nextMessageAct", none, tr("Next error or warning"), tr("F6"),
                               tr("Go to the next error or warning of the compiler messages window"));
    connect(nextMessageAct, &QAction::triggered, this, &TessalyWindow::nextMessage);
    previousMessageAct = newAction("previousMessageAct", none, tr("Previous error or warning"), tr("Shift+F6"),
                                   tr("Go to the previous error or warning of the compiler messages window"));
    connect(previousMessageAct, &QAction::triggered, this, &TessalyWindow::previousMessage);
}

// Builds the menu bar from left to right in the order of the calls, so moving a line moves an
// entry. Menus belong to the menu bar, and the actions stay the window's: a menu only refers to
// them. Each menu gets an object name, as its title changes with the language.
void TessalyWindow::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fileMenu->addAction(newAct);
    fileMenu->addAction(openAct);
    recentMenu = fileMenu->addMenu(tr("Open &Recent"));
    recentMenu->setObjectName(QStringLiteral("recentMenu"));
    // The submenu is left empty here, and updateRecentMenu runs each time it is about to open. The
    // list of files therefore does not have to be kept up to date while the menu is closed.
    connect(recentMenu, &QMenu::aboutToShow, this, &TessalyWindow::updateRecentMenu);
    fileMenu->addAction(saveAct);
    fileMenu->addAction(saveAsAct);
    fileMenu->addAction(saveAllAct);
    // Where every document is ISO 8859-1 there is nothing to choose.
    if (platform.utf8Documents) {
        // Without these entries the two Reopen actions still exist, but they have no shortcut and
        // sit in no other menu or toolbar here, so the user has no way to them from the menu bar.
        fileMenu->addSeparator();
        fileMenu->addAction(reopenUtf8Act);
        fileMenu->addAction(reopenLatin1Act);
    }
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->setObjectName(QStringLiteral("editMenu"));
    editMenu->addAction(undoAct);
    editMenu->addAction(redoAct);
    editMenu->addSeparator();
    editMenu->addAction(cutAct);
    editMenu->addAction(copyAct);
    editMenu->addAction(pasteAct);
    editMenu->addSeparator();
    editMenu->addAction(findAct);
    editMenu->addAction(replaceAct);
    editMenu->addAction(repeatAct);
    editMenu->addAction(findInFilesAct);
    editMenu->addSeparator();
    editMenu->addAction(goToLineAct);
    editMenu->addSeparator();
    // The same five actions that createActions adds to the window itself. Being in the menu gives
    // them a visible place, and the window's own list is what keeps their keys alive. Both lists
    // have to be changed together when a command joins the group.
    editMenu->addActions({completeAct, definitionAct, declarationAct, switchHeaderAct, backAct});
    editMenu->addSeparator();
    // These pointers are passed on as they stand, so all five must be set before this method runs.
    editMenu->addActions({formatAct, formatDocumentAct, commentAct, quickFixAct, renameAct});

    windowMenu = menuBar()->addMenu(tr("&Window"));
    windowMenu->setObjectName(QStringLiteral("windowMenu"));
    // Like the Open Recent submenu, this one gets no entries here. It depends on the documents
    // open at the time, so updateWindowMenu is called just before each showing.
    connect(windowMenu, &QMenu::aboutToShow, this, &TessalyWindow::updateWindowMenu);

    menuBar()->addSeparator();

    projectMenu = menuBar()->addMenu(tr("&Project"));
    projectMenu->setObjectName(QStringLiteral("projectMenu"));
    projectMenu->addAction(dirProjectAct);
    projectMenu->addSeparator();
    projectMenu->addAction(projectFileAct);
    projectMenu->addAction(makefileAct);
    projectMenu->addSeparator();
    projectMenu->addAction(buildAct);
    projectMenu->addSeparator();
    projectMenu->addAction(buildRunAct);
    projectMenu->addSeparator();
    projectMenu->addAction(runAct);
    projectMenu->addSeparator();
    projectMenu->addAction(stopAct);
    projectMenu->addSeparator();
    projectMenu->addAction(nextMessageAct);
    projectMenu->addAction(previousMessageAct);
    projectMenu->addAction(clearMsgAct);

    toolsMenu = menuBar()->addMenu(tr("&Tools"));
    toolsMenu->setObjectName(QStringLiteral("toolsMenu"));
    toolsMenu->addAction(assistantAct);
    toolsMenu->addAction(designerAct);
    toolsMenu->addSeparator();
    toolsMenu->addAction(linguistAct);
    toolsMenu->addAction(lupdateAct);
    toolsMenu->addSeparator();
    toolsMenu->addAction(preferencesAct);
    toolsMenu->addAction(configureAct);

    menuBar()->addSeparator();

    helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->addAction(helpAct);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAct);
    helpMenu->addAction(aboutQtAct);
}

// Fills toolbars that exist already. They are not created here because createActions needs their
// toggleViewAction earlier. Each action placed on them was given an icon in createActions. One
// without an icon would appear as a text button among the pictures, so a command added here should
// have one too.
void TessalyWindow::createToolBars()
{
    // One size shared by the three toolbars, in device-independent pixels, so that their rows keep
    // the same height.
    const QSize iconSize(16, 16);

    fileToolBar->setIconSize(iconSize);
    fileToolBar->addAction(newAct);
    fileToolBar->addAction(openAct);
    fileToolBar->addAction(saveAct);

    editToolBar->setIconSize(iconSize);
    editToolBar->addAction(undoAct);
    editToolBar->addAction(redoAct);
    editToolBar->addSeparator();
    editToolBar->addAction(cutAct);
    editToolBar->addAction(copyAct);
    editToolBar->addAction(pasteAct);
    editToolBar->addSeparator();
    editToolBar->addAction(findAct);
    editToolBar->addAction(goToLineAct);

    projectToolBar->setIconSize(iconSize);
    projectToolBar->addAction(buildAct);
    projectToolBar->addAction(buildRunAct);
    // The same object as in the Project menu, so it is greyed and enabled in both places by one
    // setEnabled call.
    projectToolBar->addAction(stopAct);
    projectToolBar->addAction(runAct);
    projectToolBar->addSeparator();
    projectToolBar->addAction(assistantAct);
    projectToolBar->addAction(designerAct);
}
