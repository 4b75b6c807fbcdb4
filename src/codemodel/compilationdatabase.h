#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>

// What clangd needs to know of how each source is compiled.
namespace CompilationDatabase {

// The target that a makefile read after qmake's Makefile offers: it prints
// the compiler, its flags, the defines, the include path and the sources as
// the Makefile defines them, and builds nothing.
QString flagsMakefile();
QString flagsTarget();
// make's arguments that print them for the Makefile in the current folder,
// `extraMakefile` holding flagsMakefile(), and have uic write the forms' headers.
QStringList makeArguments(const QString &extraMakefile);

// Splits a command line the way /bin/sh would: blanks separate, quotes and
// backslashes keep them.
QStringList splitCommandLine(const QString &line);

// The entries of compile_commands.json for what make printed, the Makefile
// being in `folder`: one per source, C sources with the C compiler.
QJsonArray entriesFromMakeOutput(const QString &output, const QString &folder);
// The entries with the C++ standard that g++ takes when none is given
// (C++17) made explicit, for clangd would take an older one.
QJsonArray withLanguageStandard(const QJsonArray &entries);
bool write(const QString &file, const QJsonArray &entries);

// The flags clangd takes for a file no database speaks of: C++17 and Qt's
// headers in `qtHeaders`, so that a lone file including <QApplication> resolves.
QStringList fallbackFlags(const QString &qtHeaders);

} // namespace CompilationDatabase
