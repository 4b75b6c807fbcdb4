#include "shell/tessalywindow.h"

#include "project/compilermessage.h"
#include "project/platform.h"
#include "project/tooloutput.h"
#include "editor/tsediteurchild.h"

#include <QAction>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

// The one child process of the project commands and the compiler-messages window.

void TessalyWindow::setUpProcess()
{
    process = new QProcess(this);
    connect(process, &QProcess::readyReadStandardOutput, this, &TessalyWindow::writeStdout);
    connect(process, &QProcess::readyReadStandardError, this, &TessalyWindow::writeStderr);
    connect(process, &QProcess::started, this, &TessalyWindow::processInfo);
    connect(process, &QProcess::finished, this, &TessalyWindow::processInfoBis);
    connect(process, &QProcess::errorOccurred, this, &TessalyWindow::processFailed);
#ifdef Q_OS_UNIX
    // A group of its own, so that ending the tool also ends the make and the
    // compilers it started.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
}

void TessalyWindow::startProcess(const QString &program, const QStringList &arguments)
{
    // One command at a time: a command given meanwhile is not started.
    if (process->state() != QProcess::NotRunning)
        return;
    const QStringConverter::Encoding encoding = Platform::native().toolOutput;
    stdoutDecoder = QStringDecoder(encoding);
    stderrDecoder = QStringDecoder(encoding);
    process->start(program, arguments, QIODevice::ReadWrite);
}

void TessalyWindow::stopProcess()
{
    runAfterBuild = false;
    makefilesAfterProcess = false;
    if (process->state() == QProcess::NotRunning)
        return;
#ifdef Q_OS_UNIX
    const pid_t group = pid_t(process->processId());
    ::kill(-group, SIGTERM);
    process->waitForFinished(3000);
    // Whatever of the group outlived the request goes now.
    ::kill(-group, SIGKILL);
#else
    process->kill();
#endif
    process->waitForFinished(3000);
}

void TessalyWindow::showMessagesWindow()
{
    if (dockMessages->isHidden())
        toggleMessagesAct->trigger();
}

// Each piece is a paragraph of its own at the end, added as plain text so that
// a tool's output is never read as markup. Pieces wait their turn in a queue:
// a tool that floods its output is shown a slice of lines at a time, with the
// event loop turning in between, so the window keeps repainting and answering.
void TessalyWindow::appendMessage(const QString &text, const QColor &colour)
{
    pendingMessages.append({text, colour});
    if (pendingMessages.size() == 1)
        showPendingMessages();
}

void TessalyWindow::showPendingMessages()
{
    constexpr int linesPerSlice = 50;
    constexpr qint64 millisecondsPerTurn = 10;
    QElapsedTimer spent;
    spent.start();
    while (!pendingMessages.isEmpty()) {
        if (spent.elapsed() >= millisecondsPerTurn) {
            QTimer::singleShot(0, this, &TessalyWindow::showPendingMessages);
            return;
        }
        // A slice ends at a line end, which becomes the paragraph break it
        // would have been inside the whole piece.
        const PendingMessage &message = pendingMessages.first();
        const qsizetype start = message.shown;
        qsizetype end = start - 1;
        for (int line = 0; line < linesPerSlice && end < message.text.size(); ++line) {
            end = message.text.indexOf(QLatin1Char('\n'), end + 1);
            if (end < 0)
                end = message.text.size();
        }
        const bool last = end >= message.text.size();
        showParagraph(message.text.mid(start, end - start), message.colour, start > 0);
        if (last)
            pendingMessages.removeFirst();
        else
            pendingMessages.first().shown = end + 1;
    }
}

// `continued` is the rest of a piece after a line end, a paragraph of its own
// even at the top of an empty window.
void TessalyWindow::showParagraph(const QString &text, const QColor &colour, bool continued)
{
    QScrollBar *scrollBar = textMessages->verticalScrollBar();
    const bool atBottom = scrollBar->value() == scrollBar->maximum();
    QTextDocument *document = textMessages->document();
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    if (continued || !document->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.insertText(text, format);
    if (atBottom)
        scrollBar->setValue(scrollBar->maximum());
}

void TessalyWindow::clearMessages()
{
    pendingMessages.clear();
    textMessages->clear();
}

void TessalyWindow::appendProjectBlock()
{
    appendMessage(tr("Project name : ") + projectName + tr("\nProject directory : ") + projectDir + QLatin1Char('\n'),
                  Qt::blue);
}

void TessalyWindow::clearMsgWin()
{
    clearMessages();
    if (!projectName.isEmpty())
        appendProjectBlock();
}

void TessalyWindow::writeStdout()
{
    appendMessage(toolOutputText(stdoutDecoder, process->readAllStandardOutput()), Qt::black);
}

void TessalyWindow::writeStderr()
{
    appendMessage(toolOutputText(stderrDecoder, process->readAllStandardError()), Qt::red);
}

void TessalyWindow::processInfo()
{
    appendMessage(tr("\nStarting : ") + commandText, Qt::blue);
}

void TessalyWindow::processInfoBis(int exitCode, QProcess::ExitStatus exitStatus)
{
    const QString status = exitStatus == QProcess::CrashExit ? tr("crashed exit") : tr("normal exit");
    appendMessage(tr("Process finished - exit code = ") + QString::number(exitCode) + tr(" - exit status = ") + status,
                  Qt::blue);
    if (runAfterBuild)
        runRun();
    if (makefilesAfterProcess)
        makeMakeFiles();
}

// A tool that cannot start says so, and the steps that were to follow it are dropped.
void TessalyWindow::processFailed(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    runAfterBuild = false;
    makefilesAfterProcess = false;
    appendMessage(tr("Cannot start %1: %2").arg(process->program(), process->errorString()), Qt::red);
}

void TessalyWindow::retrouveErreur(bool selection)
{
    if (!selection)
        return;
    QTextCursor cursor = textMessages->textCursor();
    cursor.select(QTextCursor::LineUnderCursor);
    MessageLocation location;
    if (!parseMessageLine(cursor.selectedText(), &location))
        return;
    const QString path = messageFilePath(Platform::native(), projectDir, location.fileName);
    if (!QFileInfo::exists(path))
        return;
    openFile(path);
    if (TsEditeurChild *child = activeMdiChild())
        child->moveToLine(location.line);
}
