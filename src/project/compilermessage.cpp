/*
 * Turns single lines of tool output into a place in a source file and a kind of message, by plain
 * text tests that remember nothing between calls. For a place, parseMessageLine takes the file
 * name as printed, messageFilePath then makes a relative name usable, and characterColumn turns
 * the printed screen column into a position in the source line. For a kind, messageKind goes from
 * the most specific forms to the general "program: rest" split, whose parts leadingKind and
 * isLinker judge. The order of its tests matters, since the first match decides.
 */
#include "project/compilermessage.h"

#include "core/platform.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>

namespace {

// The slash after the colon is required, so a one-letter file name as in "a:12:" is not taken for
// a drive.
bool startsWithDrive(const QString &text)
{
    return text.size() >= 3 && text.at(0).isLetter() && text.at(0).unicode() < 128 && text.at(1) == QLatin1Char(':')
           && (text.at(2) == QLatin1Char('/') || text.at(2) == QLatin1Char('\\'));
}

bool startsWithAny(QStringView text, std::initializer_list<QLatin1StringView> starts)
{
    return std::any_of(starts.begin(), starts.end(), [text](QLatin1StringView start) { return text.startsWith(start); });
}

// The linker, by the name of its program: ld, ld.bfd, ld.exe, x86_64-linux-gnu-ld,
// and collect2, which runs it.
bool isLinker(QStringView program)
{
    // Without any slash both searches give -1, so the name starts at 0 and is the whole text.
    const qsizetype slash = std::max(program.lastIndexOf(QLatin1Char('/')), program.lastIndexOf(QLatin1Char('\\')));
    const QStringView name = program.mid(slash + 1);
    return name == QLatin1String("ld") || name.startsWith(QLatin1String("ld.")) || name.endsWith(QLatin1String("-ld"))
           || name.endsWith(QLatin1String("-ld.exe")) || name.startsWith(QLatin1String("collect2"));
}

} // namespace

// The result is meaningful only when this returns true: a CMake line with number 0 fills
// `location` and still returns false.
bool parseMessageLine(const QString &text, MessageLocation *location)
{
    // CMake's own: "CMake Error at CMakeLists.txt:12 (qt_add_executable):",
    // "CMake Warning (dev) at cmake/extra.cmake:3 (message):".
    static const QRegularExpression cmake(QStringLiteral("^CMake [A-Za-z ]+(?:\\(dev\\) )?at (.+):(\\d+) \\("));
    // The cheap prefix test spares the regular expression for the many lines that are not CMake's.
    const QRegularExpressionMatch match =
        text.startsWith(QLatin1String("CMake ")) ? cmake.match(text) : QRegularExpressionMatch();
    if (match.hasMatch()) {
        location->fileName = match.captured(1);
        // A number too large for an int converts to 0 and is refused by the test on the line
        // below.
        location->line = match.captured(2).toInt();
        location->column = 0;
        return location->line > 0;
    }

    // Starting at 2 steps over the drive's colon: in "C:/a.cpp:12:5:" the colon found is the one
    // at 8, not the one at 1.
    const qsizetype colon = text.indexOf(QLatin1Char(':'), startsWithDrive(text) ? 2 : 0);
    if (colon <= 0)
        return false;
    qsizetype end = colon + 1;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    // Refuses a colon followed by no digit, as in "/usr/bin/ld: main.o", and digits not closed by
    // a colon.
    if (end == colon + 1 || end >= text.size() || text.at(end) != QLatin1Char(':'))
        return false;
    bool isNumber = false;
    // The digits were checked already, so the conversion fails only on overflow.
    const int line = QStringView(text).mid(colon + 1, end - colon - 1).toInt(&isNumber);
    if (!isNumber || line < 1)
        return false;
    location->fileName = text.left(colon);
    location->line = line;
    // "file:line:column:", as compilers and Find in Files give it.
    qsizetype columnEnd = end + 1;
    while (columnEnd < text.size() && text.at(columnEnd) >= QLatin1Char('0') && text.at(columnEnd) <= QLatin1Char('9'))
        ++columnEnd;
    location->column = 0;
    // In "a.cpp:12:5: error", end is 8 and columnEnd is 10, so one character is read from 9 and
    // the column is 5. Without the closing colon the digits belong to the message and the column
    // stays 0.
    if (columnEnd > end + 1 && columnEnd < text.size() && text.at(columnEnd) == QLatin1Char(':'))
        location->column = QStringView(text).mid(end + 1, columnEnd - end - 1).toInt();
    return true;
}

