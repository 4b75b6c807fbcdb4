/*
 * Opens a pseudo-terminal, keeps both of its ends, and passes on what is written to the slave as
 * output signals. open() sets the pair up and starts a notifier on the master, which calls
 * readSlice whenever there is something to read. The destructor closes both ends.
 */
#include "debugger/programterminal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

ProgramTerminal::ProgramTerminal(QObject *parent) : QObject(parent) {}

ProgramTerminal::~ProgramTerminal()
{
    // The notifier watches the master's descriptor, so it goes before that is closed.
    delete notifier;
    if (slave >= 0)
        ::close(slave);
    if (master >= 0)
        ::close(master);
}

bool ProgramTerminal::open()
{
    // O_NOCTTY keeps this from becoming our own controlling terminal, and O_CLOEXEC keeps the
    // descriptor out of programs we execute.
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char *path = ::ptsname(master);
    if (!path) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    slaveName = QString::fromLocal8Bit(path);
    slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        // The program's lines as it writes them: no CR added, nothing echoed.
        termios modes{};
        if (::tcgetattr(slave, &modes) == 0) {
            modes.c_oflag &= ~tcflag_t(OPOST);
            modes.c_lflag &= ~tcflag_t(ECHO | ECHONL);
            ::tcsetattr(slave, TCSANOW, &modes);
        }
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    notifier = new QSocketNotifier(master, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ProgramTerminal::readSlice);
    return true;
}

void ProgramTerminal::readSlice()
{
    QByteArray piece(sliceBytes, Qt::Uninitialized);
    const ssize_t count = ::read(master, piece.data(), size_t(piece.size()));
    if (count > 0) {
        // A read may fill less than the slice; the unset tail must not be emitted.
        piece.truncate(qsizetype(count));
        emit output(piece);
    } else if (count == 0 || (errno != EAGAIN && errno != EINTR)) {
        // No program on the other side any more.
        notifier->setEnabled(false);
    }
}
