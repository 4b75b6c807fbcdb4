#include "shell/tessalywindow.h"

// Qt Assistant, Qt Designer, Qt Linguist and lupdate.

void TessalyWindow::launchQtAssistant()
{
}

void TessalyWindow::launchQtDesigner()
{
}

void TessalyWindow::launchQtLinguist()
{
}

void TessalyWindow::launchQtLUpdate()
{
}
