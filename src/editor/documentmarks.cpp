#include "editor/documentmarks.h"

#include "project/compilermessage.h"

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
        if (diagnostic.line < 1 || std::max(diagnostic.line, diagnostic.endLine) > lines)
            return false;
        const bool shown = diagnostic.source == DiagnosticSource::Build;
        const QTextCursor start = cursorAt(diagnostic.line, diagnostic.column, shown);
        const QTextCursor end =
            diagnostic.endLine > 0 ? cursorAt(diagnostic.endLine, diagnostic.endColumn, shown) : start;
        anchored.append({diagnostic, start, end});
        return true;
    });
    return anchored.size() > before;
}

QTextCursor DocumentMarks::cursorAt(int line, int column, bool shownColumn) const
{
    const QTextBlock block = document->findBlockByNumber(line - 1);
    // The compilers of a build count the columns a line takes on screen,
    // with its tabs widened; a code model counts characters.
    if (shownColumn && column > 0)
        column = characterColumn(block.text(), column);
    // A column past the end of its line (a tool counting bytes, a line
    // since shortened) stays on that line.
    const int offset = std::clamp(column - 1, 0, block.length() - 1);
    QTextCursor cursor(document);
    cursor.setPosition(block.position() + offset);
    return cursor;
}
