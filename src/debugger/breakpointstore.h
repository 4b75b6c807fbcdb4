#pragma once

#include "debugger/debuggerbackend.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The breakpoints and watches of one project, whether their files are open or
// not, kept across restarts in one file of the settings folder. What the
// debugger made of each breakpoint (placed, moved, its hits) is kept beside it.
class BreakpointStore : public QObject
{
    Q_OBJECT

public:
    struct Breakpoint
    {
        int key = 0;
        QString file;
        int line = 0;
        bool enabled = true;
        QString condition;
        bool placed = true; // not told otherwise by the debugger
        QString reason;
        int number = 0;
        int hits = 0;
    };

    using QObject::QObject;

    // Sets a breakpoint on the line, or takes the one there away: the key of
    // the one set, 0 when one was taken away.
    int toggle(const QString &file, int line);
    int add(const QString &file, int line, bool enabled = true, const QString &condition = QString());
    void remove(int key);
    void clear();
    // The line a breakpoint's text moved to, in an editor.
    void setLine(int key, int line);
    void setEnabled(int key, bool enabled);
    void setCondition(int key, const QString &condition);
    // What the debugger says of it; a breakpoint it moved goes to its line.
    void applyPlacement(const BreakpointPlacement &placement);
    // A run is over: nothing is known of the next one yet.
    void forgetPlacements();

    const QList<Breakpoint> &all() const { return list; }
    const Breakpoint *find(int key) const;
    QList<BreakpointRequest> requests() const;
    static BreakpointRequest requestOf(const Breakpoint &breakpoint);

    QStringList watches() const { return watchList; }
    void setWatches(const QStringList &expressions);

    // The project's breakpoints and watches in the file that holds every
    // project's; a missing or damaged file gives none. Saving rewrites the
    // file whole (QSaveFile), keeping the other projects'.
    void load(const QString &path, const QString &project);
    bool save(const QString &path, const QString &project) const;

signals:
    void added(int key);
    // Gone, with where it was.
    void removed(int key, const QString &file);
    void changed(int key);
    void watchesChanged();

private:
    Breakpoint *findEditable(int key);

    QList<Breakpoint> list;
    QStringList watchList;
    int nextKey = 1;
};
