/*
 * Reads the working folder and two flags from prfPath by line position; a missing or unreadable
 * file leaves the members unchanged.
 */
#include "shell/tessalywindow.h"

#include "build/settingsfile.h"

#include <QFile>
#include <QMessageBox>

void TessalyWindow::readPreferences()
{
    QFile file(prfPath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, tr("Reading preferences"), tr("Impossible to read ") + prfPath);
        return;
    }
    const QStringList lines = readSettingsLines(file, 5);
    workingDir = lines.at(2);
    // Only the exact text false switches a flag off; an empty or different line leaves it alone.
    if (lines.at(3) == QLatin1String("false"))
        showMsgWinAtStart = false;
    if (lines.at(4) == QLatin1String("false"))
        saveBeforeBuilding = false;
}

void TessalyWindow::preferencesTessaly()
{
}
