#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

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
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat keywordStyle;
    QTextCharFormat qtClassStyle;
    QTextCharFormat lineCommentStyle;
    QTextCharFormat blockCommentStyle;
    QTextCharFormat stringStyle;
    QTextCharFormat functionStyle;
};
