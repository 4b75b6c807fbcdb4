#include "editor/linelayout.h"

#include "editor/highlighter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Wide enough that no line is ever broken.
constexpr qreal unboundedWidth = qreal(INT_MAX / 256);

// The line of `y` among `lines` lines of `height`, clamped before it becomes
// an int: a point far outside the document is on its first or last line.
int lineAt(qreal y, qreal height, int lines)
{
    const qreal line = std::floor(y / height);
    if (std::isnan(line))
        return 0;
    return int(std::clamp(line, qreal(0), qreal(std::max(lines - 1, 0))));
}

} // namespace

LineLayout::LineLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    measureFont();
}

void LineLayout::measureFont()
{
    const QTextDocument *doc = document();
    measuredFont = doc->defaultFont();
    measuredOption = doc->defaultTextOption();
    // The height a line of this font gets when laid out, leading included.
    QTextLayout probe(QStringLiteral("x"), measuredFont, paintDevice());
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    probe.endLayout();
    height = std::max<qreal>(1, line.height());
    characterWidth = QFontMetricsF(measuredFont, paintDevice()).horizontalAdvance(QLatin1Char(' '));
}

qreal LineLayout::estimatedWidth() const
{
    return qreal(widestCharacters) * characterWidth + qreal(widestTabs) * measuredOption.tabStopDistance();
}

int LineLayout::lineTotal() const
{
    const QTextBlock last = document()->lastBlock();
    return last.firstLineNumber() + last.lineCount();
}

qreal LineLayout::top(const QTextBlock &block) const
{
    return document()->documentMargin() + block.firstLineNumber() * height;
}

QSizeF LineLayout::documentSize() const
{
    const qreal margin = document()->documentMargin();
    return QSizeF(std::max(estimatedWidth(), widestLaidOut) + 2 * margin + caretWidth,
                  lineTotal() * height + 2 * margin);
}

QRectF LineLayout::frameBoundingRect(QTextFrame *frame) const
{
    if (frame != document()->rootFrame())
        return QRectF();
    return QRectF(QPointF(0, 0), documentSize());
}

QRectF LineLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return QRectF();
    const QTextLayout *layout = laidOut(block);
    return QRectF(layout->position(), QSizeF(layout->boundingRect().width(), layout->lineCount() * height));
}

