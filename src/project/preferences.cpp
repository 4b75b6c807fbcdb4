#include "shell/tessalywindow.h"

#include "project/settingsfile.h"
#include "ui_DlgPreferences.h"

#include <QDialog>
#include <QFile>
#include <QMessageBox>

void TessalyWindow::readPreferences()
{
    QFile file(settingsFileToRead(prfPath));
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, tr("Reading preferences"), tr("Impossible to read ") + file.fileName());
        return;
    }
    const Preferences preferences = readPreferencesFile(file);
    workingDir = preferences.workingDir;
    showMsgWinAtStart = preferences.showMsgWinAtStart;
    saveBeforeBuilding = preferences.saveBeforeBuilding;
    lastProjectDir = preferences.lastProjectDir;
}

// The folder is kept for the next start; failing to keep it costs nothing of
// the user's, so it is not worth a box.
void TessalyWindow::rememberProjectFolder()
{
    lastProjectDir = projectDir;
    (void)writeSettingsFile(prfPath, preferencesFileBytes({workingDir, showMsgWinAtStart, saveBeforeBuilding,
                                                           lastProjectDir}));
}

// The working directory and saving before a build count from the next Open,
// project-folder choice or Build; showing the messages window at start-up
// waits for the next start, so the dock is left as it is.
void TessalyWindow::preferencesTessaly()
{
    QDialog dialog;
    Ui::DlgPreferences form;
    form.setupUi(&dialog);
    form.lineEditDirProjects->setText(workingDir);
    form.cbShowMsgWinAtStart->setChecked(showMsgWinAtStart);
    form.cbSaveBeforeBuilding->setChecked(saveBeforeBuilding);

    if (dialog.exec() != QDialog::Accepted)
        return;

    workingDir = singleLine(form.lineEditDirProjects->text());
    showMsgWinAtStart = form.cbShowMsgWinAtStart->isChecked();
    saveBeforeBuilding = form.cbSaveBeforeBuilding->isChecked();

    if (!writeSettingsFile(prfPath, preferencesFileBytes({workingDir, showMsgWinAtStart, saveBeforeBuilding,
                                                          lastProjectDir})))
        QMessageBox::warning(this, tr("Saving preferences"), tr("Impossible to write on ") + prfPath);
}
