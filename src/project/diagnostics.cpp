/*
 * Turns the output of a build into diagnostics kept by source file. BuildOutputReader takes the
 * raw pieces of both channels, has their lines read by parseDiagnostic(), completes the file names
 * and adds the results to DiagnosticsStore, which emits changed() with the file's key. A CMake
 * message is held back until its indented text has been gathered, so finish() must follow the last
 * piece or the end of the output may be lost.
 */
#include "project/diagnostics.h"

#include "project/compilermessage.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The digits at `from`, and where they end; 0 when there are none.
int numberAt(QStringView text, qsizetype from, qsizetype *end)
{
    qsizetype i = from;
    while (i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'))
        ++i;
    *end = i;
    // A number too large for an int also gives 0, so callers can't tell it from a missing one
    // except by `end`.
    return i == from ? 0 : text.mid(from, i - from).toInt();
}

std::optional<Diagnostic> parseCMake(const QString &line, const MessageLocation &location)
{
    Diagnostic diagnostic;
    diagnostic.file = location.fileName;
    diagnostic.line = location.line;
    // The heading can also be a deprecation or developer warning, so all but "CMake Error" is a
    // warning.
    diagnostic.kind = line.startsWith(QLatin1String("CMake Error")) ? DiagnosticKind::Error : DiagnosticKind::Warning;
    diagnostic.text = line;
    return diagnostic;
}

} // namespace

std::optional<Diagnostic> parseDiagnostic(const QString &line)
{
    // Context lines of gcc, which name a place without saying anything of it.
    if (line.isEmpty() || line.at(0).isSpace() || line.startsWith(QLatin1String("In file included from "))
        || line.startsWith(QLatin1String("Dans le fichier inclus depuis ")))
        return std::nullopt;
    MessageLocation location;
    // Success also guarantees the digits and the colon after the name, which the positions counted
    // below rely on.
    if (!parseMessageLine(line, &location))
        return std::nullopt;
    if (line.startsWith(QLatin1String("CMake ")))
        return parseCMake(line, location);

    // Past "name:line:", an optional "column:", then the words.
    const QStringView text(line);
    // In "main.cpp:12:5: error: x" `at` goes from 9, the first digit, to 11, then 12 past the
    // colon; the column ends at 13 and the words start from 14.
    qsizetype at = location.fileName.size() + 1;
    numberAt(text, at, &at);
    ++at; // the colon after the line
    Diagnostic diagnostic;
    diagnostic.file = location.fileName;
    diagnostic.line = location.line;
    qsizetype end = at;
    const int column = numberAt(text, at, &end);
    // Without a closing colon `at` stays before the digits, so they remain in the text of the
    // message.
    if (column > 0 && end < text.size() && text.at(end) == QLatin1Char(':')) {
        diagnostic.column = column;
        at = end + 1;
    }
    const QStringView rest = text.mid(at).trimmed();
    QStringView words;
    if (const std::optional<DiagnosticKind> kind = leadingKind(rest, &words)) {
        diagnostic.kind = *kind;
        diagnostic.text = words.trimmed().toString();
        return diagnostic;
    }
    // "required from here" and its kin lead to the cause of an error.
    if (rest.startsWith(QLatin1String("required from")) || rest.startsWith(QLatin1String("requis depuis")))
        diagnostic.kind = DiagnosticKind::Note;
    // Anything else that names a line is a failure of the tool: the linker's
    // "undefined reference", qmake's "Parse Error".
    diagnostic.text = rest.toString();
    return diagnostic;
}

QString DiagnosticsStore::key(const QString &file)
{
    // Different spellings of a path, and links to it, share one entry this way.
    // canonicalFilePath() is empty for a file that does not exist, and the cleaned name then
    // stands in.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file) : canonical;
}

QColor diagnosticColour(DiagnosticKind kind)
{
    switch (kind) {
    case DiagnosticKind::Error:
        return Qt::red;
    case DiagnosticKind::Warning:
        return QColor(0xc0, 0x60, 0x00); // dark orange, readable on white
    case DiagnosticKind::Note:
        break;
    }
    return Qt::darkGray;
}

