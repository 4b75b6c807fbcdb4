// The editor's colouring scanner and new-line indentation over any lines a
// document can hold, called directly on each line and the state it begins in.

#include "check.h"
#include "editor/highlighter.h"
#include "editor/indentation.h"

#include <QString>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// Whether a line ends inside a block comment: "/*" opens one, and the first
// "*/" from the opening marker's own position closes it. Marks the characters
// of the comments in `inComment`.
bool endsInComment(QStringView text, bool inside, QVarLengthArray<bool, 256> &inComment)
{
    inComment.resize(text.size());
    std::fill(inComment.begin(), inComment.end(), false);
    qsizetype start = inside ? 0 : text.indexOf(QLatin1String("/*"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), start);
        const qsizetype stop = end < 0 ? text.size() : end + 2;
        std::fill(inComment.begin() + start, inComment.begin() + stop, true);
        if (end < 0)
            return true;
        start = text.indexOf(QLatin1String("/*"), stop);
    }
    return false;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isKeyword(QStringView word)
{
    static const QStringList keywords = {
        QStringLiteral("char"),     QStringLiteral("class"),     QStringLiteral("const"),
        QStringLiteral("double"),   QStringLiteral("enum"),      QStringLiteral("explicit"),
        QStringLiteral("friend"),   QStringLiteral("inline"),    QStringLiteral("int"),
        QStringLiteral("long"),     QStringLiteral("namespace"), QStringLiteral("operator"),
        QStringLiteral("private"),  QStringLiteral("protected"), QStringLiteral("public"),
        QStringLiteral("short"),    QStringLiteral("signals"),   QStringLiteral("signed"),
        QStringLiteral("slots"),    QStringLiteral("static"),    QStringLiteral("struct"),
        QStringLiteral("template"), QStringLiteral("typedef"),   QStringLiteral("typename"),
        QStringLiteral("union"),    QStringLiteral("unsigned"),  QStringLiteral("virtual"),
        QStringLiteral("void"),     QStringLiteral("volatile"),
    };
    return std::any_of(keywords.begin(), keywords.end(), [word](const QString &k) { return k == word; });
}

void checkLine(QStringView line, bool inside, bool endsInside)
{
    using Style = Highlighter::Style;
    QVarLengthArray<Style, 256> styles(line.size());
    FUZZ_CHECK(Highlighter::scanLine(line, inside, styles.data()) == endsInside);

    // Block comments cover exactly their characters, over every other rule.
    QVarLengthArray<bool, 256> inComment;
    FUZZ_CHECK(endsInComment(line, inside, inComment) == endsInside);
    for (qsizetype i = 0; i < line.size(); ++i)
        FUZZ_CHECK((styles[i] == Highlighter::BlockComment) == inComment[i]);

    // From two slashes on, only the rules that come after line comments show.
    const qsizetype slashes = line.indexOf(QLatin1String("//"));
    if (slashes >= 0)
        for (qsizetype i = slashes; i < line.size(); ++i)
            FUZZ_CHECK(styles[i] != Highlighter::Plain && styles[i] != Highlighter::Keyword
                       && styles[i] != Highlighter::QtClass);

    // Words keep their style whole: a keyword, a Qt class, or a name before '('.
    for (qsizetype from = 0; from < line.size();) {
        qsizetype to = from + 1;
        while (to < line.size() && styles[to] == styles[from])
            ++to;
        const QStringView run = line.sliced(from, to - from);
        switch (styles[from]) {
        case Highlighter::Keyword:
            FUZZ_CHECK(isKeyword(run));
            break;
        case Highlighter::QtClass:
            FUZZ_CHECK(run.size() >= 2 && run.front() == u'Q' && std::all_of(run.begin() + 1, run.end(), isAsciiLetter));
            break;
        case Highlighter::Function:
            FUZZ_CHECK(std::all_of(run.begin(), run.end(), [](QChar c) { return c.unicode() < 0x80 && isWordCharacter(c); }));
            FUZZ_CHECK(to < line.size() && line[to] == u'(');
            FUZZ_CHECK(from == 0 || !isWordCharacter(line[from - 1]) || styles[from - 1] == Highlighter::Function);
            break;
        default:
            FUZZ_CHECK(styles[from] <= Highlighter::BlockComment);
        }
        from = to;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzBytes(data, size));

    // The input's first byte says whether its first line begins inside a comment.
    bool inside = size > 0 && (data[0] & 1);
    for (const QStringView line : QStringView(text).split(u'\n')) {
        // The state alone, as it is kept for every line, and the colours drawn agree.
        const bool endsInside = Highlighter::scanLine(line, inside);
        checkLine(line, inside, endsInside);
        inside = endsInside;

        // A new line after this one starts with its tabs, then its spaces.
        const QString indentation = copiedIndentation(line.toString());
        qsizetype run = 0;
        while (run < line.size() && (line[run] == QLatin1Char('\t') || line[run] == QLatin1Char(' ')))
            ++run;
        const qsizetype tabs = line.left(run).count(QLatin1Char('\t'));
        FUZZ_CHECK(indentation == QString(tabs, QLatin1Char('\t')) + QString(run - tabs, QLatin1Char(' ')));
    }
    return 0;
}
