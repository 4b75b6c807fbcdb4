/*
 * Gathers the differences between Windows and Unix in one value: windows() and posix() fill in the
 * fields, and the methods build paths and commands from those fields. Nearly all of them decide by
 * the fields and not by the system they run on, so either instance can be asked on either system.
 * native() picks the one for the running program.
 */
#include "core/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

// The interpreter stays empty, since buildProgram() takes the value of COMSPEC instead. The fields
// not set here keep the defaults of the struct, which turn the Unix features off.
Platform Platform::windows()
{
    Platform p;
    p.separator = QStringLiteral("\\");
    p.documentsCrLf = true;
    p.isWindows = true;
    p.interpreterArgument = QStringLiteral("/c");
    p.pathListSeparator = QLatin1Char(';');
    p.nameCase = Qt::CaseInsensitive;
    p.executableSuffix = QStringLiteral(".exe");
    p.toolOutput = QStringConverter::Latin1;
    p.qtVersionExample = QStringLiteral("4.1.1");
    p.qtDirExample = QStringLiteral("C:\\Qt\\4.1.1");
    p.qmakeSpecExample = QStringLiteral("win32-g++");
    p.compilerDirExample = QStringLiteral("C:\\MinGW");
    // make.bat decides for itself how make runs there.
    p.parallelMake = false;
    return p;
}

// The executable suffix stays empty, so executable() and qtProgram() can append it without asking
// for the system.
Platform Platform::posix()
{
    Platform p;
    p.separator = QStringLiteral("/");
    p.interpreter = QStringLiteral("/bin/sh");
    p.interpreterArgument = QStringLiteral("-c");
    p.pathListSeparator = QLatin1Char(':');
    p.parallelMake = true;
    p.utf8Documents = true;
    p.compilerLaunchers = true;
    p.toolGroups = true;
    // Debian's Qt and compiler; the version of the Qt this program runs on.
    p.qtVersionExample = QString::fromLatin1(qVersion());
    p.qtDirExample = QStringLiteral("/usr/lib/qt6");
    p.qmakeSpecExample = QStringLiteral("linux-g++");
    p.compilerDirExample = QStringLiteral("/usr");
    return p;
}

// Built at the first call and kept until the program ends, so the reference may be held.
const Platform &Platform::native()
{
#ifdef Q_OS_WIN
    static const Platform p = windows();
#else
    static const Platform p = posix();
#endif
    return p;
}

// With the Windows instance "C:/Qt" becomes "C:\Qt"; a path that has backslashes already is not
// changed.
QString Platform::nativeFolder(const QString &folder) const
{
    QString f = folder;
    if (separator != QLatin1String("/"))
        f.replace(QLatin1Char('/'), separator);
    return f;
}

// Only names the folder; nothing here creates it.
QString Platform::settingsFolder(const QString &appDir) const
{
    if (isWindows)
        return appDir;
    // $XDG_CONFIG_HOME/tessaly, or ~/.config/tessaly; with no home folder at
    // all, beside the executable as before.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? appDir : folder;
}

QString Platform::binFolder(const QString &folder) const
{
    return folder + separator + QLatin1String("bin");
}

QString Platform::system32(const QString &winDir) const
{
    return isWindows ? winDir + separator + QLatin1String("System32") : QString();
}

QString Platform::buildProgram(const QString &comspec) const
{
    return isWindows ? comspec : interpreter;
}

// Gives "/c" and the path of make.bat on Windows, "-c" and "make" elsewhere, where qtBinDir plays
// no part.
QStringList Platform::buildArguments(const QString &qtBinDir) const
{
    return {interpreterArgument, buildScript(qtBinDir)};
}

QString Platform::buildScript(const QString &qtBinDir) const
{
    return isWindows ? qtBinDir + separator + QLatin1String("make.bat") : QStringLiteral("make");
}

// For the project "app" this gives "C:\p\release\app.exe" in "C:\p", and "/p/app" in "/p".
QString Platform::executable(const QString &projectDir, const QString &projectName) const
{
    // qmake puts a Windows build in release\ and a Unix one beside the sources.
    const QString folder = isWindows ? projectDir + separator + QLatin1String("release") : projectDir;
    return folder + separator + projectName + executableSuffix;
}

bool Platform::isBuiltProgram(const QString &path) const
{
    if (isWindows)
        return QFile::exists(path);
    const QFileInfo info(path);
    // isFile() follows links, so a link to a program has to be ruled out by itself.
    if (!info.isFile() || info.isSymLink() || !info.isExecutable())
        return false;
    QFile file(path);
    // The literal is split because a hex escape takes in all hex digits that follow, and the "E"
    // would become part of it. A file shorter than four bytes simply compares unequal.
    return file.open(QIODevice::ReadOnly) && file.read(4) == "\x7f" "ELF";
}

// Compares the spelling and does not look at the disk, so links are not followed. cleanPath()
// resolves "..": "/a/b/../c" is "/a/c" and not inside "/a/b".
bool Platform::isInside(const QString &path, const QString &folder) const
{
    auto clean = [this](QString name) {
        // On Unix a backslash is an ordinary character of a file name, so it is turned only for
        // Windows.
        if (isWindows)
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir::cleanPath(name);
    };
    const QString top = clean(folder);
    // The slash at the end keeps "/a/bc" from counting as inside "/a/b", and the folder itself
    // does not count either. The root already ends in one.
    return clean(path).startsWith(top.endsWith(QLatin1Char('/')) ? top : top + QLatin1Char('/'),
                                  isWindows ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QString Platform::qtTool(const QString &qtBinDir, const QString &name) const
{
    return qtBinDir + separator + name;
}

QString Platform::qtProgram(const QString &qtBinDir, const QString &name) const
{
    return qtBinDir + separator + name + executableSuffix;
}

bool Platform::isAbsolute(const QString &path) const
{
    if (!isWindows)
        return path.startsWith(QLatin1Char('/'));
    // Checks the length first, so that short and empty paths can be asked about too.
    const auto slash = [&](qsizetype i) {
        return path.size() > i && (path.at(i) == QLatin1Char('\\') || path.at(i) == QLatin1Char('/'));
    };
    const bool drive = path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
    // "C:file" depends on the current folder of the drive and "\file" on the current drive, so
    // neither is absolute.
    return (drive && slash(2)) || (slash(0) && slash(1));
}

// For names of environment variables: "Path" and "PATH" are the same on Windows and two variables
// on Unix.
bool Platform::sameName(const QString &a, const QString &b) const
{
    return a.compare(b, nameCase) == 0;
}

// An entry without "=" is returned whole, and one that starts with "=" gives an empty name.
QString Platform::variableName(const QString &entry)
{
    const qsizetype equals = entry.indexOf(QLatin1Char('='));
    return equals < 0 ? entry : entry.left(equals);
}
