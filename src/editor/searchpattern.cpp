/*
 * Finds a search text within one line, forwards or backwards, and builds what replaces a match.
 * For a regular expression the constructor writes the case and word rules into the expression
 * itself; plain text leaves that unused, and its hits are tested by atWordBounds() instead. The
 * Match that next() or previous() returns carries the groups replacement() reads later.
 */
#include "editor/searchpattern.h"

namespace {

// The character that ends just before `position`, a surrogate pair as one.
char32_t characterBefore(QStringView line, qsizetype position)
{
    // Needs `position` to be at least 1; atWordBounds() checks that first.
    const QChar low = line.at(position - 1);
    if (low.isLowSurrogate() && position >= 2 && line.at(position - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(line.at(position - 2), low);
    return low.unicode();
}

char32_t characterAt(QStringView line, qsizetype position)
{
    const QChar high = line.at(position);
    if (high.isHighSurrogate() && position + 1 < line.size() && line.at(position + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(high, line.at(position + 1));
    return high.unicode();
}

} // namespace

SearchPattern::SearchPattern(const QString &searchText, const SearchOptions &searchOptions)
    : text(searchText), options(searchOptions)
{
    if (!options.regularExpression)
        return;
    QRegularExpression::PatternOptions patternOptions = QRegularExpression::NoPatternOption;
    if (!options.caseSensitive)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;
    expression.setPatternOptions(patternOptions);
    // A pattern that fails the check stays unwrapped, so errorOffset() then counts in the user's
    // own text. The group in the wrapping makes both bounds hold for every alternative of
    // `cat|dog`.
    expression.setPattern(text);
    // The pattern is checked as the user wrote it; the bounds of a whole word
    // are then put around it, without a group of their own.
    if (expression.isValid() && options.wholeWords)
        expression.setPattern(QStringLiteral("(?<![\\p{L}\\p{N}_])(?:") + text
                              + QStringLiteral(")(?![\\p{L}\\p{N}_])"));
}

bool SearchPattern::isValid() const
{
    return !options.regularExpression || expression.isValid();
}

QString SearchPattern::errorString() const
{
    return isValid() ? QString() : expression.errorString();
}

qsizetype SearchPattern::errorOffset() const
{
    return isValid() ? -1 : expression.patternErrorOffset();
}

bool SearchPattern::isWordCharacter(char32_t c)
{
    // Must accept the same characters as the classes in the constructor, or whole words would
    // differ between the two modes.
    return c == U'_' || QChar::isLetterOrNumber(c);
}

bool SearchPattern::atWordBounds(QStringView line, qsizetype start, qsizetype end) const
{
    // In "concat cat", the "cat" at 3 fails here because of the 'n' before it; the one at 7
    // passes.
    if (start > 0 && isWordCharacter(characterBefore(line, start)))
        return false;
    return end >= line.size() || !isWordCharacter(characterAt(line, end));
}

SearchPattern::Match SearchPattern::next(QStringView line, qsizetype from, qsizetype to) const
{
    if (to < 0 || to > line.size())
        to = line.size();
    if (text.isEmpty() || !isValid() || from > to)
        return {};
    if (options.regularExpression) {
        for (qsizetype at = from; at <= to;) {
            // The groups refer to the text behind `line`, which must outlive the Match.
            const QRegularExpressionMatch match = expression.match(line, at);
            if (!match.hasMatch() || match.capturedStart() > to)
                return {};
            if (match.capturedEnd() <= to)
                return {match.capturedStart(), match.capturedLength(), match};
            // With `abcd|bc` on "abcd" and `to` 3, the match at 0 ends at 4, too late; from 1,
            // "bc" ends at 3 and fits.
            at = match.capturedStart() + 1; // a later match may still end in time
        }
        return {};
    }
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype at = line.indexOf(text, from, cs); at >= 0 && at + text.size() <= to;
         at = line.indexOf(text, at + 1, cs)) {
        if (!options.wholeWords || atWordBounds(line, at, at + text.size()))
            return {at, text.size(), {}};
    }
    return {};
}

SearchPattern::Match SearchPattern::previous(QStringView line, qsizetype to, qsizetype from) const
{
    if (to < 0 || to > line.size())
        to = line.size();
    if (text.isEmpty() || !isValid() || from > to)
        return {};
    if (options.regularExpression) {
        Match last;
        // Stepping by one from each start also finds overlapping matches: `a+` on "aaa" gives the
        // single "a" at 2, not the whole run.
        for (Match match = next(line, from, to); match.found(); match = next(line, match.start + 1, to))
            last = match;
        return last;
    }
    const Qt::CaseSensitivity cs = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (to - text.size() < from)
        return {};
    // After a hit at 0 the search must stop: lastIndexOf() takes -1 as the last position and would
    // begin again from the line's end.
    for (qsizetype at = line.lastIndexOf(text, to - text.size(), cs); at >= from;
         at = at > 0 ? line.lastIndexOf(text, at - 1, cs) : -1) {
        if (!options.wholeWords || atWordBounds(line, at, at + text.size()))
            return {at, text.size(), {}};
    }
    return {};
}

QString SearchPattern::replacement(const QString &replaceText, const Match &match) const
{
    if (!options.regularExpression)
        return replaceText;
    QString result;
    result.reserve(replaceText.size());
    for (qsizetype i = 0; i < replaceText.size(); ++i) {
        const QChar c = replaceText.at(i);
        if (c == QLatin1Char('\\') && i + 1 < replaceText.size()) {
            const QChar after = replaceText.at(i + 1);
            // isDigit() also accepts digits of other scripts, for which subtracting '0' gives no
            // group number. Just one digit is read: `\12` is group 1, then "2".
            if (after.isDigit() && after.unicode() < 128) {
                result += match.groups.captured(after.unicode() - u'0');
                ++i;
                continue;
            }
            if (after == QLatin1Char('\\')) {
                result += after;
                ++i;
                continue;
            }
        }
        // Any other backslash stays as typed, as does one at the very end.
        result += c;
    }
    return result;
}
