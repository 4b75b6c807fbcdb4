// The window's side of the code model: documents followed by clangd, and the
// commands that ask it about the code.

#include "shell/tessalywindow.h"

#include "codemodel/codemodel.h"
#include "editor/codeassist.h"
#include "editor/searchpattern.h"
#include "editor/tsediteurchild.h"
#include "project/cmakeproject.h"
#include "project/projectfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonObject>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <numeric>

namespace {

// The document's text as the server knows it: positions are those of the
// document, one "\n" between lines.
QString serverText(const QTextDocument *document)
{
    // toRawText keeps no-break spaces, which toPlainText would turn into plain ones, and the
    // server would then hold another text than the document. What is left to convert is Qt's own
    // line separators.
    return withLineFeeds(document->toRawText());
}

// Puts the server's changes into the document as one step of undo.
void applyEdits(QTextDocument *document, const QList<LspTextEdit> &edits)
{
    // The text is taken once, before anything is changed. The server gives every position in terms
    // of this text, as line and character, so all of them must be turned into offsets before the
    // first edit moves anything.
    const QString text = serverText(document);
    QList<std::pair<int, int>> ranges;
    for (const LspTextEdit &change : edits)
        ranges.append({CodeModelClient::offsetIn(text, change.start), CodeModelClient::offsetIn(text, change.end)});
    // Sorts indexes and not the edits, so that ranges[i] and edits[i] keep belonging together.
    // Take a five-letter name that replaces a three-letter one at offsets 10 and 40. Done from the
    // end, the change at 40 leaves offset 10 right. Done from the start, the second place would
    // have moved to 42.
    QList<int> order(edits.size());
    std::iota(order.begin(), order.end(), 0);
    // From the end of the text, for the places before to stay where they are.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ranges[a].first > ranges[b].first; });
    QTextCursor cursor(document);
    // The edit block joins all the insertions, so one Undo takes back the whole set. The
    // document's contentsChange signal then carries the result to the server through the handler
    // made in followCodeModel, so nothing is sent from here.
    cursor.beginEditBlock();
    for (int i : order) {
        cursor.setPosition(ranges[i].first);
        // An empty range selects nothing and makes the edit a pure insertion. An end before its
        // start is treated the same way: 10 and 8 become 10 and 10, so no text is removed by
        // mistake.
        cursor.setPosition(std::max(ranges[i].first, ranges[i].second), QTextCursor::KeepAnchor);
        cursor.insertText(edits[i].text);
    }
    cursor.endEditBlock();
}

} // namespace

