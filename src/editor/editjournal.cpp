#include "editor/editjournal.h"

#include "editor/documentformat.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

EditJournal::EditJournal(QTextDocument *followed, std::function<RecoveryHeader()> describe, QObject *parent)
    : QObject(parent), document(followed), header(std::move(describe))
{
    pause.setSingleShot(true);
    pause.setInterval(pauseMs);
    typing.setSingleShot(true);
    typing.setInterval(typingMs);
    connect(&pause, &QTimer::timeout, this, &EditJournal::flush);
    connect(&typing, &QTimer::timeout, this, &EditJournal::flush);
    connect(document, &QTextDocument::contentsChange, this, &EditJournal::noteChange);
    connect(document, &QTextDocument::modificationChanged, this, [this](bool modified) {
        // Back to the text of its file: nothing to recover.
        if (!modified && document->isUndoRedoEnabled())
            discard();
    });
}

EditJournal::~EditJournal()
{
    // Only a program that does not end normally leaves its journals behind.
    journal.discard();
}

void EditJournal::setEnabled(bool on)
{
    if (on == enabled)
        return;
    enabled = on;
    if (!enabled)
        discard();
    else if (document->isModified())
        open(); // from the text as it is now
}

void EditJournal::setBase(const QString &file, const DiskStamp &stamp)
{
    discard();
    baseFile = file;
    baseStamp = stamp;
    if (enabled)
        journal.prepare();
}

void EditJournal::discard()
{
    pause.stop();
    typing.stop();
    journal.discard();
}

void EditJournal::open()
{
    // Where the edits are not made on the file as it was read, they start
    // from a copy of the text.
    if (document->isModified() || baseFile.isEmpty())
        journal.open(header(), QString(), DiskStamp(), document->isModified() ? withLineFeeds(document->toRawText()) : QString());
    else
        journal.open(header(), baseFile, baseStamp);
}

void EditJournal::noteChange(int position, int removed, int added)
{
    // A file coming in, or a document being set up.
    if (!enabled || !document->isUndoRedoEnabled())
        return;
    const int length = document->characterCount() - 1;
    const int end = std::clamp(position + added, position, length);
    QString text;
    if (end > position) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        text = withLineFeeds(cursor.selectedText());
    }
    if (!journal.isOpen()) {
        // The first edit: the journal starts from the text before it, which
        // is the file's (or, untitled, nothing); the edit follows.
        journal.open(header(), baseFile, baseStamp);
    }
    journal.addEdit(position, removed, text, length);
    pause.start();
    if (!typing.isActive())
        typing.start();
}

void EditJournal::keepText()
{
    if (!enabled)
        return;
    // A journal started on the file may not have its copy of it yet, and the
    // file no longer holds what the edits apply to: it starts again from the
    // document's text, at once rather than at the next edit. It keeps the
    // file's stamp of when the edits began, so that the recovery can tell the
    // file changed since.
    journal.discard();
    journal.open(header(), QString(), baseFile.isEmpty() ? DiskStamp() : baseStamp, withLineFeeds(document->toRawText()));
    flush();
}

void EditJournal::flush()
{
    pause.stop();
    typing.stop();
    if (journal.baseLost()) {
        // The file changed before its copy was taken: the journal starts
        // again from the document's text.
        journal.discard();
        journal.open(header(), QString(), DiskStamp(), withLineFeeds(document->toRawText()));
    }
    journal.flush();
}
