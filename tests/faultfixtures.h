#pragma once

// Ways to make the disk refuse a write, even to root: a file-size limit, a small
// file system of its own that can be filled or made read-only, and the
// immutable attribute of a file.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// Lowers this process's file-size limit: a write past it fails with EFBIG
// instead of raising SIGXFSZ, whoever runs the test.
struct FileSizeLimit
{
    rlimit previous{};

    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }
};

// A tmpfs of a few pages mounted on an existing folder until the end of the
// scope. Mounting needs privileges: when it is refused, `error` says why and
// the folder stays as it was.
struct ScratchFileSystem
{
    QByteArray folder;
    QString error;

    explicit ScratchFileSystem(const QString &path, int kilobytes = 64) : folder(QFile::encodeName(path))
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
        if (::mount("tessaly-test", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            error = QString::fromLocal8Bit(std::strerror(errno));
            folder.clear();
        }
    }
    ~ScratchFileSystem()
    {
        if (!folder.isEmpty())
            ::umount2(folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return !folder.isEmpty(); }

    bool makeReadOnly() const
    {
        return ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    // Writes one file until the file system has no room left.
    bool fill() const
    {
        const int fd = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray page(4096, 'f');
        while (::write(fd, page.constData(), size_t(page.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
};

// The immutable attribute (chattr +i) on a file until the end of the scope:
// nobody, root included, may replace, rename or write it meanwhile. `set`
// tells whether the file system took it.
struct ImmutableFile
{
    QByteArray path;
    bool set = false;

    explicit ImmutableFile(const QString &file) : path(QFile::encodeName(file)) { set = change(true); }
    ~ImmutableFile()
    {
        if (set)
            change(false);
    }

    bool change(bool immutable) const
    {
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }
};
