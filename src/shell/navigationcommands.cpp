// The window's side of the navigation: the Project dock, Locate, the outline
// and Find References. The docks and the popup own their state; this wires
// them to the project session, the code model and the documents.

#include "shell/tessalywindow.h"

#include "codemodel/codemodel.h"
#include "editor/searchpattern.h"
#include "editor/tsediteurchild.h"
#include "project/cmakeproject.h"
#include "project/messageswindow.h"
#include "project/projectfiles.h"
#include "shell/locatepopup.h"
#include "shell/outlinedock.h"
#include "shell/projectdock.h"
#include "shell/recentfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPromise>
#include <QStatusBar>
#include <QTextBlock>
#include <QThreadPool>
#include <QTimer>

#include <map>

namespace {

const QString projectAreaKey = QStringLiteral("Navigation/ProjectDockArea");
const QString outlineAreaKey = QStringLiteral("Navigation/OutlineDockArea");

// A setting never saved reads as 0, which is neither side, and so gives the fallback.
Qt::DockWidgetArea areaOf(const QVariant &value, Qt::DockWidgetArea fallback)
{
    const int area = value.toInt();
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::DockWidgetArea(area) : fallback;
}

// The symbols of a tree, each followed by those it holds.
void flatten(const QList<LspSymbol> &symbols, QList<LspSymbol> &into)
{
    for (const LspSymbol &symbol : symbols) {
        into << symbol;
        flatten(symbol.children, into);
    }
}

// An editor takes Ctrl+K for itself (delete to the end of the line, on X11):
// the window's own keys, which it is given, go to their commands instead.
class WindowKeys : public QObject
{
public:
    QList<QAction *> actions;
    using QObject::QObject;

protected:
    // Qt offers a key to the focused widget as a ShortcutOverride before it tries the shortcuts,
    // and a widget that accepts it gets the key as ordinary input. Returning true here keeps that
    // offer from the editor.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QKeySequence pressed(key->keyCombination());
            // The shortcut is read at each key, so one changed while running is followed.
            // `pressed` holds a single key combination, so a shortcut of several in a row does not
            // match.
            for (const QAction *action : std::as_const(actions))
                if (action->isEnabled() && action->shortcut() == pressed)
                    return true; // not the editor's: the shortcut goes on to the action
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Builds the docks, the popup, their actions and the outline timer, and connects them. The
// settings, session, workspace, code model and Edit menu are used here and must exist before the
// call.
void TessalyWindow::createNavigation()
{
    projectDock = new ProjectDock(this);
    projectDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(areaOf(settings->value(projectAreaKey, {}), Qt::LeftDockWidgetArea), projectDock);
    projectDock->hide();
    outlineDock = new OutlineDock(this);
    outlineDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(areaOf(settings->value(outlineAreaKey, {}), Qt::LeftDockWidgetArea), outlineDock);
    // On the same side, the outline goes below the project.
    if (dockWidgetArea(outlineDock) == dockWidgetArea(projectDock))
        splitDockWidget(projectDock, outlineDock, Qt::Vertical);
    outlineDock->hide();
    // Connected after both docks are placed, so that placing them above writes nothing to the
    // settings.
    connect(projectDock, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        settings->setValue(projectAreaKey, int(area));
    });
    connect(outlineDock, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        settings->setValue(outlineAreaKey, int(area));
    });
    projectDock->toggleViewAction()->setObjectName(QStringLiteral("toggleProjectAct"));
    outlineDock->toggleViewAction()->setObjectName(QStringLiteral("toggleOutlineAct"));
    dockToggles = {projectDock->toggleViewAction(), outlineDock->toggleViewAction()};
    connect(projectDock, &ProjectDock::openRequested, this, &TessalyWindow::openProjectFile);
    connect(outlineDock, &OutlineDock::placeChosen, this, [this](int line, int column) {
        // The outline gives a line and column but no file: its place is in the active document.
        if (TsEditeurChild *child = activeMdiChild())
            jumpTo({child->documentFile(), line, column});
    });

