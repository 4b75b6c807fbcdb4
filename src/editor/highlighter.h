#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QVector>

class QTextDocument;

// Colours a document as C++, one line (block) at a time. The single-line rules
// are applied in order, each later rule overriding the earlier ones on the
// characters it matches; block comments come last and may span lines.
class Highlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit Highlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct StyleRule
    {
        QRegularExpression pattern;
        QTextCharFormat style;
    };

    QVector<StyleRule> rules;
    QRegularExpression commentStart;
    QRegularExpression commentEnd;
    QTextCharFormat keywordStyle;
    QTextCharFormat qtClassStyle;
    QTextCharFormat lineCommentStyle;
    QTextCharFormat blockCommentStyle;
    QTextCharFormat stringStyle;
    QTextCharFormat functionStyle;
};
