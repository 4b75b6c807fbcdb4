#include "shell/tessalywindow.h"

#include "project/environment.h"
#include "project/platform.h"
#include "project/qtdetection.h"
#include "project/settingsfile.h"
#include "ui_DlgConfigure.h"

#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QMessageBox>
#include <QThread>

bool TessalyWindow::readConfiguration()
{
    QFile file(settingsFileToRead(cfgPath));
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, tr("Reading Qt configuration"), tr("Impossible to read ") + file.fileName());
        return false;
    }
    setConfiguration(readConfigurationFile(file));
    file.close();
    buildEnvironment();
    return true;
}

void TessalyWindow::setConfiguration(const Configuration &configuration)
{
    qtVersion = configuration.qtVersion;
    qtDir = configuration.qtDir;
    qtBinDir = platform.binFolder(qtDir);
    qmakeSpec = configuration.qmakeSpec;
    mingwDir = configuration.mingwDir;
    mingwBinDir = platform.binFolder(mingwDir);
}

void TessalyWindow::buildEnvironment()
{
    const QStringList system = QProcess::systemEnvironment();
    const Preferences chosen = preferences();
    const Launchers launchers =
        platform.compilerLaunchers ? findLaunchers(distccHostsInUse(platform, system, chosen)) : Launchers();
    const BuildEnvironment environment = assembleEnvironment(
        platform, system, {qtVersion, qtDir, qmakeSpec, mingwDir}, QThread::idealThreadCount(), launchers, chosen);
    // The boxes only warn: the project commands stay usable for what does not need the interpreter.
    if (platform.isWindows) {
        if (environment.comspecMissing)
            QMessageBox::critical(this, tr("Tessaly - Configuration"),
                                  QStringLiteral("COMSPEC not found !!\nIt will not be possible to build projects."));
        else
            comspec = environment.comspec;
        if (environment.winDirMissing)
            QMessageBox::critical(this, tr("Tessaly - Configuration"),
                                  QStringLiteral("WINDIR not found !!\nIt will not be possible to build projects."));
        else
            winDir = environment.winDir;
    }
    process->setEnvironment(environment.variables);
    buildLaunchers = environment.launcherText();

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

    Configuration shown{qtVersion, qtDir, qmakeSpec, mingwDir};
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

    setConfiguration({singleLine(form.lineEditVersionQt->text()), singleLine(form.lineEditQTDIR->text()),
                      singleLine(form.lineEditQMAKESPEC->text()), singleLine(form.lineEditPathMinGW->text())});
    // Drops the project suffix that choosing a project folder adds.
    dockMessages->setWindowTitle(dockTitle + qtVersion);

    // The values stay in force even when the file cannot be written, but the
    // environment is only rebuilt from a configuration that was saved.
    if (!writeSettingsFile(cfgPath, configurationFileBytes({qtVersion, qtDir, qmakeSpec, mingwDir}, winDir))) {
        QMessageBox::warning(this, tr("Saving configuration"), tr("Impossible to write on ") + cfgPath);
        return;
    }
    buildEnvironment();
    // The notice that asked for this configuration no longer holds.
    if (configureNoticeShown) {
        clearMessages();
        configureNoticeShown = false;
    }
}