// Creates the code model and ties it to the session, the settings and the documents. The
// diagnostics, session, settings and workspace members are used directly, so they must exist
// before this is called. The program is set before the project is handed over, so the project is
// not given to a model that has no settings yet.
void TessalyWindow::createCodeModel()
{
    codeModel = new CodeModel(diagnostics, this);
    applyCodeModelSettings();
    connect(codeModel, &CodeModel::notice, this,
            [this](const QString &text) { showSessionMessage(text, ProjectSession::MessageKind::Note); });
    connect(codeModel, &CodeModel::hint, this, [this](const QString &text) { statusBar()->showMessage(text, 15000); });
    // The servers stopped (another program, another project): the documents open are told to the new ones.
    connect(codeModel, &CodeModel::reset, this, [this] {
        // The old handlers have to go before the documents are followed again, or each keystroke
        // would be sent twice. Clearing the table matters as much: followCodeModel returns at once
        // for a document it still finds there.
        for (auto it = followed.cbegin(); it != followed.cend(); ++it)
            for (const QMetaObject::Connection &connection : it.value())
                disconnect(connection);
        followed.clear();
        for (QMdiSubWindow *frame : workspace->subWindowList())
            followCodeModel(qobject_cast<TsEditeurChild *>(frame->widget()));
    });
    auto project = [this] {
        codeModel->setProject(session->folder(), session->kind(), settings->environment());
    };
    connect(session, &ProjectSession::projectChanged, this, project);
    // The connection only catches later changes, so the project as it is now is passed on by hand.
    project();
    // Sorts out what a finished tool means for the code model. Three things must hold for a
    // configuration: the step was Configure, the process ended normally, and its code is 0. A
    // crash that reports code 0, or a successful build, takes the last branch. runningStep() is
    // read inside the handler, so the session must still name the finished step when it emits the
    // signal.
    connect(session, &ProjectSession::toolFinished, this, [this](int code, QProcess::ExitStatus status) {
        // Only the Makefile command's qmake makes a Makefile the code model may run make on.
        const bool configured =
            session->runningStep() == ProjectSession::Step::Configure && status == QProcess::NormalExit && code == 0;
        if (configured && session->kind() == QLatin1String("CMake")) {
            // For CMake the targets are read from the reply in the build folder, which is why this
            // waits until the configuration has succeeded.
            const QString build = CMakeProject::buildFolder(session->context());
            codeModel->buildFolderConfigured(build, readCMakeReply(build).generatorTargets());
        } else if (configured) {
            codeModel->makefileWritten();
        } else {
            codeModel->projectToolFinished();
        }
    });
    connect(workspace, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *frame) {
        // The status bar's diagnostic is the active document's own.
        TsEditeurChild *active = frame ? qobject_cast<TsEditeurChild *>(frame->widget()) : nullptr;
        // The others are switched off before the active one is switched on, so the active document
        // has the last word. The frame is null when no subwindow is active, and then every
        // document is switched off.
        for (TsEditeurChild *child : documents())
            if (child != active)
                child->codeAssist()->setActiveDocument(false);
        if (active)
            active->codeAssist()->setActiveDocument(true);
        // Called at each activation, which costs little as a followed document is skipped. It
        // gives a second chance to a document that could not be followed earlier, for instance
        // because there was no client for it.
        if (frame)
            followCodeModel(qobject_cast<TsEditeurChild *>(frame->widget()));
    });
}

// Reads both settings anew at each call, so it can be run again after they have changed.
void TessalyWindow::applyCodeModelSettings()
{
    codeModel->setProgram(settings->useClangd(), settings->clangdProgram());
}

