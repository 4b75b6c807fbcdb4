#pragma once

#include <QString>
#include <QStringList>

// Formatting and commenting C and C++ text: clang-format's arguments and
// answer, and the line comments of Ctrl+/. No process is run here.
namespace CodeFormat {

// The style when no .clang-format is found beside the file or above it: Qt's
// own (WebKit's, with Qt's braces and a line of 100).
QString builtInStyle();
// The .clang-format (or _clang-format) that clang-format would take for
// `file`: in its folder or one above; empty when there is none.
QString styleFileFor(const QString &file);

// clang-format's arguments for the text of `file` given on its standard
// input: lines `firstLine` to `lastLine` (from 1; 0: the whole text), the
// caret at byte `cursorByte` of the text in UTF-8.
QStringList arguments(const QString &file, int firstLine, int lastLine, int cursorByte);

struct Result
{
    bool ok = false;
    QString text;   // the formatted text
    int cursor = -1; // where the caret goes, in characters of `text`; -1 when not said
};
// clang-format's answer: a line of JSON with the caret's place, then the text.
Result parse(const QByteArray &output);

// Comments the lines out with "// " at their smallest indentation, or, when
// every line that holds text is commented already, takes the comments away.
QStringList toggleLineComments(const QStringList &lines);

} // namespace CodeFormat