// An empty line gives 1, and so does a column of 0 or less.
int characterColumn(QStringView line, int column)
{
    constexpr int tabStop = 8;
    int shown = 1; // the column the character at i starts on
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A tab starting on column 3 gives 2 / 8 * 8 + 8 + 1 = 9, the column after the tab stop.
        // Any other character counts for one column.
        const int next = line.at(i) == QLatin1Char('\t') ? (shown - 1) / tabStop * tabStop + tabStop + 1 : shown + 1;
        // The first character whose span reaches past the column is the one meant: in a tab
        // followed by "x", columns 1 to 8 give character 1 and column 9 gives character 2.
        if (column < next)
            return int(i) + 1;
        shown = next;
    }
    return int(line.size()) + 1;
}

QString messageFilePath(const Platform &platform, const QString &projectDir, const QString &fileName)
{
    // An absolute name must not be prefixed with the project folder.
    if (platform.isAbsolute(fileName))
        return fileName;
    return projectDir + platform.separator + fileName;
}

std::optional<DiagnosticKind> leadingKind(QStringView text, QStringView *words)
{
    struct Word
    {
        QLatin1StringView word;
        DiagnosticKind kind;
    };
    // The words are matched with their case. "erreur" also begins "erreur fatale:", but the colon
    // test below rejects the shorter word there.
    static constexpr Word kinds[] = {
        {QLatin1StringView("fatal error"), DiagnosticKind::Error},
        {QLatin1StringView("error"), DiagnosticKind::Error},
        {QLatin1StringView("erreur fatale"), DiagnosticKind::Error},
        {QLatin1StringView("erreur"), DiagnosticKind::Error},
        {QLatin1StringView("warning"), DiagnosticKind::Warning},
        {QLatin1StringView("attention"), DiagnosticKind::Warning},
        {QLatin1StringView("avertissement"), DiagnosticKind::Warning},
        {QLatin1StringView("note"), DiagnosticKind::Note},
    };
    for (const Word &candidate : kinds) {
        if (!text.startsWith(candidate.word))
            continue;
        const QStringView after = text.mid(candidate.word.size());
        // How many characters to skip after the word, 0 meaning that no colon follows and the word
        // is ordinary text, as in "errors found".
        const qsizetype colon = after.startsWith(QLatin1Char(':'))        ? 1
                                : after.startsWith(QLatin1String(" :")) ? 2
                                                                         : 0;
        if (colon == 0)
            continue;
        // `words` is written only on a match and keeps the blank after the colon.
        if (words)
            *words = after.mid(colon);
        return candidate.kind;
    }
    return std::nullopt;
}

