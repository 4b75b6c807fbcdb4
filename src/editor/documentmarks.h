#pragma once

#include "project/diagnostics.h"

#include <QList>
#include <QTextCursor>

class QTextDocument;

// What the tools said of one document, each anchored to its text: a mark
// follows its line as lines are inserted or removed above it, until the
// diagnostics are replaced.
class DocumentMarks
{
public:
    struct Mark
    {
        Diagnostic diagnostic;
        QTextCursor start; // at the diagnostic's line and column
        QTextCursor end;   // past its range; at `start` when it gave none
        // From 1, where the mark's line is now.
        int line() const { return start.blockNumber() + 1; }
    };

    explicit DocumentMarks(QTextDocument *document) : document(document) {}

    // The marks of these diagnostics in place of the ones before. A line not
    // in the document yet (a file still loading) is marked by anchor().
    void set(const QList<Diagnostic> &diagnostics);
    // Anchors what set() could not; true when a mark was added.
    bool anchor();
    // Anchors the last diagnostics set afresh, on a text read again.
    void reset() { set(given); }

    const QList<Mark> &marks() const { return anchored; }
    bool isEmpty() const { return anchored.isEmpty(); }

private:
    // `shownColumn`: the column counts screen columns, a tab to the next multiple of 8.
    QTextCursor cursorAt(int line, int column, bool shownColumn) const;

    QTextDocument *document;
    QList<Diagnostic> given;
    QList<Mark> anchored;
    QList<Diagnostic> waiting;
};
