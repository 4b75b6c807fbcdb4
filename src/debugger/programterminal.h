#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A pseudo-terminal for the debugged program: its standard output and error
// arrive here apart from the debugger's records. The output is read in slices
// of `sliceBytes`, one per turn of the event loop, so that a program flooding
// its output never holds the window.
class ProgramTerminal : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype sliceBytes = 16 * 1024;

    explicit ProgramTerminal(QObject *parent = nullptr);
    ~ProgramTerminal() override;

    // False, with errorString(), when no terminal could be had.
    bool open();
    // The terminal's name for the program, as /dev/pts/N.
    QString name() const { return slaveName; }
    QString errorString() const { return error; }

signals:
    void output(const QByteArray &piece);

private:
    void readSlice();

    int master = -1;
    int slave = -1; // kept open, so that the terminal outlives the program's end
    QString slaveName;
    QString error;
    QSocketNotifier *notifier = nullptr;
};
