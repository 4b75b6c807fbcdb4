#pragma once

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>

#include <memory>

class QTemporaryFile;

// The differences between a file and the bytes a document would write to it,
// as Debian's diff -u tells them, found by a child process: the window never
// waits for it.
class TextDiff : public QObject
{
    Q_OBJECT

public:
    explicit TextDiff(QObject *parent = nullptr);
    ~TextDiff() override;

    // `oldFile` (a file that does not exist counts as empty) against
    // `newBytes`, their names in the diff's first lines `oldLabel`, `newLabel`.
    void start(const QString &oldFile, const QByteArray &newBytes, const QString &oldLabel, const QString &newLabel);

signals:
    // The unified diff, empty when they are the same.
    void finished(const QString &unified);
    void failed(const QString &reason);

private:
    QProcess process;
    std::unique_ptr<QTemporaryFile> newFile;
};

// How many lines a unified diff changes: in each hunk, the larger of the
// lines it removes and the lines it adds.
int differingLines(QStringView unified);
