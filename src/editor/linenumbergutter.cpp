/*
 * Draws the strip left of the editor's text: line numbers, breakpoints, the arrow at the program's
 * line, and error and warning marks. `checkWidth` keeps the width in step with the font and the
 * digits needed, and `place` sets the strip against the viewport. Painting asks `rows` which
 * blocks are on screen, worked out afresh from the scroll bar and the line height of `LineLayout`.
 * The mouse and the tooltip go the other way, through `blockAt`, from a height to a block. Numbers
 * count blocks, while heights count lines, as one block may take several lines.
 */
#include "editor/linenumbergutter.h"

#include "editor/linelayout.h"
#include "editor/tsediteurchild.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Divides by ten until one digit is left: 1234 goes through 123 and 12 to 1, which makes 4. Zero
// and negative numbers count as one digit.
int digitsOf(int number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

// Null when the document has some other layout. Callers must allow for it: `rows` then gives no
// rows, the others fall back on another line height.
const LineLayout *lineLayout(const TsEditeurChild *editor)
{
    return qobject_cast<const LineLayout *>(editor->document()->documentLayout());
}

// The column of the marks: as wide as a line is high.
qreal markColumn(const QFontMetricsF &metrics)
{
    return std::ceil(metrics.height());
}

// True only for an error against something else, so between equals the one already shown stays. A
// warning does not outrank a note here; `rows` drops notes before asking.
bool worse(DiagnosticKind a, DiagnosticKind b)
{
    return a == DiagnosticKind::Error && b != DiagnosticKind::Error;
}

} // namespace

static void paintBreakpoint(QPainter &painter, const LineNumberGutter::Row &row, const QRectF &cell);

// The gutter is a child of the editor, not of the viewport, since it stands beside the text and
// must not scroll with it.
LineNumberGutter::LineNumberGutter(TsEditeurChild *textEditor)
    : QWidget(textEditor), editor(textEditor), viewport(textEditor->viewport())
{
    setObjectName(QStringLiteral("lineNumberGutter"));
    setAutoFillBackground(false);
    setCursor(Qt::ArrowCursor);
    // Document and layout are read once, here: both must be in place before the gutter is made, as
    // the connections below do not follow a later replacement.
    QTextDocument *document = editor->document();
    connect(document, &QTextDocument::blockCountChanged, this, &LineNumberGutter::checkWidth);
    // Lines that move on screen, a scroll, the caret's line, the marks: all
    // drawn again. Only the lines on screen are drawn, which costs little;
    // lines that change below them (a file coming in) change nothing here.
    connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this, [this](const QRectF &rect) {
        checkWidth(); // the layout is asked to lay everything out again when the font changes
        // The layout reports in document coordinates, so the visible part is put in them too:
        // scrolled by 300 with a viewport 500 high, it runs from 300 to 800. The width is merely
        // large enough to meet any change.
        const QRectF shown(0, editor->verticalScrollBar()->value(), 1e9, viewport->height());
        if (rect.intersects(shown))
            update();
    });
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(editor, &QTextEdit::cursorPositionChanged, this, [this] {
        // `currentLine` is the line last painted as current, or -1 when it was off screen. Moving
        // the caret within that line repaints nothing.
        const int line = editor->textCursor().blockNumber() + 1;
        if (line != currentLine)
            update();
    });
    connect(editor, &TsEditeurChild::marksChanged, this, qOverload<>(&QWidget::update));
    editor->installEventFilter(this);
    viewport->installEventFilter(this);
    checkWidth();
}

// With a mark column of 17, digits 8 wide and 120 lines, this gives 2 * 17 + (3 + 1) * 8 = 66.
int LineNumberGutter::neededWidth() const
{
    const QFontMetricsF metrics(editor->document()->defaultFont());
    // The digits of a proportional font may differ in width; the widest one leaves room for every
    // number.
    qreal digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    const int digits = digitsOf(std::max(editor->lineCount(), 1));
    // The breakpoints, the marks, the digits, and half a digit on either side of them.
    return int(std::ceil(2 * markColumn(metrics) + (digits + 1) * digit));
}

void LineNumberGutter::checkWidth()
{
    const QFont font = editor->document()->defaultFont();
    const int digits = digitsOf(std::max(editor->lineCount(), 1));
    // This runs at every update of the layout, so the font is measured only when the digit count
    // or the font differs from last time.
    if (digits == widthDigits && font == widthFont)
        return;
    widthDigits = digits;
    widthFont = font;
    const int needed = neededWidth();
    if (needed == widthNeeded)
        return;
    // Set before `place`, which reads it, and before the signal, so that listeners find the gutter
    // already resized.
    widthNeeded = needed;
    place();
    emit neededWidthChanged(widthNeeded);
}

