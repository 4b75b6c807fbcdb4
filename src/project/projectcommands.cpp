#include "shell/tessalywindow.h"

#include "project/platform.h"
#include "editor/tsediteurchild.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTextEdit>

// The Project menu: choosing the folder, qmake, make and running the result.

namespace {

// Qt 5 and later leave the widgets module out of a generated project; Qt 4 had it.
bool needsWidgetsModule(const QString &qtVersion)
{
    bool isNumber = false;
    const int major = qtVersion.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&isNumber);
    return !isNumber || major >= 5;
}

} // namespace

QString TessalyWindow::projectFilePath() const
{
    return projectDir + platform.separator + projectName + QLatin1String(".pro");
}

void TessalyWindow::warnNoProject()
{
    QMessageBox::warning(this, tr("Project file"), tr("Select first a project directory"));
}

bool TessalyWindow::hasProjectFile()
{
    if (projectDir.isEmpty()) {
        warnNoProject();
        return false;
    }
    const QString projectFile = projectFilePath();
    if (QFile::exists(projectFile))
        return true;
    QMessageBox::warning(this, tr("Project file"),
                         projectFile + tr(" doesn't exist\n\nExecute first the Project file command"));
    return false;
}

void TessalyWindow::dirProject()
{
    showMessagesWindow();
    const QString start = projectDir.isEmpty() ? workingDir : projectDir;
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Choose a project directory"), start,
                                                             QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;

    clearMessages();
    projectDir = platform.nativeFolder(chosen);
    process->setWorkingDirectory(projectDir);
    projectName = QDir(chosen).dirName();
    lastDir = projectDir;
    appendProjectBlock();
    dockMessages->setWindowTitle(dockTitle + qtVersion + QLatin1String(" - [") + projectName + QLatin1Char(']'));

    for (QAction *action : {projectFileAct, makefileAct, buildAct, buildRunAct, runAct, lupdateAct})
        action->setEnabled(true);
}

void TessalyWindow::createProjectFile()
{
    if (projectDir.isEmpty()) {
        warnNoProject();
        return;
    }
    showMessagesWindow();
    const QString projectFile = projectFilePath();
    if (QFile::exists(projectFile)
        && QMessageBox::question(this, tr("Project file"), projectFile + tr(" exits\nReplace it ?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               == QMessageBox::No)
        return;

    makefilesAfterProcess = true;
    commandText = tr("Creation of the project file ") + projectFile;
    QStringList arguments{QStringLiteral("-project")};
    if (needsWidgetsModule(qtVersion))
        arguments << QStringLiteral("QT += widgets");
    startProcess(platform.qtTool(qtBinDir, QStringLiteral("qmake")), arguments);
    activateWindow();
}

void TessalyWindow::createMakeFiles()
{
    if (hasProjectFile())
        makeMakeFiles();
}

void TessalyWindow::makeMakeFiles()
{
    makefilesAfterProcess = false;
    showMessagesWindow();
    const QString &sep = platform.separator;
    commandText = tr("Creation of the file ") + projectDir + sep + QLatin1String("Makefile");
    startProcess(platform.qtTool(qtBinDir, QStringLiteral("qmake")), {});
    activateWindow();
}

void TessalyWindow::buildProject()
{
    if (projectDir.isEmpty()) {
        warnNoProject();
        runAfterBuild = false;
        return;
    }
    const QString executable = platform.executable(projectDir, projectName);

    if (saveBeforeBuilding) {
        for (QMdiSubWindow *window : workspace->subWindowList(QMdiArea::CreationOrder)) {
            auto *child = qobject_cast<TsEditeurChild *>(window->widget());
            if (child && child->document()->isModified())
                child->saveDocument();
        }
    }

    if (!QFile::exists(projectDir + platform.separator + QLatin1String("Makefile"))) {
        QMessageBox::warning(this, tr("Makefile"),
                             projectDir + platform.separator
                                 + tr("Makefile doesn't exist\n\nExecute first the Makefile command"));
        runAfterBuild = false;
        return;
    }

    // Gone before the build starts, so that a failed build leaves nothing old
    // to run; only a program that a build made, never a file of the user's
    // that happens to bear the project's name.
    if (platform.isBuiltProgram(executable))
        QFile::remove(executable);

    showMessagesWindow();
    commandText = tr("Building the project ") + projectName + tr(" - Creating the project exe file ") + executable;
    if (!buildLaunchers.isEmpty())
        commandText += QLatin1String(" (") + buildLaunchers + QLatin1Char(')');
    startProcess(platform.buildProgram(comspec), platform.buildArguments(qtBinDir));
    activateWindow();
}

void TessalyWindow::runProject()
{
    runAfterBuild = true;
    buildProject();
}

void TessalyWindow::runRun()
{
    runAfterBuild = false;
    const QString executable = platform.executable(projectDir, projectName);
    if (QFile::exists(executable))
        QProcess::startDetached(executable, {});
    else
        QMessageBox::information(this, tr("Run project"), executable + tr("\nThis file doesn't exist !"));
}
