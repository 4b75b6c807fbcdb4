/*
 * Turns each project command into a tool run: it checks what the command needs, asks buildSystem
 * for a ToolRun and hands that to the window's one child process. Starting a tool does not wait
 * for its end, so a step that must follow is left as a flag (makefilesAfterProcess,
 * buildAfterConfigure or runAfterBuild) that processInfoBis acts on once the tool has finished.
 * chooseProjectFolder has to come first, since it sets projectDir and buildSystem together and the
 * tool commands test the folder before they use the build system.
 */
#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"
#include "project/buildsystem.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QThread>

// The Project menu: choosing the folder, configuring, building and running the
// result. What each command runs comes from the project's build system.

ProjectContext TessalyWindow::projectContext() const
{
    // A snapshot taken on each call: a context kept across a change of projectDir or projectName
    // would still hold the old values.
    return {platform, projectDir, projectName, qtVersion, qtDir, qtBinDir, comspec, process->environment(),
            QThread::idealThreadCount()};
}

void TessalyWindow::warnNoProject()
{
    QMessageBox::warning(this, tr("Project file"), tr("Select first a project directory"));
}

// Shows its own warning, so a caller only has to give up on false.
bool TessalyWindow::hasProjectFile()
{
    if (projectDir.isEmpty()) {
        warnNoProject();
        return false;
    }
    const QString projectFile = buildSystem->projectFile(projectContext());
    if (QFile::exists(projectFile))
        return true;
    QMessageBox::warning(this, tr("Project file"),
                         projectFile + tr(" doesn't exist\n\nExecute first the Project file command"));
    return false;
}

void TessalyWindow::startTool(const ToolRun &run)
{
    // Set before the start, because processInfo prints it when the process reports that it has
    // started.
    commandText = run.description;
    startProcess(run.program, run.arguments);
}

void TessalyWindow::dirProject()
{
    showMessagesWindow();
    const QString start = projectDir.isEmpty() ? workingDir : projectDir;
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Choose a project directory"), start,
                                                             QFileDialog::ShowDirsOnly);
    // A cancelled dialog gives an empty string, and the current project then stays as it was.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    chooseProjectFolder(chosen);
    rememberProjectFolder();
}

// The order matters. projectDir and projectName are set before buildSystemFor, which gets both
// through projectContext; the block and the title come after takeReportedName, so they show the
// final name. A folder /home/me/calc is first named calc, and a differing name from the build
// system replaces it.
void TessalyWindow::chooseProjectFolder(const QString &chosen)
{
    clearMessages();
    projectDir = platform.nativeFolder(chosen);
    process->setWorkingDirectory(projectDir);
    projectName = QDir(chosen).dirName();
    lastDir = projectDir;
    buildSystem = buildSystemFor(projectContext());
    takeReportedName();
    appendProjectBlock();
    dockMessages->setWindowTitle(dockTitle + qtVersion + QLatin1String(" - [") + projectName + QLatin1Char(']'));

    for (QAction *action : {projectFileAct, makefileAct, buildAct, buildRunAct, runAct, lupdateAct})
        action->setEnabled(true);
}

// A CMake project is called what its project() says, once CMake has read it.
void TessalyWindow::takeReportedName()
{
    const QString name = buildSystem->reportedName(projectContext());
    // This also runs after each finished tool, so an unchanged name leaves the title alone.
    if (name.isEmpty() || name == projectName)
        return;
    projectName = name;
    dockMessages->setWindowTitle(dockTitle + qtVersion + QLatin1String(" - [") + projectName + QLatin1Char(']'));
}

void TessalyWindow::createProjectFile()
{
    if (projectDir.isEmpty()) {
        warnNoProject();
        return;
    }
    showMessagesWindow();
    if (!buildSystem->writesProjectFile()) {
        appendMessage(tr("A CMake project needs no project file: CMakeLists.txt describes it."), Qt::blue);
        return;
    }
    const QString projectFile = buildSystem->projectFile(projectContext());
    if (QFile::exists(projectFile)
        && QMessageBox::question(this, tr("Project file"), projectFile + tr(" exits\nReplace it ?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::No)
        return;

    // Set before the start, so that processFailed can clear it if the tool cannot start.
    makefilesAfterProcess = true;
    startTool(buildSystem->projectFileRun(projectContext()));
    activateWindow();
}

void TessalyWindow::createMakeFiles()
{
    if (hasProjectFile())
        makeMakeFiles();
}

void TessalyWindow::makeMakeFiles()
{
    // Cleared first, or the end of this very run would make processInfoBis start it again.
    makefilesAfterProcess = false;
    showMessagesWindow();
    startTool(buildSystem->configureRun(projectContext()));
    activateWindow();
}

// One Build can pass here twice. An unconfigured project gets its configure tool first, and
// processInfoBis calls this again if that tool exits normally with code 0; any other result drops
// the build and the run after it.
void TessalyWindow::buildProject()
{
    if (projectDir.isEmpty()) {
        warnNoProject();
        // runProject has already set this flag; left set, it would run the program when some later
        // tool ends.
        runAfterBuild = false;
        return;
    }

    if (saveBeforeBuilding) {
        for (QMdiSubWindow *window : workspace->subWindowList(QMdiArea::CreationOrder)) {
            // The cast gives null for a subwindow that holds no editor, which is then skipped.
            auto *child = qobject_cast<TsEditeurChild *>(window->widget());
            if (child && child->document()->isModified())
                child->saveDocument();
        }
    }

    const ProjectContext context = projectContext();
    if (!buildSystem->isConfigured(context)) {
        if (buildSystem->configuresBeforeBuilding() && hasProjectFile()) {
            // runAfterBuild stays as it is, so a requested run survives the configure step and
            // follows the build.
            buildAfterConfigure = true;
            makeMakeFiles();
            return;
        }
        QMessageBox::warning(this, tr("Makefile"),
                             projectDir + platform.separator
                                 + tr("Makefile doesn't exist\n\nExecute first the Makefile command"));
        runAfterBuild = false;
        return;
    }

    // Gone before the build starts, so that a failed build leaves nothing old
    // to run; only a program that a build made, never a file of the user's
    // that happens to bear the project's name.
    const QString executable = buildSystem->executable(context);
    if (!executable.isEmpty() && platform.isBuiltProgram(executable))
        QFile::remove(executable);

    showMessagesWindow();
    ToolRun run = buildSystem->buildRun(context);
    // Only the text shown at the start grows; the program and its arguments stay the same.
    if (!buildLaunchers.isEmpty())
        run.description += QLatin1String(" (") + buildLaunchers + QLatin1Char(')');
    startTool(run);
    activateWindow();
}

void TessalyWindow::runProject()
{
    // Set before buildProject, which clears it again when it refuses to build.
    runAfterBuild = true;
    buildProject();
}

// After a build this is called whatever the exit code, so when a failed build has left no program,
// the box at the end appears instead of a run.
void TessalyWindow::runRun()
{
    runAfterBuild = false;
    if (!buildSystem) {
        warnNoProject();
        return;
    }
    const ProjectContext context = projectContext();
    QString note;
    const QString executable = buildSystem ? buildSystem->executable(context, &note) : QString();
    if (!note.isEmpty())
        appendMessage(note, Qt::blue);
    // The program runs in its project, where it finds the files beside its sources.
    if (!executable.isEmpty() && QFile::exists(executable))
        QProcess::startDetached(executable, {}, buildSystem->runFolder(context));
    else
        QMessageBox::information(this, tr("Run project"),
                                 (executable.isEmpty() ? buildSystem->runFolder(context) : executable)
                                     + tr("\nThis file doesn't exist !"));
}
