#include "shell/tessalywindow.h"

#include "shell/debugcommands.h"

#include "editor/tsediteurchild.h"
#include "project/diagnostics.h"
#include "project/settings.h"
#include "shell/documentnames.h"
#include "shell/mdilayout.h"
#include "shell/recentfiles.h"

#include <QAction>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalMapper>
#include <QStatusBar>

// Lines the minimised windows up along the bottom edge, left to right, starting
// a new row above when one is full.
void arrangeIcons(QMdiArea *area)
{
    const QSize room = area->viewport()->size();
    int x = 0;
    int bottom = room.height();
    int rowHeight = 0;
    for (QMdiSubWindow *window : area->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > room.width()) {
            x = 0;
            bottom -= rowHeight;
            rowHeight = 0;
        }
        window->move(x, bottom - size.height());
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

TsEditeurChild *TessalyWindow::activeMdiChild() const
{
    // currentSubWindow() stays set while another top-level window has the focus.
    if (QMdiSubWindow *window = workspace->currentSubWindow())
        return qobject_cast<TsEditeurChild *>(window->widget());
    return nullptr;
}

TsEditeurChild *TessalyWindow::createMdiChild()
{
    auto *child = new TsEditeurChild(encodingName, platform);
    child->setWindowIcon(QIcon(QStringLiteral(":/images/tessaly.png")));
    QMdiSubWindow *frame = workspace->addSubWindow(child);
    // The frame's own menu closes on Ctrl+F4 too; two actions on one key would
    // make the key do nothing at all, so the Window menu's Close keeps it.
    for (QAction *action : frame->systemMenu()->actions()) {
        QList<QKeySequence> keys = action->shortcuts();
        if (keys.removeAll(closeAct->shortcut()) > 0)
            action->setShortcuts(keys);
    }

    connect(child, &QTextEdit::undoAvailable, undoAct, &QAction::setEnabled);
    connect(child, &QTextEdit::redoAvailable, redoAct, &QAction::setEnabled);
    connect(child, &QTextEdit::copyAvailable, cutAct, &QAction::setEnabled);
    connect(child, &QTextEdit::copyAvailable, copyAct, &QAction::setEnabled);
    if (debugCommands)
        debugCommands->attach(child);
    connect(child, &TsEditeurChild::insertKeyPressed, this, &TessalyWindow::insertRewrite);
    connect(child, &TsEditeurChild::enterKeyPressed, this, &TessalyWindow::indentAuto);
    connect(child, &TsEditeurChild::statusMessage, statusBar(), &QStatusBar::showMessage);
    connect(child, &TsEditeurChild::formatChanged, this, &TessalyWindow::showDocumentFormat);
    connect(child, &TsEditeurChild::loadFinished, this, [this] { statusBar()->showMessage(tr("File loaded"), 2000); });
    connect(child, &TsEditeurChild::fileChanged, this, [this, child] {
        rememberRecent(child);
        retitleDocuments();
        // An untitled document saved as a source is followed from now on (one
        // being opened is followed once it is shown).
        if (child == activeMdiChild())
            followCodeModel(child);
    });
    connect(child, &TsEditeurChild::closing, this, [this](const QString &path, int line) {
        recentFiles->read();
        recentFiles->setLine(path, line);
        recentFiles->write();
    });
    // Once it is out of the workspace, the names left may need no folder.
    connect(child, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(this, &TessalyWindow::retitleDocuments, Qt::QueuedConnection);
    });

    positionLabel->setText(tr(" Line : 1 - Col : 1 "));
    modeLabel->setText(tr(" INS "));

    child->setLineNumbersShown(settings->showLineNumbers());
    child->setRecoveryEnabled(settings->keepRecovery());
    return child;
}

TsEditeurChild *TessalyWindow::findMdiChild(const QString &fileName) const
{
    const QString canonicalPath = QFileInfo(fileName).canonicalFilePath();
    if (canonicalPath.isEmpty())
        return nullptr;
    for (QMdiSubWindow *window : workspace->subWindowList(QMdiArea::CreationOrder)) {
        auto *child = qobject_cast<TsEditeurChild *>(window->widget());
        if (child && child->documentFile() == canonicalPath)
            return child;
    }
    return nullptr;
}

// A new child showing the file, or none when it cannot be read: the child has
// said why, and it is closed again through the frame the workspace put around
// it, so that the frame goes away with it.
TsEditeurChild *TessalyWindow::loadMdiChild(const QString &fileName)
{
    TsEditeurChild *child = createMdiChild();
    if (child->loadDocument(fileName)) {
        child->setDiagnostics(diagnostics->forFile(child->documentFile()));
        if (!child->isLoading()) // else once the last piece is in
            statusBar()->showMessage(tr("File loaded"), 2000);
        child->showMaximized();
        connect(child, &QTextEdit::cursorPositionChanged, this, &TessalyWindow::numLineNumCol);
        showDocumentFormat();
        return child;
    }
    if (auto *frame = qobject_cast<QMdiSubWindow *>(child->parentWidget()))
        frame->close();
    return nullptr;
}

