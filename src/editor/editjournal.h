#pragma once

#include "editor/diskstamp.h"
#include "editor/recoveryfile.h"

#include <QObject>
#include <QTimer>

#include <functional>

class QTextDocument;

// Keeps a document's unsaved edits in a recovery journal: each edit is noted
// as it is made (a few bytes, on the GUI thread), and what was noted goes to
// the disk, on the journal's own thread, 2 s after the last edit when typing
// pauses, and at least every 10 s while it goes on. The journal starts with
// the first edit and goes when the document is back to its file (saved,
// read again, its edits undone); a close that drops the edits discards it.
// Changes made while the document cannot be undone (a file coming in) are not
// edits.
class EditJournal : public QObject
{
    Q_OBJECT

public:
    static constexpr int pauseMs = 2000;
    static constexpr int typingMs = 10000;

    // `header` tells the journal, when it starts, what the document is.
    EditJournal(QTextDocument *document, std::function<RecoveryHeader()> header, QObject *parent = nullptr);
    ~EditJournal() override;

    // Off: no journal is kept, and the one kept is removed.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled; }
    // The document now holds the text of `file` (empty: an untitled
    // document's text, or none), as `stamp` saw it: the journal kept so far
    // is removed.
    void setBase(const QString &file, const DiskStamp &stamp);
    // The document's edits are dropped (a close without saving).
    void discard();
    // Writes what was noted now rather than later.
    void flush();
    // Keeps the document's whole text, which nothing else holds any longer
    // (its file went away, or changed under unsaved edits).
    void keepText();

    QString fileName() const { return journal.fileName(); }
    qint64 lastWrittenAt() const { return journal.lastWrittenAt(); }

private:
    void noteChange(int position, int removed, int added);
    void open();

    QTextDocument *document;
    std::function<RecoveryHeader()> header;
    RecoveryJournal journal;
    QString baseFile;
    DiskStamp baseStamp;
    bool enabled = true;
    QTimer pause;
    QTimer typing;
};
