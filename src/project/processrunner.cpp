#include "shell/tessalywindow.h"

#include "project/compilermessage.h"
#include "project/platform.h"
#include "project/buildsystem.h"
#include "project/messageswindow.h"
#include "editor/tsediteurchild.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>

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
    textMessages->startOutput(platform.toolOutput);
    startedProgram = program;
    process->start(program, arguments, QIODevice::ReadWrite);
}

void TessalyWindow::stopProcess()
{
    runAfterBuild = false;
    makefilesAfterProcess = false;
    buildAfterConfigure = false;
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
