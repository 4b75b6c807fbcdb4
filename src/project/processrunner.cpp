#include "shell/tessalywindow.h"

#include "project/compilermessage.h"
#include "project/platform.h"
#include "project/messageswindow.h"
#include "editor/tsediteurchild.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

// The one child process of the project commands and the compiler-messages window.

namespace {

// How long a tool asked to end may take before it is killed.
constexpr int stopGraceMilliseconds = 2000;

// Ends a running tool and all it started. Where tools lead a process group of
// their own, the group is asked to end with SIGTERM and what is left of it
// after the grace gets SIGKILL: from a timer, so that the window goes on
// repainting and answering, or after a wait when `wait` is set. Elsewhere the
// tool alone is killed.
void endTool(QProcess *process, const Platform &platform, bool wait)
{
#ifdef Q_OS_UNIX
    const pid_t group = pid_t(process->processId());
    if (platform.toolGroups && group > 0) {
        // The tool alone when it has not made its group yet.
        if (::kill(-group, SIGTERM) != 0)
            ::kill(group, SIGTERM);
        // The group outlives its leader while anything of it runs, so this
        // reaches the grandchildren that ignored the request.
        const auto killGroup = [group] { ::kill(-group, SIGKILL); };
        if (!wait) {
            QTimer::singleShot(stopGraceMilliseconds, process, killGroup);
            return;
        }
        process->waitForFinished(stopGraceMilliseconds);
        killGroup();
        process->waitForFinished(stopGraceMilliseconds);
        return;
    }
#endif
    process->kill();
    if (wait)
        process->waitForFinished(stopGraceMilliseconds);
}

} // namespace

void TessalyWindow::setUpProcess()
{
    process = new QProcess(this);
    connect(process, &QProcess::readyReadStandardOutput, this, &TessalyWindow::writeStdout);
    connect(process, &QProcess::readyReadStandardError, this, &TessalyWindow::writeStderr);
    connect(process, &QProcess::started, this, &TessalyWindow::processInfo);
    connect(process, &QProcess::finished, this, &TessalyWindow::processInfoBis);
    connect(process, &QProcess::errorOccurred, this, &TessalyWindow::processFailed);
    // Stop is there while a tool runs and has not been stopped yet.
    connect(process, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        stopAct->setEnabled(state != QProcess::NotRunning && !stoppedByUser);
    });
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
    textMessages->startOutput(platform.toolOutput);
    startedProgram = program;
    stoppedByUser = false;
    process->start(program, arguments, QIODevice::ReadWrite);
}

void TessalyWindow::stopProcess()
{
    runAfterBuild = false;
    makefilesAfterProcess = false;
    if (process->state() != QProcess::NotRunning)
        endTool(process, platform, true);
}

// The steps that were to follow are dropped; the tool's end is shown as usual.
void TessalyWindow::stopTool()
{
    if (process->state() == QProcess::NotRunning || stoppedByUser)
        return;
    stoppedByUser = true;
    stopAct->setEnabled(false);
    runAfterBuild = false;
    makefilesAfterProcess = false;
    endTool(process, platform, false);
}

void TessalyWindow::showMessagesWindow()
{
    if (dockMessages->isHidden())
        toggleMessagesAct->trigger();
}

void TessalyWindow::appendMessage(const QString &text, const QColor &colour)
{
    textMessages->appendMessage(text, colour);
}

void TessalyWindow::clearMessages()
{
    textMessages->clearMessages();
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
    textMessages->addOutput(QProcess::StandardOutput, process->readAllStandardOutput());
}

void TessalyWindow::writeStderr()
{
    textMessages->addOutput(QProcess::StandardError, process->readAllStandardError());
}

void TessalyWindow::processInfo()
{
    textMessages->appendCommandStart(tr("\nStarting : ") + commandText, Qt::blue);
}

void TessalyWindow::processInfoBis(int exitCode, QProcess::ExitStatus exitStatus)
{
    textMessages->finishOutput();
    if (stoppedByUser) {
        appendMessage(tr("Process stopped by the user"), Qt::blue);
        // A command given while the tool was ending leaves nothing to follow either.
        runAfterBuild = false;
        makefilesAfterProcess = false;
    }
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
    // With no program at all (no COMSPEC), QProcess still names the one it ran before.
    const QString program = startedProgram.isEmpty() && platform.isWindows ? QStringLiteral("%COMSPEC%") : startedProgram;
    appendMessage(tr("Cannot start %1: %2").arg(program, process->errorString()), Qt::red);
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
    const QString path = messageFilePath(platform, projectDir, location.fileName);
    // Only a source: a folder, a device or a named pipe would hang or fail the editor.
    if (!QFileInfo(path).isFile())
        return;
    openFile(path);
    if (TsEditeurChild *child = activeMdiChild())
        child->moveToLine(location.line);
}
