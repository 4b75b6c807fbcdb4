/*
 * Turns diagnostics into text cursors that move with edits, holding back those whose lines the
 * document lacks until a later anchor() finds them.
 */
#include "editor/documentmarks.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

void DocumentMarks::set(const QList<Diagnostic> &diagnostics)
{
    given = diagnostics;
    anchored.clear();
    waiting = diagnostics;
    anchor();
}

bool DocumentMarks::anchor()
{
    const qsizetype before = anchored.size();
    const int lines = document->blockCount();
    waiting.removeIf([&](const Diagnostic &diagnostic) {
        // A range waits until its last line exists too; a line below 1 is never anchored.
        if (diagnostic.line < 1 || std::max(diagnostic.line, diagnostic.endLine) > lines)
            return false;
        const QTextCursor start = cursorAt(diagnostic.line, diagnostic.column);
        const QTextCursor end = diagnostic.endLine > 0 ? cursorAt(diagnostic.endLine, diagnostic.endColumn) : start;
        anchored.append({diagnostic, start, end});
        return true;
    });
    return anchored.size() > before;
}

// The line must exist, as anchor() checks first. A block's length counts its separator: for "abc",
// length 4, column 9 gives offset 3, the line's end.
QTextCursor DocumentMarks::cursorAt(int line, int column) const
{
    const QTextBlock block = document->findBlockByNumber(line - 1);
    // A column past the end of its line (a tool counting bytes, a line
    // since shortened) stays on that line.
    const int offset = std::clamp(column - 1, 0, block.length() - 1);
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + offset);
    return cursor;
}