std::optional<DiagnosticKind> messageKind(QStringView text)
{
    // Needed before front() below, which must not be called on an empty view.
    if (text.isEmpty())
        return std::nullopt;
    // gcc's chain of includes: the first line, then one indented line per file.
    if (startsWithAny(text, {QLatin1StringView("In file included from "),
                             QLatin1StringView("Dans le fichier inclus depuis ")}))
        return DiagnosticKind::Note;
    if (text.front().isSpace()) {
        const QStringView trimmed = text.trimmed();
        // The closing comma or colon tells an include chain line from indented text that merely
        // begins with "from ".
        if (startsWithAny(trimmed, {QLatin1StringView("from "), QLatin1StringView("depuis ")})
            && (trimmed.endsWith(QLatin1Char(',')) || trimmed.endsWith(QLatin1Char(':'))))
            return DiagnosticKind::Note;
        return std::nullopt; // the source line gcc quotes, its caret, CMake's indented text
    }
    // Most lines of a build (the commands, Ninja's progress) say nothing of the kind.
    if (!text.contains(QLatin1Char(':')))
        return std::nullopt;
    // CMake's lines are settled here by their heading, so none reaches the general rules below.
    if (text.startsWith(QLatin1String("CMake "))) {
        if (text.startsWith(QLatin1String("CMake Error")) || text.startsWith(QLatin1String("CMake Generate step failed")))
            return DiagnosticKind::Error;
        if (text.startsWith(QLatin1String("CMake Warning")) || text.startsWith(QLatin1String("CMake Deprecation Warning")))
            return DiagnosticKind::Warning;
        return std::nullopt;
    }
    if (text.startsWith(QLatin1String("FAILED: ")))
        return DiagnosticKind::Error; // Ninja's failed step
    // Comes before the split on ": ", which would take "main.cpp:12:5" for a program name.
    if (const std::optional<Diagnostic> diagnostic = parseDiagnostic(text.toString()))
        return diagnostic->kind;
    // Catches the linker's messages that carry no line number, whatever object file or section
    // stands before them.
    if (text.contains(QLatin1String("undefined reference to")) || text.contains(QLatin1String("multiple definition of"))
        || text.contains(QStringView(u"r\u00e9f\u00e9rence ind\u00e9finie vers"))
        || text.contains(QStringView(u"d\u00e9finitions multiples de")))
        return DiagnosticKind::Error;

    // "program: what it says", or in French typography "program : ...".
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    if (colon <= 0)
        return std::nullopt;
    // Trimming removes the blank that French typography puts before the colon, so that the
    // comparisons on the name below hold.
    const QStringView program = text.left(colon).trimmed();
    const QStringView rest = text.mid(colon + 2).trimmed();
    // Must precede the linker test, which calls nearly everything an error: "ld: warning: ..." has
    // to stay a warning.
    if (const std::optional<DiagnosticKind> kind = leadingKind(rest))
        return kind; // "g++: error: ...", "collect2: error: ...", "cc1plus: warning: ..."
    // gcc's "main.cpp: In function 'int main()':", "main.cpp: At global scope:".
    if (startsWithAny(rest, {QLatin1StringView("In "), QLatin1StringView("At "), QLatin1StringView("Dans "),
                             QLatin1StringView("Au ")})
        && rest.endsWith(QLatin1Char(':')))
        return DiagnosticKind::Note;
    if (isLinker(program)) {
        // The linker's "in function" line only introduces the message that follows.
        if (rest.contains(QLatin1String("in function")) || rest.contains(QLatin1String("dans la fonction")))
            return DiagnosticKind::Note;
        return DiagnosticKind::Error; // "cannot find -lfoo", "ld returned 1 exit status"
    }
    // make's "*** [Makefile:12: main.o] Error 1", Ninja's "build stopped".
    if ((program.endsWith(QLatin1String("make")) || program.endsWith(QLatin1String("make.exe"))
         || (program.contains(QLatin1String("make[")) && program.endsWith(QLatin1Char(']'))))
        && rest.startsWith(QLatin1String("***")))
        return DiagnosticKind::Error;
    if (program == QLatin1String("ninja") && rest.startsWith(QLatin1String("build stopped")))
        return DiagnosticKind::Error;
    // qmake's own.
    if (program == QLatin1String("Project ERROR") || program == QLatin1String("ERROR"))
        return DiagnosticKind::Error;
    if (program == QLatin1String("Project WARNING") || program == QLatin1String("WARNING"))
        return DiagnosticKind::Warning;
    return std::nullopt;
}

// Skips blanks, an optional line number and blanks again, then expects the bar. In "   11 | int"
// the three loops stop at 3, 5 and 6, where the bar is; a caret line has no digits and the first
// loop alone reaches it.
bool isQuotedSource(QStringView line)
{
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    qsizetype i = 0;
    while (i < line.size() && line.at(i) == QLatin1Char(' '))
        ++i;
    while (i < line.size() && isDigit(line.at(i)))
        ++i;
    while (i < line.size() && line.at(i) == QLatin1Char(' '))
        ++i;
    // The test for i == 0 comes first because it guards the look at i - 1. A blank is required
    // before the bar, so "11|" is refused.
    if (i == 0 || i >= line.size() || line.at(i) != QLatin1Char('|') || line.at(i - 1) != QLatin1Char(' '))
        return false;
    // The bar may end the line, as it does when the quoted line is empty; otherwise a blank must
    // follow, which refuses "a ||" style text such as " || b".
    return i + 1 == line.size() || line.at(i + 1) == QLatin1Char(' ');
}
