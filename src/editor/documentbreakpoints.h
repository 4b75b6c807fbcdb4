#pragma once

#include <QList>
#include <QString>
#include <QTextCursor>

class QTextDocument;

// The breakpoints of one document, each anchored to its text as the
// diagnostics marks are: a breakpoint follows its line as lines are inserted
// or removed above it. Keys are the debugger front end's own.
class DocumentBreakpoints
{
public:
    struct Breakpoint
    {
        int key = 0;
        QTextCursor at; // the start of its line
        bool enabled = true;
        bool placed = true;  // false once the debugger said it could not place it
        QString reason;      // why not
        int givenLine = 0;   // as last set, for a text read again
        // From 1, where the breakpoint's line is now.
        int line() const { return at.blockNumber() + 1; }
    };

    explicit DocumentBreakpoints(QTextDocument *document) : document(document) {}

    // Adds the breakpoint, or moves and updates the one of that key. A line
    // not in the document yet (a file still loading) is taken by anchor().
    void set(int key, int line, bool enabled = true, bool placed = true, const QString &reason = QString());
    bool remove(int key);
    void clear();
    // Anchors what set() could not; true when a breakpoint was added.
    bool anchor();
    // Anchors them all again at the lines they were set on, on a text read again.
    void reset();

    const QList<Breakpoint> &breakpoints() const { return anchored; }
    // The first breakpoint on a line (from 1), or none.
    const Breakpoint *at(int line) const;

private:
    struct Entry
    {
        int key;
        int line;
        bool enabled;
        bool placed;
        QString reason;
    };
    bool place(const Entry &entry);

    QTextDocument *document;
    QList<Breakpoint> anchored;
    QList<Entry> waiting;
};
