#pragma once

#include "project/diagnostics.h"

#include <QFont>
#include <QList>
#include <QWidget>

#include <optional>

class QTextBlock;
class TsEditeurChild;

// The strip on the left of an editor's text: at its left edge the debugger's
// breakpoints (a click there sets or clears one) and the arrow of the line
// where the debugged program stands; then the number of each line on
// screen, the caret's line in the text colour and the others in grey, and a
// mark on each line the tools reported an error or a warning on, whose
// tooltip gives what they said. A click on a number selects the line, a drag
// the lines it passes. Only the lines on screen are looked at, found from the
// line layout's fixed line height: a document of a million lines costs no
// more than one of fifty.
//
// It is as wide as the document's last line number needs in the editor's font
// of the moment, which it reads each time it is laid out or drawn; the editor
// keeps that much room beside its text.
class LineNumberGutter : public QWidget
{
    Q_OBJECT

public:
    explicit LineNumberGutter(TsEditeurChild *editor);

    // One line as the gutter draws it.
    struct Row
    {
        int line = 0;     // from 1
        qreal top = 0;    // in the gutter
        bool current = false; // the caret's line
        std::optional<DiagnosticKind> mark; // an error or a warning, the worse of them
        enum class Breakpoint
        {
            None,
            Set,       // placed, or not told otherwise yet
            Disabled,
            NotPlaced, // the debugger could not place it
        };
        Breakpoint breakpoint = Breakpoint::None;
        bool execution = false; // the debugged program stands here
    };
    // The lines on screen, top to bottom.
    QList<Row> rows() const;

    // The width the breakpoints, the document's line numbers and the marks need now.
    int neededWidth() const;

signals:
    // The room the gutter needs beside the text changed.
    void neededWidthChanged(int width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The width again, when the line count's digits or the font changed.
    void checkWidth();
    // Beside the editor's viewport, as high as it.
    void place();
    QTextBlock blockAt(qreal y) const;
    // The texts of the marks of a line (from 1), for its tooltip.
    QStringList markTexts(int line) const;
    void selectLines(const QTextBlock &from, const QTextBlock &to);
    // Within the breakpoints' column.
    bool inBreakpointColumn(qreal x) const;

    TsEditeurChild *editor;
    // Kept apart: the viewport still sends events while the editor is being
    // destroyed, when the editor can no longer be asked for it.
    QWidget *viewport;
    QFont widthFont;       // what the width was worked out with
    int widthDigits = 0;
    int widthNeeded = 0;  // as last worked out
    int currentLine = -1;  // drawn as the caret's
    int dragAnchor = -1;   // the block a drag over the numbers started on
};
