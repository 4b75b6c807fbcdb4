/*
 * Brings back edits left in recovery journals, as the user decides in a modal dialog.
 * offerRecovery() reads the journals, removes those that yield nothing and hands the rest to a
 * RecoveryDialog. The dialog's signals lead back here: to recoverDocument(), to the removal of a
 * journal, or to showRecoveredDifferences(). A journal the user neither recovers nor discards
 * stays on disk.
 */
#include "shell/tessalywindow.h"

#include "editor/diffview.h"
#include "editor/recoveryfile.h"
#include "editor/textdiff.h"
#include "editor/tsediteurchild.h"
#include "shell/recoverydialog.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

void TessalyWindow::offerRecovery()
{
    QList<RecoveredDocument> found;
    for (const QString &journal : orphanedRecoveryFiles()) {
        std::optional<RecoveredDocument> document = readRecoveryFile(journal, platform);
        // A journal that holds no edit yet, or whose start was cut, has
        // nothing to give back.
        if (document && (document->edits > 0 || (document->textBase && !document->text.isEmpty())))
            found.append(*document);
        else
            removeRecoveryFile(journal);
    }
    if (found.isEmpty())
        return;
    RecoveryDialog dialog(found, this);
    connect(&dialog, &RecoveryDialog::recover, this, &TessalyWindow::recoverDocument);
    connect(&dialog, &RecoveryDialog::discard, this,
            [](const RecoveredDocument &document) { removeRecoveryFile(document.journal); });
    // The windows of a comparison become children of the dialog, so that they can be used while it
    // is modal; they go away with it.
    connect(&dialog, &RecoveryDialog::showDifferences, this,
            [this, &dialog](const RecoveredDocument &document) { showRecoveredDifferences(document, &dialog); });
    dialog.exec();
}

// The document opens with the recovered text, marked modified; its file is
// not written until the user saves. It keeps a journal of its own from now
// on, and the old one goes once that is written.
void TessalyWindow::recoverDocument(const RecoveredDocument &document)
{
    TsEditeurChild *child = nullptr;
    if (!document.header.path.isEmpty() && QFileInfo(document.header.path).isFile())
        child = openFile(document.header.path);
    // No path, a path that is not a file and an openFile() that returns null all end here: the
    // text then goes into a new document.
    if (!child) {
        child = createMdiChild();
        child->newDocument();
        child->showMaximized();
        connect(child, &QTextEdit::cursorPositionChanged, this, &TessalyWindow::numLineNumCol);
    }
    child->setRecoveredText(document.text);
    child->flushRecovery();
    removeRecoveryFile(document.journal);
    showDocumentFormat();
    statusBar()->showMessage(tr("%1 recovered").arg(child->displayName()), 5000);
}

void TessalyWindow::showRecoveredDifferences(const RecoveredDocument &document, QWidget *over)
{
    auto *diff = new TextDiff(over);
    const QString &path = document.header.path;
    const QString name = path.isEmpty() ? document.header.untitledName : QFileInfo(path).fileName();
    connect(diff, &TextDiff::finished, over, [over, diff, name](const QString &unified) {
        // Not a plain delete: this runs inside a signal of the object being removed.
        diff->deleteLater();
        auto *view = new DiffView(name, unified, over);
        view->setWindowFlag(Qt::Window);
        view->show();
    });
    connect(diff, &TextDiff::failed, over, [this, diff](const QString &reason) {
        diff->deleteLater();
        statusBar()->showMessage(tr("The differences could not be shown: %1").arg(reason), 10000);
    });
    // The text is encoded with the format of its header, so that bytes are compared with the bytes
    // on disk. Without a path the old side is /dev/null, which reads as empty, and the whole text
    // shows as added.
    diff->start(path.isEmpty() ? QStringLiteral("/dev/null") : path,
                encodeDocument(document.text, document.header.format), tr("%1 (on disk)").arg(path),
                tr("%1 (recovered)").arg(path.isEmpty() ? name : path));
}
