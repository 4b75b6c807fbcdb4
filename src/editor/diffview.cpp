/*
 * Shows diff text in a read-only window and colours each line by its first characters alone,
 * without regard to its neighbours.
 */
#include "editor/diffview.h"

#include <QKeyEvent>
#include <QSyntaxHighlighter>

namespace {

class DiffColours : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &line) override
    {
        QTextCharFormat format;
        // The file headers are tested first, or "+++" and "---" would be coloured as added and
        // removed lines.
        if (line.startsWith(QLatin1String("+++")) || line.startsWith(QLatin1String("---"))) {
            format.setFontWeight(QFont::Bold);
        } else if (line.startsWith(QLatin1Char('+'))) {
            format.setForeground(QColor(0, 110, 0));
            format.setBackground(QColor(225, 250, 225));
        } else if (line.startsWith(QLatin1Char('-'))) {
            format.setForeground(QColor(160, 0, 0));
            format.setBackground(QColor(252, 228, 228));
        } else if (line.startsWith(QLatin1String("@@"))) {
            format.setForeground(Qt::darkBlue);
        } else {
            return;
        }
        setFormat(0, int(line.size()), format);
    }
};

} // namespace

DiffView::DiffView(const QString &name, const QString &unified, QWidget *parent) : QPlainTextEdit(parent)
{
    // The view deletes itself when closed, so it must be created with new, and plain pointers to
    // it dangle afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("diffView"));
    setWindowTitle(tr("Differences - %1").arg(name));
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    setFont(font);
    // The document owns the highlighter, which therefore needs no pointer here.
    new DiffColours(document());
    setPlainText(unified.isEmpty() ? tr("The document and the file on disk are the same.") : unified);
    resize(800, 600);
}

void DiffView::keyPressEvent(QKeyEvent *event)
{
    // Escape with a modifier held is left to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
