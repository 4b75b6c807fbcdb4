// Formatting with clang-format and commenting lines out, in the Edit menu.

#include "shell/tessalywindow.h"

#include "editor/codeformat.h"
#include "editor/tsediteurchild.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

// The lines the selection touches (the caret's alone without one), from 0.
std::pair<int, int> selectedLines(const QTextCursor &cursor)
{
    QTextDocument *document = cursor.document();
    const QTextBlock first = document->findBlock(cursor.selectionStart());
    QTextBlock last = document->findBlock(cursor.selectionEnd());
    // A selection that ends at the start of a line does not take that line in.
    if (cursor.hasSelection() && last != first && cursor.selectionEnd() == last.position())
        last = last.previous();
    return {first.blockNumber(), last.blockNumber()};
}

// Replaces the text of the document by `text` where they differ, as one step of undo.
void replaceDifference(QTextDocument *document, const QString &before, const QString &text)
{
    // The common start and the common end are measured and just the middle is exchanged, so the
    // text around it stays untouched. For "a--b" becoming "a-b", start is 2 and end is 1: the
    // character from 2 to 3 is removed and nothing is inserted.
    qsizetype start = 0;
    while (start < before.size() && start < text.size() && before.at(start) == text.at(start))
        ++start;
    qsizetype end = 0;
    // Both limits leave out what the common start already covers. Without them a repeated
    // character could count for both ends, and the range to replace would run backwards.
    while (end < before.size() - start && end < text.size() - start
           && before.at(before.size() - 1 - end) == text.at(text.size() - 1 - end))
        ++end;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(int(start));
    cursor.setPosition(int(before.size() - end), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(start, text.size() - end - start));
    cursor.endEditBlock();
}

} // namespace

void TessalyWindow::createFormatActions()
{
    formatAct = newAction("formatAct", QString(), tr("Format Selection"), tr("Ctrl+I"),
                          tr("Format the selected lines, or the caret's line, with clang-format"));
    connect(formatAct, &QAction::triggered, this, [this] { formatCode(false); });
    formatDocumentAct = newAction("formatDocumentAct", QString(), tr("Format Document"), tr("Ctrl+Shift+I"),
                                  tr("Format the whole document with clang-format"));
    connect(formatDocumentAct, &QAction::triggered, this, [this] { formatCode(true); });
    commentAct = newAction("commentAct", QString(), tr("Comment/Uncomment"), tr("Ctrl+/"),
                           tr("Comment the selected lines out, or take their comments away"));
    connect(commentAct, &QAction::triggered, this, &TessalyWindow::toggleComment);
    quickFixAct = newAction("quickFixAct", QString(), tr("Quick Fix..."), tr("Ctrl+."),
                            tr("Offer clangd's fixes and changes for the line of the cursor"));
    connect(quickFixAct, &QAction::triggered, this, &TessalyWindow::quickFix);
    renameAct = newAction("renameAct", QString(), tr("Rename Symbol..."), tr("Ctrl+Shift+R"),
                          tr("Rename the name under the cursor across the project"));
    connect(renameAct, &QAction::triggered, this, &TessalyWindow::renameSymbol);
    saveAllAct = newAction("saveAllAct", QString(), tr("Save A&ll"), tr("Ctrl+Shift+S"),
                           tr("Save every modified document"));
    connect(saveAllAct, &QAction::triggered, this, &TessalyWindow::saveAll);
    auto enable = [this] {
        for (QAction *action : {formatAct, formatDocumentAct, commentAct, quickFixAct, renameAct, saveAllAct})
            action->setEnabled(activeMdiChild() != nullptr);
    };
    connect(workspace, &QMdiArea::subWindowActivated, this, enable);
    // The signal comes when the active window changes, so the state at the beginning is set by
    // hand. The six actions must exist by now, since the lambda uses their pointers.
    enable();
}

