/*
 * Keeps unsaved edits in journals on disk and rebuilds documents from the journals that ended
 * programs left. The RecoveryJournal methods build records in memory on the caller's thread and
 * post jobs; the thread in Writer writes and removes the files, and both sides share a State. Jobs
 * run in the order posted, so a journal's start lands before its edits and its removal comes after
 * both. Reading goes the other way: parseRecoveryFile() replays the edits over the base text and
 * stops at the first record that does not fit. The owners' map, guarded by ownersMutex, links
 * journal names to lock files, which tell orphans from journals in use.
 */
#include "editor/recoveryfile.h"

#include "core/platform.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QByteArray magic = QByteArrayLiteral("TESSALY-RECOVERY 1\n");
const QLatin1String journalSuffix(".recovery");
const QLatin1String lockSuffix(".lock");

// These values are stored in the journals, so changing one makes journals already on disk
// unreadable. A new kind of record needs a new value; the reader skips kinds it does not know once
// the header is read.
enum RecordType : quint8 { HeaderRecord = 'H', EditRecord = 'E' };
enum BaseKind : quint8 { BaseText = 0, BaseFile = 1 };

// The usual reflected CRC-32, a byte at a time through a table built on the first call. Empty
// input gives 0, and the text "123456789" gives 0xCBF43926.
quint32 crc32(const char *data, qsizetype size)
{
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A record: its length and checksum (little-endian), then its bytes.
void appendRecord(QByteArray &out, const QByteArray &payload)
{
    const quint32 size = quint32(payload.size());
    const quint32 sum = crc32(payload.constData(), payload.size());
    char head[8];
    // Lowest byte first, whatever the machine's own order: a payload of 300 bytes (0x12C) starts
    // with 2C 01 00 00.
    for (int i = 0; i < 4; ++i) {
        head[i] = char((size >> (8 * i)) & 0xFF);
        head[4 + i] = char((sum >> (8 * i)) & 0xFF);
    }
    out.append(head, 8);
    out.append(payload);
}

// Reads back four bytes from appendRecord(): 2C 01 00 00 gives 0x2C + (1 << 8) = 300. Without the
// cast to quint8, a byte from 0x80 up could be sign-extended and set the higher bits. The caller
// makes sure that four bytes are there.
quint32 readLittle(const char *p)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(p[i])) << (8 * i);
    return v;
}

// Any encoding but Latin1 is stored as 0, which reads back as UTF-8.
quint8 encodingCode(QStringConverter::Encoding encoding)
{
    return encoding == QStringConverter::Latin1 ? 1 : 0;
}

// The header's fields without the base text, which open() appends to the same payload. Order,
// types and stream version must match the reads in parseRecoveryFile().
QByteArray headerPayload(const RecoveryHeader &header, quint8 kind, const DiskStamp &stamp)
{
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint8(HeaderRecord) << header.path << header.untitledName << encodingCode(header.format.encoding)
        << header.format.byteOrderMark << quint8(header.format.lineEnd) << qint64(QDateTime::currentMSecsSinceEpoch())
        << kind << stamp.exists << stamp.size << stamp.modifiedNs << stamp.inode;
    return payload;
}

// The lock of this program in each recovery folder it has used, and those of
// the owners it took over.
struct Owner
{
    QString id;
    std::unique_ptr<QLockFile> lock;
    // Held, not just tried: destroying a QLockFile releases it, and another program could then
    // claim the same journals.
    std::vector<std::unique_ptr<QLockFile>> taken;
    QSet<QString> takenOver;
    int serial = 0;
};

// Guards the map and the Owner objects in it. ownerIn() does not lock it, so its callers must hold
// it.
std::mutex ownersMutex;
std::map<QString, Owner> &owners()
{
    static std::map<QString, Owner> map;
    return map;
}

// This program's owner in the folder, its lock taken on first use.
Owner &ownerIn(const QString &folder)
{
    Owner &owner = owners()[folder];
    if (!owner.lock) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The time keeps apart two programs that got the same process id one after the other.
        // Process 4321 at 1700000000000 ms becomes "4321-loyw3v28".
        owner.id = QStringLiteral("%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(QDateTime::currentMSecsSinceEpoch(), 0, 36);
        owner.lock = std::make_unique<QLockFile>(QDir(folder).filePath(owner.id + lockSuffix));
        // Only a process that is gone leaves a stale lock, however old it is.
        owner.lock->setStaleLockTime(0);
        owner.lock->tryLock(0);
    }
    return owner;
}

