#include "shell/tessalywindow.h"

#include <QTextEdit>

// The one child process of the project commands and the compiler-messages window.

void TessalyWindow::clearMsgWin()
{
    textMessages->clear();
}

void TessalyWindow::writeStdout()
{
}

void TessalyWindow::writeStderr()
{
}

void TessalyWindow::processInfo()
{
}

void TessalyWindow::processInfoBis(int, QProcess::ExitStatus)
{
}

void TessalyWindow::retrouveErreur(bool)
{
}