// Opens a document on its server and connects all that keeps the two in step: text changes,
// saving, renaming, closing, and the requests of the editor. The followed table holds the
// connections of each document and is also the proof that it is followed, so a second call does
// nothing. A null child is accepted, which lets callers pass the result of a qobject_cast
// unchecked.
void TessalyWindow::followCodeModel(TsEditeurChild *child)
{
    if (!child || followed.contains(child))
        return;
    if (child->isLoading()) {
        // Comes back here once the text is complete, and all the tests are made again. If two
        // calls were made during loading, the second finds the document in the table and returns.
        connect(child, &TsEditeurChild::loadFinished, this, [this, child] { followCodeModel(child); },
                Qt::SingleShotConnection);
        return;
    }
    // This copy of the name is captured by the handlers below. It stays the old name when the
    // document is saved under another, which the fileChanged handler relies on.
    const QString file = child->documentFile();
    if (!QFileInfo(file).isAbsolute() || !CodeModel::isCodeFile(file))
        return;
    // A large document is not sent: clangd would take long over it, and the window longer still.
    // Said once, when it is opened.
    if (child->document()->characterCount() > CodeModel::largestDocument) {
        // The entry makes later calls return early, so the message is not repeated at each
        // activation. Its single connection only removes the entry when the document goes, as the
        // pointer must not outlive it in the table.
        followed.insert(child, {connect(child, &QObject::destroyed, this, [this, child] { followed.remove(child); })});
        statusBar()->showMessage(tr("%1 is too large for the code model (over %2 MB): no live errors, completion "
                                    "or navigation in it.")
                                     .arg(child->displayName())
                                     .arg(CodeModel::largestDocument / (1024 * 1024)),
                                 15000);
        return;
    }
    CodeModelClient *client = codeModel->clientFor(file);
    // Nothing is entered in the table here, so the next activation of the window tries again.
    if (!client)
        return;
    // The full text goes first. The handler connected below sends only differences, and they need
    // a text to start from.
    client->openDocument(file, serverText(child->document()));

    QList<QMetaObject::Connection> connections;
    connections << connect(child->document(), &QTextDocument::contentsChange, this,
                           [this, child, file](int position, int removed, int added) {
        CodeModelClient *client = codeModel->clientOf(file);
        if (!client)
            return;
        // The client's copy still holds the text before this change, and it is what the removed
        // part is measured against.
        const QString before = client->text(file);
        // characterCount includes the separator Qt keeps at the end of every document, so an empty
        // document counts 1 and has length 0. The limits below keep the cursor within the text, as
        // a reported change can reach one past it.
        const int length = child->document()->characterCount() - 1;
        QTextCursor cursor(child->document());
        cursor.setPosition(std::min(position, length));
        cursor.setPosition(std::min(position + added, length), QTextCursor::KeepAnchor);
        const QString text = withLineFeeds(cursor.selectedText());
        // Colours are changes of the text to Qt, but not to the server.
        if (removed == added && QStringView(before).mid(position, removed) == text)
            return;
        // Qt counts the document's last line end in some changes, which the text does not hold.
        removed = std::clamp(removed, 0, std::max(0, int(before.size()) - position));
        // An example of the limit above: with 5 characters before, position 0 and 6 reported as
        // removed, removed becomes 5. A position past the end cannot be sent as a difference and
        // is left to the next test.
        if (position <= before.size())
            client->changeDocument(file, position, removed, text);
        // The way back to a common text. After a difference the client's copy must be as long as
        // the document: 10 characters and one typed make 11 on both sides. If the lengths
        // disagree, the whole text is sent again, so an error does not carry over into later
        // changes.
        if (position > before.size() || client->text(file).size() != length)
            client->openDocument(file, serverText(child->document()));
    });
    // The server is told of a save when the document becomes unmodified; the signal's other value,
    // true, is ignored.
    connections << connect(child->document(), &QTextDocument::modificationChanged, this, [this, file](bool modified) {
        if (CodeModelClient *client = codeModel->clientOf(file); client && !modified)
            client->saveDocument(file);
    });
    // When destroyed is emitted the editor part of the object is already gone. The child pointer
    // serves only as a key here, and the name comes from the captured copy. No method of the child
    // may be called.
    connections << connect(child, &QObject::destroyed, this, [this, child, file] {
        followed.remove(child);
        if (CodeModelClient *client = codeModel->clientOf(file))
            client->closeDocument(file);
    });
    connections << connect(child, &TsEditeurChild::fileChanged, this, [this, child, file] {
        // Saved under another name: the server forgets the old one and is told of the new,
        // and the marks of the old name go.
        for (const QMetaObject::Connection &connection : followed.take(child))
            disconnect(connection);
        // For a.cpp saved as b.cpp, file is still a.cpp here, while documentFile() already answers
        // b.cpp. The first is closed and its marks cleared, the second is shown and followed.
        if (CodeModelClient *client = codeModel->clientOf(file))
            client->closeDocument(file);
        diagnostics->replace(DiagnosticSource::CodeModel, file, {});
        child->setDiagnostics(diagnostics->forFile(child->documentFile()));
        // The connections were cut and the entry taken out above, this handler's own included, so
        // this call starts afresh. If the new name is not that of a code file, the document is
        // simply no longer followed.
        followCodeModel(child);
    });
    CodeAssist *assist = child->codeAssist();
    connections << connect(assist, &CodeAssist::completionRequested, this, [this, child] { askCompletion(child); });
    connections << connect(assist, &CodeAssist::definitionRequested, this, &TessalyWindow::goToDefinition);
    connections << connect(assist, &CodeAssist::signaturesRequested, this, [this, file, child, assist] {
        // The answer comes later, when the document may have been closed, hence the QPointer
        // tested inside. The hover request below does the same, and carries the mouse position
        // along so that the text appears where it was asked for.
        if (CodeModelClient *client = codeModel->clientOf(file))
            client->request(QStringLiteral("textDocument/signatureHelp"), file, child->textCursor().position(),
                            [assist = QPointer<CodeAssist>(assist)](const QJsonValue &result) {
                if (assist)
                    assist->showSignatures(Lsp::signatureText(result));
            });
    });
    connections << connect(assist, &CodeAssist::hoverRequested, this,
                           [this, file, assist](int position, const QPoint &globalPos) {
        if (CodeModelClient *client = codeModel->clientOf(file))
            client->request(QStringLiteral("textDocument/hover"), file, position,
                            [assist = QPointer<CodeAssist>(assist), globalPos](const QJsonValue &result) {
                if (assist)
                    assist->showHover(Lsp::hoverText(result), globalPos);
            });
    });
    // The fix of the marks the mouse rests on, named in their tooltip; kept
    // with the revision of the text it was asked for.
    auto offered = std::make_shared<std::pair<int, QList<LspTextEdit>>>(-1, QList<LspTextEdit>());
    // The shared pair links this handler, which fills it, to fixChosen, which uses it. It begins
    // with revision -1, which no document has, so a choice without an offer is refused.
    connections << connect(assist, &CodeAssist::marksHovered, this,
                           [this, file, child, assist, offered](int line, const QPoint &globalPos) {
        CodeModelClient *client = codeModel->clientOf(file);
        if (!client || child->isReadOnlyFile())
            return;
        // The revision is noted when asking and compared when the answer comes, as the positions
        // in the edits fit that text alone. Only the first action marked as a fix is offered, and
        // the rest are left to the quick fix menu.
        const int revision = child->document()->revision();
        client->codeActions(file, line, [assist = QPointer<CodeAssist>(assist), child = QPointer<TsEditeurChild>(child),
                                         file, revision, globalPos, offered](const QJsonValue &result) {
            if (!assist || !child || child->document()->revision() != revision)
                return;
            for (const LspCodeAction &action : Lsp::codeActions(result, file)) {
                if (!action.fix)
                    continue;
                *offered = {revision, action.edits};
                assist->offerFix(action.title, globalPos);
                return;
            }
        });
    });
    connections << connect(assist, &CodeAssist::fixChosen, this, [this, child, offered] {
        // Time also passes between the offer and the choice. A fix offered at revision 12 is
        // refused at 13, after a single typed character. Once applied, the pair is reset so that
        // the same edits cannot go in twice.
        if (child->document()->revision() != offered->first) {
            statusBar()->showMessage(tr("The document changed since: ask for the quick fixes again"), 3000);
            return;
        }
        applyEdits(child->document(), offered->second);
        *offered = {-1, {}};
    });
    // Kept so that a reset or a new name can cut every one of these connections. A connect added
    // to this method must join the list, or it would survive and run twice.
    followed.insert(child, connections);
}