// The document showing the file, opened when it is not yet; none when the
// file cannot be read.
TsEditeurChild *TessalyWindow::openFile(const QString &fileName)
{
    if (TsEditeurChild *existing = findMdiChild(fileName)) {
        workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(existing->parentWidget()));
        rememberRecent(existing);
        return existing;
    }
    if (!session->hasProject())
        lastDir = QFileInfo(fileName).absolutePath();
    return loadMdiChild(fileName);
}

bool TessalyWindow::closeAllDocuments()
{
    for (QMdiSubWindow *window : workspace->subWindowList(QMdiArea::CreationOrder))
        if (!window->close())
            return false;
    return true;
}

void TessalyWindow::newFile()
{
    TsEditeurChild *child = createMdiChild();
    child->newDocument();
    child->showMaximized();
    connect(child, &QTextEdit::cursorPositionChanged, this, &TessalyWindow::numLineNumCol);
    showDocumentFormat();
}

void TessalyWindow::open()
{
    const QString startDir = lastDir.isEmpty() ? settings->preferences.workingDir : lastDir;
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open"), startDir);
    if (!fileName.isEmpty())
        openFile(fileName);
}

void TessalyWindow::save()
{
    TsEditeurChild *child = activeMdiChild();
    if (child && child->saveDocument())
        statusBar()->showMessage(tr("File saved"), 2000);
}

void TessalyWindow::saveAs()
{
    TsEditeurChild *child = activeMdiChild();
    const bool readOnly = child && child->isReadOnlyFile();
    if (child && child->saveDocumentAs()) {
        statusBar()->showMessage(tr("File saved"), 2000);
        // The copy saved under a name of the user's choosing is theirs to edit.
        if (readOnly)
            child->setReadOnlyFile(false);
    }
}

void TessalyWindow::reopenAs(QStringConverter::Encoding encoding)
{
    TsEditeurChild *child = activeMdiChild();
    if (child && child->reopenAs(encoding)) {
        numLineNumCol();
        showDocumentFormat();
    }
    // Chosen from the menu with the mouse while the file came in again, the
    // command would leave the keyboard's focus with the closed menu: the next
    // keys go to the document.
    if (child) {
        activateWindow();
        child->setFocus(Qt::OtherFocusReason);
    }
}

void TessalyWindow::undo()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->document()->undo();
}

void TessalyWindow::redo()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->document()->redo();
}

void TessalyWindow::cut()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->cut();
}

void TessalyWindow::copy()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->copy();
}

void TessalyWindow::paste()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->paste();
}

void TessalyWindow::updateMenus()
{
    TsEditeurChild *child = activeMdiChild();
    const bool hasChild = child != nullptr;

    for (QAction *action : {saveAct, saveAsAct, reopenUtf8Act, reopenLatin1Act, pasteAct, findAct, replaceAct, repeatAct, goToLineAct,
                            closeAct, closeAllAct, tileAct, tileHorizontalAct, cascadeAct, arrangeAct,
                            nextAct, previousAct, zoomInAct, zoomOutAct, zoomResetAct, completeAct, definitionAct,
                            declarationAct, switchHeaderAct, backAct})
        action->setEnabled(hasChild);
    separatorAct->setVisible(hasChild);

    const bool hasSelection = hasChild && child->textCursor().hasSelection();
    cutAct->setEnabled(hasSelection);
    copyAct->setEnabled(hasSelection);

    if (hasChild) {
        numLineNumCol();
        modeLabel->setText(child->overwriteMode() ? tr(" RWR ") : tr(" INS "));
        showDocumentFormat();
    } else if (positionLabel) {
        // With no document left there is no position or typing mode to show.
        positionLabel->setText(QString(16, QLatin1Char(' ')));
        modeLabel->setText(QString(5, QLatin1Char(' ')));
        encodingLabel->clear();
        lineEndsLabel->clear();
    }
}

void TessalyWindow::updateWindowMenu()
{
    windowMenu->clear();
    windowMenu->addAction(closeAct);
    windowMenu->addAction(closeAllAct);
    windowMenu->addSeparator();
    windowMenu->addAction(tileAct);
    windowMenu->addAction(cascadeAct);
    windowMenu->addAction(tileHorizontalAct);
    windowMenu->addAction(arrangeAct);
    windowMenu->addSeparator();
    windowMenu->addAction(toggleFileToolBarAct);
    windowMenu->addAction(toggleEditToolBarAct);
    windowMenu->addAction(toggleProjectToolBarAct);
    windowMenu->addAction(toggleMessagesAct);
    windowMenu->addActions(dockToggles);
    windowMenu->addSeparator();
    windowMenu->addAction(zoomInAct);
    windowMenu->addAction(zoomOutAct);
    windowMenu->addAction(zoomResetAct);
    windowMenu->addSeparator();
    windowMenu->addAction(nextAct);
    windowMenu->addAction(previousAct);
    windowMenu->addAction(separatorAct);

    const QList<QMdiSubWindow *> windows = workspace->subWindowList(QMdiArea::CreationOrder);
    separatorAct->setVisible(!windows.isEmpty());

    TsEditeurChild *active = activeMdiChild();
    for (int i = 0; i < windows.size(); ++i) {
        auto *child = qobject_cast<TsEditeurChild *>(windows.at(i)->widget());
        // Marked as the document's title marks it while it has unsaved changes.
        const QString title = child->titleName() + (child->document()->isModified() ? QLatin1String("*") : QString());
        const QString text = (i < 9 ? tr("&%1 %2") : tr("%1 %2")).arg(QString::number(i + 1), title);
        QAction *action = windowMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(child == active);
        connect(action, &QAction::triggered, windowMapper, qOverload<>(&QSignalMapper::map));
        windowMapper->setMapping(action, windows.at(i));
    }
}