void DiagnosticsStore::add(const Diagnostic &diagnostic)
{
    // The signal carries this key, not the name the diagnostic came with. Nothing is compared, so
    // a diagnostic added twice is listed twice.
    const QString file = key(diagnostic.file);
    byFile[file].append(diagnostic);
    emit changed(file);
}

// Other sources' diagnostics for the file stay, and an empty list just removes this source's. The
// new ones should carry `source` themselves, or the next call won't find them to replace.
void DiagnosticsStore::replace(DiagnosticSource source, const QString &name, const QList<Diagnostic> &diagnostics)
{
    const QString file = key(name);
    QList<Diagnostic> kept = byFile.value(file);
    kept.removeIf([source](const Diagnostic &d) { return d.source == source; });
    kept += diagnostics;
    if (kept.isEmpty())
        byFile.remove(file);
    else
        byFile.insert(file, kept);
    emit changed(file);
}

void DiagnosticsStore::clear(DiagnosticSource source)
{
    // keys() returns a copy, so entries can be removed from byFile during the loop.
    for (const QString &file : byFile.keys()) {
        QList<Diagnostic> &list = byFile[file];
        const qsizetype removed = list.removeIf([source](const Diagnostic &d) { return d.source == source; });
        // After this removal `list` refers to nothing, which is why the count was taken before.
        if (list.isEmpty())
            byFile.remove(file);
        if (removed > 0)
            emit changed(file);
    }
}

BuildOutputReader::BuildOutputReader(DiagnosticsStore *target, const Platform &platformOfTools,
                                     const QString &toolFolder, QStringConverter::Encoding encoding)
    : store(target), platform(platformOfTools), folder(toolFolder), stdoutLines(encoding), stderrLines(encoding)
{
}

void BuildOutputReader::add(QProcess::ProcessChannel channel, const QByteArray &piece)
{
    // Each channel has its own buffer, so a line cut off on one is not completed with text from
    // the other.
    const QString lines = (channel == QProcess::StandardError ? stderrLines : stdoutLines).take(piece);
    if (!lines.isNull())
        read(lines);
}

void BuildOutputReader::finish()
{
    // The leftovers go first because they may still hold indented lines of the pending CMake
    // message.
    read(stdoutLines.rest());
    read(stderrLines.rest());
    flushCMake();
}

// A CMake message without indented lines keeps its heading as its text.
void BuildOutputReader::flushCMake()
{
    if (!cmakePending)
        return;
    // The pending message is taken out before add() emits its signal, so it can't be stored twice.
    Diagnostic diagnostic = *std::exchange(cmakePending, std::nullopt);
    if (diagnostic.text.isEmpty())
        diagnostic.text = cmakeHeading;
    store->add(diagnostic);
}

void BuildOutputReader::read(const QString &lines)
{
    if (lines.isEmpty())
        return;
    for (QStringView line : QStringView(lines).split(QLatin1Char('\n'))) {
        if (cmakePending) {
            // CMake's message: indented lines up to a blank one.
            if (line.startsWith(QLatin1String("  ")) && !line.trimmed().isEmpty()) {
                // The indented lines are joined by single blanks: "  Could not find" and "
                // package Foo" become "Could not find package Foo".
                QString &text = cmakePending->text;
                if (!text.isEmpty())
                    text += QLatin1Char(' ');
                text += line.trimmed();
                continue;
            }
            // A blank line is passed over and the message stays open, so later indented paragraphs
            // still join it. The first line with text and no such indent closes it, and is then
            // read as a line of its own.
            if (line.trimmed().isEmpty())
                continue;
            flushCMake();
        }
        // Most lines of a build name no place at all.
        if (!line.contains(QLatin1Char(':')))
            continue;
        std::optional<Diagnostic> diagnostic = parseDiagnostic(line.toString());
        if (!diagnostic)
            continue;
        // With the folder "/p/build", "../src/a.cpp" becomes "/p/src/a.cpp".
        diagnostic->file = QDir::cleanPath(messageFilePath(platform, folder, diagnostic->file));
        if (line.startsWith(QLatin1String("CMake "))) {
            // The heading is set aside and the text emptied for the indented lines; flushCMake()
            // puts the heading back if none come.
            cmakeHeading = diagnostic->text;
            cmakePending = diagnostic;
            cmakePending->text.clear();
        } else
            store->add(*diagnostic);
    }
}
