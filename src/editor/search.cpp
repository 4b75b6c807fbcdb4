#include "editor/tsediteurchild.h"

#include <QTextBlock>

void TsEditeurChild::runFindDialog()
{
}

void TsEditeurChild::runReplaceDialog()
{
}

void TsEditeurChild::searchAgain()
{
}

void TsEditeurChild::runGoToLineDialog()
{
}

// Lines count from 1, one per block; 1 or less is the first line and a line
// past the end is the last one.
void TsEditeurChild::moveToLine(int line)
{
    QTextBlock block = document()->firstBlock();
    int reached = 1;
    while (reached < line && block.next().isValid()) {
        block = block.next();
        ++reached;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.position());
    lastLine = reached;
    setTextCursor(cursor);
    setFocus(Qt::OtherFocusReason);
}
