#include "editor/highlighter.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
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
qsizetype wordCharacterAt(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, text[i + 1].unicode())) ? 2 : 0;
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
    : QObject(document), doc(document)
{
    keywordStyle = coloured(Qt::darkBlue, true);
    qtClassStyle = coloured(Qt::darkMagenta, true);
    lineCommentStyle = coloured(Qt::red);
    blockCommentStyle = coloured(Qt::red);
    stringStyle = coloured(Qt::darkGreen);
    functionStyle = coloured(Qt::blue);
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &Highlighter::scanSlice);
    knownBlockCount = doc->blockCount();
    if (!doc->isEmpty())
        textChanged(0, 0, doc->characterCount());
}

bool Highlighter::scanLine(QStringView text, bool insideComment, Style *styles)
{
    const qsizetype size = text.size();
    const auto mark = [styles](qsizetype start, qsizetype length, Style style) {
        std::fill_n(styles + start, length, style);
    };

    if (styles) {
        // Each rule marks the characters it covers, a later rule overwriting
        // an earlier one.
        std::fill_n(styles, size, Plain);

        // Keywords and Qt classes are whole words. A function name is a whole
        // word of ASCII letters, digits and '_' directly followed by '('; it
        // is marked after comments and strings, so it is noted for later.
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
                ascii = ascii && text[i].unicode() < 0x80;
                i += width;
            } while (i < size && (width = wordCharacterAt(text, i)));
            const QStringView word = text.sliced(start, i - start);
            if (isKeyword(word))
                mark(start, word.size(), Keyword);
            else if (isQtClass(word))
                mark(start, word.size(), QtClass);
            if (ascii && i < size && text[i] == u'(')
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
    }

    // The closing marker is searched from the opening marker's own position,
    // so "/*/" opens and closes a comment.
    bool endsInside = false;
    qsizetype start = insideComment ? 0 : text.indexOf(QLatin1String("/*"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), start);
        qsizetype length;
        if (end >= 0) {
            length = end + 2 - start;
        } else {
            endsInside = true;
            length = size - start;
        }
        if (styles)
            mark(start, length, BlockComment);
        start = text.indexOf(QLatin1String("/*"), start + length);
    }
    return endsInside;
}

QList<QTextLayout::FormatRange> Highlighter::formats(const QTextBlock &block) const
{
    const QString text = block.text();
    const qsizetype size = text.size();
    const QTextBlock before = block.previous();
    QVarLengthArray<Style, 256> styles(size);
    scanLine(text, before.isValid() && before.userState() == InsideComment, styles.data());

    const QTextCharFormat *const styleFormats[] = {nullptr,       &keywordStyle,  &qtClassStyle,     &lineCommentStyle,
                                                   &stringStyle,  &functionStyle, &blockCommentStyle};
    QList<QTextLayout::FormatRange> ranges;
    for (qsizetype from = 0; from < size;) {
        qsizetype to = from + 1;
        while (to < size && styles[to] == styles[from])
            ++to;
        if (styles[from] != Plain)
            ranges.append({int(from), int(to - from), *styleFormats[styles[from]]});
        from = to;
    }
    return ranges;
}

void Highlighter::textChanged(int from, int charsRemoved, int charsAdded, QStringView changedText)
{
    Q_UNUSED(charsRemoved);
    const QTextBlock first = doc->findBlock(from);
    if (!first.isValid())
        return;
    QTextBlock last = doc->findBlock(from + charsAdded);
    if (!last.isValid())
        last = doc->lastBlock();
    const int firstNumber = first.blockNumber();
    const int lastNumber = last.blockNumber();
    const int count = doc->blockCount();

    // Lines still to be checked move with the text; one inside the changed
    // lines is checked from the line after them.
    if (dirtyFrom >= 0) {
        const int added = count - knownBlockCount;
        const auto moved = [&](int number) {
            if (number <= firstNumber)
                return number;
            if (number > lastNumber - added)
                return number + added;
            return lastNumber + 1;
        };
        dirtyFrom = moved(dirtyFrom);
        dirtyTo = moved(dirtyTo);
        if (dirtyFrom >= count) {
            dirtyFrom = dirtyTo = -1;
        } else {
            dirtyTo = std::min(dirtyTo, count - 1);
        }
    }
    knownBlockCount = count;

    // The changed lines at once, and the lines below them as far as a screen
    // or two; further down, a slice at a time from the event loop.
    constexpr int linesAtOnce = 2000;
    int stopped = scanFrom(firstNumber, lastNumber, lastNumber - firstNumber + 1, changedText);
    if (stopped >= 0)
        stopped = scanFrom(stopped, stopped, linesAtOnce);
    if (stopped >= 0) {
        dirtyFrom = dirtyFrom < 0 ? stopped : std::min(dirtyFrom, stopped);
        dirtyTo = std::max(dirtyTo, stopped);
    }
    if (dirtyFrom >= 0 && !slices.isActive())
        slices.start();
}

void Highlighter::scanSlice()
{
    if (dirtyFrom < 0) {
        slices.stop();
        return;
    }
    constexpr int linesPerSlice = 4096;
    const int stopped = scanFrom(dirtyFrom, dirtyTo, linesPerSlice);
    if (stopped < 0) {
        dirtyFrom = dirtyTo = -1;
        slices.stop();
    } else {
        dirtyFrom = stopped;
        dirtyTo = std::max(dirtyTo, stopped);
    }
}

int Highlighter::scanFrom(int first, int atLeastTo, int budget, QStringView given)
{
    const int count = doc->blockCount();
    if (first >= count)
        return -1;
    QTextBlock block = doc->findBlockByNumber(first);
    const QTextBlock last = doc->findBlockByNumber(std::min(first + budget, count) - 1);
    const QTextBlock before = block.previous();
    bool inside = before.isValid() && before.userState() == InsideComment;

    // The text of the lines at most to be scanned, taken at once: one copy
    // rather than one per line. Each block's text is followed by a separator.
    QString taken;
    if (given.isNull()) {
        QTextCursor range(block);
        range.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        taken = range.selectedText();
    }
    const QStringView text = given.isNull() ? QStringView(taken) : given;
    qsizetype offset = 0;

    int number = first;
    int changedFrom = -1;
    int changedTo = -1;
    int stopped = -1;
    for (;; block = block.next(), ++number) {
        const qsizetype length = block.length() - 1;
        const int was = block.userState();
        inside = scanLine(text.sliced(offset, length), inside);
        offset += length + 1;
        const int now = inside ? InsideComment : OutsideComment;
        if (was == now) {
            if (number >= atLeastTo)
                break;
        } else {
            block.setUserState(now);
            if (changedFrom < 0)
                changedFrom = number + 1;
            changedTo = number + 1;
        }
        if (block == last) {
            if (number + 1 < count)
                stopped = number + 1;
            break;
        }
    }
    // The lines after those whose state changed begin in another state.
    if (changedFrom >= 0 && changedFrom < count)
        emit coloursChanged(changedFrom, std::min(changedTo, count - 1));
    return stopped;
}
