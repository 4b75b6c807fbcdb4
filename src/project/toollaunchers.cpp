#include "shell/tessalywindow.h"

#include "project/platform.h"


// Qt Assistant, Qt Designer, Qt Linguist and lupdate.

// The program runs on its own and outlives Tessaly.
void TessalyWindow::startQtProgram(const QString &name)
{
    QProcess::startDetached(platform.qtProgram(qtBinDir, name), {});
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
    if (!hasProjectFile())
        return;
    showMessagesWindow();
    commandText = tr("Generating or Updating translation files for ") + projectName;
    startProcess(platform.qtTool(qtBinDir, QStringLiteral("lupdate")),
                 {QStringLiteral("-verbose"), projectFilePath()});
    activateWindow();
}
