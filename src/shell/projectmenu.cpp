#include "shell/tessalywindow.h"

#include "shell/debugcommands.h"

#include "editor/tsediteurchild.h"
#include "project/compilermessage.h"
#include "project/diagnostics.h"
#include "project/messageswindow.h"
#include "project/settings.h"
#include "search/filesearch.h"

#include <QAction>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTextBlock>

// The Project menu, the compiler-messages window and the Qt tools: the window
// words what the project session reports and turns its refusals into boxes.

void TessalyWindow::connectSession()
{
    connect(session, &ProjectSession::toolStarting, this, [this] {
        showMessagesWindow();
        textMessages->startOutput(platform.toolOutput);
        activateWindow();
    });
    connect(session, &ProjectSession::toolStarted, this, &TessalyWindow::processInfo);
    connect(session, &ProjectSession::standardOutput, this, &TessalyWindow::writeStdout);
    connect(session, &ProjectSession::standardError, this, &TessalyWindow::writeStderr);
    connect(session, &ProjectSession::toolFinished, this, &TessalyWindow::processInfoBis);
    connect(session, &ProjectSession::toolFailed, this, &TessalyWindow::processFailed);
    connect(session, &ProjectSession::message, this, &TessalyWindow::showSessionMessage);
    connect(session, &ProjectSession::refused, this, &TessalyWindow::showRefusal);
    connect(session, &ProjectSession::stateChanged, this, &TessalyWindow::updateProjectCommands);
    connect(session, &ProjectSession::projectChanged, this, [this] {
        dockMessages->setWindowTitle(dockTitle + settings->configuration().qtVersion + QLatin1String(" - [")
                                     + session->name() + QLatin1Char(']'));
    });
    session->setAsk([this](ProjectSession::Question question, const QString &path) {
        if (question == ProjectSession::Question::UseForeignFolder)
            return QMessageBox::question(this, tr("Makefile"),
                                         tr("%1 holds files that CMake did not make.\n"
                                            "Configure the project there all the same ?").arg(path),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   == QMessageBox::Yes;
        return QMessageBox::question(this, tr("Project file"), path + tr(" exits\nReplace it ?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::Yes;
    });
    session->setSaveDocuments([this] { return saveModifiedDocuments(); });
}

QString TessalyWindow::saveModifiedDocuments()
{
    if (!settings->preferences.saveBeforeBuilding)
        return QString();
    // The first failure stops the build: it would build the old text, and its
    // messages would point at lines that no longer match what is on screen.
    for (QMdiSubWindow *window : workspace->subWindowList(QMdiArea::CreationOrder)) {
        auto *child = qobject_cast<TsEditeurChild *>(window->widget());
        if (child && child->document()->isModified() && !child->saveDocument())
            return child->documentFile().isEmpty() ? child->displayName() : child->documentFile();
    }
    return QString();
}

void TessalyWindow::showRefusal(ProjectSession::Refusal why, const QString &path)
{
    switch (why) {
    case ProjectSession::Refusal::NoProject:
        QMessageBox::warning(this, tr("Project file"), tr("Select first a project directory"));
        break;
    case ProjectSession::Refusal::NoProjectFile:
        QMessageBox::warning(this, tr("Project file"),
                             path + tr(" doesn't exist\n\nExecute first the Project file command"));
        break;
    case ProjectSession::Refusal::NoMakefile:
        QMessageBox::warning(this, tr("Makefile"),
                             path + tr("Makefile doesn't exist\n\nExecute first the Makefile command"));
        break;
    case ProjectSession::Refusal::NoProgram:
        QMessageBox::information(this, tr("Run project"), path + tr("\nThis file doesn't exist !"));
        break;
    }
}

void TessalyWindow::showSessionMessage(const QString &text, ProjectSession::MessageKind kind)
{
    showMessagesWindow();
    appendMessage(text, kind == ProjectSession::MessageKind::Failure ? QColor(Qt::red) : QColor(Qt::blue));
}

// The commands that need a project once one is chosen, those that start a tool
// only while none runs; Stop while a tool runs and has not been stopped yet.
void TessalyWindow::updateProjectCommands()
{
    const bool hasProject = session->hasProject();
    const bool idle = !session->isBusy();
    for (QAction *action : {projectFileAct, makefileAct, buildAct, buildRunAct, lupdateAct})
        action->setEnabled(hasProject && idle);
    runAct->setEnabled(hasProject);
    // The messages that name places: the project's tools and Find in Files.
    nextMessageAct->setEnabled(hasProject || !fileSearchResults.isEmpty());
    previousMessageAct->setEnabled(hasProject || !fileSearchResults.isEmpty());
    stopAct->setEnabled(session->canStop() || (fileSearch && fileSearch->isRunning())
                        || (debugCommands && debugCommands->isDebugging()));
}

void TessalyWindow::dirProject()
{
    showMessagesWindow();
    // Another project chosen meanwhile would leave the tool running with
    // nothing on screen saying so.
    if (session->isBusy() && !askToStopForAnotherProject())
        return;
    const QString &current = session->folder();
    const QString start = current.isEmpty() ? settings->preferences.workingDir : current;
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Choose a project directory"), start,
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    clearMessages();
    session->openFolder(chosen);
    showProject();
    session->rememberFolder();
}

bool TessalyWindow::askToStopForAnotherProject()
{
    QMessageBox box(QMessageBox::Question, tr("Project directory"),
                    tr("A tool is still running in the project %1.\nStop it and choose another project directory ?")
                        .arg(session->name()),
                    QMessageBox::NoButton, this);
    QPushButton *stop = box.addButton(tr("Stop the tool"), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    box.exec();
    if (box.clickedButton() != stop)
        return false;
    session->stop();
    return true;
}

// A project was chosen: its block in the messages window, its commands enabled.
void TessalyWindow::showProject()
{
    lastDir = session->folder();
    appendProjectBlock();
    updateProjectCommands();
}

void TessalyWindow::createProjectFile()
{
    if (session->hasProject())
        showMessagesWindow();
    session->createProjectFile();
}

void TessalyWindow::createMakeFiles()
{
    session->createMakefiles();
}

void TessalyWindow::makeMakeFiles()
{
    session->createMakefiles();
}

void TessalyWindow::buildProject()
{
    session->build();
}

void TessalyWindow::runProject()
{
    session->build(true);
}

void TessalyWindow::runRun()
{
    session->run();
}

void TessalyWindow::stopTool()
{
    if (debugCommands && debugCommands->isDebugging()) {
        debugCommands->stop();
        return;
    }
    if (fileSearch && fileSearch->isRunning())
        fileSearch->stop();
    session->stop();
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
    appendMessage(tr("Project name : ") + session->name() + tr("\nProject directory : ") + session->folder()
                      + tr("\nBuild system : ") + session->kind() + QLatin1Char('\n'),
                  Qt::blue);
}

void TessalyWindow::clearMsgWin()
{
    clearMessages();
    if (session->hasProject())
        appendProjectBlock();
}

void TessalyWindow::writeStdout(const QByteArray &piece)
{
    textMessages->addOutput(QProcess::StandardOutput, piece);
}

void TessalyWindow::writeStderr(const QByteArray &piece)
{
    textMessages->addOutput(QProcess::StandardError, piece);
}

void TessalyWindow::processInfo(const QString &description)
{
    textMessages->appendCommandStart(tr("\nStarting : ") + description, Qt::blue);
}

void TessalyWindow::processInfoBis(int exitCode, QProcess::ExitStatus exitStatus)
{
    textMessages->finishOutput();
    // A tool ended by Stop dies of the signal it was sent, which is no crash.
    if (session->wasStopped()) {
        appendMessage(tr("Process finished - stopped by the user"), Qt::blue);
        return;
    }
    const QString status = exitStatus == QProcess::CrashExit ? tr("crashed exit") : tr("normal exit");
    appendMessage(tr("Process finished - exit code = ") + QString::number(exitCode) + tr(" - exit status = ") + status,
                  Qt::blue);
}

void TessalyWindow::processFailed(const QString &program, const QString &reason)
{
    appendMessage(tr("Cannot start %1: %2").arg(program, reason), Qt::red);
}

void TessalyWindow::retrouveErreur(bool selection)
{
    if (!selection)
        return;
    QTextCursor cursor = textMessages->textCursor();
    textMessages->setCurrentLine(cursor.blockNumber()); // where F6 goes on from
    cursor.select(QTextCursor::LineUnderCursor);
    openMessageLine(cursor.selectedText());
}

void TessalyWindow::openMessageLine(const QString &text)
{
    MessageLocation location;
    if (!parseMessageLine(text, &location))
        return;
    // A result of Find in Files may show its file's name otherwise than it is.
    if (fileSearch && fileSearchResults.contains(qHash(text)))
        location.fileName = fileSearch->fileOf(location.fileName);
    const QString path = messageFilePath(platform, session->folder(), location.fileName);
    // Only a source: a folder, a device or a named pipe would hang or fail the editor.
    if (!QFileInfo(path).isFile())
        return;
    // Only in the document of that file, never in whichever was active.
    TsEditeurChild *child = openFile(path);
    if (!child)
        return;
    int column = location.column;
    const QTextBlock line = child->document()->findBlockByNumber(location.line - 1);
    // A compiler counts a tab up to the next multiple of 8 columns; Find in
    // Files counts characters.
    if (column > 0 && line.isValid() && !fileSearchResults.contains(qHash(text)))
        column = characterColumn(line.text(), column);
    child->moveToLine(location.line, column);
}

void TessalyWindow::nextMessage()
{
    stepToMessage(true);
}

void TessalyWindow::previousMessage()
{
    stepToMessage(false);
}

// From the messages window's current line (the message gone to last, or the
// line the user selected text on), the next or previous line that is an error
// or a warning and names a place: it is selected, and its file opened there.
void TessalyWindow::stepToMessage(bool forward)
{
    const QTextDocument *messages = textMessages->document();
    const QTextBlock current = messages->findBlockByNumber(textMessages->currentLine());
    // With none yet, the first message is the next one, the last the previous one.
    QTextBlock block;
    if (!current.isValid())
        block = forward ? messages->firstBlock() : messages->lastBlock();
    else
        block = forward ? current.next() : current.previous();
    for (; block.isValid(); block = forward ? block.next() : block.previous()) {
        const QString text = block.text();
        const std::optional<DiagnosticKind> kind = messageKind(text);
        MessageLocation location;
        const bool found = fileSearchResults.contains(qHash(text));
        if ((!found && (!kind || *kind == DiagnosticKind::Note)) || !parseMessageLine(text, &location))
            continue;
        showMessagesWindow();
        textMessages->setCurrentLine(block.blockNumber());
        QTextCursor line(block);
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        {
            // Selected here, opened below: not through the double-click's way.
            const QSignalBlocker quiet(textMessages);
            textMessages->setTextCursor(line);
        }
        textMessages->ensureCursorVisible();
        openMessageLine(text);
        return;
    }
    statusBar()->showMessage(forward ? tr("No error or warning after this one in the compiler messages window")
                                     : tr("No error or warning before this one in the compiler messages window"),
                             5000);
}

// Qt Assistant, Qt Designer and Qt Linguist run on their own and outlive Tessaly.
void TessalyWindow::startQtProgram(const QString &name)
{
    QProcess::startDetached(platform.qtProgram(settings->qtBinDir(), name), {});
}

void TessalyWindow::launchQtAssistant()
{
    startQtProgram(QStringLiteral("assistant"));
}

void TessalyWindow::launchQtDesigner()
{
    startQtProgram(QStringLiteral("designer"));
}

void TessalyWindow::launchQtLinguist()
{
    startQtProgram(QStringLiteral("linguist"));
}

void TessalyWindow::launchQtLUpdate()
{
    session->updateTranslations();
}
