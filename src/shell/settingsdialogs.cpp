#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"
#include "project/qtdetection.h"
#include "project/settings.h"
#include "ui_DlgConfigure.h"
#include "ui_DlgPreferences.h"

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

// Tools → Configure Tessaly and Preferences Tessaly, and reading both at start-up.

Settings::ReadResult TessalyWindow::readConfiguration()
{
    const Settings::ReadResult result = settings->readConfiguration();
    if (result == Settings::ReadResult::Unreadable)
        QMessageBox::warning(this, tr("Reading Qt configuration"),
                             tr("Impossible to read ") + settings->readFrom(settings->configurationPath()));
    if (result == Settings::ReadResult::Read)
        buildEnvironment();
    return result;
}

// The first start on a machine with a Qt on PATH takes it as Configure would
// propose it, and says so; a later Configure changes it as usual. Windows
// keeps asking for its configuration first.
bool TessalyWindow::takeDetectedConfiguration()
{
    if (platform.isWindows)
        return false;
    const Configuration found = detectQt();
    if (found.isEmpty())
        return false;
    settings->setConfiguration(found);
    // Not kept when the folder cannot be written: the next start finds it again.
    (void)settings->writeConfiguration();
    buildEnvironment();
    appendMessage(tr("Tessaly found Qt %1 in %2 and uses it for the Project commands.\n"
                     "To use another Qt, choose Tools / Configure Tessaly.")
                      .arg(found.qtVersion, found.qtDir),
                  Qt::blue);
    return true;
}

void TessalyWindow::readPreferences()
{
    if (settings->readPreferences() == Settings::ReadResult::Unreadable)
        QMessageBox::warning(this, tr("Reading preferences"),
                             tr("Impossible to read ") + settings->readFrom(settings->preferencesPath()));
}

void TessalyWindow::buildEnvironment()
{
    const BuildEnvironment environment = settings->assembleEnvironment(QProcess::systemEnvironment());
    session->refreshEnvironment();
    // The boxes only warn: the project commands stay usable for what does not need the interpreter.
    if (platform.isWindows) {
        if (environment.comspecMissing)
            QMessageBox::critical(this, tr("Tessaly - Configuration"),
                                  QStringLiteral("COMSPEC not found !!\nIt will not be possible to build projects."));
        if (environment.winDirMissing)
            QMessageBox::critical(this, tr("Tessaly - Configuration"),
                                  QStringLiteral("WINDIR not found !!\nIt will not be possible to build projects."));
    }

    dirProjectAct->setEnabled(true);
    assistantAct->setEnabled(true);
    designerAct->setEnabled(true);
    linguistAct->setEnabled(true);
}

void TessalyWindow::configureTessaly()
{
    QDialog dialog;
    Ui::DlgConfigure form;
    form.setupUi(&dialog);
    // The examples of the platform whose tools the window runs.
    form.label->setText(tr("Qt version (example : %1) :").arg(platform.qtVersionExample));
    form.label_2->setText(tr("QTDIR (ex %1) :").arg(platform.qtDirExample));
    form.label_4->setText(tr("QMAKESPEC (ex %1) :").arg(platform.qmakeSpecExample));
    form.label_5->setText((platform.isWindows ? tr("MinGW path (ex %1) :") : tr("Compiler path (ex %1) :"))
                              .arg(platform.compilerDirExample));

    Configuration shown = settings->configuration();
    // Nothing configured yet: propose the Qt and the compiler found on PATH.
    // Only the fields change; nothing is kept unless the user accepts.
    if (shown.isEmpty())
        shown = detectQt();
    form.lineEditVersionQt->setText(shown.qtVersion);
    form.lineEditQTDIR->setText(shown.qtDir);
    form.lineEditQMAKESPEC->setText(shown.qmakeSpec);
    form.lineEditPathMinGW->setText(shown.mingwDir);

    if (dialog.exec() != QDialog::Accepted)
        return;

    settings->setConfiguration({singleLine(form.lineEditVersionQt->text()), singleLine(form.lineEditQTDIR->text()),
                                singleLine(form.lineEditQMAKESPEC->text()), singleLine(form.lineEditPathMinGW->text())});
    // Drops the project suffix that choosing a project folder adds.
    dockMessages->setWindowTitle(dockTitle + settings->configuration().qtVersion);

    // The values stay in force even when the file cannot be written, but the
    // environment is only rebuilt from a configuration that was saved.
    if (!settings->writeConfiguration()) {
        QMessageBox::warning(this, tr("Saving configuration"), tr("Impossible to write on ") + settings->configurationPath());
        return;
    }
    buildEnvironment();
    // The notice that asked for this configuration no longer holds.
    if (configureNoticeShown) {
        clearMessages();
        configureNoticeShown = false;
    }
}