QTextLayout *LineLayout::laidOut(const QTextBlock &block) const
{
    QTextLayout *layout = block.layout();
    if (layout->lineCount() == 0) {
        colour(block, layout);
        const bool cut = block.length() - 1 > longLineCut;
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(cut ? QTextOption::WrapAnywhere : QTextOption::ManualWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        qreal y = 0;
        qreal widest = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLeadingIncluded(true);
            if (cut)
                line.setNumColumns(longLineCut);
            else
                line.setLineWidth(unboundedWidth);
            line.setPosition(QPointF(0, y));
            y += height;
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout->endLayout();
        if (layout->lineCount() != block.lineCount()) {
            // A long line cut otherwise than counted: the blocks below move.
            QTextBlock(block).setLineCount(layout->lineCount());
            if (!sizeReportPending) {
                sizeReportPending = true;
                QMetaObject::invokeMethod(const_cast<LineLayout *>(this), &LineLayout::reportSize,
                                          Qt::QueuedConnection);
            }
            emit const_cast<LineLayout *>(this)->update(QRectF(0, top(block), 1e9, 1e9));
        }
        if (widest > std::max(widestLaidOut, estimatedWidth()) && !sizeReportPending) {
            // Not from here: the editor may be painting or placing its cursor.
            sizeReportPending = true;
            QMetaObject::invokeMethod(const_cast<LineLayout *>(this), &LineLayout::reportSize, Qt::QueuedConnection);
        }
        widestLaidOut = std::max(widestLaidOut, widest);
    }
    // Lines above may have been added or removed since it was laid out.
    layout->setPosition(QPointF(document()->documentMargin(), top(block)));
    return layout;
}

Highlighter *LineLayout::highlighter() const
{
    if (!colours) {
        colours = document()->findChild<Highlighter *>(QString(), Qt::FindDirectChildrenOnly);
        if (colours)
            connect(colours, &Highlighter::coloursChanged, this, &LineLayout::recolour, Qt::UniqueConnection);
    }
    return colours;
}

void LineLayout::colour(const QTextBlock &block, QTextLayout *layout) const
{
    Highlighter *const highlighter = this->highlighter();
    if (!highlighter)
        return;
    // A line cut for its length is not coloured: its hundreds of thousands of
    // format ranges would double what each edit of it costs.
    const QList<QTextLayout::FormatRange> formats =
        block.length() - 1 > longLineCut ? QList<QTextLayout::FormatRange>() : highlighter->formats(block);
    if (!formats.isEmpty() || !layout->formats().isEmpty()) {
        layout->setFormats(formats);
        settleFormats(block);
    }

    const int position = block.position();
    const auto known = std::find_if(coloured.begin(), coloured.end(),
                                    [layout](const Coloured &c) { return c.layout == layout; });
    if (known != coloured.end())
        coloured.erase(known);
    coloured.append({position, layout});
    while (coloured.size() > colouredLines) {
        const Coloured oldest = coloured.takeFirst();
        const QTextBlock old = blockOf(oldest.position, oldest.layout);
        if (!old.isValid())
            continue;
        // Laid out again, and coloured from the states of then, when next needed.
        QTextLayout *oldLayout = old.layout();
        if (oldLayout->formats().isEmpty()) {
            oldLayout->clearLayout();
        } else {
            oldLayout->clearFormats();
            settleFormats(old);
        }
    }
}

QTextBlock LineLayout::blockOf(int position, const QTextLayout *layout) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || block.position() != position || block.layout() != layout)
        return QTextBlock();
    return block;
}

void LineLayout::settleFormats(const QTextBlock &block) const
{
    // QTextLayout::setFormats records a change of the block in the document,
    // which Qt reports to the layout with the next change of the text: an edit
    // would then seem to span every block coloured since the last one. Reported
    // here, and ignored, it is done with. When a change of the text is under way
    // (the length differs from the last one seen), it goes with that change.
    QTextDocument *doc = document();
    if (doc->characterCount() != knownLength)
        return;
    QScopedValueRollback<bool> ignored(settling, true);
    doc->markContentsDirty(block.position(), block.length());
}

void LineLayout::recolour(int firstBlock, int lastBlock)
{
    const QTextDocument *doc = document();
    const QTextBlock first = doc->findBlockByNumber(firstBlock);
    const QTextBlock last = doc->findBlockByNumber(lastBlock);
    if (!first.isValid() || !last.isValid())
        return;
    if (colourAgain(first.position(), last.position() + last.length()))
        emit update(QRectF(0, top(first), 1e9, top(last) + last.lineCount() * height - top(first)));
}

bool LineLayout::colourAgain(int start, int end)
{
    // Collected first: colouring a block moves it to the end of the list.
    QList<QTextBlock> blocks;
    for (const Coloured &c : std::as_const(coloured)) {
        if (c.position >= start && c.position < end) {
            const QTextBlock block = blockOf(c.position, c.layout);
            if (block.isValid())
                blocks.append(block);
        }
    }
    for (const QTextBlock &block : std::as_const(blocks))
        colour(block, block.layout());
    return !blocks.isEmpty();
}

void LineLayout::reportSize()
{
    sizeReportPending = false;
    lastSizeReport.start();
    emit documentSizeChanged(documentSize());
}

void LineLayout::reportSizeSoon()
{
    constexpr qint64 interval = 100;
    if (!lastSizeReport.isValid() || lastSizeReport.hasExpired(interval)) {
        reportSize();
    } else if (!sizeReportPending) {
        sizeReportPending = true;
        QTimer::singleShot(int(interval - lastSizeReport.elapsed()), this, &LineLayout::reportSize);
    }
}

