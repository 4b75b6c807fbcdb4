/*
 * Runs diff on a file and a temporary copy of the new bytes, and counts the changed lines in its
 * output. start() writes the copy and launches the child; the handlers set up in the constructor
 * delete it and report the outcome. The copy has to outlive the child, which opens it by name.
 */
#include "editor/textdiff.h"

#include <QTemporaryFile>

#include <algorithm>

TextDiff::TextDiff(QObject *parent) : QObject(parent)
{
    connect(&process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        newFile.reset();
        const QByteArray out = process.readAllStandardOutput();
        // Exit code 1 only means that the files differ; diff reports trouble with 2.
        if (status != QProcess::NormalExit || code > 1) {
            emit failed(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
            return;
        }
        // The lines of the file are in its own encoding.
        QString text = QString::fromUtf8(out);
        // U+FFFD in the text but not in the bytes comes from decoding: the output is not valid
        // UTF-8.
        if (text.contains(QChar::ReplacementCharacter) && !out.contains("\xEF\xBF\xBD"))
            text = QString::fromLatin1(out);
        text.remove(QLatin1Char('\r'));
        emit finished(text);
    });
    connect(&process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash also arrives through finished, so handling it here would report it twice.
        if (error == QProcess::FailedToStart) {
            newFile.reset();
            emit failed(tr("diff could not be started: %1").arg(process.errorString()));
        }
    });
}

TextDiff::~TextDiff()
{
    if (process.state() != QProcess::NotRunning) {
        // Otherwise the kill would emit failed() from a half-destroyed object.
        process.disconnect(this);
        process.kill();
        process.waitForFinished(1000);
    }
}

void TextDiff::start(const QString &oldFile, const QByteArray &newBytes, const QString &oldLabel,
                     const QString &newLabel)
{
    newFile = std::make_unique<QTemporaryFile>();
    if (!newFile->open() || newFile->write(newBytes) != newBytes.size() || !newFile->flush()) {
        const QString reason = newFile->errorString();
        newFile.reset();
        emit failed(reason);
        return;
    }
    process.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("-N"), QStringLiteral("--label"),
                                           oldLabel, QStringLiteral("--label"), newLabel, QStringLiteral("--"),
                                           oldFile, newFile->fileName()});
}

int differingLines(QStringView unified)
{
    int total = 0;
    int removed = 0;
    int added = 0;
    // Keeps the `---` and `+++` header lines out of the counts.
    bool inHunk = false;
    for (QStringView line : unified.split(QLatin1Char('\n'))) {
        if (line.startsWith(u"@@")) {
            // A hunk removing 3 lines and adding 1 counts as 3.
            total += std::max(removed, added);
            removed = added = 0;
            inHunk = true;
        } else if (inHunk && line.startsWith(u'-')) {
            ++removed;
        } else if (inHunk && line.startsWith(u'+')) {
            ++added;
        }
    }
    return total + std::max(removed, added);
}