// Takes the name without its suffix and drops the serial number: "4321-loyw3v28-2" gives
// "4321-loyw3v28". A name with no dash, or with its last dash in front, gives an empty owner, and
// the caller skips that file.
QString ownerOf(const QString &journalName)
{
    const qsizetype dash = journalName.lastIndexOf(QLatin1Char('-'));
    return dash > 0 ? journalName.first(dash) : QString();
}

// The writer: one thread for every journal, doing the jobs in the order given.
class Writer
{
public:
    // Started before the first edit, which is not to wait for a new thread.
    Writer() : thread([this] { run(); }) {}
    // Jobs still queued are run before the thread ends, so what a journal flushed last is still
    // written at exit.
    ~Writer()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }

    void post(std::function<void()> job)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            jobs.push_back(std::move(job));
        }
        wake.notify_all();
    }

    // An empty queue is not enough: the last job has left it while it still runs, hence `busy`.
    // Calling this from a job would wait forever.
    void waitIdle()
    {
        std::unique_lock<std::mutex> lock(mutex);
        idle.wait(lock, [this] { return jobs.empty() && !busy; });
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty())
                return; // stopping, with nothing left to write
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // The job runs unlocked, so post() does not wait for the disk meanwhile.
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            if (jobs.empty())
                idle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    bool busy = false;
    bool stopping = false;
    // Declared last, so that the mutex, the conditions and the flags exist before run() starts
    // using them.
    std::thread thread;
};

Writer &writer()
{
    static Writer instance;
    return instance;
}

// flush() only empties Qt's own buffer into the system; fdatasync then asks for the data to reach
// the disk.
void syncToDisk(QFile &file)
{
    file.flush();
#ifdef Q_OS_UNIX
    ::fdatasync(file.handle());
#endif
}

} // namespace

// Jobs hold it by shared_ptr, so it outlives a journal destroyed with writes still queued. `file`
// is used in jobs alone; the atomics carry results back to the caller's thread.
struct RecoveryJournal::State
{
    QString path;
    QFile file;                // open for appending once the start is written
    std::atomic<bool> baseLost{false};
    std::atomic<qint64> writtenAt{0};
};

QString recoveryFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is ignored, as it would make the folder depend on the current directory.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QLatin1String("/.local/state");
    return state + QLatin1String("/tessaly/recovery");
}

std::optional<RecoveredDocument> readRecoveryFile(const QString &journal, const Platform &platform)
{
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<RecoveredDocument> document = parseRecoveryFile(file.readAll(), platform);
    if (document)
        document->journal = journal;
    return document;
}

