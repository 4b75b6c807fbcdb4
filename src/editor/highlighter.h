#pragma once

#include <QList>
#include <QObject>
#include <QStringView>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QTimer>

class QTextBlock;
class QTextDocument;

// Colours a document as C++, one line (block) at a time. The single-line rules
// are applied in order, each later one overriding the earlier ones on the
// characters it covers; block comments come last and may span lines.
//
//   keywords       \b(char|class|...|volatile)\b      dark blue, bold
//   Qt classes     \bQ[A-Za-z]+\b                     dark magenta, bold
//   line comment   //[^\n]*                           red
//   string         ".*"                               dark green
//   function       \b[A-Za-z0-9_]+(?=\()              blue
//   block comment  /* ... */                          red
//
// \b is a word boundary where letters and digits of any script, and '_', are
// word characters. The rules are matched by a scanner rather than by regular
// expressions: one pass over the words of the line instead of one search per
// rule.
//
// The document keeps one thing per line: whether the line ends inside a block
// comment, as the block's user state (0 outside, 1 inside). The states follow
// the text as it changes; the colours of a line are worked out only when its
// layout asks for them (`formats`), which the editor's line layout does when
// it lays the line out to draw it. Lines that are not shown hold no colours.
class Highlighter : public QObject
{
    Q_OBJECT

public:
    // What colours a character, in the order the rules apply.
    enum Style : quint8 { Plain, Keyword, QtClass, LineComment, String, Function, BlockComment };

    explicit Highlighter(QTextDocument *document);

    // Scans one line beginning inside a block comment or not, and returns
    // whether it ends inside one. With `styles` (as many as the line has
    // characters), also gives each character its style.
    static bool scanLine(QStringView text, bool insideComment, Style *styles = nullptr);

    // The colours of a block as format ranges, from the state of the line before it.
    QList<QTextLayout::FormatRange> formats(const QTextBlock &block) const;

    // The text from `from` changed: brings the states of the changed lines up
    // to date, and those of the lines below them as long as a line's state
    // changes. Lines far below are done later, a slice at a time. The caller
    // may give the text of the changed blocks, a separator between blocks.
    void textChanged(int from, int charsRemoved, int charsAdded, QStringView changedText = QStringView());

    // Whether every line's state follows from the text above it.
    bool isSettled() const { return dirtyFrom < 0; }

signals:
    // The lines from `firstBlock` to `lastBlock` (block numbers) now begin in
    // another state, so their colours changed.
    void coloursChanged(int firstBlock, int lastBlock);

private:
    // Scans on from the block numbered `first` until a line ends in the state
    // it ended in before, not before the block numbered `atLeastTo`, nor
    // further than `budget` blocks; returns the block number it stopped
    // before, or -1 when done. `given`: the text of those blocks, if known.
    int scanFrom(int first, int atLeastTo, int budget, QStringView given = QStringView());
    void scanSlice();

    QTextDocument *doc;
    QTextCharFormat keywordStyle;
    QTextCharFormat qtClassStyle;
    QTextCharFormat lineCommentStyle;
    QTextCharFormat blockCommentStyle;
    QTextCharFormat stringStyle;
    QTextCharFormat functionStyle;

    // Lines whose state may not follow from the line above: from the block
    // numbered `dirtyFrom` to the one numbered `dirtyTo`; -1 when there is none.
    int dirtyFrom = -1;
    int dirtyTo = -1;
    int knownBlockCount = 1;
    QTimer slices;
};
