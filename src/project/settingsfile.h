#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// tessaly.cfg and tessaly.prf hold one value per line, found by position only.
// Returns the first `count` lines of the device: a line ends at LF, a CR just
// before it is dropped, and lines past the end of the file are empty. The text
// is in the system's local 8-bit encoding.
QStringList readSettingsLines(QIODevice &device, int count);

// A value as it may stand on one line of the files: a line break pasted into
// a field would push every later value down a line, so CR and LF are dropped.
QString singleLine(const QString &value);

// The four values of the Configure dialog, as typed.
struct Configuration
{
    QString qtVersion;
    QString qtDir;
    QString qmakeSpec;
    QString mingwDir; // the compiler's folder

    bool isEmpty() const;
    friend bool operator==(const Configuration &a, const Configuration &b)
    {
        return a.qtVersion == b.qtVersion && a.qtDir == b.qtDir && a.qmakeSpec == b.qmakeSpec
               && a.mingwDir == b.mingwDir;
    }
};

struct Preferences
{
    QString workingDir;
    bool showMsgWinAtStart = true;
    bool saveBeforeBuilding = true;
    bool useCcache = true;
    QString distccHosts; // empty: DISTCC_HOSTS of the environment
    QString lastProjectDir; // the project folder chosen last, opened again at start-up

    friend bool operator==(const Preferences &a, const Preferences &b)
    {
        return a.workingDir == b.workingDir && a.showMsgWinAtStart == b.showMsgWinAtStart
               && a.saveBeforeBuilding == b.saveBeforeBuilding && a.useCcache == b.useCcache
               && a.distccHosts == b.distccHosts && a.lastProjectDir == b.lastProjectDir;
    }
};

// Lines 3 to 6 of tessaly.cfg; the header and the Windows folder are not read.
Configuration readConfigurationFile(QIODevice &device);
// Seven CR LF lines: the two header lines in the current translation, the four
// values, and the Windows folder (empty where there is none).
QByteArray configurationFileBytes(const Configuration &configuration, const QString &winDir);

// Lines 3 to 8 of tessaly.prf; a flag is cleared only by exactly "false". A
// file written before lines 6 to 8 held values has the reserved text there,
// which reads as the defaults.
Preferences readPreferencesFile(QIODevice &device);
// Ten CR LF lines: the translated header, the five values, the last project
// folder (the reserved text while there is none) and two reserved lines.
QByteArray preferencesFileBytes(const Preferences &preferences);
