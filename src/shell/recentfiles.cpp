/*
 * Turns two lists held in memory, the recent files and the last session, into tab-separated lines
 * and back. Reading is all or nothing, while writing replaces the whole file with what the object
 * holds. A caller that changes one list therefore reads first, as the window does on closing, or
 * it would put back an older copy of the other.
 */
#include "shell/recentfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Larger than any list this writes: a bigger file is not one of them.
constexpr qint64 largestFile = 1024 * 1024;

} // namespace

RecentFiles::RecentFiles(const QString &filePath) : file(filePath) {}

bool RecentFiles::read()
{
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly) || device.size() > largestFile)
        return false;
    const QByteArray bytes = device.readAll();
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return false;

    // Filled apart from the members, since a bad line may still turn up after good ones.
    QList<Entry> files;
    QList<Entry> documents;
    int activeIndex = -1;
    for (QString line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.endsWith(QLatin1Char('\r'))) // edited where lines end in CR LF
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool isNumber = false;
        // On a line without a tab, value(1) gives an empty string, so the conversion fails and the
        // line is refused below instead of being indexed past its end.
        const int number = fields.value(1).toInt(&isNumber);
        // The path is all that follows the second tab, tabs included.
        const QString path = fields.mid(2).join(QLatin1Char('\t'));
        if (fields.size() < 3 || !isNumber || number < 1 || path.isEmpty())
            return false;
        const QString &kind = fields.at(0);
        if (kind == QLatin1String("recent")) {
            if (files.size() < maximum)
                files.append({path, number});
        } else if (kind == QLatin1String("open") || kind == QLatin1String("active")) {
            if (kind == QLatin1String("active"))
                activeIndex = int(documents.size());
            documents.append({path, number});
        } else {
            return false;
        }
    }
    recent = files;
    open = documents;
    active = activeIndex;
    return true;
}

bool RecentFiles::write() const
{
    QString text;
    auto append = [&text](const char *kind, const Entry &entry) {
        text += QLatin1String(kind) + QLatin1Char('\t') + QString::number(entry.line) + QLatin1Char('\t') + entry.path
              + QLatin1Char('\n');
    };
    for (const Entry &entry : recent)
        append("recent", entry);
    for (qsizetype i = 0; i < open.size(); ++i)
        append(i == active ? "active" : "open", open.at(i));

    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile device(file);
    if (!device.open(QIODevice::WriteOnly))
        return false;
    device.write(text.toUtf8());
    // A failed write above makes commit fail too, and the old file then stays in place.
    return device.commit();
}

void RecentFiles::add(const QString &path, int line)
{
    recent.removeIf([&path](const Entry &entry) { return entry.path == path; });
    // Not below 1, since read refuses the whole file over a single line number under 1.
    recent.prepend({path, qMax(1, line)});
    if (recent.size() > maximum)
        recent.resize(maximum);
}

void RecentFiles::setLine(const QString &path, int line)
{
    for (Entry &entry : recent)
        if (entry.path == path)
            entry.line = qMax(1, line);
}

void RecentFiles::setSession(const QList<Entry> &documents, int activeIndex)
{
    open = documents;
    // An index outside the list becomes -1, which write matches to no entry: with 3 documents, 3
    // gives -1 and all three are saved as "open".
    active = activeIndex >= 0 && activeIndex < documents.size() ? activeIndex : -1;
}