// Applies the fix on offer if there is one, and otherwise asks for the actions of the caret's line
// and shows them in a menu. Nothing is changed in a read-only document.
void TessalyWindow::quickFix()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child || child->isReadOnlyFile())
        return;
    // The fix named in the tooltip of the marks under the mouse is the one meant.
    if (child->codeAssist()->isOfferingFix()) {
        child->codeAssist()->chooseOfferedFix();
        return;
    }
    const QString file = child->documentFile();
    CodeModelClient *client = codeModel->clientOf(file);
    if (!client)
        return;
    client->codeActions(file, child->textCursor().blockNumber(), [this, child = QPointer<TsEditeurChild>(child), file](const QJsonValue &result) {
        if (!child)
            return;
        const QList<LspCodeAction> actions = Lsp::codeActions(result, file);
        if (actions.isEmpty()) {
            statusBar()->showMessage(tr("No quick fix for this line"), 3000);
            return;
        }
        // The menu deletes itself when closed and belongs to the document, so it goes with it in
        // any case. popup returns at once, which lets the server's answer finish while the menu is
        // open. For that reason each entry carries its own copy of the edits.
        auto *menu = new QMenu(child);
        menu->setObjectName(QStringLiteral("quickFixMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const int revision = child->document()->revision();
        for (const LspCodeAction &action : actions) {
            menu->addAction(action.title, this, [this, child, revision, edits = action.edits] {
                // The edits are of the text they were asked for.
                if (!child || child->document()->revision() != revision) {
                    statusBar()->showMessage(tr("The document changed since: ask for the quick fixes again"), 3000);
                    return;
                }
                applyEdits(child->document(), edits);
            });
        }
        // cursorRect is in the coordinates of the viewport, so they are mapped through it. The
        // menu opens just below the caret.
        menu->popup(child->viewport()->mapToGlobal(child->cursorRect().bottomLeft()));
        // Return applies the first fix at once.
        menu->setActiveAction(menu->actions().constFirst());
    });
}

// First stage of a rename, which goes on in askRename and applyRename. Two questions are put to
// the server before the user sees a dialog: whether the name can be renamed, and where it is
// declared. The caret's position is noted at the start and used throughout, even if the caret
// moves meanwhile.
void TessalyWindow::renameSymbol()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child || child->isReadOnlyFile())
        return;
    const QString file = child->documentFile();
    CodeModelClient *client = codeModel->clientOf(file);
    if (!client)
        return;
    const int position = child->textCursor().position();
    auto refused = [this](const QString &reason) {
        statusBar()->showMessage(tr("Cannot rename: %1").arg(reason), 10000);
    };
    // First whether the name can be renamed at all, and what it is.
    client->rename(file, position, QString(), [this, child = QPointer<TsEditeurChild>(child), file, position, refused](const QJsonValue &place) {
        if (!child)
            return;
        if (place.isNull()) {
            refused(tr("there is no name here that clangd can rename"));
            return;
        }
        // The answer comes in two shapes: an object with a "range" inside, or the range itself. An
        // empty inner object means the second. With a start at character 4 and an end at character
        // 9 of the same line, the old name is the five characters between.
        const QJsonObject range = place.toObject().value(QLatin1String("range")).toObject();
        const QJsonObject where = range.isEmpty() ? place.toObject() : range;
        const QString text = serverText(child->document());
        const auto offset = [&](const char *key) {
            const QJsonObject p = where.value(QLatin1String(key)).toObject();
            return CodeModelClient::offsetIn(text, {p.value(QLatin1String("line")).toInt(), p.value(QLatin1String("character")).toInt()});
        };
        const QString old = text.mid(offset("start"), offset("end") - offset("start"));
        CodeModelClient *server = codeModel->clientOf(file);
        if (!server)
            return;
        // A name declared outside the project (a Qt class) is not the project's to rename.
        const QString own = QDir::cleanPath(session->hasProject() ? session->folder() : QFileInfo(file).absolutePath());
        server->request(QStringLiteral("textDocument/declaration"), file, position,
                        [this, child, file, position, refused, old, own](const QJsonValue &result) {
            const QList<LspLocation> declarations = Lsp::locations(result);
            if (!child)
                return;
            // The slash after the folder is needed: without it /work/app would also match
            // /work/app2/x.h. When the server gives no declaration the rename goes on, and
            // applyRename still checks each file.
            if (!declarations.isEmpty() && !QDir::cleanPath(declarations.first().file).startsWith(own + QLatin1Char('/'))) {
                refused(tr("%1 is declared in %2, outside the project").arg(old, declarations.first().file));
                return;
            }
            // Asked from the event loop, not from inside the server's answer.
            QMetaObject::invokeMethod(
                this, [this, file, position, old, own] { askRename(file, position, old, own); }, Qt::QueuedConnection);
        });
    }, refused);
}

