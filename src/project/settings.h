#pragma once

#include "project/environment.h"
#include "core/platform.h"
#include "project/settingsfile.h"

#include <QString>
#include <QVariant>

// What the user configured and preferred, with the files that keep it, and the
// environment of the tools assembled from it.
//
// tessaly.cfg and tessaly.prf keep their fixed lines in the settings folder;
// values added since live beside them in tessaly.ini (QSettings' INI format),
// so the two older files keep their layout.
class Settings
{
public:
    enum class ReadResult
    {
        Missing,    // no file: the defaults stay
        Unreadable, // a file that cannot be opened: readFrom() names it
        Read,
    };

    // `folder` holds the files, by default where the platform keeps them;
    // `appDir` is the executable's folder, where older builds left them.
    Settings(const QString &appDir, const QString &folder, const Platform &platform);

    QString folder() const { return settingsFolder; }
    QString configurationPath() const { return cfgPath; }
    QString preferencesPath() const { return prfPath; }
    QString extraPath() const;

    // The file a setting is read from: the one in the settings folder, else one
    // an older build left beside the executable, read until written again.
    QString readFrom(const QString &path) const;

    ReadResult readConfiguration();
    ReadResult readPreferences();
    // Both answer false when the file could not be written; the values stay in force.
    bool writeConfiguration();
    bool writePreferences();

    const Configuration &configuration() const { return config; }
    void setConfiguration(const Configuration &configuration) { config = configuration; }
    QString qtBinDir() const { return platform.binFolder(config.qtDir); }

    Preferences preferences;

    // Values of tessaly.ini; a missing or damaged file reads as the defaults.
    QVariant value(const QString &key, const QVariant &defaultValue) const;
    // False when the file could not be written.
    bool setValue(const QString &key, const QVariant &value);

    // The preferences kept in tessaly.ini, under these keys.
    static constexpr const char *showLineNumbersKey = "Editor/ShowLineNumbers";
    static constexpr const char *reopenSessionKey = "Session/ReopenDocuments";
    static constexpr const char *useClangdKey = "CodeModel/UseClangd";
    static constexpr const char *clangdProgramKey = "CodeModel/ClangdProgram";
    bool showLineNumbers() const { return value(QLatin1String(showLineNumbersKey), true).toBool(); }
    bool reopenSession() const { return value(QLatin1String(reopenSessionKey), false).toBool(); }
    bool useClangd() const { return value(QLatin1String(useClangdKey), true).toBool(); }
    static constexpr const char *keepRecoveryKey = "Editor/KeepRecovery";
    bool keepRecovery() const { return value(QLatin1String(keepRecoveryKey), true).toBool(); }
    // Empty: clangd found on PATH.
    QString clangdProgram() const { return value(QLatin1String(clangdProgramKey), QString()).toString(); }

    // Builds the tools' environment afresh from the program's own, the
    // configuration and the compiler launchers. On Windows a COMSPEC or WinDir
    // missing from `system` keeps the value known before; the answer says
    // which are missing so that the user can be told.
    BuildEnvironment assembleEnvironment(const QStringList &system);
    // Empty until assembled, which a configuration read or saved leads to.
    const QStringList &environment() const { return variables; }
    bool hasEnvironment() const { return !variables.isEmpty(); }
    QString comspec() const { return comspecValue; }
    QString winDir() const { return winDirValue; }
    // The launchers the compiles go through, as a build's Starting line names them.
    QString launcherText() const { return launchers; }

private:
    template<typename Read> ReadResult read(const QString &path, Read read) const;
    bool write(const QString &path, const QByteArray &bytes) const;

    const Platform platform;
    QString appDir;
    QString settingsFolder;
    QString cfgPath;
    QString prfPath;
    Configuration config;
    QStringList variables;
    QString comspecValue;
    QString winDirValue;
    QString launchers;
};
