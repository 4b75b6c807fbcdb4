#pragma once

#include "project/tooloutput.h"

#include <QColor>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTextEdit>
#include <QTimer>

// The compiler-messages window: a read-only text where every message and every
// line of a tool's output is a paragraph in its colour. Output that floods in
// is shown a slice of lines at a time, with the event loop turning in between,
// so the window keeps repainting and answering.
class MessagesWindow : public QTextEdit
{
    Q_OBJECT

public:
    explicit MessagesWindow(QWidget *parent = nullptr);

    // A paragraph at the end, or one per line of the text, in the colour.
    void appendMessage(const QString &text, const QColor &colour);
    // The first line of a command: brought into view even when the user had
    // scrolled up to read earlier lines; the window then follows the end
    // until the user scrolls up again.
    void appendCommandStart(const QString &text, const QColor &colour);
    void clearMessages();

    // The line (a block number) the user last went to from here, by selecting
    // text on it or by stepping to it; -1 before any and after clearing.
    int currentLine() const { return current; }
    void setCurrentLine(int block) { current = block; }

    // A tool's output, each line whole and in the order the lines were
    // completed: the lines that tell an error, a warning or a note in the
    // colour of their kind, the others in their stream's colour (standard
    // output black, standard error red).
    void startOutput(QStringConverter::Encoding encoding);
    void addOutput(QProcess::ProcessChannel channel, const QByteArray &piece);
    // The tool has ended: what is left of an unfinished line is shown.
    void finishOutput();

private:
    struct Pending
    {
        QString text;
        QColor colour;
        bool bringIntoView = false;
        qsizetype shown = 0; // characters already in the window
    };

    void queue(Pending message);
    void showPending();
    void showParagraph(const QString &text, const QColor &colour, bool continued, bool bringIntoView);
    void showUnfinishedLines();
    void appendOutput(const QString &lines, QProcess::ProcessChannel channel);

    QList<Pending> pending;
    ToolOutputLines stdoutLines;
    ToolOutputLines stderrLines;
    // Per stream, the colour of the message whose source the compiler may be
    // quoting below it; invalid after any other line.
    QColor stdoutQuoted;
    QColor stderrQuoted;
    // A line without its end is shown once its stream has been quiet this long:
    // a prompt, or a tool that ends its last line without a line end.
    QTimer quiet;
    int current = -1;
};