    projectFilesWatcher = new QFutureWatcher<ProjectFiles>(this);
    connect(projectFilesWatcher, &QFutureWatcher<ProjectFiles>::finished, this, [this] {
        const QFuture<ProjectFiles> future = projectFilesWatcher->future();
        // finished also comes for the empty future that readProjectFiles() sets when no project is
        // open. It holds no result, and result() must not be called on it.
        if (future.resultCount() == 0)
            return;
        projectDock->setFiles(future.result(), session->folder());
        if (TsEditeurChild *child = activeMdiChild())
            projectDock->selectFile(child->documentFile());
    });
    connect(session, &ProjectSession::projectChanged, this, [this] {
        if (session->hasProject()) {
            projectDock->show();
            outlineDock->show();
        }
        readProjectFiles();
    });
    connect(session, &ProjectSession::toolFinished, this, &TessalyWindow::readProjectFiles);
    // For a project that is already open, whose projectChanged was sent before the connection
    // above.
    readProjectFiles();

    locatePopup = new LocatePopup(workspace);
    locatePopup->askSymbols = [this](bool project, const QString &text, LocatePopup::Answer answer) {
        askSymbols(project, text, std::move(answer));
    };
    // The document active when Locate opened: the popup's focus leaves the workspace with none.
    connect(locatePopup, &LocatePopup::fileChosen, this, [this](const QString &path) {
        // Taken before the file opens, as opening it may change the active document. The place is
        // kept for going back only if another document became active: choosing the document
        // already shown, or a form that starts Designer, adds nothing.
        TsEditeurChild *from = locateFrom;
        const Place start = from ? placeOf(from) : Place();
        openProjectFile(path);
        if (from && activeMdiChild() && activeMdiChild() != from)
            jumpsBack << start;
    });
    connect(locatePopup, &LocatePopup::placeChosen, this, [this](const QString &file, int line, int column) {
        // Kept without comparing documents, unlike for a file: a symbol may lie elsewhere in the
        // same document, and that jump can be gone back from too.
        if (TsEditeurChild *from = locateFrom)
            jumpsBack << placeOf(from);
        jumpTo({file, line, column});
    });
    connect(locatePopup, &LocatePopup::lineChosen, this, [this](int line, int column) {
        TsEditeurChild *child = locateFrom;
        if (!child)
            return;
        jumpsBack << placeOf(child);
        // A column of 0 means none was typed, and becomes the first column.
        jumpTo({child->documentFile(), line, std::max(column, 1)});
    });
    // Sent for Escape only. When the popup closes because the focus moved, the document does not
    // take it back.
    connect(locatePopup, &LocatePopup::dismissed, this, [this] {
        if (locateFrom)
            locateFrom->setFocus();
    });

    const QString none;
    locateAct = newAction("locateAct", none, tr("Locate..."), tr("Ctrl+K"),
                          tr("Go to a file of the project by a part of its name, a symbol, or a line"));
    connect(locateAct, &QAction::triggered, this, &TessalyWindow::locate);
    findReferencesAct = newAction("findReferencesAct", none, tr("Find References"), tr("Ctrl+Shift+U"),
                                  tr("List where the name under the cursor is used in the compiler messages window"));
    connect(findReferencesAct, &QAction::triggered, this, &TessalyWindow::findReferences);
    addActions({locateAct, findReferencesAct});
    editMenu->addSeparator();
    editMenu->addActions({locateAct, findReferencesAct});
    // The state at creation; followActiveDocument() keeps it up to date afterwards.
    findReferencesAct->setEnabled(activeMdiChild() != nullptr);
    // One filter serves the editors: followActiveDocument() installs it on each document that
    // becomes active.
    auto *keys = new WindowKeys(this);
    keys->actions = {locateAct};
    windowKeys = keys;

    outlineTimer = new QTimer(this);
    // Each start() begins the 500 ms again, so a run of keystrokes leads to one request, half a
    // second after the last of them.
    outlineTimer->setSingleShot(true);
    outlineTimer->setInterval(500);
    connect(outlineTimer, &QTimer::timeout, this, &TessalyWindow::askOutline);
    connect(codeModel, &CodeModel::reset, outlineTimer, qOverload<>(&QTimer::start));
    connect(workspace, &QMdiArea::subWindowActivated, this, &TessalyWindow::followActiveDocument);
}

