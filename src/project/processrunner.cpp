#include "shell/tessalywindow.h"

#include "project/compilermessage.h"
#include "project/platform.h"
#include "project/buildsystem.h"
#include "project/messageswindow.h"
#include "editor/tsediteurchild.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QTimer>

#include <utility>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

// The one child process of the project commands and the compiler-messages window.

namespace {

// How long a tool asked to end may take before it is killed.
constexpr int stopGraceMilliseconds = 2000;

// Asks a running tool and all it started to end. Where tools lead a process
// group of their own, the group gets SIGTERM, and the answer is the group, for
// what is left of it to be killed after the grace (killGroup). Elsewhere the
// tool alone is killed at once, and the answer is 0.
qint64 askToEnd(QProcess *process, const Platform &platform)
{
#ifdef Q_OS_UNIX
    const pid_t group = pid_t(process->processId());
    if (platform.toolGroups && group > 0) {
        // The tool alone when it has not made its group yet.
        if (::kill(-group, SIGTERM) != 0)
            ::kill(group, SIGTERM);
        return group;
    }
#else
    Q_UNUSED(platform);
#endif
    process->kill();
    return 0;
}

// The group outlives its leader while anything of it runs, so this also
// reaches the grandchildren that ignored the request.
void killGroup(qint64 group)
{
#ifdef Q_OS_UNIX
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
#else
    Q_UNUSED(group);
#endif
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
    buildAfterConfigure = false;
    if (process->state() != QProcess::NotRunning) {
        const qint64 group = askToEnd(process, platform);
        process->waitForFinished(stopGraceMilliseconds);
        killGroup(group);
        process->waitForFinished(stopGraceMilliseconds);
    }
    // What a Stop left to its grace goes with the window too.
    killGroup(std::exchange(stoppedGroup, 0));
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
    buildAfterConfigure = false;
    // The grace runs on a timer, so that the window goes on repainting and
    // answering while a stubborn tool ends.
    const qint64 group = askToEnd(process, platform);
    if (group == 0)
        return;
    stoppedGroup = group;
    QTimer::singleShot(stopGraceMilliseconds, this, [this, group] {
        killGroup(group);
        if (stoppedGroup == group)
            stoppedGroup = 0;
    });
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
    appendMessage(tr("Project name : ") + projectName + tr("\nProject directory : ") + projectDir
                      + tr("\nBuild system : ") + buildSystem->kind() + QLatin1Char('\n'),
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
        buildAfterConfigure = false;
    }
    const QString status = exitStatus == QProcess::CrashExit ? tr("crashed exit") : tr("normal exit");
    appendMessage(tr("Process finished - exit code = ") + QString::number(exitCode) + tr(" - exit status = ") + status,
                  Qt::blue);
    if (buildSystem)
        takeReportedName();
    // Build configured first; it goes on only from a configuration that worked.
    if (buildAfterConfigure) {
        buildAfterConfigure = false;
        if (exitStatus == QProcess::NormalExit && exitCode == 0) {
            buildProject();
        } else {
            runAfterBuild = false;
            appendMessage(tr("The configuration failed: the project is not built."), Qt::red);
        }
        return;
    }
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
    buildAfterConfigure = false;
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