// Ends the gutter where the viewport begins, without making room for it: a viewport at 1 and a
// width of 66 put the left edge at -65. When the viewport then moves or is resized, `eventFilter`
// calls this again.
void LineNumberGutter::place()
{
    const QRect area = viewport->geometry();
    setGeometry(area.left() - widthNeeded, area.top(), widthNeeded, area.height());
}

bool LineNumberGutter::eventFilter(QObject *watched, QEvent *event)
{
    // The editor passes its new font on to the document after this.
    if (watched == editor && event->type() == QEvent::FontChange)
        QMetaObject::invokeMethod(this, &LineNumberGutter::checkWidth, Qt::QueuedConnection);
    else if (watched == viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        place();
    // The base class returns false, so the watched events still reach the editor and the viewport.
    return QWidget::eventFilter(watched, event);
}

QList<LineNumberGutter::Row> LineNumberGutter::rows() const
{
    QList<Row> rows;
    const LineLayout *layout = lineLayout(editor);
    if (!layout)
        return rows;
    const QTextDocument *document = editor->document();
    const qreal lineHeight = layout->lineHeight();
    const qreal margin = document->documentMargin();
    const qreal scrolled = editor->verticalScrollBar()->value();
    const QTextBlock last = document->lastBlock();
    const int lines = last.firstLineNumber() + last.lineCount();
    // Scrolled by 100 with a margin of 4 and lines of 16, the first line is 96 / 16 = 6.
    // Unscrolled, the margin makes it -1, hence the clamp.
    const int firstLine = std::clamp(int(std::floor((scrolled - margin) / lineHeight)), 0, std::max(lines - 1, 0));
    const int current = editor->textCursor().blockNumber();

    // The block holding that line may begin above the screen; its `top` is then negative, and its
    // number is drawn partly or wholly out of sight.
    QTextBlock block = document->findBlockByLineNumber(firstLine);
    const int firstNumber = block.blockNumber();
    for (; block.isValid(); block = block.next()) {
        const qreal top = margin + block.firstLineNumber() * lineHeight - scrolled;
        if (top >= height())
            break;
        // The rows so far count the blocks since the first one. Block numbers start at 0, the
        // lines shown at 1.
        const int number = firstNumber + int(rows.size());
        rows.append({number + 1, top, number == current, std::nullopt});
    }
    if (rows.isEmpty())
        return rows;

    const int firstRow = rows.front().line;
    for (const DocumentBreakpoints::Breakpoint &breakpoint : editor->breakpoints().breakpoints()) {
        const int index = breakpoint.line() - firstRow;
        if (index < 0 || index >= rows.size())
            continue;
        Row::Breakpoint &shown = rows[index].breakpoint;
        // Not being placed is tested first, so a breakpoint both disabled and not placed is shown
        // as not placed.
        const Row::Breakpoint kind = !breakpoint.placed  ? Row::Breakpoint::NotPlaced
                                   : !breakpoint.enabled ? Row::Breakpoint::Disabled
                                                         : Row::Breakpoint::Set;
        // Where several breakpoints share a line, a set one wins; otherwise the first one found
        // stays.
        if (shown == Row::Breakpoint::None || kind == Row::Breakpoint::Set)
            shown = kind;
    }
    if (const int index = editor->executionLine() - firstRow; editor->executionLine() > 0 && index >= 0 && index < rows.size())
        rows[index].execution = true;

    // The marks of the lines on screen: a line takes its worst one.
    for (const DocumentMarks::Mark &mark : editor->marks()) {
        const DiagnosticKind kind = mark.diagnostic.kind;
        // A note puts no mark in the gutter. `markTexts` still lists it beside an error or a
        // warning of the same line.
        if (kind == DiagnosticKind::Note)
            continue;
        const int index = mark.line() - firstRow;
        if (index < 0 || index >= rows.size())
            continue;
        std::optional<DiagnosticKind> &shown = rows[index].mark;
        if (!shown || worse(kind, *shown))
            shown = kind;
    }
    return rows;
}

void LineNumberGutter::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPalette &colours = editor->palette();
    painter.fillRect(event->rect(), colours.color(QPalette::Window));
    painter.setPen(colours.color(QPalette::Midlight));
    // Half a pixel in, the line runs through the middle of the last pixel column. The 1 is added
    // because `QRect::bottom` is the last row inside the rectangle, not its edge.
    painter.drawLine(QPointF(width() - 0.5, event->rect().top()), QPointF(width() - 0.5, event->rect().bottom() + 1));

    const QFont font = editor->document()->defaultFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const LineLayout *layout = lineLayout(editor);
    const qreal lineHeight = layout ? layout->lineHeight() : metrics.height();
    const qreal marks = markColumn(metrics);
    const qreal right = width() - metrics.horizontalAdvance(QLatin1Char('0')) / 2;
    const QColor grey = colours.color(QPalette::PlaceholderText);
    const QColor text = colours.color(QPalette::Text);

    const QList<Row> shown = rows();
    currentLine = -1;
    for (const Row &row : shown) {
        // Recorded before the skip below: painting a part that leaves this row out must not make
        // the caret's line look off screen.
        if (row.current)
            currentLine = row.line;
        // One line height is enough even for a block of several lines, as everything in a row is
        // drawn beside its first line.
        if (row.top + lineHeight < event->rect().top() || row.top > event->rect().bottom())
            continue;
        const QString number = QString::number(row.line);
        painter.setPen(row.current ? text : grey);
        // `drawText` takes the baseline, hence the ascent; taking off the number's own width lines
        // the numbers up on the right.
        painter.drawText(QPointF(right - metrics.horizontalAdvance(number), row.top + metrics.ascent()), number);
        if (row.breakpoint != Row::Breakpoint::None || row.execution)
            paintBreakpoint(painter, row, QRectF(0, row.top, marks, lineHeight));
        if (!row.mark)
            continue;
        // An error a disc, a warning a triangle: told apart by their shape too.
        const qreal size = std::min(marks, lineHeight) * 0.6;
        // The middle of the second column: with columns of 17, x is 25.5.
        const QPointF centre(marks + marks / 2, row.top + lineHeight / 2);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(diagnosticColour(*row.mark));
        // `rows` lets no note through, so whatever is not an error here is a warning.
        if (*row.mark == DiagnosticKind::Error) {
            painter.drawEllipse(centre, size / 2, size / 2);
        } else {
            QPainterPath triangle;
            triangle.moveTo(centre.x(), centre.y() - size / 2);
            triangle.lineTo(centre.x() + size / 2, centre.y() + size / 2);
            triangle.lineTo(centre.x() - size / 2, centre.y() + size / 2);
            triangle.closeSubpath();
            painter.drawPath(triangle);
        }
        painter.restore();
    }
}

