/*
 * Keeps a list of breakpoints and a list of watch expressions, announces changes by signals, and
 * moves both lists to and from a JSON file. Breakpoints are named by key, and an edit that changes
 * nothing stays silent. The debugger's findings enter through applyPlacement() and are wiped by
 * forgetPlacements(), while requests() hands out the user's side alone. load() goes through
 * clear(), add() and setWatches(), so listeners hear of loaded entries just as they hear of edited
 * ones.
 */
#include "debugger/breakpointstore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

int BreakpointStore::toggle(const QString &file, int line)
{
    for (const Breakpoint &breakpoint : std::as_const(list)) {
        if (breakpoint.file == file && breakpoint.line == line) {
            // remove() shifts the list being walked, so the loop must be left at once. Should two
            // breakpoints share the line, the first alone goes.
            remove(breakpoint.key);
            return 0;
        }
    }
    return add(file, line);
}

int BreakpointStore::add(const QString &file, int line, bool enabled, const QString &condition)
{
    Breakpoint breakpoint;
    // Keys count up from 1 and are not used again after a removal, which leaves 0 free to mean
    // "none".
    breakpoint.key = nextKey++;
    breakpoint.file = file;
    breakpoint.line = line;
    breakpoint.enabled = enabled;
    breakpoint.condition = condition;
    list.append(breakpoint);
    // Sent after the append, so that a slot can already find() the key.
    emit added(breakpoint.key);
    return breakpoint.key;
}

void BreakpointStore::remove(int key)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).key == key) {
            // The file name is copied out with the entry, since find() no longer knows the key
            // when the signal goes out.
            const QString file = list.takeAt(i).file;
            emit removed(key, file);
            return;
        }
    }
}

void BreakpointStore::clear()
{
    while (!list.isEmpty())
        remove(list.constLast().key);
}

// The pointer leads into the list itself: adding or removing a breakpoint may invalidate it, so it
// must not be kept.
BreakpointStore::Breakpoint *BreakpointStore::findEditable(int key)
{
    for (Breakpoint &breakpoint : list) {
        if (breakpoint.key == key)
            return &breakpoint;
    }
    return nullptr;
}

const BreakpointStore::Breakpoint *BreakpointStore::find(int key) const
{
    // The cast shares one search between both versions; nothing is written through it.
    return const_cast<BreakpointStore *>(this)->findEditable(key);
}

void BreakpointStore::setLine(int key, int line)
{
    Breakpoint *breakpoint = findEditable(key);
    if (!breakpoint || breakpoint->line == line)
        return;
    breakpoint->line = line;
    emit changed(key);
}

void BreakpointStore::setEnabled(int key, bool enabled)
{
    Breakpoint *breakpoint = findEditable(key);
    if (!breakpoint || breakpoint->enabled == enabled)
        return;
    breakpoint->enabled = enabled;
    emit changed(key);
}

void BreakpointStore::setCondition(int key, const QString &condition)
{
    Breakpoint *breakpoint = findEditable(key);
    if (!breakpoint || breakpoint->condition == condition)
        return;
    breakpoint->condition = condition;
    emit changed(key);
}

void BreakpointStore::applyPlacement(const BreakpointPlacement &placement)
{
    Breakpoint *breakpoint = findEditable(placement.key);
    if (!breakpoint)
        return;
    breakpoint->placed = placement.placed;
    breakpoint->reason = placement.reason;
    breakpoint->number = placement.number;
    breakpoint->hits = placement.hits;
    // The breakpoint follows the debugger to its line: asked for at 10 and placed at 12, it is at
    // 12 from now on, and save() writes 12. A place in another file leaves the line alone, as it
    // would mean nothing in this one.
    if (placement.placed && placement.line > 0 && placement.file == breakpoint->file)
        breakpoint->line = placement.line;
    emit changed(placement.key);
}

void BreakpointStore::forgetPlacements()
{
    for (Breakpoint &breakpoint : list) {
        // Already as a new breakpoint is, so no signal is needed.
        if (breakpoint.placed && breakpoint.number == 0 && breakpoint.hits == 0)
            continue;
        breakpoint.placed = true;
        breakpoint.reason.clear();
        breakpoint.number = 0;
        breakpoint.hits = 0;
        emit changed(breakpoint.key);
    }
}

BreakpointRequest BreakpointStore::requestOf(const Breakpoint &breakpoint)
{
    return {breakpoint.key, breakpoint.file, breakpoint.line, breakpoint.enabled, breakpoint.condition};
}

QList<BreakpointRequest> BreakpointStore::requests() const
{
    QList<BreakpointRequest> requests;
    // Disabled breakpoints are included, with their flag, so that the debugger knows them too.
    for (const Breakpoint &breakpoint : list)
        requests << requestOf(breakpoint);
    return requests;
}

void BreakpointStore::setWatches(const QStringList &expressions)
{
    if (expressions == watchList)
        return;
    watchList = expressions;
    emit watchesChanged();
}

namespace {

QJsonObject readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that does not parse gives a null document, which ends as an empty object, like a file
    // that cannot be opened.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

void BreakpointStore::load(const QString &path, const QString &project)
{
    clear();
    setWatches({});
    // Entries are nested as "projects", then the project, then its two lists. A step that is
    // absent yields an empty object, so a project without an entry loads as empty.
    const QJsonObject entry = readAll(path).value(QLatin1String("projects")).toObject().value(project).toObject();
    for (const QJsonValue &value : entry.value(QLatin1String("breakpoints")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString file = object.value(QLatin1String("file")).toString();
        const int line = object.value(QLatin1String("line")).toInt();
        // A line that is absent or not a number reads as 0 and is skipped here.
        if (file.isEmpty() || line < 1)
            continue;
        // save() writes "enabled" just when it is false, hence true as the default.
        add(file, line, object.value(QLatin1String("enabled")).toBool(true),
            object.value(QLatin1String("condition")).toString());
    }
    QStringList expressions;
    for (const QJsonValue &value : entry.value(QLatin1String("watches")).toArray()) {
        if (!value.toString().isEmpty())
            expressions << value.toString();
    }
    setWatches(expressions);
}

bool BreakpointStore::save(const QString &path, const QString &project) const
{
    // Read first and written back whole, so that the other projects' entries survive.
    QJsonObject all = readAll(path);
    QJsonObject projects = all.value(QLatin1String("projects")).toObject();
    QJsonArray breakpoints;
    for (const Breakpoint &breakpoint : list) {
        QJsonObject object{{QLatin1String("file"), breakpoint.file}, {QLatin1String("line"), breakpoint.line}};
        if (!breakpoint.enabled)
            object.insert(QLatin1String("enabled"), false);
        if (!breakpoint.condition.isEmpty())
            object.insert(QLatin1String("condition"), breakpoint.condition);
        breakpoints.append(object);
    }
    // A project with nothing to keep loses its entry instead of leaving an empty one.
    if (breakpoints.isEmpty() && watchList.isEmpty())
        projects.remove(project);
    else
        projects.insert(project, QJsonObject{{QLatin1String("breakpoints"), breakpoints},
                                             {QLatin1String("watches"), QJsonArray::fromStringList(watchList)}});
    all.insert(QLatin1String("projects"), projects);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(all).toJson());
    // commit() also fails when an earlier write did, so the result of write() needs no check of
    // its own. Until it succeeds the old file stays in place.
    return file.commit();
}
