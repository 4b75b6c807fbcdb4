/*
 * Keeps two lists of paths with a line number, the recent files and a session's documents, in a
 * text file with one entry a line: kind, tab, number, tab, path. read() goes through parse() and
 * write() through bytes(), and the two must agree on that format. add(), setLine() and
 * setSession() change the lists in memory alone, so write() has to follow for a change to last.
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

// Nothing is read here; read() fills the lists.
RecentFiles::RecentFiles(const QString &filePath) : file(filePath) {}

namespace {

// A leading quote would make parse() take a plain path for a quoted one, and a line feed would cut
// the entry in two. A tab needs no quotes, since parse() splits at the first two tabs alone.
bool needsQuotes(QStringView path)
{
    if (path.startsWith(QLatin1Char('"')))
        return true;
    for (QChar c : path)
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F)
            return true;
    return false;
}

// Escapes what unquoted() turns back, so a change to one needs the same in the other. A line feed
// becomes \n, and a control character without a short form becomes two hex digits, as \x01.
QString quoted(QStringView path)
{
    QString text = QStringLiteral("\"");
    for (QChar c : path) {
        switch (c.unicode()) {
        case '\\':
            text += QLatin1String("\\\\");
            break;
        case '"':
            text += QLatin1String("\\\"");
            break;
        case '\n':
            text += QLatin1String("\\n");
            break;
        case '\r':
            text += QLatin1String("\\r");
            break;
        case '\t':
            text += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                text += c;
        }
    }
    return text + QLatin1Char('"');
}

// The path a quoted field stands for; an empty one when it is not one.
QString unquoted(QStringView field)
{
    // The size test refuses a lone quote, which would otherwise pass as both the opening and the
    // closing one.
    if (field.size() < 2 || !field.endsWith(QLatin1Char('"')))
        return QString();
    QString path;
    const QStringView inside = field.sliced(1, field.size() - 2);
    for (qsizetype i = 0; i < inside.size(); ++i) {
        const QChar c = inside.at(i);
        if (c == QLatin1Char('"'))
            return QString();
        if (c != QLatin1Char('\\')) {
            path += c;
            continue;
        }
        // A backslash at the end means that the last quote was itself escaped, so the field was
        // never closed.
        if (++i == inside.size())
            return QString();
        switch (inside.at(i).unicode()) {
        case '\\':
            path += QLatin1Char('\\');
            break;
        case '"':
            path += QLatin1Char('"');
            break;
        case 'n':
            path += QLatin1Char('\n');
            break;
        case 'r':
            path += QLatin1Char('\r');
            break;
        case 't':
            path += QLatin1Char('\t');
            break;
        case 'x': {
            bool isNumber = false;
            // Both digits must lie inside the quotes: with i on the x, they are at i + 1 and i +
            // 2.
            const uint code = i + 2 < inside.size() ? inside.sliced(i + 1, 2).toUInt(&isNumber, 16) : 0;
            if (!isNumber)
                return QString();
            path += QChar(char16_t(code));
            // Passes the two digits; the loop's own step then goes on to the next character.
            i += 2;
            break;
        }
        default:
            return QString();
        }
    }
    return path;
}

} // namespace

RecentFiles::Lists RecentFiles::parse(QByteArrayView bytes)
{
    Lists lists;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        // The last line may lack its line feed; end is then the size, and start goes past it to
        // end the loop.
        QByteArrayView bytesOfLine = bytes.sliced(start, end - start);
        start = end + 1;
        if (bytesOfLine.endsWith('\r')) // edited where lines end in CR LF
            bytesOfLine.chop(1);
        // Each line on its own: one that is not UTF-8 costs only itself.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString line = decoder(bytesOfLine);
        if (decoder.hasError() || line.isEmpty())
            continue;
        const qsizetype firstTab = line.indexOf(QLatin1Char('\t'));
        // In "recent", tab, "12", tab, "/a.cpp" the tabs are at 6 and 9, so the number is the 2
        // characters from 7 and the path starts at 10.
        const qsizetype secondTab = firstTab < 0 ? -1 : line.indexOf(QLatin1Char('\t'), firstTab + 1);
        if (secondTab < 0)
            continue;
        bool isNumber = false;
        const int number = QStringView(line).sliced(firstTab + 1, secondTab - firstTab - 1).toInt(&isNumber);
        // The path is all that follows the second tab, tabs included.
        const QStringView field = QStringView(line).sliced(secondTab + 1);
        const QString path = field.startsWith(QLatin1Char('"')) ? unquoted(field) : field.toString();
        // A number too large for int fails the conversion, and its line is skipped like any other
        // malformed one.
        if (!isNumber || number < 1 || path.isEmpty())
            continue;
        const QStringView kind = QStringView(line).first(firstTab);
        if (kind == QLatin1String("recent")) {
            if (lists.recent.size() < maximum)
                lists.recent.append({path, number});
        } else if (kind == QLatin1String("open") || kind == QLatin1String("active")) {
            // The size before the append is the index this entry is about to get. With several
            // active lines the last one wins.
            if (kind == QLatin1String("active"))
                lists.active = int(lists.session.size());
            lists.session.append({path, number});
        }
    }
    return lists;
}

QByteArray RecentFiles::bytes(const Lists &lists)
{
    QString text;
    auto append = [&text](const char *kind, const Entry &entry) {
        // Raised to 1 at least, because parse() drops an entry with a smaller number.
        text += QLatin1String(kind) + QLatin1Char('\t') + QString::number(qMax(1, entry.line)) + QLatin1Char('\t')
              + (needsQuotes(entry.path) ? quoted(entry.path) : entry.path) + QLatin1Char('\n');
    };
    for (const Entry &entry : lists.recent)
        if (!entry.path.isEmpty())
            append("recent", entry);
    // An active index of -1 matches no entry, so all are written as open. Skipping an empty path
    // does no harm to the index, as parse() counts it anew from the lines it keeps.
    for (qsizetype i = 0; i < lists.session.size(); ++i)
        if (!lists.session.at(i).path.isEmpty())
            append(i == lists.active ? "active" : "open", lists.session.at(i));
    return text.toUtf8();
}

bool RecentFiles::read()
{
    QFile device(file);
    // The size is checked before anything is loaded. On failure the lists in memory stay as they
    // were.
    if (!device.open(QIODevice::ReadOnly) || device.size() > largestFile)
        return false;
    const Lists lists = parse(device.readAll());
    recent = lists.recent;
    open = lists.session;
    active = lists.active;
    return true;
}

bool RecentFiles::write() const
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves the old list whole. commit() also reports an error from the write() before it.
    QSaveFile device(file);
    if (!device.open(QIODevice::WriteOnly))
        return false;
    device.write(bytes({recent, open, active}));
    return device.commit();
}

void RecentFiles::add(const QString &path, int line)
{
    // Removed first, so that a path is listed once and moves to the front with its new line.
    recent.removeIf([&path](const Entry &entry) { return entry.path == path; });
    recent.prepend({path, qMax(1, line)});
    if (recent.size() > maximum)
        recent.resize(maximum);
}

void RecentFiles::setLine(const QString &path, int line)
{
    // Changes neither the order nor the session; a path that is not in the list is ignored.
    for (Entry &entry : recent)
        if (entry.path == path)
            entry.line = qMax(1, line);
}

void RecentFiles::setSession(const QList<Entry> &documents, int activeIndex)
{
    open = documents;
    // With 3 documents, 0 to 2 are kept and 3 becomes -1, which means no active document.
    active = activeIndex >= 0 && activeIndex < documents.size() ? activeIndex : -1;
}
