#pragma once

#include "core/platform.h"
#include "project/tooloutput.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

#include <optional>

enum class DiagnosticKind
{
    Error,
    Warning,
    Note,
};

enum class DiagnosticSource
{
    Build,     // the tools of the Project menu
    CodeModel, // a language server reading the code as it is typed
};

// One thing a tool said about a place in a file.
struct Diagnostic
{
    QString file; // absolute once in the store; as the tool wrote it when parsed
    int line = 0;   // from 1
    int column = 0; // from 1; 0 when the tool gave none
    DiagnosticKind kind = DiagnosticKind::Error;
    QString text;
    DiagnosticSource source = DiagnosticSource::Build;
    // Where the range it speaks of ends, when the tool gave one (the column is
    // past its last character); 0 when it gave only a place.
    int endLine = 0;
    int endColumn = 0;

    friend bool operator==(const Diagnostic &a, const Diagnostic &b)
    {
        return a.file == b.file && a.line == b.line && a.column == b.column && a.kind == b.kind && a.text == b.text
               && a.source == b.source && a.endLine == b.endLine && a.endColumn == b.endColumn;
    }
};

// The one colour of each kind, in the messages window, the editor's marks and
// its underlines alike.
QColor diagnosticColour(DiagnosticKind kind);

// One line of a tool's output read as a diagnostic: gcc's and clang's
// "file:line:column: error: text" (warning, note, fatal error, the French
// erreur and attention, "required from here" as a note), the linker's
// "file:line: undefined reference..." (an error), and CMake's "CMake Error at
// file:line (command):" and its warnings. Lines that only give context
// ("In file included from", "In function") are none.
std::optional<Diagnostic> parseDiagnostic(const QString &line);

// Per file, what the tools said of it, from every source. A file is known by
// its canonical path when it exists, so that the names two tools give of one
// file (through a link, with "..") meet.
class DiagnosticsStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void add(const Diagnostic &diagnostic);
    // What one source says of one file now, in place of what it said before.
    void replace(DiagnosticSource source, const QString &file, const QList<Diagnostic> &diagnostics);
    // Forgets what one source said, of every file.
    void clear(DiagnosticSource source);

    // In the order they were added.
    QList<Diagnostic> forFile(const QString &file) const { return byFile.value(key(file)); }
    QStringList files() const { return byFile.keys(); }

signals:
    // What is known of the file changed.
    void changed(const QString &file);

private:
    static QString key(const QString &file);

    QHash<QString, QList<Diagnostic>> byFile;
};

// Reads the output of one tool run, line by line, into the store: names that
// are not absolute are taken in `folder`, where the tools run.
class BuildOutputReader
{
public:
    BuildOutputReader(DiagnosticsStore *store, const Platform &platform, const QString &folder,
                      QStringConverter::Encoding encoding);

    void add(QProcess::ProcessChannel channel, const QByteArray &piece);
    // The tool ended: its last line, even without a line end.
    void finish();

private:
    void read(const QString &lines);
    void flushCMake();

    DiagnosticsStore *store;
    Platform platform;
    QString folder;
    ToolOutputLines stdoutLines;
    ToolOutputLines stderrLines;
    // CMake writes its message on the indented lines after the location.
    std::optional<Diagnostic> cmakePending;
    QString cmakeHeading;
};