// A breakpoint is a square with rounded corners, in a column of its own left
// of the error discs and warning triangles: told apart by place and by shape.
// Hollow when the debugger could not place it, grey when disabled. The
// program's line has a yellow arrow over it.
static void paintBreakpoint(QPainter &painter, const LineNumberGutter::Row &row, const QRectF &cell)
{
    using Breakpoint = LineNumberGutter::Row::Breakpoint;
    // Saved and restored so that antialiasing, pen and brush do not carry over to what
    // `paintEvent` draws next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(cell.width(), cell.height()) * 0.7;
    const QRectF square(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
    const QColor red(200, 30, 60);
    switch (row.breakpoint) {
    // Reached when the row has only the arrow of the program's line.
    case Breakpoint::None:
        break;
    case Breakpoint::Set:
        painter.setPen(QPen(red.darker(140), 1));
        painter.setBrush(red);
        painter.drawRoundedRect(square, side / 4, side / 4);
        break;
    case Breakpoint::Disabled:
        painter.setPen(QPen(QColor(120, 120, 120), 1));
        painter.setBrush(QColor(190, 190, 190));
        painter.drawRoundedRect(square, side / 4, side / 4);
        break;
    case Breakpoint::NotPlaced:
        painter.setPen(QPen(red, std::max(1.5, side / 8)));
        painter.setBrush(Qt::NoBrush);
        // A stroke lies half outside its path, so the outline is drawn 1 further in: at a width of
        // 1.5 it reaches out 0.75 and stays within the square.
        painter.drawRoundedRect(square.adjusted(1, 1, -1, -1), side / 4, side / 4);
        break;
    }
    if (row.execution) {
        QPainterPath arrow;
        const qreal left = cell.left() + cell.width() * 0.15;
        const qreal right = cell.right() - cell.width() * 0.1;
        const qreal middle = cell.center().y();
        // The head reaches `half` above and below the middle, the shaft half of that. In a cell of
        // 17 by 16 the arrow runs from 2.55 to 15.3, and its head, 5.6 long, begins at 9.7.
        const qreal half = cell.height() * 0.35;
        arrow.moveTo(left, middle - half / 2);
        arrow.lineTo(right - half, middle - half / 2);
        arrow.lineTo(right - half, middle - half);
        arrow.lineTo(right, middle);
        arrow.lineTo(right - half, middle + half);
        arrow.lineTo(right - half, middle + half / 2);
        arrow.lineTo(left, middle + half / 2);
        arrow.closeSubpath();
        painter.setPen(QPen(QColor(120, 90, 0), 1));
        painter.setBrush(QColor(255, 200, 0));
        painter.drawPath(arrow);
    }
    painter.restore();
}

// Measured as in `paintEvent`, so the part that answers a click is the part where breakpoints are
// drawn.
bool LineNumberGutter::inBreakpointColumn(qreal x) const
{
    return x < markColumn(QFontMetricsF(editor->document()->defaultFont()));
}

QTextBlock LineNumberGutter::blockAt(qreal y) const
{
    const QTextDocument *document = editor->document();
    const LineLayout *layout = lineLayout(editor);
    const qreal lineHeight = layout ? layout->lineHeight() : 1;
    const QTextBlock last = document->lastBlock();
    const int lines = last.firstLineNumber() + last.lineCount();
    const qreal line = std::floor((y + editor->verticalScrollBar()->value() - document->documentMargin()) / lineHeight);
    return document->findBlockByLineNumber(int(std::clamp(line, qreal(0), qreal(std::max(lines - 1, 0)))));
}

// From the start of the first line to the start of the line after the last,
// the caret at the end the pointer is at.
void LineNumberGutter::selectLines(const QTextBlock &from, const QTextBlock &to)
{
    // Both end lines are included whichever way the drag goes. From block 5 up to block 2, the
    // anchor is at the start of block 6 and the caret at the start of block 2.
    const bool down = to.blockNumber() >= from.blockNumber();
    const QTextBlock top = down ? from : to;
    const QTextBlock bottom = down ? to : from;
    const int start = top.position();
    const QTextBlock after = bottom.next();
    // The last block has no start after it to go to. Its length counts the closing separator, so
    // the end of its text is one less.
    const int end = after.isValid() ? after.position() : bottom.position() + bottom.length() - 1;
    QTextCursor cursor(editor->document());
    // The first call moves anchor and caret together; the second leaves the anchor behind.
    cursor.setPosition(down ? start : end);
    cursor.setPosition(down ? end : start, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

void LineNumberGutter::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QTextBlock block = blockAt(event->position().y());
    // Returns before `dragAnchor` is set, as a press here begins no selection.
    if (inBreakpointColumn(event->position().x())) {
        editor->toggleBreakpoint(block.blockNumber() + 1);
        return;
    }
    QTextBlock from = block;
    if (event->modifiers() & Qt::ShiftModifier) {
        // From the line the selection started on.
        from = editor->document()->findBlock(editor->textCursor().anchor());
    }
    dragAnchor = from.blockNumber();
    selectLines(from, block);
    // Typing and the arrow keys then act on the selection just made.
    editor->setFocus(Qt::MouseFocusReason);
}

void LineNumberGutter::mouseMoveEvent(QMouseEvent *event)
{
    // A drag that began in the breakpoint column has no anchor and selects nothing.
    if (!(event->buttons() & Qt::LeftButton) || dragAnchor < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Looked up by number at each move, since the text may change during the drag and the block be
    // gone.
    const QTextBlock from = editor->document()->findBlockByNumber(dragAnchor);
    if (from.isValid())
        selectLines(from, blockAt(event->position().y()));
}

void LineNumberGutter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragAnchor = -1;
    QWidget::mouseReleaseEvent(event);
}

// Gathers the texts of a line, notes included, but returns none when notes are all there is, as
// the gutter then shows no mark. Repeats are told by the whole text: the same message as an error
// and as a warning appears twice.
QStringList LineNumberGutter::markTexts(int line) const
{
    QStringList texts;
    bool marked = false;
    for (const DocumentMarks::Mark &mark : editor->marks()) {
        if (mark.line() != line)
            continue;
        const Diagnostic &diagnostic = mark.diagnostic;
        marked = marked || diagnostic.kind != DiagnosticKind::Note;
        const QString text = diagnostic.kind == DiagnosticKind::Error     ? tr("Error: %1").arg(diagnostic.text)
                             : diagnostic.kind == DiagnosticKind::Warning ? tr("Warning: %1").arg(diagnostic.text)
                                                                          : tr("Note: %1").arg(diagnostic.text);
        // A build and the code model often say the same.
        if (!texts.contains(text))
            texts << text;
    }
    return marked ? texts : QStringList();
}

bool LineNumberGutter::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QTextBlock block = blockAt(help->pos().y());
    QStringList texts;
    // Over the breakpoint column the reason a breakpoint was not placed comes first; without one,
    // the line's marks are shown there too.
    if (inBreakpointColumn(help->pos().x())) {
        const DocumentBreakpoints::Breakpoint *breakpoint = editor->breakpoints().at(block.blockNumber() + 1);
        if (breakpoint && !breakpoint->placed)
            texts << tr("Breakpoint not placed: %1").arg(breakpoint->reason);
    }
    if (texts.isEmpty())
        texts = markTexts(block.blockNumber() + 1);
    // Hides a tooltip left from another line, which would otherwise stay up beside a line it does
    // not belong to.
    if (texts.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), texts.join(QLatin1Char('\n')), this);
    return true;
}
