#include "project/wholefile.h"

#include <QSaveFile>

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *errorString)
{
    QSaveFile file(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count:
    // through the buffer, commit() would not see it and would keep a cut file.
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (written && file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        written = false;
    }
    written = written && file.commit();
    if (!written && errorString)
        *errorString = file.errorString();
    return written;
}
