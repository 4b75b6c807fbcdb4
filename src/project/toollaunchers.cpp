#include "shell/tessalywindow.h"

#include "project/buildsystem.h"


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
    const ToolRun run = buildSystem->translationsRun(projectContext());
    if (run.program.isEmpty()) {
        appendMessage(run.description, Qt::red);
        return;
    }
    startTool(run);
    activateWindow();
}
