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
    bool *marks = inComment.data();
    std::fill_n(marks, text.size(), false);
    qsizetype start = inside ? 0 : text.indexOf(QLatin1String("/*"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), start);
        const qsizetype stop = end < 0 ? text.size() : end + 2;
        std::fill(marks + start, marks + stop, true);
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
    static const QStringList keywords = QStringLiteral(
        "char class const double enum explicit friend inline int long namespace operator private protected public "
        "short signals signed slots static struct template typedef typename union unsigned virtual void volatile")
        .split(u' ');
    return keywords.contains(word);
}

void checkLine(QStringView line, bool inside, bool endsInside)
{
    // The checks read through plain pointers: Qt's own index checks stay on
    // in the scanner under test, and would cost most of the time here.
    using Style = Highlighter::Style;
    const qsizetype size = line.size();
    const QChar *text = line.data();
    QVarLengthArray<Style, 256> styleArray(size);
    FUZZ_CHECK(Highlighter::scanLine(line, inside, styleArray.data()) == endsInside);
    const Style *styles = styleArray.constData();

    // Block comments cover exactly their characters, over every other rule.
    QVarLengthArray<bool, 256> commentArray;
    FUZZ_CHECK(endsInComment(line, inside, commentArray) == endsInside);
    const bool *inComment = commentArray.constData();
    for (qsizetype i = 0; i < size; ++i)
        FUZZ_CHECK((styles[i] == Highlighter::BlockComment) == inComment[i]);

    // From two slashes on, only the rules that come after line comments show.
    const qsizetype slashes = line.indexOf(QLatin1String("//"));
    if (slashes >= 0)
        for (qsizetype i = slashes; i < size; ++i)
            FUZZ_CHECK(styles[i] != Highlighter::Plain && styles[i] != Highlighter::Keyword
                       && styles[i] != Highlighter::QtClass);

    // Words keep their style whole: a keyword, a Qt class, or a name before '('.
    for (qsizetype from = 0; from < size;) {
        qsizetype to = from + 1;
        while (to < size && styles[to] == styles[from])
            ++to;
        const QStringView run(text + from, to - from);
        switch (styles[from]) {
        case Highlighter::Keyword:
            FUZZ_CHECK(isKeyword(run));
            break;
        case Highlighter::QtClass:
            FUZZ_CHECK(run.size() >= 2 && text[from] == u'Q' && std::all_of(text + from + 1, text + to, isAsciiLetter));
            break;
        case Highlighter::Function:
            FUZZ_CHECK(std::all_of(text + from, text + to, [](QChar c) { return c.unicode() < 0x80 && isWordCharacter(c); }));
            FUZZ_CHECK(to < size && text[to] == u'(');
            FUZZ_CHECK(from == 0 || !isWordCharacter(text[from - 1]));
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
    // A few lines are enough to reach every branch of the scanner; longer
    // inputs would only run the same loops for longer.
    constexpr size_t longest = 256;
    const QString text = QString::fromUtf8(fuzzBytes(data, std::min(size, longest)));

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
