#include "core/wholefile.h"


#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <new>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString notEnoughMemoryReason()
{
    return QCoreApplication::translate("TessalyWindow", "there is not enough memory to hold it");
}

qint64 physicalMemory()
{
#ifdef Q_OS_UNIX
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return qint64(pages) * pageSize;
#endif
    return 0;
}

bool readWholeFile(QFile &file, QByteArray *bytes, QString *errorString)
{
    const auto failed = [&](const QString &reason) {
        if (errorString)
            *errorString = reason;
        return false;
    };
    // A file larger than the memory is refused before anything is taken for
    // it; one that fits but leaves too little beside it fails when the
    // memory is asked for.
    const qint64 memory = physicalMemory();
    if (memory > 0 && file.size() > memory)
        return failed(notEnoughMemoryReason());
    try {
        // The size is only what the file had when asked: it may grow or shrink
        // while it is read, and a file of the system may say 0 and hold more.
        QByteArray read(file.size(), Qt::Uninitialized);
        qint64 got = 0;
        while (got < read.size()) {
            const qint64 count = file.read(read.data() + got, read.size() - got);
            if (count < 0)
                return failed(file.errorString());
            if (count == 0)
                break;
            got += count;
        }
        read.truncate(got);
        read += file.readAll();
        *bytes = std::move(read);
    } catch (const std::bad_alloc &) {
        return failed(notEnoughMemoryReason());
    }
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    return true;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count:
    // through the buffer, commit() would not see it and would keep a cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    // A write cut short (the disk filled up, a size limit was reached) says why
    // only when the rest is tried again.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 count = file.write(bytes.constData() + written, bytes.size() - written);
        if (count <= 0)
            break;
        written += count;
    }
    if (written != bytes.size()) {
        // The system's reason, taken before cancelling replaces it with its own.
        if (errorString)
            *errorString = file.error() != QFileDevice::NoError
                               ? file.errorString()
                               : QCoreApplication::translate("TessalyWindow", "only part of the file could be written");
        file.cancelWriting();
        file.commit();
        return false;
    }
    if (!file.commit()) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    return true;
}
