#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

// How a search text is read.
struct SearchOptions
{
    bool caseSensitive = false;
    // Letters and digits of any script, and '_', are word characters: a match
    // has none of them just before or just after it.
    bool wholeWords = false;
    // The text is a QRegularExpression pattern; `\0` to `\9` in a replacement
    // stand for its groups.
    bool regularExpression = false;
};

// One search text with its options, matched against one line at a time: a
// match never spans a line end, and `^` and `$` are the line's own ends.
class SearchPattern
{
public:
    struct Match
    {
        qsizetype start = -1;
        qsizetype length = 0;
        QRegularExpressionMatch groups; // for a regular expression

        bool found() const { return start >= 0; }
        qsizetype end() const { return start + length; }
    };

    SearchPattern(const QString &text, const SearchOptions &options);

    bool isEmpty() const { return text.isEmpty(); }
    // A regular expression that does not compile is never matched.
    bool isValid() const;
    QString errorString() const;
    qsizetype errorOffset() const;
    // Plain text: no line's match depends on the text around the line.
    bool isPlain() const { return !options.regularExpression; }

    // The first match in `line` that starts at `from` or after and ends at
    // `to` or before (-1: the line's end).
    Match next(QStringView line, qsizetype from, qsizetype to = -1) const;
    // The last match in `line` that ends at `to` or before and starts at
    // `from` or after.
    Match previous(QStringView line, qsizetype to, qsizetype from = 0) const;

    // What replaces `match` (found in `line`): the replacement as it is for
    // plain text; for a regular expression, with `\N` turned into group N and
    // `\\` into one backslash.
    QString replacement(const QString &replaceText, const Match &match) const;

    static bool isWordCharacter(char32_t c);

private:
    bool atWordBounds(QStringView line, qsizetype start, qsizetype end) const;

    QString text;
    SearchOptions options;
    QRegularExpression expression;
};
