#pragma once

#include "project/diagnostics.h"

#include <QString>

#include <optional>

struct Platform;

// Where a compiler message points: the file name as the line gives it, the
// line number, from 1, and the column, from 1 (0 when the line gives none).
struct MessageLocation
{
    QString fileName;
    int line = 0;
    int column = 0; // from 1 when the line gives one after the line number, else 0
};

// Reads "file:line:..." from one line of the messages window, the form of the
// compiler's messages: a name, a colon, digits and a colon, with no blank in
// between. The name is the text before the first colon, except that a drive
// letter's colon ("C:/", "C:\") belongs to it. Anything else points nowhere:
// linker and shell lines ("/usr/bin/ld: main.o: ...", "/bin/sh: 1: make: not
// found") name a program, not a place in a source. CMake's errors and warnings
// ("CMake Error at CMakeLists.txt:12 (qt_add_executable):") point into the
// CMake file they name.
bool parseMessageLine(const QString &text, MessageLocation *location);

// The character, from 1, that a compiler's column points at in a line of the
// source: gcc counts the columns the line takes on screen, a tab reaching the
// next multiple of 8 columns. A column past the line's end is just after it.
int characterColumn(QStringView line, int column);

// The file a message names: an absolute name as it stands, a relative one in
// the project folder.
QString messageFilePath(const Platform &platform, const QString &projectDir, const QString &fileName);

// The kind a tool names at the start of `text`, followed by a colon (or, in
// French typography, a blank and a colon): "error: ...", "erreur : ...", in
// gcc's English and French and clang's words; `words` receives what follows.
std::optional<DiagnosticKind> leadingKind(QStringView text, QStringView *words = nullptr);

// What one line of a tool's output says, by its words rather than by the
// stream it came on: an error (the compiler's, the linker's, CMake's, make's
// and Ninja's failures, "collect2: error: ..."), a warning, or a note, which
// also stands for the lines that only give context ("In function ...", "In
// file included from ...", the linker's "in function"). English and French
// tools alike. None for any other line.
std::optional<DiagnosticKind> messageKind(QStringView line);

// gcc's quote of the source under a message: the line with its number
// ("   11 |     int unusedValue = 42;") and the caret line below it
// ("      |         ^~~~~~~~~~~"), a blank, then a bar.
bool isQuotedSource(QStringView line);
