#include "editor/documentfile.h"

#include "core/platform.h"
#include "core/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <new>
#include <utility>

class ReadAhead::Gate
{
public:
    void open()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        isOpen = true;
        opened.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [this] { return isOpen; });
    }

private:
    std::mutex mutex;
    std::condition_variable opened;
    bool isOpen = false;
};

namespace {

struct PendingRead
{
    QString path;  // absolute
    bool utf8Documents;
    bool documentsCrLf;
    ReadAhead read;
};

std::optional<PendingRead> pending;

// How much of a file is read first, for the lines it shows at once.
constexpr qint64 firstLinesBytes = 512 * 1024;

// The first lines of a large file, decoded as the whole file is. Unless the
// rest of it turns out to be in another encoding, which the document then
// finds out, they are how its text begins.
ReadAhead::FirstLines readFirstLines(const QString &path, const Platform &platform)
{
    const QFileInfo info(path);
    const qint64 size = info.size();
    // A file that would not fit is refused whole, with nothing shown first.
    const qint64 memory = physicalMemory();
    if (!info.isFile() || size <= 2 * firstLinesBytes || (memory > 0 && size > memory / 4))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(firstLinesBytes);
    // A line end is never part of a UTF-8 character.
    const qsizetype end = bytes.lastIndexOf('\n') + 1;
    if (end == 0)
        return {};
    QString text = decodeDocument(bytes.first(end), platform).text;
    // Characters the document holds as stand-ins come with the whole file.
    if (std::any_of(text.cbegin(), text.cend(), isKeptCharacter))
        return {};
    return {text, size};
}

} // namespace

DocumentFile readDocumentFile(const QString &path, const Platform &platform,
                              std::optional<QStringConverter::Encoding> encoding)
{
    DocumentFile file;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        file.status = DocumentFile::NotRegular;
        return file;
    }
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) {
        file.errorString = device.errorString();
        return file;
    }
    QByteArray bytes;
    if (!readWholeFile(device, &bytes, &file.errorString))
        return file;
    try {
        file.loaded = encoding ? decodeDocument(bytes, platform, *encoding) : decodeDocument(bytes, platform);
        // Only UTF-8 holds them, and only where its bytes hold E2 or EF, the
        // first bytes of their forms: most files are spared the look at
        // every character.
        if (file.loaded.format.encoding == QStringConverter::Utf8 && (bytes.contains('\xE2') || bytes.contains('\xEF')))
            file.kept = standInKeptCharacters(file.loaded.text);
    } catch (const std::bad_alloc &) {
        // The bytes fitted, their text does not.
        file.errorString = notEnoughMemoryReason();
        return file;
    }
    file.status = DocumentFile::Read;
    return file;
}

QString fileToReadAhead(int argc, const char *const argv[])
{
    if (argc < 2 || argv[1][0] == '-')
        return QString();
    return QString::fromLocal8Bit(argv[1]);
}

QStringList commandLineFiles(const QStringList &arguments)
{
    return arguments.mid(1);
}

void readAhead(const QString &path, const Platform &platform)
{
    // Qt takes the first thread that uses it for the main thread, the one the
    // application must be created in: this one, not the reader, whose file is
    // an object too.
    QThread::currentThread();
    // The first lines are handed over as soon as they are read, so that they
    // show while the rest is read and decoded.
    std::promise<ReadAhead::FirstLines> first;
    std::shared_future<ReadAhead::FirstLines> firstLines = first.get_future().share();
    auto gate = std::make_shared<ReadAhead::Gate>();
    std::future<DocumentFile> whole =
        std::async(std::launch::async, [path, platform, gate, first = std::move(first)]() mutable {
            ReadAhead::FirstLines lines = readFirstLines(path, platform);
            const bool shown = !lines.text.isEmpty();
            first.set_value(std::move(lines));
            if (shown)
                gate->wait();
            return readDocumentFile(path, platform);
        });
    pending.emplace(PendingRead{QFileInfo(path).absoluteFilePath(), platform.utf8Documents, platform.documentsCrLf,
                                ReadAhead(std::move(firstLines), std::move(whole), std::move(gate))});
}

std::optional<ReadAhead> takeReadAhead(const QString &path, const Platform &platform)
{
    if (!pending || pending->path != QFileInfo(path).absoluteFilePath()
        || pending->utf8Documents != platform.utf8Documents || pending->documentsCrLf != platform.documentsCrLf)
        return std::nullopt;
    std::optional<ReadAhead> read(std::move(pending->read));
    pending.reset();
    return read;
}

ReadAhead::~ReadAhead()
{
    // Not to wait for ever for a reader that waits for the word.
    if (gate)
        gate->open();
}

void ReadAhead::readTheRest()
{
    gate->open();
}

DocumentFile ReadAhead::take()
{
    gate->open();
    return whole.get();
}

bool ReadAhead::isRead() const
{
    return whole.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
