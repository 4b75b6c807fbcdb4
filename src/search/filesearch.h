#pragma once

#include "editor/searchpattern.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// What Find in Files looks for, and where.
struct FileSearchRequest
{
    QString text;
    SearchOptions options;
    QString folder;
    QStringList nameFilters; // "*.cpp", "CMakeLists.txt": names, not paths
    // Put before each path found, which grep gives relative to the folder:
    // the folder itself, or its place in the project folder.
    QString shownFolder;
};

// The name filters a search starts with.
QStringList defaultNameFilters();

// Texts that every match of a regular expression holds, one for each of the
// alternatives it has at the top, the longest run of literal characters in
// each: "caf" for "^caf.$", "x." for "x\.(\w+)". None when an
// alternative has none, or holds what is not read here (an escape giving a
// character by its code, options set inside it...): grep then gives every line.
QStringList requiredTexts(const QString &expression);

// GNU grep's arguments for a request, run in the request's folder. grep reads
// bytes (the C locale), so that a file in ISO 8859-1 is searched like any
// other and only a file holding a zero byte counts as binary; it only narrows
// the lines down, and never drops one the editor's Find would find a match
// in: it looks for the text, or for the texts an expression requires, in
// UTF-8 and in ISO 8859-1 and in each case the editor takes in any case.
// Each line it gives is decoded and matched again as the editor matches
// (GrepLines), which also finds the columns.
QStringList grepArguments(const FileSearchRequest &request);

// grep's output (with -Z: the path, a zero byte, the line number, a colon and
// the line) turned into one result per match: "path:line:column: text", the
// line and column from 1 in characters as the editor counts them (a CR ends
// a line too). A line is read as UTF-8 when its bytes are, otherwise as
// ISO 8859-1, as the editor reads a file. A control character of a path (a
// line end in a file's name) is shown as its control picture, ␊ for LF.
//
// A line gives at most `mostResultsPerLine` results, and a search at most
// `mostResults`: past them the messages window would take longer to fill
// than the user to read it. A result shows at most `longestShownText`
// characters of its line, a piece around its match when the line is longer.
class GrepLines
{
public:
    static constexpr int mostResultsPerLine = 100;
    static constexpr int mostResults = 10000;
    static constexpr qsizetype longestShownText = 400;

    GrepLines(const FileSearchRequest &request);

    // The results that the complete lines of `piece` give; none once full.
    QStringList take(const QByteArray &piece);
    // What is left once grep has ended.
    QStringList finish();

    int matches() const { return matchCount; }
    int files() const { return fileCount; }
    // Lines that had more matches than they gave results.
    int cutLines() const { return cutLineCount; }
    // A match was found past `mostResults`: the rest is not worth reading.
    bool isFull() const { return full; }
    // The names shown otherwise than they are, by what is shown.
    const QHash<QString, QString> &hiddenNames() const { return hidden; }

private:
    void read(QByteArrayView path, QByteArrayView rest, QStringList *results);
    void readLine(QStringView text, QByteArrayView path, int lineNumber, QStringList *results);
    QString shownPath(QByteArrayView path);

    SearchPattern pattern;
    QString shownFolder;
    QByteArray unfinished;
    qsizetype searched = 0; // how far `unfinished` was searched for the end of its first record
    QByteArray lastPath;
    bool hasLastPath = false;
    QString lastShownPath;
    QHash<QString, QString> hidden;
    int matchCount = 0;
    int fileCount = 0;
    int cutLineCount = 0;
    bool full = false;
};

// One Find in Files at a time, run by grep as a child process: results come
// as grep finds them, and the window never waits.
class FileSearch : public QObject
{
    Q_OBJECT

public:
    explicit FileSearch(QObject *parent = nullptr);
    ~FileSearch() override;

    // Stops a search still running first.
    void start(const FileSearchRequest &request);
    void stop();
    bool isRunning() const;
    // Of the last search: lines with more matches than they gave results, and
    // whether it ended at the most results a search gives.
    int cutLines() const;
    bool endedFull() const;
    // The file a result of the last search names as `shown`.
    QString fileOf(const QString &shown) const;

signals:
    void started();
    // Results, one per line, joined by LF.
    void found(const QString &results);
    // What grep says of its own trouble.
    void errorOutput(const QString &text);
    void finished(int matches, int files, bool stopped);
    void failed(const QString &reason);

private:
    void readOutput();
    void end();

    QProcess *process = nullptr;
    GrepLines *lines = nullptr;
    bool stopping = false;
};