std::optional<RecoveredDocument> parseRecoveryFile(const QByteArray &bytes, const Platform &platform)
{
    if (!bytes.startsWith(magic))
        return std::nullopt;
    RecoveredDocument document;
    qsizetype at = magic.size();
    bool started = false;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8) {
            document.cut = true;
            break;
        }
        const quint32 size = readLittle(bytes.constData() + at);
        const quint32 sum = readLittle(bytes.constData() + at + 4);
        // The length is checked first, as the checksum reads that many bytes. With 20 bytes left,
        // a payload can have 12 at most.
        if (qint64(size) > bytes.size() - at - 8 || crc32(bytes.constData() + at + 8, size) != sum) {
            document.cut = true;
            break;
        }
        QDataStream in(bytes.sliced(at + 8, size));
        in.setVersion(QDataStream::Qt_6_0);
        // Moved on before the type is looked at, so that `continue` lands on the next record.
        at += 8 + size;
        quint8 type = 0;
        in >> type;
        if (!started) {
            if (type != HeaderRecord)
                return std::nullopt;
            quint8 encoding = 0, lineEnd = 0, kind = 0;
            qint64 created = 0;
            in >> document.header.path >> document.header.untitledName >> encoding
                >> document.header.format.byteOrderMark >> lineEnd >> created >> kind >> document.base.exists
                >> document.base.size >> document.base.modifiedNs >> document.base.inode;
            document.header.format.encoding = encoding == 1 ? QStringConverter::Latin1 : QStringConverter::Utf8;
            document.header.format.lineEnd = LineEnd(std::min<quint8>(lineEnd, quint8(LineEnd::Cr)));
            // Stands until an edit is read back; a journal without edits reports when its start
            // was written.
            document.lastEdit = QDateTime::fromMSecsSinceEpoch(created);
            if (kind == BaseFile) {
                QByteArray base;
                in >> base;
                QString text = decodeDocument(base, platform, document.header.format.encoding).text;
                standInKeptCharacters(text);
                document.text = std::move(text);
            } else {
                in >> document.text;
                document.textBase = true;
            }
            if (in.status() != QDataStream::Ok)
                return std::nullopt;
            started = true;
            continue;
        }
        if (type != EditRecord)
            continue; // a later kind of record
        qint64 time = 0, position = 0, removed = 0, lengthAfter = 0;
        QString added;
        in >> time >> position >> removed >> added >> lengthAfter;
        if (in.status() != QDataStream::Ok || position < 0 || position > document.text.size() || removed < 0) {
            document.cut = true;
            break;
        }
        // Removing past the end is cut to what is there. In a text of 5, removing 4 at position 3
        // removes 2; with 1 character added, lengthAfter must be 5 - 2 + 1 = 4.
        removed = std::min(removed, document.text.size() - position);
        if (document.text.size() - removed + added.size() != lengthAfter) {
            // Not the text the edit was made on: what came before is kept.
            document.cut = true;
            break;
        }
        document.text.replace(position, removed, added);
        document.lastEdit = QDateTime::fromMSecsSinceEpoch(time);
        ++document.edits;
    }
    if (!started)
        return std::nullopt;
    return document;
}

QStringList orphanedRecoveryFiles()
{
    const QString folder = recoveryFolder();
    const std::lock_guard<std::mutex> lock(ownersMutex);
    Owner &self = ownerIn(folder);
    QDir dir(folder);
    // QDir::Time puts the newest first, so reversing it gives the oldest first.
    const QFileInfoList journals =
        dir.entryInfoList({QLatin1String("*") + journalSuffix}, QDir::Files, QDir::Time | QDir::Reversed);
    QHash<QString, bool> gone; // by owner
    QStringList orphans;
    for (const QFileInfo &info : journals) {
        const QString owner = ownerOf(info.completeBaseName());
        if (owner.isEmpty() || owner == self.id)
            continue;
        auto known = gone.find(owner);
        if (known == gone.end()) {
            // On a later call this program already holds the lock, and a second QLockFile could
            // not take it; the set remembers it.
            bool free = self.takenOver.contains(owner);
            if (!free) {
                auto ownerLock = std::make_unique<QLockFile>(dir.filePath(owner + lockSuffix));
                ownerLock->setStaleLockTime(0);
                // A lock that can be taken belongs to no running program.
                free = ownerLock->tryLock(0);
                if (free) {
                    self.taken.push_back(std::move(ownerLock));
                    self.takenOver.insert(owner);
                }
            }
            known = gone.insert(owner, free);
        }
        if (*known)
            orphans.append(info.absoluteFilePath());
    }
    // The locks of programs that ended without a journal left (killed while
    // nothing was modified): removed, as a running program would not be.
    for (const QFileInfo &info : dir.entryInfoList({QLatin1String("*") + lockSuffix}, QDir::Files)) {
        const QString owner = info.completeBaseName();
        if (owner == self.id || gone.contains(owner) || self.takenOver.contains(owner))
            continue;
        QLockFile stale(info.absoluteFilePath());
        stale.setStaleLockTime(0);
        // Taking a stale lock replaces its file, and unlocking deletes it. A running program's
        // lock cannot be taken and stays.
        if (stale.tryLock(0))
            stale.unlock();
    }
    return orphans;
}

// Returns before the file is gone; waitForWrites() waits for the removal.
void removeRecoveryFile(const QString &journal)
{
    // After the writes handed over before: a journal that takes its place is
    // written first.
    writer().post([journal] { QFile::remove(journal); });
}

RecoveryJournal::RecoveryJournal()
{
    writer();
}

RecoveryJournal::~RecoveryJournal()
{
    // Does not wait for the disk: the queued jobs keep the State alive.
    flush();
}


