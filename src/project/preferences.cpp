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
    useCcache = preferences.useCcache;
    distccHosts = preferences.distccHosts;
    lastProjectDir = preferences.lastProjectDir;
}

// The folder is kept for the next start; failing to keep it costs nothing of
// the user's, so it is not worth a box.
void TessalyWindow::rememberProjectFolder()
{
    lastProjectDir = projectDir;
    (void)writeSettingsFile(prfPath, preferencesFileBytes(preferences()));
}

Preferences TessalyWindow::preferences() const
{
    return {workingDir, showMsgWinAtStart, saveBeforeBuilding, useCcache, distccHosts, lastProjectDir};
}

// The working directory, saving before a build and the compiler launchers count
// from the next Open, project-folder choice or Build; showing the messages
// window at start-up waits for the next start, so the dock is left as it is.
void TessalyWindow::preferencesTessaly()
{
    QDialog dialog;
    Ui::DlgPreferences form;
    form.setupUi(&dialog);
    form.lineEditDirProjects->setText(workingDir);
    form.cbShowMsgWinAtStart->setChecked(showMsgWinAtStart);
    form.cbSaveBeforeBuilding->setChecked(saveBeforeBuilding);
    form.cbUseCcache->setChecked(useCcache);
    form.lineEditDistccHosts->setText(distccHosts);

    if (dialog.exec() != QDialog::Accepted)
        return;

    workingDir = singleLine(form.lineEditDirProjects->text());
    showMsgWinAtStart = form.cbShowMsgWinAtStart->isChecked();
    saveBeforeBuilding = form.cbSaveBeforeBuilding->isChecked();
    const bool launchersChanged = useCcache != form.cbUseCcache->isChecked()
                                  || distccHosts != singleLine(form.lineEditDistccHosts->text());
    useCcache = form.cbUseCcache->isChecked();
    distccHosts = singleLine(form.lineEditDistccHosts->text());

    if (!writeSettingsFile(prfPath, preferencesFileBytes(preferences())))
        QMessageBox::warning(this, tr("Saving preferences"), tr("Impossible to write on ") + prfPath);
    // The launchers live in the environment; one not assembled yet (nothing
    // configured) takes them when it is.
    if (launchersChanged && !process->environment().isEmpty())
        buildEnvironment();
}
