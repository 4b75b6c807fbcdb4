#include "shell/tessalywindow.h"

// The Help menu's own commands.

void TessalyWindow::help()
{
}

void TessalyWindow::about()
{
}