// Second stage: asks for the new name and requests the changes. Cancelling, a blank name or the
// old name again ends it without a message.
void TessalyWindow::askRename(const QString &file, int position, const QString &old, const QString &own)
{
    auto refused = [this](const QString &reason) {
        statusBar()->showMessage(tr("Cannot rename: %1").arg(reason), 10000);
    };
    bool ok = false;
    const QString name = QInputDialog::getText(this, tr("Rename Symbol"), tr("New name for %1:").arg(old),
                                               QLineEdit::Normal, old, &ok).trimmed();
    // Looked up after the dialog, not before. Other events run while it is open, and the servers
    // may have been replaced by then.
    CodeModelClient *client = codeModel->clientOf(file);
    if (!ok || name.isEmpty() || name == old || !client)
        return;
    // The project's files alone are changed, or the lone document's folder's: never Qt's headers.
    client->rename(file, position, name, [this, name, own](const QJsonValue &result) {
        // The question is asked from the event loop, not from inside the server's answer.
        QMetaObject::invokeMethod(
            this, [this, name, own, result] { applyRename(name, own, Lsp::workspaceEdits(result.toObject())); },
            Qt::QueuedConnection);
    }, refused);
}

// Last stage: checks the files, asks the user, then edits. The changes are taken by value because
// the generated files are removed from them before anything is counted.
void TessalyWindow::applyRename(const QString &name, const QString &own, QHash<QString, QList<LspTextEdit>> changes)
{
    auto refused = [this](const QString &reason) {
        statusBar()->showMessage(tr("Cannot rename: %1").arg(reason), 10000);
    };
    // What moc, uic and rcc wrote follows the sources at the next build.
    changes.removeIf([](const auto &change) { return isGeneratedFile(change.key()); });
    if (changes.isEmpty()) {
        refused(tr("clangd found nothing to change"));
        return;
    }
    // A QHash has no fixed order, so the names are sorted for the question and for the edits that
    // follow.
    QStringList files = changes.keys();
    files.sort();
    // One file outside the folder refuses the whole rename. The test runs over all the files
    // before the first edit, so a refusal leaves every document as it was.
    for (const QString &changed : std::as_const(files)) {
        if (!QDir::cleanPath(changed).startsWith(own + QLatin1Char('/'))) {
            refused(tr("%1 is not the project's own").arg(changed));
            return;
        }
    }
    QStringList lines;
    int count = 0;
    for (const QString &changed : files) {
        lines << tr("%1 (changes: %2)").arg(changed).arg(changes.value(changed).size());
        count += int(changes.value(changed).size());
    }
    const QString question = tr("Rename to %1: %2 changes in these files, written when you save them.")
                                 .arg(name)
                                 .arg(count)
                             + QLatin1String("\n\n") + lines.join(QLatin1Char('\n'));
    if (QMessageBox::question(this, tr("Rename Symbol"), question, QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // Every document changed as one step of undo; the files are written by Save or Save All.
    const QPointer<TsEditeurChild> active = activeMdiChild();
    for (const QString &changed : files) {
        // A document already open is edited as it stands, with its unsaved text, and others are
        // opened first. One still loading is brought to its end, because offsets have to be
        // counted in the complete text.
        TsEditeurChild *document = findMdiChild(changed);
        if (!document)
            document = openFile(changed);
        if (!document || document->isReadOnlyFile() || (document->isLoading() && !document->finishLoading()))
            continue;
        applyEdits(document->document(), changes.value(changed));
    }
    // Opening files changes the active window, so the user is brought back. The pointer is null if
    // no document was active or it has closed since.
    if (active)
        workspace->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(active->parentWidget()));
    statusBar()->showMessage(tr("Renamed to %1: Save All writes the files").arg(name), 5000);
}

void TessalyWindow::completeCode()
{
    if (TsEditeurChild *child = activeMdiChild())
        askCompletion(child);
}

void TessalyWindow::askCompletion(TsEditeurChild *child)
{
    const QString file = child->documentFile();
    CodeModelClient *client = codeModel->clientOf(file);
    if (!client)
        return;
    const QTextCursor caret = child->textCursor();
    const QString line = caret.block().text();
    // Walks back to the start of the word being typed. In "x = val" with the caret at 7 it stops
    // at 4, and if the line begins at 100 in the document, start becomes 104. With no word before
    // the caret, start is the caret itself.
    int start = caret.positionInBlock();
    while (start > 0 && SearchPattern::isWordCharacter(line.at(start - 1).unicode()))
        --start;
    start += caret.block().position();
    client->request(QStringLiteral("textDocument/completion"), file, caret.position(),
                    [child = QPointer<TsEditeurChild>(child), start](const QJsonValue &result) {
        if (!child)
            return;
        QList<CompletionChoice> choices;
        for (const LspCompletion &completion : Lsp::completions(result))
            choices << CompletionChoice{completion.label, completion.name, completion.insert, completion.detail};
        child->codeAssist()->showCompletions(choices, start);
    });
}

TessalyWindow::Place TessalyWindow::placeOf(TsEditeurChild *child) const
{
    const QTextCursor caret = child->textCursor();
    return {child->documentFile(), caret.blockNumber() + 1, caret.positionInBlock() + 1};
}

// Opens the target of a jump, started in the document named by from. Read-only is set only on a
// document opened by this call. Returns null if the file cannot be opened.
TsEditeurChild *TessalyWindow::openReached(const QString &file, const QString &from)
{
    // A document open already stays as the user opened it.
    if (findMdiChild(file) || !codeModel->takeReached(file, from))
        return openFile(file);
    TsEditeurChild *child = openFile(file);
    if (child)
        child->setReadOnlyFile(true);
    return child;
}

void TessalyWindow::tellReadOnly(TsEditeurChild *child)
{
    // Said once the jump has landed, which shows what was said of its line.
    if (child->isReadOnlyFile())
        statusBar()->showMessage(tr("%1 is not the project's own: it is open read-only.").arg(child->displayName()), 10000);
}

void TessalyWindow::jumpTo(const Place &place)
{
    TsEditeurChild *child = openFile(place.file);
    if (!child)
        return;
    child->moveToLine(place.line);
    // Read again after moveToLine, as the caret's block is now the target line. The column is held
    // within it: a block's length counts its separator, so column 50 in a line of 20 characters
    // gives 20, the end of the line.
    QTextCursor caret = child->textCursor();
    // The protocol counts columns in UTF-16 units, as QString does.
    caret.setPosition(caret.block().position() + std::clamp(place.column - 1, 0, caret.block().length() - 1));
    child->jumpTo(caret);
}

void TessalyWindow::askLocation(const QString &method)
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    const QString file = child->documentFile();
    CodeModelClient *client = codeModel->clientOf(file);
    if (!client)
        return;
    // Taken when the question is put. The answer may come after the caret has moved, and Back
    // should return to where the jump was asked for.
    const Place from = placeOf(child);
    client->request(method, file, child->textCursor().position(), [this, from](const QJsonValue &result) {
        const QList<LspLocation> locations = Lsp::locations(result);
        if (locations.isEmpty()) {
            statusBar()->showMessage(tr("No definition found"), 2000);
            return;
        }
        const LspLocation &target = locations.first();
        jumpsBack << from;
        // Comes before jumpTo, which opens files too but knows nothing of read-only. The first
        // location is the one used when the server gives several.
        TsEditeurChild *reached = openReached(target.file, from.file);
        if (!reached)
            return;
        // The protocol's character counts UTF-16 code units, as the document's columns do.
        jumpTo({target.file, target.position.line + 1, target.position.character + 1});
        tellReadOnly(reached);
    });
}

void TessalyWindow::goToDefinition()
{
    askLocation(QStringLiteral("textDocument/definition"));
}

void TessalyWindow::goToDeclaration()
{
    askLocation(QStringLiteral("textDocument/declaration"));
}

void TessalyWindow::switchHeaderSource()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    CodeModelClient *client = codeModel->clientOf(child->documentFile());
    if (!client)
        return;
    const Place from = placeOf(child);
    // There is no position to jump to, so the other file is shown with its caret where it stands.
    // The starting place is stored only once the file is open.
    client->switchSourceHeader(child->documentFile(), [this, from](const QString &other) {
        if (other.isEmpty()) {
            statusBar()->showMessage(tr("No matching header or source"), 2000);
            return;
        }
        if (TsEditeurChild *reached = openReached(other, from.file)) {
            jumpsBack << from;
            tellReadOnly(reached);
        }
    });
}

// The places form a stack: the latest jump is undone first, and its entry is used up. jumpTo
// records nothing itself, so going back does not add a new place. A file closed in the meantime is
// opened again.
void TessalyWindow::goBack()
{
    if (!jumpsBack.isEmpty())
        jumpTo(jumpsBack.takeLast());
}
