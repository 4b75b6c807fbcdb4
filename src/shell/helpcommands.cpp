#include "shell/tessalywindow.h"

#include "help/helppage.h"
#include "help/tstextbrowser.h"
#include "shell/version.h"

#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>

// The Help menu's own commands.

void TessalyWindow::help()
{
    // QLocale() is the system locale unless the program chose another.
    const QString startPage = helpStartPage(helpDir, QLocale().name());
    auto *viewer = new TsTextBrowser(windowIcon(), tr("Tessaly - help manual"), startPage, true);
    connect(this, &TessalyWindow::fermetureAppli, viewer, &TsTextBrowser::slotFileQuit);
}

void TessalyWindow::about()
{
    QMessageBox::about(this, tr("About Tessaly"),
                       tr("Tessaly version ") + QLatin1String(version)
                           + tr("\nCopyright 2007-2026 the Tessaly developers\n"
                                "The Tessaly application allows you to edit")
                           + tr(" C++ Files,\nto invoke qmake to generate projects files and make files,\n")
                           + tr("and to invoke make to generate exe files.")
                           // The Qt of the build, and the one whose libraries it runs on.
                           + tr("\nIt was built with Qt %1").arg(QLatin1String(QT_VERSION_STR))
                           + tr("\nand runs on Qt %1.").arg(QLatin1String(qVersion())));
}
