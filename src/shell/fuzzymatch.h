#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How well `query` matches `name` as a subsequence of its characters, case
// ignored: higher is better, nothing when some character of the query is not
// there in order. Runs of characters and matches at the start of a word
// ("mw" in "mainwindow": m, then w of "window" after a lower case run counts
// less than in "MainWindow") weigh most.
std::optional<int> fuzzyScore(QStringView query, QStringView name);

// File names for Locate: the files of the project and the open documents,
// matched by their names (or by their paths when the query holds a "/"),
// the best first, what was opened lately before what was not.
class FileLocator
{
public:
    void setFiles(const QStringList &paths);
    const QStringList &files() const { return paths; }
    // The files opened lately, the latest first.
    void setRecent(const QStringList &latestFirst);
    // At most `limit` paths, the best first; ties go by name.
    QStringList find(const QString &query, int limit = 50) const;

private:
    QStringList paths;
    QStringList names; // the file names, as matched
    QHash<QString, int> recentRank;
};

// What the text typed in Locate asks for.
struct LocateQuery
{
    enum Kind
    {
        Files,           // a file name
        ProjectSymbols,  // ":" then a name
        DocumentSymbols, // "@" then a name
        Line,            // "120" or "120:8"
    };
    Kind kind = Files;
    QString text;   // what follows the prefix, trimmed
    int line = 0;   // for Line
    int column = 0; // for Line; 0 when not given

    static LocateQuery parse(const QString &typed);
};
