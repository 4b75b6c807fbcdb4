#include "project/messageswindow.h"

#include "project/compilermessage.h"
#include "project/diagnostics.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

MessagesWindow::MessagesWindow(QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    // Nothing typed here to undo: keeping every tool line on an undo stack
    // would only cost memory and time.
    setUndoRedoEnabled(false);
    quiet.setSingleShot(true);
    quiet.setInterval(300);
    connect(&quiet, &QTimer::timeout, this, &MessagesWindow::showUnfinishedLines);
}

void MessagesWindow::appendMessage(const QString &text, const QColor &colour)
{
    queue({text, colour});
}

void MessagesWindow::appendCommandStart(const QString &text, const QColor &colour)
{
    queue({text, colour, true});
}

void MessagesWindow::clearMessages()
{
    pending.clear();
    quiet.stop();
    (void)stdoutLines.rest();
    (void)stderrLines.rest();
    clear();
    current = -1;
}

void MessagesWindow::startOutput(QStringConverter::Encoding encoding)
{
    stdoutLines = ToolOutputLines(encoding);
    stderrLines = ToolOutputLines(encoding);
    stdoutQuoted = QColor();
    stderrQuoted = QColor();
}

void MessagesWindow::addOutput(QProcess::ProcessChannel channel, const QByteArray &piece)
{
    const bool isError = channel == QProcess::StandardError;
    const QString lines = (isError ? stderrLines : stdoutLines).take(piece);
    if (!lines.isNull())
        appendOutput(lines, channel);
    if (stdoutLines.hasRest() || stderrLines.hasRest())
        quiet.start();
    else
        quiet.stop();
}

void MessagesWindow::finishOutput()
{
    quiet.stop();
    showUnfinishedLines();
}

void MessagesWindow::showUnfinishedLines()
{
    if (stdoutLines.hasRest())
        appendOutput(stdoutLines.rest(), QProcess::StandardOutput);
    if (stderrLines.hasRest())
        appendOutput(stderrLines.rest(), QProcess::StandardError);
}

// A line that says what kind of message it is takes that kind's colour, on
// whichever stream it came (a build through Ninja passes the compiler's
// errors on standard output), and so does the source the compiler quotes
// under it; any other line keeps its stream's colour. The lines of one
// colour in a row go as one message.
void MessagesWindow::appendOutput(const QString &lines, QProcess::ProcessChannel channel)
{
    const bool isError = channel == QProcess::StandardError;
    const QColor streamColour = isError ? QColor(Qt::red) : QColor(Qt::black);
    // The source a compiler quotes under a message, in that message's colour.
    QColor &quoted = isError ? stderrQuoted : stdoutQuoted;
    const auto colourOf = [&](QStringView line) {
        if (const std::optional<DiagnosticKind> kind = messageKind(line)) {
            quoted = diagnosticColour(*kind);
            return quoted;
        }
        if (quoted.isValid() && isQuotedSource(line))
            return quoted;
        quoted = QColor();
        return streamColour;
    };
    qsizetype runStart = 0;
    QColor runColour;
    for (qsizetype start = 0; start <= lines.size();) {
        qsizetype end = lines.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = lines.size();
        const QColor colour = colourOf(QStringView(lines).sliced(start, end - start));
        if (start == 0) {
            runColour = colour;
        } else if (colour != runColour) {
            appendMessage(lines.mid(runStart, start - 1 - runStart), runColour);
            runStart = start;
            runColour = colour;
        }
        start = end + 1;
    }
    appendMessage(runStart == 0 ? lines : lines.mid(runStart), runColour);
}

void MessagesWindow::queue(Pending message)
{
    pending.append(std::move(message));
    if (pending.size() == 1)
        showPending();
}

// Each message is shown in slices of lines; a slice ends at a line end, which
// becomes the paragraph break it would have been inside the whole text. A line
// too long to lay out at once is shown in paragraphs of a bounded length.
void MessagesWindow::showPending()
{
    constexpr int linesPerSlice = 50;
    constexpr qsizetype longestParagraph = 16384;
    constexpr qint64 millisecondsPerTurn = 10;
    QElapsedTimer spent;
    spent.start();
    while (!pending.isEmpty()) {
        if (spent.elapsed() >= millisecondsPerTurn) {
            QTimer::singleShot(0, this, &MessagesWindow::showPending);
            return;
        }
        Pending &message = pending.first();
        const QString &text = message.text;
        const qsizetype start = message.shown;
        qsizetype lineStart = start;
        qsizetype end = text.size();
        bool cut = false;
        for (int line = 1;; ++line) {
            const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
            if ((lineEnd < 0 ? text.size() : lineEnd) - lineStart > longestParagraph) {
                end = lineStart + longestParagraph;
                cut = true;
                break;
            }
            if (lineEnd < 0 || line == linesPerSlice) {
                end = lineEnd < 0 ? text.size() : lineEnd;
                break;
            }
            lineStart = lineEnd + 1;
        }
        showParagraph(text.mid(start, end - start), message.colour, start > 0, message.bringIntoView && start == 0);
        if (end >= text.size())
            pending.removeFirst();
        else
            message.shown = cut ? end : end + 1;
    }
}

// `continued` is the rest of a message after a line end, a paragraph of its own
// even at the top of an empty window.
void MessagesWindow::showParagraph(const QString &text, const QColor &colour, bool continued, bool bringIntoView)
{
    QScrollBar *scrollBar = verticalScrollBar();
    const bool atBottom = scrollBar->value() == scrollBar->maximum();
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (continued || !document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(colour);
    cursor.insertText(text, format);
    if (atBottom || bringIntoView)
        scrollBar->setValue(scrollBar->maximum());
}
