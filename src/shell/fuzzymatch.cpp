/*
 * Scores names against a typed query, character by character, and ranks file paths by the result.
 * The paths and the ranks of recent files are set separately and kept between searches; a search
 * scores each path, adjusts for length and recency, and sorts just as many as were asked for. The
 * parser for typed text works apart from this: it tells symbols, a line and a file name from each
 * other and searches nothing itself.
 */
#include "shell/fuzzymatch.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int matchScore = 16;
constexpr int runBonus = 12;        // the character follows the one matched before
constexpr int wordStartBonus = 10;  // after a separator, or a capital after a lower case letter
constexpr int nameStartBonus = 14;  // the first character of the name
constexpr int gapPenalty = 4;       // characters skipped between two matched
constexpr int recentBonus = 24;     // the latest opened file; less for older ones

bool isSeparator(QChar c)
{
    return c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/')
           || c == QLatin1Char(' ') || c == QLatin1Char(':');
}

int placeBonus(QStringView name, qsizetype at)
{
    // When a whole path is matched, this rewards the path's first character; a file name further
    // in begins after a "/" and gets wordStartBonus.
    if (at == 0)
        return nameStartBonus;
    const QChar before = name.at(at - 1);
    if (isSeparator(before) || (before.isLower() && name.at(at).isUpper()) || (!before.isDigit() && name.at(at).isDigit()))
        return wordStartBonus;
    return 0;
}

} // namespace

std::optional<int> fuzzyScore(QStringView query, QStringView name)
{
    const qsizetype m = query.size();
    const qsizetype n = name.size();
    if (m == 0)
        return 0;
    if (m > n)
        return std::nullopt;
    // best[j]: the best score of the query's characters so far with the last at name[j].
    constexpr int none = std::numeric_limits<int>::min() / 2;
    // A row holds the scores for one character of the query, and the next needs just the row
    // before. For "mw" in "MainWindow", m at 0 gives 16 + 14 = 30; w at 4 gives 30 + 16 + 10 - 4 =
    // 52 and the last w 42, so the result is 52.
    std::vector<int> previous(size_t(n), none);
    std::vector<int> current(size_t(n), none);
    for (qsizetype i = 0; i < m; ++i) {
        const QChar wanted = query.at(i).toLower();
        int bestBefore = none; // the best of previous[0 .. j-2]
        bool any = false;
        for (qsizetype j = 0; j < n; ++j) {
            if (j >= 2)
                bestBefore = std::max(bestBefore, previous[size_t(j - 2)]);
            current[size_t(j)] = none;
            if (name.at(j).toLower() != wanted)
                continue;
            const int here = matchScore + placeBonus(name, j);
            int score = none;
            if (i == 0) {
                // Characters before the first match count a little against it.
                score = here - int(std::min<qsizetype>(j, 8));
            } else {
                if (j >= 1 && previous[size_t(j - 1)] > none)
                    score = previous[size_t(j - 1)] + here + runBonus;
                // A gap costs the same however long it is, so the best earlier score is enough and
                // the row needs no inner search.
                if (bestBefore > none)
                    score = std::max(score, bestBefore + here - gapPenalty);
            }
            current[size_t(j)] = score;
            any = any || score > none;
        }
        if (!any)
            return std::nullopt;
        // The old row is reused without clearing, since the loop overwrites each of its entries.
        std::swap(previous, current);
    }
    return *std::max_element(previous.begin(), previous.end());
}

void FileLocator::setFiles(const QStringList &list)
{
    paths = list;
    names.clear();
    names.reserve(paths.size());
    // names runs parallel to paths, index by index. Without a "/" the search gives -1, and -1 + 1
    // = 0 takes the whole string.
    for (const QString &path : std::as_const(paths))
        names << path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void FileLocator::setRecent(const QStringList &latestFirst)
{
    recentRank.clear();
    for (int i = 0; i < latestFirst.size(); ++i)
        recentRank.insert(latestFirst.at(i), i);
}

QStringList FileLocator::find(const QString &query, int limit) const
{
    struct Found
    {
        int score;
        qsizetype index;
    };
    std::vector<Found> found;
    const bool byPath = query.contains(QLatin1Char('/'));
    const QString wanted = query.trimmed();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &name = byPath ? paths.at(i) : names.at(i);
        std::optional<int> score = fuzzyScore(wanted, name);
        if (!score)
            continue;
        // A shorter name matches more of itself; its suffix does not count.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const qsizetype stem = dot > 0 ? dot : name.size();
        // The factor 4 makes one point of score worth four characters of length, and from 64
        // characters on the length costs no more.
        int total = *score * 4 - int(std::min<qsizetype>(stem, 64));
        // The latest file gets 4 * 24 = 96, the next 88, and from the eleventh on it stays at 16.
        if (auto rank = recentRank.constFind(paths.at(i)); rank != recentRank.cend())
            total += 4 * std::max(recentBonus - 2 * *rank, 4);
        found.push_back({total, i});
    }
    auto better = [this](const Found &a, const Found &b) {
        if (a.score != b.score)
            return a.score > b.score;
        const int byName = names.at(a.index).compare(names.at(b.index), Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : paths.at(a.index) < paths.at(b.index);
    };
    // A negative limit counts as 0 and gives an empty list.
    const size_t kept = std::min(found.size(), size_t(std::max(limit, 0)));
    std::partial_sort(found.begin(), found.begin() + qsizetype(kept), found.end(), better);
    QStringList result;
    for (size_t i = 0; i < kept; ++i)
        result << paths.at(found[i].index);
    return result;
}

LocateQuery LocateQuery::parse(const QString &typed)
{
    LocateQuery query;
    const QString text = typed.trimmed();
    if (text.startsWith(QLatin1Char(':'))) {
        query.kind = ProjectSymbols;
        query.text = text.mid(1).trimmed();
        return query;
    }
    if (text.startsWith(QLatin1Char('@'))) {
        query.kind = DocumentSymbols;
        query.text = text.mid(1).trimmed();
        return query;
    }
    static const QRegularExpression place(QStringLiteral("^(\\d{1,9})(?::(\\d{1,9}))?$"));
    const QRegularExpressionMatch match = place.match(text);
    if (match.hasMatch() && match.captured(1).toInt() > 0) {
        query.kind = Line;
        query.line = match.captured(1).toInt();
        query.column = match.captured(2).toInt();
        return query;
    }
    query.text = text;
    return query;
}