void LineLayout::flushSizeReport()
{
    if (sizeReportPending)
        reportSize();
}

void LineLayout::expectInsertion(QStringView text)
{
    expected = text;
    expectedLength = document()->characterCount();
}

void LineLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    if (settling)
        return;
    const QStringView given = std::exchange(expected, QStringView());
    const int lengthBefore = std::exchange(expectedLength, -1);
    QTextDocument *doc = document();
    const int length = std::exchange(knownLength, doc->characterCount());
    if (from == 0 && charsRemoved == 0 && charsAdded == length && length == knownLength) {
        // Asked to lay everything out again: the font, the tab steps or the
        // page changed, not the text. Only the first two matter here.
        const QTextOption option = doc->defaultTextOption();
        if (doc->defaultFont() != measuredFont || option.tabStopDistance() != measuredOption.tabStopDistance()
            || option.tabs() != measuredOption.tabs() || option.flags() != measuredOption.flags()) {
            measureFont();
            for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
                block.clearLayout();
            widestLaidOut = 0;
        }
        reportSize();
        emit update();
        return;
    }

    // The text changed: count the lines of the blocks it touched, forget how
    // they were laid out, and widen the document if one of them is longer.
    if (from == 0 && charsAdded == doc->characterCount()) {
        widestCharacters = 0;
        widestTabs = 0;
        widestLaidOut = 0;
    }
    // The blocks laid out with colours move with the text. One whose start was
    // removed is now part of the block holding `from`, or gone.
    for (auto it = coloured.begin(); it != coloured.end();) {
        if (it->position > from + charsRemoved) {
            it->position += charsAdded - charsRemoved;
        } else if (it->position > from) {
            const QTextBlock joined = doc->findBlock(from);
            if (!joined.isValid() || joined.layout() != it->layout) {
                it = coloured.erase(it);
                continue;
            }
            it->position = joined.position();
        }
        ++it;
    }
    const QTextBlock first = doc->findBlock(from);
    QTextBlock last = doc->findBlock(from + charsAdded);
    if (!last.isValid())
        last = doc->lastBlock();
    // The text of the blocks taken at once, one copy rather than one per
    // block and per use; each block's text is followed by a separator. Text
    // inserted at the start of an empty block is all of it: the inserter may
    // have given it.
    QString taken;
    QStringView blocksText;
    bool givenAhead = false;
    if (first.isValid()) {
        const int end = last.position() + last.length() - 1;
        if (!given.isNull() && charsRemoved == 0 && charsAdded == given.size()
            && lengthBefore + charsAdded == doc->characterCount() && first.position() == from
            && end == from + charsAdded) {
            blocksText = given;
            givenAhead = true;
        } else {
            QTextCursor range(first);
            range.setPosition(end, QTextCursor::KeepAnchor);
            taken = range.selectedText();
            blocksText = taken;
        }
    }
    if (Highlighter *highlighter = this->highlighter())
        highlighter->textChanged(from, charsRemoved, charsAdded, blocksText);

    qreal widest = estimatedWidth();
    qsizetype offset = 0;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        const QStringView text = blocksText.sliced(offset, block.length() - 1);
        offset += block.length();
        qsizetype tabs = 0;
        int lines = 1;
        if (text.size() <= longLineCut) {
            for (const QChar c : text) {
                if (c == u'\t')
                    ++tabs;
                else if (c == QChar::LineSeparator)
                    ++lines;
            }
        } else {
            // Cut into lines of `longLineCut` characters, each line separator
            // beginning a new line; laying it out corrects the count if need be.
            lines = 0;
            qsizetype segment = 0;
            for (const QChar c : text) {
                if (c == QChar::LineSeparator) {
                    lines += int(std::max<qsizetype>(1, (segment + longLineCut - 1) / longLineCut));
                    segment = 0;
                } else {
                    ++segment;
                }
            }
            lines += int(std::max<qsizetype>(1, (segment + longLineCut - 1) / longLineCut));
        }
        if (block.lineCount() != lines)
            block.setLineCount(lines);
        block.clearLayout();
        const qsizetype characters = std::min<qsizetype>(text.size(), longLineCut) - tabs;
        const qreal width = qreal(characters) * characterWidth + qreal(tabs) * measuredOption.tabStopDistance();
        if (width > widest) {
            widest = width;
            widestCharacters = characters;
            widestTabs = tabs;
        }
        if (block == last)
            break;
    }
    // The lines that keep a layout take their new colours at once: laid out
    // again when next drawn, they carry the right ones meanwhile too.
    if (first.isValid())
        colourAgain(first.position(), last.position() + last.length());
    // Text given ahead is a file coming in, a piece after another: the
    // scroll bar, drawn again with each report, follows a few times a second.
    if (givenAhead)
        reportSizeSoon();
    else
        reportSize();
    // The blocks below may have moved: everything from the first one down is
    // drawn again, which costs no more than the part on screen.
    emit update(QRectF(0, first.isValid() ? top(first) : 0, 1e9, 1e9));
}

