#include "editor/diskwatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>

namespace {

// How long the writes of another program settle before the file is looked at:
// a checkout removes and writes again, an editor renames over it.
constexpr int settleMs = 50;

// The one watcher of every document's file and folder, with the watches that
// asked for each path.
class SharedWatcher : public QObject
{
public:
    static SharedWatcher &instance()
    {
        static SharedWatcher *shared = new SharedWatcher; // lives as long as the program
        return *shared;
    }

    void add(DiskWatch *watch, const QString &file)
    {
        const QString folder = QFileInfo(file).absolutePath();
        users[file].insert(watch);
        users[folder].insert(watch);
        addPath(file);
        addPath(folder);
    }

    void remove(DiskWatch *watch, const QString &file)
    {
        const QString folder = QFileInfo(file).absolutePath();
        for (const QString &path : {file, folder}) {
            auto it = users.find(path);
            if (it == users.end())
                continue;
            it->remove(watch);
            if (it->isEmpty()) {
                users.erase(it);
                watcher.removePath(path);
            }
        }
    }

    // A file renamed over, or made again, must be watched anew.
    void addPath(const QString &path)
    {
        if (QFileInfo::exists(path) && !watcher.files().contains(path) && !watcher.directories().contains(path))
            watcher.addPath(path);
    }

private:
    SharedWatcher()
    {
        connect(&watcher, &QFileSystemWatcher::fileChanged, this, &SharedWatcher::pathChanged);
        connect(&watcher, &QFileSystemWatcher::directoryChanged, this, &SharedWatcher::pathChanged);
    }

    void pathChanged(const QString &path)
    {
        const QSet<DiskWatch *> watches = users.value(path);
        for (DiskWatch *watch : watches)
            QMetaObject::invokeMethod(watch, &DiskWatch::check, Qt::QueuedConnection);
    }

    QFileSystemWatcher watcher;
    QHash<QString, QSet<DiskWatch *>> users;
};

} // namespace

DiskWatch::DiskWatch(QObject *parent) : QObject(parent)
{
    settle.setSingleShot(true);
    settle.setInterval(settleMs);
    connect(&settle, &QTimer::timeout, this, [this] {
        SharedWatcher::instance().addPath(path);
        const DiskStamp now = diskStamp(path);
        if (now == seen || now == reported)
            return;
        reported = now;
        emit changed(now);
    });
}

DiskWatch::~DiskWatch()
{
    if (!path.isEmpty())
        SharedWatcher::instance().remove(this, path);
}

void DiskWatch::setFile(const QString &file)
{
    if (file == path) {
        acceptNow();
        return;
    }
    if (!path.isEmpty())
        SharedWatcher::instance().remove(this, path);
    path = file;
    if (!path.isEmpty())
        SharedWatcher::instance().add(this, path);
    acceptNow();
}

void DiskWatch::accept(const DiskStamp &stamp)
{
    seen = stamp;
    reported = stamp;
    settle.stop();
    if (!path.isEmpty())
        SharedWatcher::instance().addPath(path);
}

bool DiskWatch::hasChanged() const
{
    return !path.isEmpty() && diskStamp(path) != seen;
}

void DiskWatch::check()
{
    if (path.isEmpty())
        return;
    // A folder's change says nothing of this file unless its stamp moved.
    if (diskStamp(path) == seen && !settle.isActive())
        return;
    settle.start();
}
