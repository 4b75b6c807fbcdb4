#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"

// Search, go-to-line and the typing aids, forwarded to the active document.

void TessalyWindow::editCherche()
{
}

void TessalyWindow::editReplace()
{
}

void TessalyWindow::editReplaceEncore()
{
}

void TessalyWindow::goToLine()
{
}

void TessalyWindow::numLineNumCol()
{
}

void TessalyWindow::insertRewrite()
{
}

void TessalyWindow::indentAuto()
{
}