void LineLayout::draw(QPainter *painter, const PaintContext &context)
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
    const int firstLine = lineAt(clip.top() - margin, height, lineTotal());
    const QPen pen = painter->pen();
    painter->setPen(context.palette.color(QPalette::Text));

    for (QTextBlock block = doc->findBlockByLineNumber(std::min(firstLine, lineTotal() - 1));
         block.isValid() && top(block) <= clip.bottom(); block = block.next()) {
        const QTextLayout *layout = laidOut(block);
        const int blockStart = block.position();
        const int blockLength = block.length();

        // The selections, as ranges of this block.
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &selection : context.selections) {
            const int start = selection.cursor.selectionStart() - blockStart;
            const int end = selection.cursor.selectionEnd() - blockStart;
            if (start < blockLength && end > 0 && end > start) {
                selections.append({start, end - start, selection.format});
            } else if (!selection.cursor.hasSelection()
                       && selection.format.hasProperty(QTextFormat::FullWidthSelection)
                       && block.contains(selection.cursor.position())) {
                // A whole line marked by a position alone.
                const QTextLine line = layout->lineForTextPosition(selection.cursor.position() - blockStart);
                QTextLayout::FormatRange range{line.textStart(), line.textLength(), selection.format};
                if (range.start + range.length == blockLength - 1)
                    ++range.length; // the line end too
                selections.append(range);
            }
        }
        layout->draw(painter, QPointF(0, 0), selections, clip);

        // The cursor, or the cursor within text being composed by an input method.
        int cursor = context.cursorPosition;
        if (cursor >= blockStart && cursor < blockStart + blockLength)
            layout->drawCursor(painter, QPointF(0, 0), cursor - blockStart, caretWidth);
        else if (cursor < -1 && !layout->preeditAreaText().isEmpty())
            layout->drawCursor(painter, QPointF(0, 0), layout->preeditAreaPosition() - (cursor + 2), caretWidth);
    }
    painter->setPen(pen);
}

int LineLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    const QTextDocument *doc = document();
    const qreal margin = doc->documentMargin();
    const int lines = lineTotal();
    const qreal y = point.y() - margin;
    if (accuracy == Qt::ExactHit && (y < 0 || y >= lines * height))
        return -1;
    const int lineNumber = lineAt(y, height, lines);
    const QTextBlock block = doc->findBlockByLineNumber(lineNumber);
    const QTextLayout *layout = laidOut(block);
    const QTextLine line = layout->lineAt(lineNumber - block.firstLineNumber());
    if (!line.isValid())
        return -1;
    const qreal x = point.x() - layout->position().x();
    if (accuracy == Qt::ExactHit && (x < line.x() || x > line.x() + line.naturalTextWidth()))
        return -1;
    return block.position() + line.xToCursor(x);
}
