/*
 * Loads the tool folders and the qmake spec from cfgPath by line position, derives both bin
 * folders from them and then enables the four actions that need a configuration. A missing file
 * returns false silently, an unreadable one after a warning; in both cases the members stay as
 * they were.
 */
#include "shell/tessalywindow.h"

#include "build/platform.h"
#include "build/settingsfile.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>

bool TessalyWindow::readConfiguration()
{
    QFile file(cfgPath);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, tr("Reading Qt configuration"), tr("Impossible to read ") + cfgPath);
        return false;
    }
    const QString &sep = Platform::native().separator;
    const QStringList lines = readSettingsLines(file, 6);
    // Indexes up to 5 exist even for a short file, because the missing lines come back empty.
    qtVersion = lines.at(2);
    qtDir = lines.at(3);
    qtBinDir = qtDir + sep + QLatin1String("bin");
    qmakeSpec = lines.at(4);
    mingwDir = lines.at(5);
    mingwBinDir = mingwDir + sep + QLatin1String("bin");
    file.close();
    buildEnvironment();
    return true;
}

void TessalyWindow::buildEnvironment()
{
    dirProjectAct->setEnabled(true);
    assistantAct->setEnabled(true);
    designerAct->setEnabled(true);
    linguistAct->setEnabled(true);
}

void TessalyWindow::configureTessaly()
{
}
