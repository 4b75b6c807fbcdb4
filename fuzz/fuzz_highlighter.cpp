// The editor's colouring and new-line indentation over any text a document can hold.

#include "check.h"
#include "editor/highlighter.h"
#include "editor/indentation.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Lays nothing out: a document needs a layout to report its changes, which is
// what runs the highlighter, but shaping the text would only slow the fuzzer.
class NoLayout : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override {}
};

// Made once and refilled for each input: a highlighter compiles its patterns
// when it is made.
struct Editor
{
    QTextDocument document;

    Editor()
    {
        document.setDocumentLayout(new NoLayout(&document));
        document.setUndoRedoEnabled(false);
        new Highlighter(&document);
    }
};

// What the highlighter leaves on one line: its state and its colours.
struct Line
{
    int state;
    QList<QTextLayout::FormatRange> formats;
    bool operator==(const Line &other) const { return state == other.state && formats == other.formats; }
};

QList<Line> lines(const QTextDocument &document)
{
    QList<Line> result;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        result.append({block.userState(), block.layout()->formats()});
    return result;
}

// Whether a line ends inside a block comment: "/*" opens one, and the first
// "*/" from the opening marker's own position closes it.
bool endsInComment(const QString &text, bool inside)
{
    qsizetype start = inside ? 0 : text.indexOf(QLatin1String("/*"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QLatin1String("*/"), start);
        if (end < 0)
            return true;
        start = text.indexOf(QLatin1String("/*"), end + 2);
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt gets arguments of its own: it would take out of argv those it knows.
    static int qtArgc = 1;
    static char *qtArgv[] = {(*argv)[0], nullptr};
    Q_UNUSED(argc);
    new QGuiApplication(qtArgc, qtArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(fuzzBytes(data, size));

    static Editor whole;
    whole.document.setPlainText(text);
    const QList<Line> coloured = lines(whole.document);

    bool inside = false;
    for (QTextBlock block = whole.document.firstBlock(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        // Every line is highlighted, and its state says whether a block comment is still open.
        inside = endsInComment(line, inside);
        FUZZ_CHECK(block.userState() == (inside ? 1 : 0));
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            FUZZ_CHECK(range.start >= 0 && range.length >= 0 && range.start + range.length <= line.size());

        // A new line after this one starts with its tabs, then its spaces.
        const QString indentation = copiedIndentation(line);
        qsizetype run = 0;
        while (run < line.size() && (line.at(run) == QLatin1Char('\t') || line.at(run) == QLatin1Char(' ')))
            ++run;
        const qsizetype tabs = line.left(run).count(QLatin1Char('\t'));
        FUZZ_CHECK(indentation == QString(tabs, QLatin1Char('\t')) + QString(run - tabs, QLatin1Char(' ')));
    }

    // Typing the first half in front of the second colours the lines again as
    // loading the whole text does. (Each pattern allocates on every line under
    // the sanitizers, so this is the only second pass.)
    qsizetype cut = text.size() / 2;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    static Editor typed;
    typed.document.setPlainText(text.mid(cut));
    QTextCursor(&typed.document).insertText(text.left(cut));
    if (typed.document.toRawText() == whole.document.toRawText())
        FUZZ_CHECK(lines(typed.document) == coloured);
    return 0;
}