void TessalyWindow::readProjectFiles()
{
    if (!session->hasProject()) {
        // Replacing the future also drops a read still under way: its result no longer reaches the
        // dock, which would otherwise fill again after being cleared.
        projectFilesWatcher->setFuture(QFuture<ProjectFiles>());
        projectDock->clear();
        return;
    }
    // All that the read needs is gathered here as values, so the pool's thread does not touch the
    // session or the window.
    const ProjectContext context = session->context();
    const QString folder = session->folder();
    const QString kind = session->kind();
    const QString projectFile = buildSystemFor(context)->projectFile(context);
    const QString buildFolder = CMakeProject::buildFolder(context);
    // Read on a thread of the pool: a project of many files takes a while to list.
    auto promise = std::make_shared<QPromise<ProjectFiles>>();
    // The watcher follows only the latest read. An earlier one runs to its end, but its result is
    // not shown, so two quick changes of project cannot leave the older list in the dock.
    projectFilesWatcher->setFuture(promise->future());
    // The promise is shared because a QPromise can be moved but not copied, while the lambda that
    // holds it may be copied by the pool.
    QThreadPool::globalInstance()->start([promise, folder, kind, projectFile, buildFolder] {
        promise->start();
        // The leading :: calls the free function; without it the name would mean this method.
        promise->addResult(::readProjectFiles(folder, kind, projectFile, buildFolder));
        promise->finish();
    });
}

void TessalyWindow::openProjectFile(const QString &path)
{
    // Compared in lower case, so Main.UI opens in Designer as main.ui does.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Forms and translations open in their own tools, as the Tools menu starts them.
    const QString tool = suffix == QLatin1String("ui") ? QStringLiteral("designer")
                       : suffix == QLatin1String("ts") ? QStringLiteral("linguist")
                                                       : QString();
    if (!tool.isEmpty()) {
        QProcess::startDetached(platform.qtProgram(settings->qtBinDir(), tool), {path});
        statusBar()->showMessage(tr("Opening %1 in %2").arg(QFileInfo(path).fileName(), tool), 3000);
        return;
    }
    openFile(path);
}

void TessalyWindow::locate()
{
    QStringList files = projectDock->filePaths();
    // The documents activated in this window come first, the latest ahead, then the files
    // remembered by recentFiles. `lately` is kept by followActiveDocument().
    QStringList recent = lately;
    for (const RecentFiles::Entry &entry : recentFiles->files())
        recent << entry.path;
    for (TsEditeurChild *child : documents())
        if (QFileInfo(child->documentFile()).isAbsolute() && !files.contains(child->documentFile()))
            files << child->documentFile();
    locatePopup->setFiles(files, recent, session->folder());
    // Set before the popup opens, since the handlers of its signals and askSymbols() work from
    // this document, not from the active one.
    locateFrom = activeMdiChild();
    locatePopup->popUp();
}

// Why clangd gave no symbols: it is off, or not running for the document.
QString TessalyWindow::codeModelAbsence() const
{
    if (!codeModel->isEnabled())
        return tr("clangd gives the symbols; it is off in Tools > Preferences.");
    return tr("clangd gives the symbols; it is not running for this document (is the package clangd installed?).");
}

// Answers at once when there is no server to ask, and otherwise when the server replies. It works
// on the document Locate was opened from, which may be null; a question about the project can
// still be answered then.
void TessalyWindow::askSymbols(bool project, const QString &text, std::function<void(const QList<LocateEntry> &, const QString &)> answer)
{
    TsEditeurChild *child = locateFrom;
    const QString file = child ? child->documentFile() : QString();
    CodeModelClient *client = file.isEmpty() ? nullptr : codeModel->clientOf(file);
    if (!client && project) {
        // The project's server, started for one of its sources when no document of it is open.
        for (const QString &path : projectDock->filePaths())
            if (CodeModel::isCodeFile(path) && (client = codeModel->clientFor(path)))
                break;
    }
    if (!client || client->isOff()) {
        // Called before returning, so the popup sees its question answered and does not announce a
        // wait. The missing document is blamed only when the document's own symbols were asked
        // for.
        answer({}, !project && !child ? tr("No document is open.") : codeModelAbsence());
        return;
    }
    if (project) {
        client->workspaceSymbols(text, [answer](const QJsonValue &result) {
            QList<LocateEntry> entries;
            for (const LspSymbol &symbol : Lsp::symbols(result))
                entries << LocateEntry{OutlineDock::kindName(symbol.kind),
                                       symbol.container.isEmpty() ? symbol.name : symbol.container + QLatin1String("::") + symbol.name,
                                       symbol.file, symbol.position.line + 1, symbol.position.character + 1};
            answer(entries, entries.isEmpty() ? tr("No symbol of the project is named so.") : QString());
        });
        return;
    }
    client->documentSymbols(file, [answer, text, file](const QJsonValue &result) {
        QList<LspSymbol> all;
        flatten(Lsp::symbols(result), all);
        // In the file's order when nothing is typed; the best matches first otherwise.
        std::multimap<int, LocateEntry, std::greater<int>> ranked;
        int order = 0;
        for (const LspSymbol &symbol : std::as_const(all)) {
            // No value means no match. The test is on the optional itself, so a score of 0 still
            // counts as a match.
            const std::optional<int> score = fuzzyScore(text, symbol.name);
            if (!score)
                continue;
            // The map runs from the largest key down. With nothing typed the keys are 0, -1,
            // -2..., which keeps the order of the symbols; otherwise the best score leads, and
            // equal scores stay in the order they were added.
            ranked.emplace(text.isEmpty() ? -order : *score,
                           LocateEntry{OutlineDock::kindName(symbol.kind), symbol.name, file,
                                       symbol.position.line + 1, symbol.position.character + 1});
            ++order;
        }
        QList<LocateEntry> entries;
        for (const auto &[score, entry] : ranked)
            entries << entry;
        answer(entries, entries.isEmpty() ? tr("No symbol of the document is named so.") : QString());
    });
}

