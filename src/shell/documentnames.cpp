/*
 * Groups the paths by file name, then lengthens each path's folder ending until no other path in
 * its group shares it. The groups hold indexes into the input, so the result lines up with it
 * whatever order the hash yields. Comparison is by whole folder names, not characters.
 */
#include "shell/documentnames.h"

#include <QHash>

namespace {

// The folders of a path, outermost first; the root of an absolute path is an
// empty first folder ("/a/b/x.cpp" gives "", "a", "b").
QStringList foldersOf(const QString &path)
{
    // A bare name gives an empty list, unlike "/x.cpp", which gives one empty folder for the root.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    return path.left(slash).split(QLatin1Char('/'));
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The last `count` folders, joined again; the root stays a leading "/".
QString lastFolders(const QStringList &folders, qsizetype count)
{
    // The count must not exceed the number of folders. The root alone joins to an empty string,
    // hence the special case below.
    const QString joined = folders.mid(folders.size() - count).join(QLatin1Char('/'));
    return joined.isEmpty() && count > 0 ? QStringLiteral("/") : joined;
}

} // namespace

QStringList distinguishingFolders(const QStringList &paths)
{
    QHash<QString, QList<qsizetype>> byName;
    for (qsizetype i = 0; i < paths.size(); ++i)
        byName[fileNameOf(paths.at(i))].append(i);

    QStringList result(paths.size());
    for (const QList<qsizetype> &same : std::as_const(byName)) {
        if (same.size() < 2)
            continue;
        QList<QStringList> folders;
        for (qsizetype i : same)
            folders.append(foldersOf(paths.at(i)));
        for (qsizetype k = 0; k < same.size(); ++k) {
            const QStringList &own = folders.at(k);
            // For /a/x/m.cpp beside /b/x/m.cpp, "x" is shared and "a/x" is not, so count stops at
            // 2. Identical paths run to the full folder.
            qsizetype count = 1;
            for (; count < own.size(); ++count) {
                const QString end = lastFolders(own, count);
                bool shared = false;
                for (qsizetype other = 0; other < same.size() && !shared; ++other)
                    shared = other != k && folders.at(other).size() >= count
                             && lastFolders(folders.at(other), count) == end;
                if (!shared)
                    break;
            }
            result[same.at(k)] = own.isEmpty() ? QString() : lastFolders(own, qMin(count, own.size()));
        }
    }
    return result;
}
