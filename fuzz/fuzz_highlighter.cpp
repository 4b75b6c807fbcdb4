// The editor's colouring scanner and new-line indentation over any lines a
// document can hold, called directly on each line and the state it begins in.

#include "check.h"
#include "editor/highlighter.h"
#include "editor/indentation.h"

#include <QString>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>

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
    // The checks read through plain pointers, as the scanner does: Qt's own
    // index checks, on in this build, would cost most of the time here.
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
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype to = text.indexOf(u'\n', from);
        if (to < 0)
            to = text.size();
        // The scanner reads through a plain pointer: each line gets a buffer of
        // its own, exactly as long, so that a read past its end is caught.
        const qsizetype length = to - from;
        const std::unique_ptr<QChar[]> copy(new QChar[length]);
        std::copy_n(text.constData() + from, length, copy.get());
        const QStringView line(copy.get(), length);
        from = to + 1;

        // The state alone, as it is kept for every line, and the colours drawn agree.
        const bool endsInside = Highlighter::scanLine(line, inside);
        checkLine(line, inside, endsInside);
        inside = endsInside;

        // A new line after this one starts with its tabs, then its spaces.
        const QString indentation = copiedIndentation(QString::fromRawData(line.data(), length));
        qsizetype run = 0;
        qsizetype tabs = 0;
        for (; run < length && (line.data()[run] == u'\t' || line.data()[run] == u' '); ++run)
            tabs += line.data()[run] == u'\t';
        FUZZ_CHECK(indentation.size() == run);
        const QChar *indent = indentation.constData();
        FUZZ_CHECK(std::all_of(indent, indent + tabs, [](QChar c) { return c == u'\t'; }));
        FUZZ_CHECK(std::all_of(indent + tabs, indent + run, [](QChar c) { return c == u' '; }));
    }
    return 0;
}