// The active document: selected in the Project dock, its outline shown and followed.
void TessalyWindow::followActiveDocument()
{
    // Cut first, even when no document follows: otherwise edits in the document left behind would
    // go on restarting the outline timer.
    for (const QMetaObject::Connection &connection : std::as_const(outlineConnections))
        disconnect(connection);
    outlineConnections.clear();
    TsEditeurChild *child = activeMdiChild();
    findReferencesAct->setEnabled(child != nullptr);
    if (!child) {
        outlineDock->setNote(tr("No document is open."));
        return;
    }
    // Installing the same filter again does not double it, so this can be repeated at each
    // activation.
    child->installEventFilter(windowKeys);
    const QString file = child->documentFile();
    // Each document appears once, the latest first: with a, b, c in the list, activating c gives
    // c, a, b.
    lately.removeAll(file);
    lately.prepend(file);
    projectDock->selectFile(file);
    outlineConnections << connect(child->document(), &QTextDocument::contentsChanged, outlineTimer,
                                  qOverload<>(&QTimer::start));
    outlineConnections << connect(child, &QTextEdit::cursorPositionChanged, this, [this, child] {
        const QTextCursor caret = child->textCursor();
        // Until the new symbols arrive the dock may still hold those of another document, where
        // this caret's line would select an unrelated symbol. After setNote() the dock has no
        // file, and nothing matches.
        if (outlineDock->file() == child->documentFile())
            outlineDock->selectAt(caret.blockNumber(), caret.positionInBlock());
    });
    outlineConnections << connect(child, &TsEditeurChild::loadFinished, this, &TessalyWindow::askOutline);
    // Asked at once on a change of document; only edits and a reset of the code model wait for the
    // timer.
    askOutline();
}

void TessalyWindow::askOutline()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    const QString file = child->documentFile();
    // The checks run from the document's own limits to the state of the server, so that the note
    // gives the reason that applies. A document never saved has no absolute path, and stops here.
    if (!QFileInfo(file).isAbsolute() || !CodeModel::isCodeFile(file)) {
        outlineDock->setNote(tr("The outline lists the symbols of a C or C++ document."));
        return;
    }
    // Not sent to clangd (see followCodeModel): no server is missing.
    if (!child->isLoading() && child->document()->characterCount() > CodeModel::largestDocument) {
        outlineDock->setNote(tr("%1 is too large for the code model: it has no outline.").arg(child->displayName()));
        return;
    }
    CodeModelClient *client = codeModel->clientOf(file);
    if (!client || client->isOff()) {
        // While the document loads the note stays blank, as having no server yet does not mean
        // clangd is missing. loadFinished asks again.
        outlineDock->setNote(child->isLoading() ? QString()
                             : !codeModel->isEnabled()
                                 ? tr("clangd gives the outline; it is off in Tools > Preferences.")
                                 : tr("clangd gives the outline; it is not running for this document (is the package clangd installed?)."));
        return;
    }
    client->documentSymbols(file, [this, child = QPointer<TsEditeurChild>(child), file](const QJsonValue &result) {
        // The answer comes later: the document may have been closed, or another made active, whose
        // outline this would replace.
        if (!child || activeMdiChild() != child)
            return;
        outlineDock->setSymbols(file, Lsp::symbols(result));
        // The caret as it is now, which may have moved since the question.
        const QTextCursor caret = child->textCursor();
        outlineDock->selectAt(caret.blockNumber(), caret.positionInBlock());
    });
}

