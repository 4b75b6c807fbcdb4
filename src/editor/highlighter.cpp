#include "editor/highlighter.h"

#include <QFont>

namespace {

// Block states: the line ends outside a block comment, or inside one still open.
enum CommentState { OutsideComment = 0, InsideComment = 1 };

// Case sensitive and greedy. Letters and digits outside ASCII count as word
// characters for \b, so "int" is no keyword inside "intérêt".
QRegularExpression compiled(const QString &pattern)
{
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
}

QTextCharFormat coloured(Qt::GlobalColor colour, bool bold = false)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

} // namespace

Highlighter::Highlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    keywordStyle = coloured(Qt::darkBlue, true);
    qtClassStyle = coloured(Qt::darkMagenta, true);
    lineCommentStyle = coloured(Qt::red);
    blockCommentStyle = coloured(Qt::red);
    stringStyle = coloured(Qt::darkGreen);
    functionStyle = coloured(Qt::blue);

    static const char *const keywords[] = {
        "char",      "class",    "const",     "double",   "enum",     "explicit", "friend",   "inline",
        "int",       "long",     "namespace", "operator", "private",  "protected", "public", "short",
        "signals",   "signed",   "slots",     "static",   "struct",   "template", "typedef",  "typename",
        "union",     "unsigned", "virtual",   "void",     "volatile",
    };
    for (const char *keyword : keywords)
        rules.append({compiled(QLatin1String("\\b%1\\b").arg(QLatin1String(keyword))), keywordStyle});

    rules.append({compiled(QStringLiteral("\\bQ[A-Za-z]+\\b")), qtClassStyle});
    // Two slashes and the rest of the line.
    rules.append({compiled(QStringLiteral("//[^\n]*")), lineCommentStyle});
    // From the first double quote of the line to the last one.
    rules.append({compiled(QStringLiteral("\".*\"")), stringStyle});
    // A name directly followed by an opening parenthesis.
    rules.append({compiled(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()")), functionStyle});

    commentStart = compiled(QStringLiteral("/\\*"));
    commentEnd = compiled(QStringLiteral("\\*/"));
}

void Highlighter::highlightBlock(const QString &text)
{
    for (const StyleRule &rule : std::as_const(rules)) {
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            setFormat(int(match.capturedStart()), int(match.capturedLength()), rule.style);
        }
    }

    setCurrentBlockState(OutsideComment);

    // The closing marker is searched from the opening marker's own position,
    // so "/*/" opens and closes a comment.
    qsizetype start = previousBlockState() == InsideComment ? 0 : commentStart.match(text).capturedStart();
    while (start >= 0) {
        const QRegularExpressionMatch end = commentEnd.match(text, start);
        qsizetype length;
        if (end.hasMatch()) {
            length = end.capturedEnd() - start;
        } else {
            setCurrentBlockState(InsideComment);
            length = text.length() - start;
        }
        setFormat(int(start), int(length), blockCommentStyle);
        start = commentStart.match(text, start + length).capturedStart();
    }
}
