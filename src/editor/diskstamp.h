#pragma once

#include <QString>
#include <QtGlobal>

// What tells whether a file changed since it was looked at: its size, the time
// it was modified, to the nanosecond, and its inode (a file renamed over it is another).
struct DiskStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0; // since the epoch
    quint64 inode = 0;
    friend bool operator==(const DiskStamp &a, const DiskStamp &b)
    {
        return a.exists == b.exists && a.size == b.size && a.modifiedNs == b.modifiedNs && a.inode == b.inode;
    }
    friend bool operator!=(const DiskStamp &a, const DiskStamp &b) { return !(a == b); }
};

DiskStamp diskStamp(const QString &path);