void RecoveryJournal::open(const RecoveryHeader &header, const QString &file, const DiskStamp &stamp,
                           const QString &text)
{
    if (isOpen())
        discard();
    prepare();
    state = std::exchange(prepared, nullptr);
    path = state->path;
    pending.clear();
    // Handed to the writer with the first edits: the key that starts the
    // journal does not wait for the writer to be woken.
    start = [state = state, header, file, stamp, text] {
        QByteArray payload = headerPayload(header, file.isEmpty() ? BaseText : BaseFile, stamp);
        {
            // Append keeps the header fields already in the payload; the base follows them in the
            // same record.
            QDataStream out(&payload, QIODevice::WriteOnly | QIODevice::Append);
            out.setVersion(QDataStream::Qt_6_0);
            if (file.isEmpty()) {
                out << text;
            } else {
                QFile source(file);
                QByteArray bytes;
                // The stamp is taken after the read, so a change made during the read shows too. A
                // file that cannot be opened also counts as lost.
                if (!source.open(QIODevice::ReadOnly) || (bytes = source.readAll(), diskStamp(file) != stamp)) {
                    state->baseLost = true;
                    return;
                }
                out << bytes;
            }
        }
        QByteArray start = magic;
        appendRecord(start, payload);
        // The start of the journal appears whole or not at all.
        QSaveFile save(state->path);
        if (!save.open(QIODevice::WriteOnly) || save.write(start) != start.size() || !save.commit())
            return;
        state->file.setFileName(state->path);
        if (state->file.open(QIODevice::WriteOnly | QIODevice::Append))
            state->writtenAt = QDateTime::currentMSecsSinceEpoch();
    };
}

void RecoveryJournal::prepare()
{
    if (prepared)
        return;
    const QString folder = recoveryFolder();
    prepared = std::make_shared<State>();
    const std::lock_guard<std::mutex> lock(ownersMutex);
    Owner &owner = ownerIn(folder);
    // Only the name is reserved; no file is created yet. The serial goes up each time, so a
    // journal does not reuse the name of one whose removal is still queued.
    prepared->path = QDir(folder).filePath(QStringLiteral("%1-%2").arg(owner.id).arg(++owner.serial) + journalSuffix);
}

// Adds the record to `pending` in memory; nothing reaches the writer before flush(). Adding "ab"
// makes a payload of 41 bytes, 49 with its length and checksum.
void RecoveryJournal::addEdit(qint64 position, qint64 removed, const QString &added, qint64 lengthAfter)
{
    if (!isOpen())
        return;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint8(EditRecord) << qint64(QDateTime::currentMSecsSinceEpoch()) << position << removed << added
        << lengthAfter;
    appendRecord(pending, payload);
}

void RecoveryJournal::flush()
{
    if (!isOpen() || (pending.isEmpty() && !start))
        return;
    // Posted ahead of the records, which need the file it opens, and even when no edit is pending.
    if (start)
        writer().post(std::exchange(start, nullptr));
    if (pending.isEmpty())
        return;
    writer().post([state = state, records = std::exchange(pending, QByteArray())] {
        // Closed when the start was not written; records without it could not be read back.
        if (!state->file.isOpen())
            return;
        if (state->file.write(records) == records.size()) {
            syncToDisk(state->file);
            state->writtenAt = QDateTime::currentMSecsSinceEpoch();
        }
    });
}

void RecoveryJournal::discard()
{
    if (!isOpen())
        return;
    pending.clear();
    if (start) {
        // Never written: there is no file to remove.
        start = nullptr;
        state.reset();
        path.clear();
        return;
    }
    // Hands the State over to the job, so baseLost() and lastWrittenAt() answer false and 0 from
    // here on.
    writer().post([state = std::exchange(state, nullptr)] {
        state->file.close();
        QFile::remove(state->path);
    });
    path.clear();
}

// Known only once the writer has run the start, so it stays false until some time after the first
// flush().
bool RecoveryJournal::baseLost() const
{
    return state && state->baseLost;
}

qint64 RecoveryJournal::lastWrittenAt() const
{
    return state ? state->writtenAt.load() : 0;
}

// Waits for the queue shared by all journals, including jobs posted during the wait.
void RecoveryJournal::waitForWrites()
{
    writer().waitIdle();
}
