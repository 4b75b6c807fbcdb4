#pragma once

#include <QString>
#include <QStringConverter>
#include <QStringList>

// What differs between Windows and the Unix systems Tessaly runs on. The running
// program asks Platform::native(); tests build either instance to check both.
struct Platform
{
    QString separator; // joins the executable's folder and the project folder to file names
    // Documents are always written with CR LF; otherwise each line of a loaded
    // file keeps the end it had, lines added get the end most of its lines
    // have, and a new document gets LF.
    bool documentsCrLf = false;
    // Documents are UTF-8 when their bytes are, and new ones are UTF-8;
    // otherwise, and always where this is off, ISO 8859-1.
    bool utf8Documents = false;

    // Windows names its command interpreter in COMSPEC and its own folder in
    // WinDir (whose System32 goes on PATH and into the configuration's last
    // line), builds through Qt's make.bat and puts the program in release\.
    // Unix has no such variables, so they are neither read nor missed there.
    bool isWindows = false;
    QString interpreter;         // empty on Windows: the value of COMSPEC
    QString interpreterArgument; // runs the build script and returns
    QChar pathListSeparator;
    Qt::CaseSensitivity nameCase = Qt::CaseSensitive; // environment variable names
    QString executableSuffix;
    // How the tools' output is read: byte for byte as Latin-1 on Windows,
    // in the locale's encoding (UTF-8 for gcc's quotes) elsewhere.
    QStringConverter::Encoding toolOutput = QStringConverter::System;
    // make is given a job per processor unless the user set MAKEFLAGS.
    bool parallelMake = false;
    // Compiles may go through ccache and distcc, by Debian's masquerade folders
    // put first on PATH.
    bool compilerLaunchers = false;
    // A tool leads a process group of its own, which is ended whole: SIGTERM,
    // then SIGKILL after a grace. Windows kills the tool alone.
    bool toolGroups = false;

    // The examples the Configure dialog gives of its fields: a Qt version,
    // a Qt folder (QTDIR), a QMAKESPEC and the compiler's folder.
    QString qtVersionExample;
    QString qtDirExample;
    QString qmakeSpecExample;
    QString compilerDirExample;

    static Platform windows();
    static Platform posix();
    static const Platform &native();

    // The executable's folder as the program shows and joins it: native separators.
    QString nativeFolder(const QString &folder) const;

    // Where tessaly.cfg and tessaly.prf are written: beside the executable on
    // Windows, the user's configuration folder elsewhere.
    QString settingsFolder(const QString &appDir) const;

    // QTDIR's and the compiler folder's "bin".
    QString binFolder(const QString &folder) const;
    // WinDir's System32; empty where there is no Windows folder.
    QString system32(const QString &winDir) const;
    // The interpreter that Build starts (COMSPEC's value on Windows) and its arguments.
    QString buildProgram(const QString &comspec) const;
    QStringList buildArguments(const QString &qtBinDir) const;
    // What the interpreter runs: Qt's make.bat on Windows, make from PATH elsewhere.
    QString buildScript(const QString &qtBinDir) const;
    // The executable that Build makes in the project folder.
    QString executable(const QString &projectDir, const QString &projectName) const;
    // Whether the file at `path` is a program a build made, which Build may
    // remove: on Unix a regular, executable file in the ELF format; on Windows
    // any file there, since it sits in the build's own release folder.
    bool isBuiltProgram(const QString &path) const;
    // Whether `path` names something below `folder`, however each is spelt.
    bool isInside(const QString &path, const QString &folder) const;
    // Command-line tools of Qt (qmake, lupdate), named without a suffix as the
    // command strings give them.
    QString qtTool(const QString &qtBinDir, const QString &name) const;
    // Qt's programs started detached (assistant, designer, linguist).
    QString qtProgram(const QString &qtBinDir, const QString &name) const;

    // A path that names its file without a folder to start from: "/..." on Unix;
    // "C:\...", "C:/..." or a network "\\server\..." on Windows.
    bool isAbsolute(const QString &path) const;

    bool sameName(const QString &a, const QString &b) const;
    // The name of a NAME=value entry, the text before its first "=".
    static QString variableName(const QString &entry);
};
