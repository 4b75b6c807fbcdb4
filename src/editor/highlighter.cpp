#include "editor/highlighter.h"

#include <QFont>
#include <QVarLengthArray>

#include <algorithm>
#include <iterator>

namespace {

// Block states: the line ends outside a block comment, or inside one still open.
enum CommentState { OutsideComment = 0, InsideComment = 1 };

QTextCharFormat coloured(Qt::GlobalColor colour, bool bold = false)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

// The length of the word character at `i` (two for a surrogate pair), or 0.
qsizetype wordCharacterAt(const QString &text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, text.at(i + 1).unicode())) ? 2 : 0;
    return QChar::isLetterOrNumber(c);
}

bool isKeyword(QStringView word)
{
    // Sorted, for the binary search.
    static constexpr QLatin1StringView keywords[] = {
        QLatin1StringView("char"),     QLatin1StringView("class"),     QLatin1StringView("const"),
        QLatin1StringView("double"),   QLatin1StringView("enum"),      QLatin1StringView("explicit"),
        QLatin1StringView("friend"),   QLatin1StringView("inline"),    QLatin1StringView("int"),
        QLatin1StringView("long"),     QLatin1StringView("namespace"), QLatin1StringView("operator"),
        QLatin1StringView("private"),  QLatin1StringView("protected"), QLatin1StringView("public"),
        QLatin1StringView("short"),    QLatin1StringView("signals"),   QLatin1StringView("signed"),
        QLatin1StringView("slots"),    QLatin1StringView("static"),    QLatin1StringView("struct"),
        QLatin1StringView("template"), QLatin1StringView("typedef"),   QLatin1StringView("typename"),
        QLatin1StringView("union"),    QLatin1StringView("unsigned"),  QLatin1StringView("virtual"),
        QLatin1StringView("void"),     QLatin1StringView("volatile"),
    };
    if (word.size() < 3 || word.size() > 9 || word.front() < u'c' || word.front() > u'v')
        return false;
    const auto found = std::lower_bound(std::begin(keywords), std::end(keywords), word,
                                        [](QLatin1StringView keyword, QStringView w) { return keyword < w; });
    return found != std::end(keywords) && *found == word;
}

// 'Q' and at least one more letter, all ASCII.
bool isQtClass(QStringView word)
{
    if (word.size() < 2 || word.front() != u'Q')
        return false;
    return std::all_of(word.begin() + 1, word.end(),
                       [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

} // namespace

Highlighter::Highlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    keywordStyle = coloured(Qt::darkBlue, true);
    qtClassStyle = coloured(Qt::darkMagenta, true);
    lineCommentStyle = coloured(Qt::red);
    blockCommentStyle = coloured(Qt::red);
    stringStyle = coloured(Qt::darkGreen);
    functionStyle = coloured(Qt::blue);
}

void Highlighter::highlightBlock(const QString &text)
{
    const qsizetype size = text.size();

    // Each rule marks the characters it covers, a later rule overwriting an
    // earlier one; the marks then become one format change per run.
    enum Style : quint8 { Plain, Keyword, QtClass, LineComment, String, Function, BlockComment };
    QVarLengthArray<quint8, 256> styles(size, Plain);
    const auto mark = [&styles](qsizetype start, qsizetype length, Style style) {
        std::fill_n(styles.begin() + start, length, style);
    };

    // Keywords and Qt classes are whole words. A function name is a whole word
    // of ASCII letters, digits and '_' directly followed by '('; it is marked
    // after comments and strings, so it is noted for later.
    struct Word
    {
        qsizetype start, length;
    };
    QVarLengthArray<Word, 16> functions;
    qsizetype i = 0;
    while (i < size) {
        qsizetype width = wordCharacterAt(text, i);
        if (!width) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool ascii = true;
        do {
            ascii = ascii && text.at(i).unicode() < 0x80;
            i += width;
        } while (i < size && (width = wordCharacterAt(text, i)));
        const QStringView word = QStringView(text).sliced(start, i - start);
        if (isKeyword(word))
            mark(start, word.size(), Keyword);
        else if (isQtClass(word))
            mark(start, word.size(), QtClass);
        if (ascii && i < size && text.at(i) == u'(')
            functions.append({start, i - start});
    }

    // Two slashes and the rest of the line.
    const qsizetype slashes = text.indexOf(QLatin1String("//"));
    if (slashes >= 0)
        mark(slashes, size - slashes, LineComment);

    // From the first double quote of the line to the last one.
    const qsizetype firstQuote = text.indexOf(u'"');
    const qsizetype lastQuote = text.lastIndexOf(u'"');
    if (firstQuote >= 0 && lastQuote > firstQuote)
        mark(firstQuote, lastQuote + 1 - firstQuote, String);

    for (const Word &function : functions)
        mark(function.start, function.length, Function);

    setCurrentBlockState(OutsideComment);

    // The closing marker is searched from the opening marker's own position,
    // so "/*/" opens and closes a comment.
    qsizetype start = previousBlockState() == InsideComment ? 0 : text.indexOf(QLatin1String("/*"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), start);
        qsizetype length;
        if (end >= 0) {
            length = end + 2 - start;
        } else {
            setCurrentBlockState(InsideComment);
            length = size - start;
        }
        mark(start, length, BlockComment);
        start = text.indexOf(QLatin1String("/*"), start + length);
    }

    const QTextCharFormat *const formats[] = {nullptr,         &keywordStyle, &qtClassStyle,     &lineCommentStyle,
                                              &stringStyle,    &functionStyle, &blockCommentStyle};
    for (qsizetype from = 0; from < size;) {
        qsizetype to = from + 1;
        while (to < size && styles[to] == styles[from])
            ++to;
        if (styles[from] != Plain)
            setFormat(int(from), int(to - from), *formats[styles[from]]);
        from = to;
    }
}
