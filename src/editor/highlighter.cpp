#include "editor/highlighter.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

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

// The scanner reads the line through a plain pointer: it looks at every
// character, and a checked index would cost more than the test itself.

// Letters, digits and '_' among the ASCII characters, by code: a look-up
// rather than four range tests.
constexpr std::array<bool, 0x80> asciiWordCharacters = [] {
    std::array<bool, 0x80> table{};
    for (int c = 0; c < 0x80; ++c)
        table[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}();

// The length of the word character at `i` (two for a surrogate pair), or 0.
inline qsizetype wordCharacterAt(const char16_t *text, qsizetype size, qsizetype i)
{
    const char16_t c = text[i];
    if (c < 0x80)
        return asciiWordCharacters[c];
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1]))
        return QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, text[i + 1])) ? 2 : 0;
    return QChar::isLetterOrNumber(c);
}

// Whether the ASCII word of `length` characters at `word` is a keyword.
bool isKeyword(const char16_t *word, qsizetype length)
{
    // By length, from 3 to 9 characters.
    static constexpr const char *keywords[][8] = {
        {"int"},
        {"char", "enum", "long", "void"},
        {"class", "const", "short", "slots", "union"},
        {"double", "friend", "inline", "public", "signed", "static", "struct"},
        {"private", "signals", "typedef", "virtual"},
        {"explicit", "operator", "template", "typename", "unsigned", "volatile"},
        {"namespace", "protected"},
    };
    if (length < 3 || length > 9 || word[0] < u'c' || word[0] > u'v')
        return false;
    for (const char *keyword : keywords[length - 3]) {
        if (!keyword)
            break;
        qsizetype i = 0;
        while (i < length && word[i] == char16_t(keyword[i]))
            ++i;
        if (i == length)
            return true;
    }
    return false;
}

// 'Q' and at least one more letter, all ASCII.
bool isQtClass(const char16_t *word, qsizetype length)
{
    if (length < 2 || word[0] != u'Q')
        return false;
    for (qsizetype i = 1; i < length; ++i) {
        const char16_t c = word[i];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

// Where the two characters `first` then `second` stand from `from` on, or -1.
// The first character is searched with Qt's vectorised search.
qsizetype findPair(const char16_t *text, qsizetype size, qsizetype from, char16_t first, char16_t second)
{
    while (from + 1 < size) {
        // Not the last character: a pair begins before it.
        const qsizetype at = QStringView(text + from, size - 1 - from).indexOf(QChar(first));
        if (at < 0)
            return -1;
        from += at;
        if (text[from + 1] == second)
            return from;
        ++from;
    }
    return -1;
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

bool Highlighter::scanLine(QStringView line, bool insideComment, Style *styles)
{
    const char16_t *const text = line.utf16();
    const qsizetype size = line.size();
    const auto mark = [styles](qsizetype start, qsizetype length, Style style) {
        std::fill_n(styles + start, length, style);
    };

    if (styles) {
        // Each rule covers characters, a later rule overriding an earlier one:
        // keywords and Qt classes, line comments, strings, function names.
        std::fill_n(styles, size, Plain);

        // Two slashes and the rest of the line.
        const qsizetype slashes = findPair(text, size, 0, u'/', u'/');
        if (slashes >= 0)
            mark(slashes, size - slashes, LineComment);

        // From the first double quote of the line to the last one.
        const qsizetype firstQuote = line.indexOf(u'"');
        const qsizetype lastQuote = firstQuote < 0 ? -1 : line.lastIndexOf(u'"');
        if (lastQuote > firstQuote)
            mark(firstQuote, lastQuote + 1 - firstQuote, String);

        // Words. Neither a line comment nor a string begins or ends inside a
        // word, so a word lies wholly inside them or wholly outside. A function
        // name is a whole word of ASCII letters, digits and '_' directly
        // followed by '(', over every rule above; a keyword or a Qt class
        // shows only outside comments and strings.
        qsizetype i = 0;
        while (i < size) {
            qsizetype width = wordCharacterAt(text, size, i);
            if (!width) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            char16_t seen = 0; // every character of the word, or'ed
            do {
                seen |= text[i];
                i += width;
            } while (i < size && (width = wordCharacterAt(text, size, i)));
            const qsizetype length = i - start;
            const bool ascii = seen < 0x80;
            if (ascii && i < size && text[i] == u'(')
                mark(start, length, Function);
            else if (styles[start] != Plain || !ascii)
                continue;
            else if (isKeyword(text + start, length))
                mark(start, length, Keyword);
            else if (isQtClass(text + start, length))
                mark(start, length, QtClass);
        }
    }

    // The closing marker is searched from the opening marker's own position,
    // so "/*/" opens and closes a comment.
    bool endsInside = false;
    qsizetype start = insideComment ? 0 : findPair(text, size, 0, u'/', u'*');
    while (start >= 0) {
        const qsizetype end = findPair(text, size, start, u'*', u'/');
        qsizetype length;
        if (end >= 0) {
            length = end + 2 - start;
        } else {
            endsInside = true;
            length = size - start;
        }
        if (styles)
            mark(start, length, BlockComment);
        start = findPair(text, size, start + length, u'/', u'*');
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