void TessalyWindow::tileHorizontal()
{
    const QList<QMdiSubWindow *> windows = workspace->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    workspace->tileSubWindows();

    const int heightForEach = workspace->height() / int(windows.size());
    int top = 0;
    for (QMdiSubWindow *frame : windows) {
        QWidget *child = frame->widget();
        // The active frame also carries Qt::WindowActive; that is no other state.
        if ((frame->windowState() & ~Qt::WindowActive) == Qt::WindowMaximized) {
            frame->hide();
            frame->showNormal();
        }
        const int preferredHeight = child->minimumHeight() + frame->baseSize().height();
        const int height = qMax(heightForEach, preferredHeight);
        frame->setGeometry(0, top, workspace->width(), height);
        top += height;
    }
}

QList<TsEditeurChild *> TessalyWindow::documents() const
{
    QList<TsEditeurChild *> list;
    for (QMdiSubWindow *window : workspace->subWindowList(QMdiArea::CreationOrder))
        if (auto *child = qobject_cast<TsEditeurChild *>(window->widget()))
            list.append(child);
    return list;
}

// Documents of the same file name show the end of their folder too.
void TessalyWindow::retitleDocuments()
{
    const QList<TsEditeurChild *> children = documents();
    QStringList paths;
    for (TsEditeurChild *child : children)
        paths.append(child->documentFile());
    const QStringList folders = distinguishingFolders(paths);
    for (qsizetype i = 0; i < children.size(); ++i)
        children.at(i)->setDistinguishingFolder(QDir::toNativeSeparators(folders.at(i)));
}

// Each change starts from the file, so that the files opened in another
// window of the program meanwhile stay in the list.
void TessalyWindow::rememberRecent(TsEditeurChild *child)
{
    recentFiles->read();
    recentFiles->add(child->documentFile(), child->textCursor().blockNumber() + 1);
    recentFiles->write();
    updateRecentCommand();
}

void TessalyWindow::updateRecentCommand()
{
    recentMenu->menuAction()->setEnabled(!recentFiles->files().isEmpty());
}

void TessalyWindow::updateRecentMenu()
{
    recentFiles->read();
    recentMenu->clear();
    const QList<RecentFiles::Entry> &files = recentFiles->files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const RecentFiles::Entry entry = files.at(i);
        const QString text = (i < 9 ? tr("&%1 %2") : tr("%1 %2"))
                                 .arg(QString::number(i + 1), QDir::toNativeSeparators(entry.path));
        QAction *action = recentMenu->addAction(text);
        // A file gone since stays in the list, greyed, in case it comes back.
        action->setEnabled(QFileInfo(entry.path).isFile());
        connect(action, &QAction::triggered, this, [this, path = entry.path] { openRecent(path); });
    }
    recentMenu->addSeparator();
    recentMenu->addAction(clearRecentAct);
}

// A file not open yet opens at the line its caret was on when it was closed.
void TessalyWindow::openRecent(const QString &path)
{
    int line = 1;
    for (const RecentFiles::Entry &entry : recentFiles->files())
        if (entry.path == path)
            line = entry.line;
    const bool wasOpen = findMdiChild(path) != nullptr;
    TsEditeurChild *child = openFile(path);
    if (child && !wasOpen)
        child->moveToLine(line);
}

void TessalyWindow::clearRecentFiles()
{
    recentFiles->read();
    recentFiles->clear();
    recentFiles->write();
    updateRecentCommand();
}

// The documents open when the program last ended, each at its caret line;
// those gone since are left out without a word.
void TessalyWindow::reopenLastSession()
{
    const QList<RecentFiles::Entry> entries = recentFiles->session();
    const int active = recentFiles->activeInSession();
    TsEditeurChild *activeChild = nullptr;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!QFileInfo(entries.at(i).path).isFile())
            continue;
        TsEditeurChild *child = findMdiChild(entries.at(i).path);
        if (!child && (child = loadMdiChild(entries.at(i).path)))
            child->moveToLine(entries.at(i).line);
        if (child && i == active)
            activeChild = child;
    }
    if (activeChild)
        workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(activeChild->parentWidget()));
}
