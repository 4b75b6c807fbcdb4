#include "editor/documentfile.h"

#include "project/platform.h"
#include "project/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <future>
#include <new>
#include <utility>

namespace {

struct PendingRead
{
    QString path;  // absolute
    bool utf8Documents;
    bool documentsCrLf;
    std::future<DocumentFile> result;
};

std::optional<PendingRead> pending;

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
    pending.emplace(PendingRead{QFileInfo(path).absoluteFilePath(), platform.utf8Documents, platform.documentsCrLf,
                                std::async(std::launch::async, readDocumentFile, path, platform, std::nullopt)});
}

std::optional<DocumentFile> takeReadAhead(const QString &path, const Platform &platform)
{
    if (!pending || pending->path != QFileInfo(path).absoluteFilePath()
        || pending->utf8Documents != platform.utf8Documents || pending->documentsCrLf != platform.documentsCrLf)
        return std::nullopt;
    DocumentFile file = pending->result.get();
    pending.reset();
    return file;
}
