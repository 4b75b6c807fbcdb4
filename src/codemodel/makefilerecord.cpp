/*
 * Records the path, size, time and SHA-256 of a Makefile as a small JSON file, and later tells
 * whether the Makefile still has the recorded path and content. remember() is to run right after
 * the Makefile is written, as it records whatever is there at that moment. Both functions get the
 * digest from digestOf(), and any failure to read ends in false.
 */
#include "codemodel/makefilerecord.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace MakefileRecord {

namespace {

// Makefiles are small; one larger than this is no qmake's and is never trusted.
constexpr qint64 largestMakefile = 64LL * 1024 * 1024;

// An empty result means failure, and `size` is then left as it was. A real digest has 64 hex
// digits, even for an empty file, so the two cannot be confused.
QByteArray digestOf(const QString &makefile, qint64 *size)
{
    QFile file(makefile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestMakefile)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    *size = file.size();
    return hash.result().toHex();
}

} // namespace

bool remember(const QString &makefile, const QString &recordFile)
{
    qint64 size = 0;
    const QByteArray digest = digestOf(makefile, &size);
    if (digest.isEmpty())
        return false;
    const QJsonObject record{{QStringLiteral("file"), QFileInfo(makefile).absoluteFilePath()},
                             {QStringLiteral("size"), size},
                             {QStringLiteral("modified"), QFileInfo(makefile).lastModified().toMSecsSinceEpoch()},
                             {QStringLiteral("sha256"), QString::fromLatin1(digest)}};
    QDir().mkpath(QFileInfo(recordFile).absolutePath());
    // QSaveFile writes to a temporary file, so an earlier record stays in place until commit()
    // replaces it.
    QSaveFile out(recordFile);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(record).toJson());
    return out.commit();
}

bool matches(const QString &makefile, const QString &recordFile)
{
    QFile in(recordFile);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject record = QJsonDocument::fromJson(in.read(4096)).object();
    const QString digest = record.value(QLatin1String("sha256")).toString();
    // The check for an empty digest matters: digestOf() returns an empty one for an unreadable
    // Makefile, and the two would compare equal below. Path and size are compared first because
    // they spare the hashing.
    if (digest.isEmpty() || record.value(QLatin1String("file")).toString() != QFileInfo(makefile).absoluteFilePath()
        || record.value(QLatin1String("size")).toInteger(-1) != QFileInfo(makefile).size())
        return false;
    qint64 size = 0;
    return digestOf(makefile, &size) == digest.toLatin1();
}

} // namespace MakefileRecord
