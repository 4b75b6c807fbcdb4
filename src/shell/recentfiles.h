#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The files opened last and the documents open when the program last ended,
// each with the line its caret was on. They are kept in a file of their own
// (tessaly.recent in the settings folder), UTF-8, one file a line:
//
//     recent<TAB>12<TAB>/home/ana/calc/main.cpp
//     open<TAB>40<TAB>/home/ana/calc/window.cpp
//     active<TAB>1<TAB>/home/ana/calc/window.h
//
// "recent" lines are the Open Recent list, most recent first; "open" and
// "active" lines the documents of the last session, in the order they were
// opened, "active" the one that had the focus. A path that a line cannot hold
// as it is (one holding a line end or another control character but the tab,
// or starting with a double quote) is written between double quotes, with
// \\, \", \n, \r, \t and \xHH standing for what they stand for in C. The
// file is written whole through a temporary one, so that it is never seen
// half written; a line that cannot be read as this is passed over.
class RecentFiles
{
public:
    struct Entry
    {
        QString path;
        int line = 1;
        bool operator==(const Entry &other) const { return path == other.path && line == other.line; }
        bool operator!=(const Entry &other) const { return !(*this == other); }
    };

    // What the file holds.
    struct Lists
    {
        QList<Entry> recent; // at most `maximum`
        QList<Entry> session;
        int active = -1; // in `session`
        bool operator==(const Lists &other) const
        {
            return recent == other.recent && session == other.session && active == other.active;
        }
    };

    static constexpr int maximum = 10;

    // The lists the bytes of a file hold, less the lines that cannot be read.
    static Lists parse(QByteArrayView bytes);
    // The bytes of a file holding the lists.
    static QByteArray bytes(const Lists &lists);

    explicit RecentFiles(const QString &filePath);

    QString filePath() const { return file; }
    // Takes the lists from the file, which another instance of the program
    // may have written meanwhile. False when the file is missing or cannot be
    // read; the lists then stay as they were.
    bool read();
    // False when the file could not be written.
    bool write() const;

    // Most recent first, at most `maximum`.
    const QList<Entry> &files() const { return recent; }
    // Puts the path first, with its line; it leaves the list further down.
    void add(const QString &path, int line = 1);
    // The line of a path of the list, which stays where it is.
    void setLine(const QString &path, int line);
    void clear() { recent.clear(); }

    // The documents of the last session and the index of the active one (-1: none).
    const QList<Entry> &session() const { return open; }
    int activeInSession() const { return active; }
    void setSession(const QList<Entry> &documents, int activeIndex);

private:
    QString file;
    QList<Entry> recent;
    QList<Entry> open;
    int active = -1;
};
