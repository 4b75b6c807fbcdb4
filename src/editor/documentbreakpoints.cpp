/*
 * Keeps each breakpoint in one of two lists: anchored, with a cursor in the text, or waiting,
 * while its line is outside the document. set() files it, anchor() moves waiting ones over once
 * their lines exist, and reset() sends them all through waiting again.
 */
#include "editor/documentbreakpoints.h"

#include <QTextBlock>
#include <QTextDocument>

bool DocumentBreakpoints::place(const Entry &entry)
{
    if (entry.line < 1 || entry.line > document->blockCount())
        return false;
    QTextCursor cursor(document);
    cursor.setPosition(document->findBlockByNumber(entry.line - 1).position());
    anchored.append({entry.key, cursor, entry.enabled, entry.placed, entry.reason, entry.line});
    return true;
}

void DocumentBreakpoints::set(int key, int line, bool enabled, bool placed, const QString &reason)
{
    // Dropping the key from both lists first keeps it from being held twice.
    remove(key);
    const Entry entry{key, line, enabled, placed, reason};
    if (!place(entry))
        waiting.append(entry);
}

bool DocumentBreakpoints::remove(int key)
{
    const qsizetype removed = anchored.removeIf([key](const Breakpoint &b) { return b.key == key; })
                            + waiting.removeIf([key](const Entry &e) { return e.key == key; });
    return removed > 0;
}

void DocumentBreakpoints::clear()
{
    anchored.clear();
    waiting.clear();
}

bool DocumentBreakpoints::anchor()
{
    const qsizetype before = anchored.size();
    // An entry that place() accepts is already in anchored, so it leaves waiting; the rest stay.
    waiting.removeIf([this](const Entry &entry) { return place(entry); });
    return anchored.size() > before;
}

void DocumentBreakpoints::reset()
{
    QList<Entry> entries = waiting;
    for (const Breakpoint &b : std::as_const(anchored))
        entries.append({b.key, b.givenLine, b.enabled, b.placed, b.reason});
    clear();
    waiting = entries;
    anchor();
}

const DocumentBreakpoints::Breakpoint *DocumentBreakpoints::at(int line) const
{
    for (const Breakpoint &b : anchored) {
        if (b.line() == line)
            return &b;
    }
    return nullptr;
}