void TessalyWindow::findReferences()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    const QString file = child->documentFile();
    CodeModelClient *client = codeModel->clientOf(file);
    if (!client || client->isOff()) {
        statusBar()->showMessage(tr("Find References needs clangd, which is off or missing for this document."), 5000);
        return;
    }
    // The name under the caret, for the title of the results.
    const QTextCursor caret = child->textCursor();
    const QString line = caret.block().text();
    int start = caret.positionInBlock();
    int end = start;
    // Widens from the caret both ways: in "int count = 0;" a caret at 6 gives start 4 and end 9,
    // so "count". A caret just after the name finds it too. Between two spaces the name is empty,
    // and the question is still asked.
    while (start > 0 && SearchPattern::isWordCharacter(line.at(start - 1).unicode()))
        --start;
    while (end < line.size() && SearchPattern::isWordCharacter(line.at(end).unicode()))
        ++end;
    const QString name = line.mid(start, end - start);
    client->references(file, caret.position(), [this, name](const QJsonValue &result) {
        showReferences(name, Lsp::locations(result));
    });
}

void TessalyWindow::showReferences(const QString &name, QList<LspLocation> places)
{
    // Brings the places of one file together, which the loop below relies on: it counts a file,
    // and reads its text, each time the name changes. Unsorted, a, b, a would count as three
    // files.
    std::sort(places.begin(), places.end(), [](const LspLocation &a, const LspLocation &b) {
        return std::tie(a.file, a.position.line, a.position.character) < std::tie(b.file, b.position.line, b.position.character);
    });
    // Matched below with a slash after it, so that /p/app does not claim the files of /p/app2.
    const QString project = session->folder().isEmpty() ? QString() : QFileInfo(session->folder()).absoluteFilePath();
    showMessagesWindow();
    textMessages->appendCommandStart(tr("\nFind References : \"%1\"").arg(name), Qt::blue);
    // F6 goes on from the title, to the first reference.
    const int title = textMessages->document()->blockCount() - 1;
    QString results;
    QString lastFile;
    QStringList lines;
    int files = 0;
    for (const LspLocation &place : std::as_const(places)) {
        if (place.file != lastFile) {
            lastFile = place.file;
            ++files;
            // The text of an open document as it is on screen; else the file's.
            lines.clear();
            if (TsEditeurChild *open = findMdiChild(place.file)) {
                // toRawText() ends each block with a paragraph separator, not a newline, so the
                // index in `lines` is the block number.
                lines = open->document()->toRawText().split(QChar::ParagraphSeparator);
            } else {
                QFile source(place.file);
                // A file that cannot be read leaves `lines` empty: its references are still
                // listed, without their text.
                if (source.open(QIODevice::ReadOnly))
                    lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
            }
        }
        // Paths inside the project folder are shown from it, as Find in Files shows them.
        const QString shown = !project.isEmpty() && place.file.startsWith(project + QLatin1Char('/'))
                                  ? place.file.mid(project.size() + 1)
                                  : place.file;
        // The line may lie past the end when the text is shorter than the one the server knew; the
        // entry then has no text.
        QString text = place.position.line < lines.size() ? lines.at(place.position.line) : QString();
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // Gives lines such as "src/a.cpp:12:5: count = 0;", counted from 1. The source text is put
        // in last, so a "%1" within it is not taken for a place to fill.
        const QString entry = QStringLiteral("%1:%2:%3: %4")
                                  .arg(QDir::toNativeSeparators(shown))
                                  .arg(place.position.line + 1)
                                  .arg(place.position.character + 1)
                                  .arg(text.trimmed());
        fileSearchResults.insert(qHash(entry));
        results += (results.isEmpty() ? QString() : QStringLiteral("\n")) + entry;
    }
    if (!results.isEmpty())
        appendMessage(results, Qt::black);
    const int count = int(places.size());
    const QString referenceText = count == 1 ? tr("1 reference") : tr("%1 references").arg(count);
    const QString fileText = files == 1 ? tr("1 file") : tr("%1 files").arg(files);
    appendMessage(tr("%1 in %2").arg(referenceText, fileText), Qt::blue);
    // Done once everything is appended, with the title's block number noted before the results
    // went in.
    textMessages->setCurrentLine(title);
    updateProjectCommands();
}