void TessalyWindow::saveAll()
{
    int saved = 0;
    // The first document that is not saved ends the loop: those before it stay saved, and no count
    // is shown.
    for (TsEditeurChild *child : documents()) {
        if (!child->document()->isModified() || child->isReadOnlyFile())
            continue;
        if (!child->saveDocument())
            return; // the document said why, or the user cancelled its Save As
        ++saved;
    }
    statusBar()->showMessage(saved == 1 ? tr("1 document saved") : tr("%1 documents saved").arg(saved), 2000);
}

void TessalyWindow::formatCode(bool wholeDocument)
{
    TsEditeurChild *child = activeMdiChild();
    if (!child || child->isReadOnlyFile())
        return;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("clang-format"));
    if (program.isEmpty()) {
        statusBar()->showMessage(tr("Formatting needs clang-format: install the package clang-format."), 10000);
        return;
    }
    QTextDocument *document = child->document();
    const QString text = withLineFeeds(document->toRawText());
    const QTextCursor caret = child->textCursor();
    // Both stay 0 for the whole document; otherwise they count from 1, while blocks count from 0.
    int first = 0;
    int last = 0;
    if (!wholeDocument) {
        const auto lines = selectedLines(caret);
        first = lines.first + 1;
        last = lines.second + 1;
    }
    const int cursorByte = int(QStringView(text).left(caret.position()).toUtf8().size());
    auto *process = new QProcess(this);
    process->setStandardErrorFile(QProcess::nullDevice());
    const int revision = document->revision();
    QPointer<TsEditeurChild> target = child;
    connect(process, &QProcess::finished, this, [this, process, target, text, revision](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        // A document edited meanwhile keeps its edits: the answer is of another text.
        if (!target || target->document()->revision() != revision)
            return;
        const CodeFormat::Result result = CodeFormat::parse(process->readAllStandardOutput());
        if (status != QProcess::NormalExit || code != 0 || !result.ok) {
            statusBar()->showMessage(tr("clang-format could not format %1.").arg(target->displayName()), 10000);
            return;
        }
        // Equal text is not written back, so the document gets no new undo step.
        if (result.text != text)
            replaceDifference(target->document(), text, result.text);
        if (result.cursor >= 0) {
            QTextCursor moved = target->textCursor();
            // characterCount() includes the closing paragraph separator, so the last valid
            // position is one less: 0 in an empty document.
            moved.setPosition(std::min(result.cursor, target->document()->characterCount() - 1));
            target->setTextCursor(moved);
        }
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        // A crash is still followed by finished(), which deletes the process. One that failed to
        // start never sends it, so the deletion happens here.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        statusBar()->showMessage(tr("Formatting needs clang-format: install the package clang-format."), 10000);
    });
    // A formatter that hangs is not waited for.
    QTimer::singleShot(20000, process, [process] { process->kill(); });
    process->start(program, CodeFormat::arguments(child->documentFile(), first, last, cursorByte));
    process->write(text.toUtf8());
    process->closeWriteChannel();
}

void TessalyWindow::toggleComment()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child || child->isReadOnlyFile())
        return;
    QTextDocument *document = child->document();
    const auto [first, last] = selectedLines(child->textCursor());
    QStringList lines;
    for (int line = first; line <= last; ++line)
        lines << document->findBlockByNumber(line).text();
    const QStringList changed = CodeFormat::toggleLineComments(lines);
    if (changed == lines)
        return;
    // length() counts the block's separator, hence the 1 taken off below: a block at 10 holding
    // "abc" has length 4, and the selection ends at 13, so the line break after it stays.
    const QTextBlock end = document->findBlockByNumber(last);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.setPosition(document->findBlockByNumber(first).position());
    cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    // Each line feed starts a new block. The cursor ends up behind the last inserted line, which
    // makes that the anchor of the selection set below.
    cursor.insertText(changed.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    // The lines stay selected, for another Ctrl+/ to take the comments away again.
    cursor.setPosition(document->findBlockByNumber(first).position(), QTextCursor::KeepAnchor);
    child->setTextCursor(cursor);
}
