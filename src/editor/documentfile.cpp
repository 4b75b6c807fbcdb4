#include "editor/documentfile.h"

#include "project/platform.h"
#include "project/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <future>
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
    QByteArray bytes;
    if (!device.open(QIODevice::ReadOnly) || !readWholeFile(device, &bytes)) {
        file.errorString = device.errorString();
        return file;
    }
    file.loaded = encoding ? decodeDocument(bytes, platform, *encoding) : decodeDocument(bytes, platform);
    file.status = DocumentFile::Read;
    return file;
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
