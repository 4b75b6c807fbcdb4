#include "shell/tessalywindow.h"

// The Project menu: choosing the folder, qmake, make and running the result.

void TessalyWindow::dirProject()
{
}

void TessalyWindow::createProjectFile()
{
}

void TessalyWindow::makeMakeFiles()
{
}

void TessalyWindow::createMakeFiles()
{
}

void TessalyWindow::buildProject()
{
}

void TessalyWindow::runProject()
{
}

void TessalyWindow::runRun()
{
}