// The working directory, saving before a build and the compiler launchers count
// from the next Open, project-folder choice or Build; showing the messages
// window at start-up waits for the next start, so the dock is left as it is.
void TessalyWindow::preferencesTessaly()
{
    QDialog dialog;
    Ui::DlgPreferences form;
    form.setupUi(&dialog);
    Preferences &preferences = settings->preferences;
    form.lineEditDirProjects->setText(preferences.workingDir);
    form.cbShowMsgWinAtStart->setChecked(preferences.showMsgWinAtStart);
    form.cbSaveBeforeBuilding->setChecked(preferences.saveBeforeBuilding);
    form.cbUseCcache->setChecked(preferences.useCcache);
    form.lineEditDistccHosts->setText(preferences.distccHosts);
    form.cbShowLineNumbers->setChecked(settings->showLineNumbers());
    form.cbReopenSession->setChecked(settings->reopenSession());
    form.cbUseClangd->setChecked(settings->useClangd());
    form.lineEditClangd->setText(settings->clangdProgram());

    if (dialog.exec() != QDialog::Accepted)
        return;

    preferences.workingDir = singleLine(form.lineEditDirProjects->text());
    preferences.showMsgWinAtStart = form.cbShowMsgWinAtStart->isChecked();
    preferences.saveBeforeBuilding = form.cbSaveBeforeBuilding->isChecked();
    const bool launchersChanged = preferences.useCcache != form.cbUseCcache->isChecked()
                                  || preferences.distccHosts != singleLine(form.lineEditDistccHosts->text());
    preferences.useCcache = form.cbUseCcache->isChecked();
    preferences.distccHosts = singleLine(form.lineEditDistccHosts->text());

    const bool written = settings->writePreferences();
    const bool extraWritten =
        settings->setValue(QLatin1String(Settings::showLineNumbersKey), form.cbShowLineNumbers->isChecked())
        & settings->setValue(QLatin1String(Settings::reopenSessionKey), form.cbReopenSession->isChecked())
        & settings->setValue(QLatin1String(Settings::useClangdKey), form.cbUseClangd->isChecked())
        & settings->setValue(QLatin1String(Settings::clangdProgramKey), singleLine(form.lineEditClangd->text()));
    // One box: a folder that refuses one file refuses the other too.
    if (!written)
        QMessageBox::warning(this, tr("Saving preferences"), tr("Impossible to write on ") + settings->preferencesPath());
    else if (!extraWritten)
        QMessageBox::warning(this, tr("Saving preferences"), tr("Impossible to write on ") + settings->extraPath());
    // The open documents show their line numbers, or stop showing them, at once.
    for (QMdiSubWindow *window : workspace->subWindowList())
        if (auto *child = qobject_cast<TsEditeurChild *>(window->widget()))
            child->setLineNumbersShown(settings->showLineNumbers());
    // The launchers live in the environment; one not assembled yet (nothing
    // configured) takes them when it is.
    if (launchersChanged && settings->hasEnvironment())
        buildEnvironment();
    applyCodeModelSettings();
}
