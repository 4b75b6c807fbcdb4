#pragma once

#include "editor/diskstamp.h"

#include <QObject>
#include <QString>
#include <QTimer>

// Watches one document's file for changes made by other programs. Every
// watch shares one QFileSystemWatcher on the file and its folder; a file
// replaced by another renamed over it (as editors and sed -i save) is
// watched again, and check() looks again on demand (when the window comes
// back to the front). What the document itself read or wrote is taken as
// seen with accept(): it is not a change.
class DiskWatch : public QObject
{
    Q_OBJECT

public:
    explicit DiskWatch(QObject *parent = nullptr);
    ~DiskWatch() override;

    // Watches `path` from now on (empty: nothing), as it is now on the disk.
    void setFile(const QString &path);
    QString file() const { return path; }
    // The file as the document last read or wrote it.
    void accept(const DiskStamp &stamp);
    void acceptNow() { accept(diskStamp(path)); }
    DiskStamp accepted() const { return seen; }
    // Whether the file on the disk is not the one accepted.
    bool hasChanged() const;
    // Looks at the file now; emits changed() when it is not as accepted.
    void check();

signals:
    // The file is no longer as the document last saw it (it may be gone:
    // the stamp tells).
    void changed(const DiskStamp &now);

private:
    void watchPath();

    QString path;
    DiskStamp seen;
    DiskStamp reported; // the last change signalled, not signalled again
    QTimer settle;      // a change is looked at once the writes settle
};
