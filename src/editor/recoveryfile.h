#pragma once

#include "editor/diskstamp.h"
#include "editor/documentformat.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct Platform;

// The recovery of unsaved edits. While a document has changes not in its
// file, its edits go to a journal of its own in the recovery folder: first
// the text they start from (a copy of the file as it was read, or nothing for
// an untitled document), then each edit as one record, appended and flushed
// with fdatasync. Every record carries its length and checksum, so a journal
// cut in the middle of a write reads back as far as its last whole record.
//
// Each running program holds a lock in the folder (QLockFile, which names its
// process); the journals carry the name of their owner's lock, so a program
// only ever offers the journals of one that is no longer running.

// $XDG_STATE_HOME/tessaly/recovery, by default ~/.local/state/tessaly/recovery.
QString recoveryFolder();

// What a journal says about its document.
struct RecoveryHeader
{
    QString path;         // the file; empty for an untitled document
    QString untitledName; // the name an untitled document was shown with
    DocumentFormat format;
};

// A document as its journal gives it back.
struct RecoveredDocument
{
    QString journal; // the recovery file
    RecoveryHeader header;
    QString text;       // one LF between lines, as the document held it
    QDateTime lastEdit; // of the last edit read back
    DiskStamp base;     // the file as it was when the edits began
    bool textBase = false; // the edits start from the document's text, not a copy of its file
    int edits = 0;
    bool cut = false;   // a record at the end was incomplete or damaged
};

// The document a journal holds, as far as its whole records go; nothing when
// not even its start is whole. `platform` decodes the copy of the file.
std::optional<RecoveredDocument> readRecoveryFile(const QString &journal, const Platform &platform);
// The same from the journal's bytes.
std::optional<RecoveredDocument> parseRecoveryFile(const QByteArray &bytes, const Platform &platform);

// The journals in the recovery folder whose owner is not running, oldest
// first. Their owners' locks are taken, so that another program starting now
// does not offer them too; they stay taken until this one ends.
QStringList orphanedRecoveryFiles();

// Removes a journal offered by orphanedRecoveryFiles().
void removeRecoveryFile(const QString &journal);

// One document's journal, written by a thread of its own so that typing never
// waits for the disk.
class RecoveryJournal
{
public:
    RecoveryJournal();
    // Writes what is noted; the file stays (EditJournal discards it).
    ~RecoveryJournal();
    RecoveryJournal(const RecoveryJournal &) = delete;
    RecoveryJournal &operator=(const RecoveryJournal &) = delete;

    bool isOpen() const { return !path.isEmpty(); }
    QString fileName() const { return path; }

    // Starts a journal whose edits apply to the bytes of `file` as they were
    // when `stamp` was taken of them (copied into the journal by the writer),
    // or, when `file` is empty, to `text`.
    void open(const RecoveryHeader &header, const QString &file, const DiskStamp &stamp, const QString &text = {});
    // Names the next journal ahead, so that the first edit only starts it.
    void prepare();
    // An edit: `removed` characters at `position` replaced by `added`,
    // leaving the text `lengthAfter` characters long.
    void addEdit(qint64 position, qint64 removed, const QString &added, qint64 lengthAfter);
    // Whether edits wait to be written.
    bool hasPending() const { return !pending.isEmpty(); }
    // Hands the edits added since the last time to the writer.
    void flush();
    // Removes the journal, once the writes handed over before are done.
    void discard();
    // The file had changed before its copy was taken: the journal is worth
    // nothing and must start again from the document's text.
    bool baseLost() const;
    // When the last edits handed over reached the disk (ms since the epoch).
    qint64 lastWrittenAt() const;

    // Waits until every journal's writes handed over so far are done.
    static void waitForWrites();

    struct State;

private:
    std::shared_ptr<State> state;
    QByteArray pending;
    QString path;
    std::shared_ptr<State> prepared; // for the next open()
    std::function<void()> start;     // the journal's first write, until handed over
};
