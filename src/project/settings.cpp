/*
 * Keeps the user's settings in three files and assembles the tools' environment from them. The
 * configuration and preferences are read through readFrom, which may fall back to a copy beside
 * the executable, but are written to the settings folder only, so a saved file takes over from
 * that copy. assembleEnvironment works from the values in memory, which therefore have to be read
 * or set first, and its results hold until the next call.
 */
#include "project/settings.h"

#include "project/launchers.h"
#include "core/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

// Members are initialized in the order the class declares them, and the paths are built from
// platform and settingsFolder, so those two must stay declared before cfgPath and prfPath.
Settings::Settings(const QString &appDirectory, const QString &folder, const Platform &platformOfFiles)
    : platform(platformOfFiles),
      appDir(appDirectory),
      settingsFolder(folder.isEmpty() ? platform.settingsFolder(appDirectory) : folder),
      cfgPath(settingsFolder + platform.separator + QLatin1String("tessaly.cfg")),
      prfPath(settingsFolder + platform.separator + QLatin1String("tessaly.prf"))
{
}

QString Settings::extraPath() const
{
    return settingsFolder + platform.separator + QLatin1String("tessaly.ini");
}

QString Settings::readFrom(const QString &path) const
{
    if (QFile::exists(path))
        return path;
    const QString beside = appDir + platform.separator + QFileInfo(path).fileName();
    // With neither file there, the answer is the path in the settings folder.
    return QFile::exists(beside) ? beside : path;
}

template<typename Read>
Settings::ReadResult Settings::read(const QString &path, Read read) const
{
    QFile file(readFrom(path));
    // Tested before opening, so that an absent file is told apart from one that exists but cannot
    // be opened. In both cases the callback does not run and the values in memory stay as they
    // were.
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    read(file);
    return ReadResult::Read;
}

Settings::ReadResult Settings::readConfiguration()
{
    return read(cfgPath, [this](QFile &file) { config = readConfigurationFile(file); });
}

Settings::ReadResult Settings::readPreferences()
{
    return read(prfPath, [this](QFile &file) { preferences = readPreferencesFile(file); });
}

bool Settings::write(const QString &path, const QByteArray &bytes) const
{
    QDir().mkpath(settingsFolder); // the user's folder may not be there yet
    return writeWholeFile(path, bytes);
}

bool Settings::writeConfiguration()
{
    // The Windows folder comes from the last assembleEnvironment that found one, and is empty
    // before that.
    return write(cfgPath, configurationFileBytes(config, winDirValue));
}

bool Settings::writePreferences()
{
    return write(prfPath, preferencesFileBytes(preferences));
}

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    const QSettings file(extraPath(), QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return defaultValue;
    // INI values come back as text, and the conversion below also gives them the default's type:
    // "12" with a default of 5 returns the number 12, "abc" returns 5. An invalid default leaves
    // the value unconverted.
    QVariant stored = file.value(key, defaultValue);
    // A value that cannot be read as the expected type (edited by hand) counts as absent.
    if (defaultValue.isValid() && !stored.convert(defaultValue.metaType()))
        return defaultValue;
    return stored;
}

bool Settings::setValue(const QString &key, const QVariant &value)
{
    QDir().mkpath(settingsFolder);
    QSettings file(extraPath(), QSettings::IniFormat);
    file.setValue(key, value);
    // Writes at once, so that the status tested below covers this write; otherwise it would wait
    // until after the answer.
    file.sync();
    // A format error here is the damage of what the file held before, which
    // QSettings writes back as it read it; the new value is in.
    return file.status() != QSettings::AccessError;
}

BuildEnvironment Settings::assembleEnvironment(const QStringList &system)
{
    const Launchers found = platform.compilerLaunchers
                                ? findLaunchers(distccHostsInUse(platform, system, preferences))
                                : Launchers();
    // The leading :: picks the free function; without it the name would mean this method.
    const BuildEnvironment environment =
        ::assembleEnvironment(platform, system, config, QThread::idealThreadCount(), found, preferences);
    // On other platforms both values stay empty.
    if (platform.isWindows) {
        if (!environment.comspecMissing)
            comspecValue = environment.comspec;
        if (!environment.winDirMissing)
            winDirValue = environment.winDir;
    }
    variables = environment.variables;
    launchers = environment.launcherText();
    return environment;
}
