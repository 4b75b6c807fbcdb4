#pragma once

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringView>
#include <QTextOption>

class Highlighter;
class QTextLayout;

// Lays out a plain-text document that does not wrap: every line is as high as
// a line of the document's font, so where a block stands follows from how
// many lines come before it, which the document keeps count of. Only the
// blocks drawn, or asked about by the cursor, are laid out; a document of
// hundreds of thousands of lines costs no more to show than its first screen.
//
// The line count of a block is one more than its line separators (Shift+Return),
// kept up to date as the text changes. The width of the document is estimated
// from the longest block, counting a tab as a whole tab step, and corrected as
// wider lines are laid out. A line longer than `longLineCut` characters is
// shown cut into lines of that many characters: the widths of a text line are
// kept in 26.6 fixed point, which a few million characters would overflow.
// Such a line is not coloured.
//
// Where the document has a Highlighter, a block takes its colours from it when
// it is laid out. Only the `colouredLines` blocks laid out last keep their
// layout and colours; older ones drop them, to be laid out again when needed.
class LineLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT
    Q_PROPERTY(int cursorWidth READ cursorWidth WRITE setCursorWidth)

public:
    explicit LineLayout(QTextDocument *document);

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

    int cursorWidth() const { return caretWidth; }
    void setCursorWidth(int width) { caretWidth = width; }

    qreal lineHeight() const { return height; }

    // The text the caller is about to insert, which it holds: the change is
    // then not read back from the document. Taken for the next change only,
    // and only if that inserts as many characters at the start of an empty
    // block, as text appended after a line end is. The text must outlive it.
    void expectInsertion(QStringView text);
    // Reports the size now if a report is due.
    void flushSizeReport();

    static constexpr int colouredLines = 512;
    static constexpr int longLineCut = 10000;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // The block's layout, laid out if it was not, placed where the block stands.
    QTextLayout *laidOut(const QTextBlock &block) const;
    qreal top(const QTextBlock &block) const;
    int lineTotal() const;
    void measureFont();
    qreal estimatedWidth() const;
    void reportSize();
    // Reports the size, or soon when it was reported a moment ago.
    void reportSizeSoon();
    Highlighter *highlighter() const;
    // Colours the block, and keeps it among the blocks laid out last.
    void colour(const QTextBlock &block, QTextLayout *layout) const;
    // The blocks numbered `firstBlock` to `lastBlock` begin in another state:
    // those that keep a layout are coloured again and drawn again.
    void recolour(int firstBlock, int lastBlock);
    // Colours again the blocks kept with colours that begin from `start` up to
    // `end` (positions); whether there were any.
    bool colourAgain(int start, int end);
    // Reports a change of formats, which Qt records as a change of the text.
    void settleFormats(const QTextBlock &block) const;
    QTextBlock blockOf(int position, const QTextLayout *layout) const;

    qreal height = 1;           // of every line
    qreal characterWidth = 1;   // of a space in the document's font
    QFont measuredFont;         // what the two were measured with
    QTextOption measuredOption;
    int caretWidth = 1;
    int knownLength = -1;       // of the document after the last change seen; none at first

    // The longest block seen, as characters other than tabs and as tabs.
    qsizetype widestCharacters = 0;
    qsizetype widestTabs = 0;
    // The widest line laid out so far.
    mutable qreal widestLaidOut = 0;
    mutable bool sizeReportPending = false;
    QElapsedTimer lastSizeReport;

    mutable QPointer<Highlighter> colours;
    // The blocks laid out with colours, by position, the last laid out last.
    struct Coloured
    {
        int position;
        const QTextLayout *layout; // to tell the block from another one now there
    };
    mutable QList<Coloured> coloured;
    mutable bool settling = false;

    // What `expectInsertion` was given, and the document's length then.
    QStringView expected;
    int expectedLength = -1;
};
