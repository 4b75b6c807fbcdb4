/*
 * Each command looks up the active document when it is called and does nothing if there is none.
 * The dialogs and searches are the document's own work, while the position and mode labels belong
 * to the window and are set here from the document's state.
 */
#include "shell/tessalywindow.h"

#include "editor/documentformat.h"
#include "editor/indentation.h"
#include "editor/tsediteurchild.h"

#include <QLabel>
#include <QTextBlock>

// Search, go-to-line and the typing aids, forwarded to the active document.

void TessalyWindow::editCherche()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->runFindDialog();
}

void TessalyWindow::editReplace()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->runReplaceDialog();
}

void TessalyWindow::editReplaceEncore()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->searchAgain();
}

void TessalyWindow::goToLine()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->runGoToLineDialog();
}

void TessalyWindow::numLineNumCol()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    // A block is a paragraph, so a wrapped line keeps one number.
    const QTextCursor cursor = child->textCursor();
    const int line = cursor.blockNumber() + 1;
    // A character outside the Basic Multilingual Plane is one column, not two.
    const int column = characterCount(QStringView(cursor.block().text()).left(cursor.positionInBlock())) + 1;
    positionLabel->setText(tr(" Line : %1 - Col : %2 ").arg(line).arg(column));
}

// The document's own mode decides, not the label, and both change together.
void TessalyWindow::insertRewrite()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    if (child->overwriteMode()) {
        modeLabel->setText(tr(" INS "));
        child->setOverwriteMode(false);
    } else {
        modeLabel->setText(tr(" RWR "));
        child->setOverwriteMode(true);
    }
}

// Meant for a caret on a fresh line: the text goes in at the caret and replaces a selection. The
// first line has no previous block, so nothing is inserted there.
void TessalyWindow::indentAuto()
{
    TsEditeurChild *child = activeMdiChild();
    if (!child)
        return;
    const QTextBlock previous = child->textCursor().block().previous();
    const QString indentation = copiedIndentation(previous.isValid() ? previous.text() : QString());
    if (!indentation.isEmpty())
        child->insertPlainText(indentation);
}
