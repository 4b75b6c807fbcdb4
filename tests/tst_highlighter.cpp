/*
 * Checks the colours and block states that a syntax highlighter gives to C++ text, drawn through
 * the line layout an editor uses. Formats are turned into strings of letters, one per UTF-16 unit,
 * so that results can be written by hand in a table or compared line by line. A second
 * highlighter, built from regular expressions, serves as the reference: both colour the same text
 * and must agree on the letters and on the state that carries an open block comment to the next
 * line. The remaining tests edit, undo, load or append text, and check that the colours follow
 * while colouring itself does not count as a change of the document.
 */
#include "editor/highlighter.h"
#include "editor/linelayout.h"
#include "editor/tsediteurchild.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// One letter per kind of colouring, so that a line's colours read as a string
// of the line's length: K keyword, M Qt class, C comment, S string, F function
// name, '.' not coloured, '?' a format none of the others describes exactly.
QChar kindOf(const QTextCharFormat &format)
{
    // The set of properties is compared whole, so a format with the right colour but one property
    // too many, such as italic, comes out as '?' instead of passing for a known kind.
    const QMap<int, QVariant> properties = format.properties();
    const QSet<int> keys(properties.keyBegin(), properties.keyEnd());
    const QBrush brush = format.foreground();
    if (!keys.contains(QTextFormat::ForegroundBrush) || brush.style() != Qt::SolidPattern)
        return QLatin1Char('?');
    const QColor colour = brush.color();

    // Bold and colour must both fit: a dark blue that is not bold is no keyword, and a bold red is
    // no comment.
    if (keys == QSet<int>{QTextFormat::ForegroundBrush, QTextFormat::FontWeight}
        && format.fontWeight() == QFont::Bold) {
        if (colour == QColor(0x00, 0x00, 0x80))
            return QLatin1Char('K');
        if (colour == QColor(0x80, 0x00, 0x80))
            return QLatin1Char('M');
    } else if (keys == QSet<int>{QTextFormat::ForegroundBrush}) {
        // Line comments and block comments share this red, so 'C' does not tell them apart.
        if (colour == QColor(0xFF, 0x00, 0x00))
            return QLatin1Char('C');
        if (colour == QColor(0x00, 0x80, 0x00))
            return QLatin1Char('S');
        if (colour == QColor(0x00, 0x00, 0xFF))
            return QLatin1Char('F');
    }
    return QLatin1Char('?');
}

// The colours of every line of the document, lines joined by '\n': each line
// as its layout has it once laid out to be drawn.
QString paint(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        // Called for its effect, the returned rectangle being dropped: asking for the geometry
        // makes the layout lay the line out, and the formats read below are there only after that.
        document.documentLayout()->blockBoundingRect(block);
        // A block's length counts its separator, hence the minus one; an empty line has length 1
        // and gives an empty string.
        QString line(block.length() - 1, QLatin1Char('.'));
        // Ranges are written in order, so where two overlap the later one shows.
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            for (int i = range.start; i < range.start + range.length; ++i)
                line[i] = kindOf(range.format);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// A document with the layout an editor gives it, which takes each line's
// colours from the highlighter when it lays the line out.
struct LaidOutDocument : QTextDocument
{
    // Done in the constructor so that the layout is in place before a highlighter is attached or
    // text is set.
    LaidOutDocument() { setDocumentLayout(new LineLayout(this)); }
};

QString paint(const QString &text)
{
    LaidOutDocument document;
    // Attached while the document is still empty, so that the text reaches the highlighter as an
    // insertion.
    new Highlighter(&document);
    document.setPlainText(text);
    return paint(document);
}

// The colouring rules written as regular expressions, one search per rule,
// each later rule overriding the earlier ones: what the highlighter's scanner
// must produce on any text.
class RuleHighlighter : public QSyntaxHighlighter
{
public:
    // The base class makes the document the parent of the highlighter, which is therefore deleted
    // with it.
    explicit RuleHighlighter(QTextDocument *document) : QSyntaxHighlighter(document)
    {
        // Appends to the list in the order of the calls, and that order is the precedence. The
        // Unicode option makes \b treat accented letters as part of a word: without it the "int"
        // of "inté" would match as a keyword.
        const auto rule = [this](const QString &pattern, Qt::GlobalColor colour, bool bold = false) {
            QTextCharFormat format;
            format.setForeground(colour);
            if (bold)
                format.setFontWeight(QFont::Bold);
            rules.append({QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption), format});
        };
        for (const char *keyword : {"char", "class", "const", "double", "enum", "explicit", "friend", "inline", "int",
                                    "long", "namespace", "operator", "private", "protected", "public", "short",
                                    "signals", "signed", "slots", "static", "struct", "template", "typedef",
                                    "typename", "union", "unsigned", "virtual", "void", "volatile"})
            rule(QStringLiteral("\\b%1\\b").arg(QLatin1String(keyword)), Qt::darkBlue, true);
        // Takes a Q and at least one letter, up to a word boundary: "Quit" matches, a lone "Q" has
        // no letter after it, and in "Qt4" there is no boundary between the t and the 4.
        rule(QStringLiteral("\\bQ[A-Za-z]+\\b"), Qt::darkMagenta, true);
        rule(QStringLiteral("//[^\n]*"), Qt::red);
        // Greedy, so a line has one string at most, from its first quote to its last: in a = "x" +
        // "y"; it covers columns 4 to 12, the plus sign included. Coming after the line comment
        // rule, it also recolours quoted text behind two slashes.
        rule(QStringLiteral("\".*\""), Qt::darkGreen);
        // The lookahead leaves the parenthesis itself uncoloured. As the last rule it wins over
        // the keywords, so int(y) shows as a function name while int (y) stays a keyword, and it
        // also applies inside strings and line comments.
        rule(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()"), Qt::blue);
        comment.setForeground(Qt::red);
    }

protected:
    // Applies the rules to one line, then lays block comments over the result. setFormat()
    // replaces what a character had and does not merge with it: the "int" of int(y) loses its bold
    // when it turns blue, which kindOf() needs to see an exact function format.
    void highlightBlock(const QString &text) override
    {
        for (const auto &[pattern, format] : std::as_const(rules)) {
            for (QRegularExpressionMatchIterator it = pattern.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                setFormat(int(match.capturedStart()), int(match.capturedLength()), format);
            }
        }
        // State 1 means that the line ends inside a block comment, 0 that it does not. The 0 is
        // set first and replaced below when no closing marker is found.
        setCurrentBlockState(0);
        static const QRegularExpression start(QStringLiteral("/\\*")), end(QStringLiteral("\\*/"));
        // A line that follows an open comment starts inside it, at column 0. Otherwise the first
        // opening marker counts, wherever it stands, even in a string or after two slashes; with
        // none, capturedStart() is -1 and the loop is skipped. The first line of a document sees a
        // previous state of -1, so it starts outside.
        qsizetype from = previousBlockState() == 1 ? 0 : start.match(text).capturedStart();
        while (from >= 0) {
            const QRegularExpressionMatch close = end.match(text, from);
            // Without a closing marker the comment takes the rest of the line. On an empty line
            // inside a comment that is 0 characters, and state 1 is still handed on.
            const qsizetype length = close.hasMatch() ? close.capturedEnd() - from : text.size() - from;
            if (!close.hasMatch())
                setCurrentBlockState(1);
            setFormat(int(from), int(length), comment);
            // Looks for a further comment behind this one. After an unclosed comment the offset is
            // the end of the text, nothing matches, and the loop ends with -1.
            from = start.match(text, from + length).capturedStart();
        }
    }

private:
    // Kept in order of application; a later entry overrides an earlier one on the characters they
    // share.
    QList<std::pair<QRegularExpression, QTextCharFormat>> rules;
    QTextCharFormat comment;
};

// Colours and block states of every line, as paint() gives them, then the
// states. The lines may first be laid out from the last one up, as drawing the
// end of a document and then its top does.
template <typename H>
QString paintWith(const QString &text, bool bottomFirst = false)
{
    LaidOutDocument document;
    new H(&document);
    document.setPlainText(text);
    if (bottomFirst)
        for (QTextBlock block = document.lastBlock(); block.isValid(); block = block.previous())
            document.documentLayout()->blockBoundingRect(block);
    // Unless the lines were laid out from the bottom, the states are read here before paint() asks
    // for any line, so they must be right as soon as the text is set, without waiting for drawing.
    QString states;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        states += QString::number(block.userState());
    return paint(document) + QLatin1Char('\n') + states;
}

// Lines drawn from the characters and pieces the rules care about.
QString randomLines(int lines, quint32 seed)
{
    // Whole words stand beside loose characters so that chance joins make new cases: "/" then "*"
    // opens a comment, and "int" then "2" stops being a keyword. The accented letter, the
    // superscript, the combining accent and the character that takes two UTF-16 units try the word
    // boundaries.
    static const QStringList pieces = {
        QStringLiteral("int"), QStringLiteral("unsigned"), QStringLiteral("Q"), QStringLiteral("QString"),
        QStringLiteral("Qt"), QStringLiteral("(") , QStringLiteral("/*"), QStringLiteral("*/"), QStringLiteral("//"),
        QStringLiteral("/"), QStringLiteral("*"), QStringLiteral("\""), QStringLiteral(" "), QStringLiteral("_"),
        QStringLiteral("2"), QStringLiteral("x"), QStringLiteral("\u00e9"), QStringLiteral("\u00b2"),
        QStringLiteral("\u00d7"), QStringLiteral("\t"), QStringLiteral("\r"), QStringLiteral("::"),
        QStringLiteral("void"), QStringLiteral("f("), QStringLiteral("\u2028"), QStringLiteral("\U0001D400"),
        QStringLiteral("\u0300"), QStringLiteral("class"), QStringLiteral("QObject"), QStringLiteral("#include"),
    };
    // A given seed gives the same lines on every run, so a failing row can be run again as it was.
    QRandomGenerator random(seed);
    QStringList result;
    for (int l = 0; l < lines; ++l) {
        QString line;
        // Between 0 and 11 pieces, so some lines are empty.
        for (int n = random.bounded(12); n > 0; --n)
            line += pieces.at(random.bounded(int(pieces.size())));
        result << line;
    }
    return result.join(QLatin1Char('\n'));
}

} // namespace

// QTest runs each private slot as a test, and a slot whose name ends in _data first fills the
// table of rows for the test of the same name.
class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void sameColoursAsTheRules_data();
    void sameColoursAsTheRules();
    void editsRecolourTheLinesBelow();
    void anEditReportsOnlyItsOwnRange();
    void editorColoursWithoutModifying();
    void insertedTextGivenAhead_data();
    void insertedTextGivenAhead();
};

void TestHighlighter::colours_data()
{
    // An expected string has one letter for each UTF-16 unit of the text, with the same line
    // breaks. The emoji takes two units, so with its quotes it counts as four S.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString keywords = QStringLiteral(
        "char class const double enum explicit friend inline int long namespace operator private protected public "
        "short signals signed slots static struct template typedef typename union unsigned virtual void volatile");
    // Built from the text itself, so the two strings keep the same length when a keyword is added.
    QString keywordPaint = keywords;
    for (QChar &c : keywordPaint)
        c = c == QLatin1Char(' ') ? QLatin1Char('.') : QLatin1Char('K');

    QTest::newRow("every keyword") << keywords << keywordPaint;
    QTest::newRow("other words are no keywords")
        << QStringLiteral("bool float for return true auto") << QStringLiteral("...............................");
    QTest::newRow("emoji in a string, accents and CJK in a comment")
        << QString::fromUtf16(u"s = \"\U0001F600\"; // \u00E9\u4E2D") << QStringLiteral("....SSSS..CCCCC");
    QTest::newRow("keyword after CJK") << QString::fromUtf16(u"\u4E2D int x;") << QStringLiteral("..KKK...");
    QTest::newRow("keyword inside a string") << QStringLiteral("s = \"int\";") << QStringLiteral("....SSSSS.");
    QTest::newRow("functional cast") << QStringLiteral("x = int(y);") << QStringLiteral("....FFF....");
    QTest::newRow("keyword, space, parenthesis") << QStringLiteral("x = int (y);") << QStringLiteral("....KKK.....");
    QTest::newRow("if and while before a parenthesis")
        << QStringLiteral("if(a) while(b)") << QStringLiteral("FF....FFFFF...");
    QTest::newRow("names beginning with Q")
        << QStringLiteral("QString Quit Qt4 Q") << QStringLiteral("MMMMMMM.MMMM......");
    QTest::newRow("word boundaries")
        << QStringLiteral("Quit\u00e9 int\u00e9r\u00eat _int int_ int2") << QStringLiteral("............................");
    QTest::newRow("two strings and a plus sign")
        << QStringLiteral("a = \"x\" + \"y\";") << QStringLiteral("....SSSSSSSSS.");
    // The string rule needs two quotes on the line, so a single one colours nothing.
    QTest::newRow("a lone double quote") << QStringLiteral("c = '\"';") << QStringLiteral("........");
    // The string starts at the quote in the character literal, column 5, and runs to the last
    // quote, column 22, taking the int between them with it.
    QTest::newRow("a quote in a character literal counts")
        << QStringLiteral("x = '\"'; int y; s = \"z\";") << QStringLiteral(".....SSSSSSSSSSSSSSSSSS.");
    QTest::newRow("escaped double quote")
        << QStringLiteral("s = \"a\"; c = '\\\"';") << QStringLiteral("....SSSSSSSSSSSS..");
    QTest::newRow("line comment after code") << QStringLiteral("int a; // int") << QStringLiteral("KKK....CCCCCC");
    QTest::newRow("string and function name inside a line comment")
        << QStringLiteral("// say \"hi\" to f(x) int") << QStringLiteral("CCCCCCCSSSSCCCCFCCCCCCC");
    // The line comment starts at column 6, inside the string; the string rule then takes back
    // columns 4 to 9, and the comment keeps what follows the closing quote.
    QTest::newRow("string holding two slashes")
        << QStringLiteral("u = \"a//b\"; int v;") << QStringLiteral("....SSSSSSCCCCCCCC");
    QTest::newRow("slash star slash opens and closes")
        << QStringLiteral("a /*/ x\nint b;") << QStringLiteral("..CCC..\nKKK...");
    QTest::newRow("unclosed block comment")
        << QStringLiteral("int a; /* int\nint b();\nx */ int c;")
        << QStringLiteral("KKK....CCCCCC\nCCCCCCCC\nCCCC.KKK...");
    QTest::newRow("two block comments on a line")
        << QStringLiteral("/* a */ int /* b */\nint c;") << QStringLiteral("CCCCCCC.KKK.CCCCCCC\nKKK...");
    QTest::newRow("closed then reopened on one line")
        << QStringLiteral("/* a */ b /* c\nint d;") << QStringLiteral("CCCCCCC...CCCC\nCCCCCC");
    // The opening quote stays green, then the comment begins at column 5 and goes on into the next
    // line, since quotes do not hide the marker.
    QTest::newRow("opening marker inside a string")
        << QStringLiteral("s = \"/*\";\nint x;") << QStringLiteral("....SCCCC\nCCCCCC");
    QTest::newRow("opening marker inside a line comment")
        << QStringLiteral("// see /*\nint x;") << QStringLiteral("CCCCCCCCC\nCCCCCC");
    QTest::newRow("closing marker alone") << QStringLiteral("int a; */ int b;") << QStringLiteral("KKK.......KKK...");
    QTest::newRow("everything inside a block comment is comment")
        << QStringLiteral("/* int QString f() \"s\" */") << QStringLiteral("CCCCCCCCCCCCCCCCCCCCCCCCC");
}

void TestHighlighter::colours()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(paint(text), expected);
}

void TestHighlighter::sameColoursAsTheRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromFile"); // loaded by an editor, a piece at a time
    QTest::addColumn<bool>("bottomFirst");
    QString headers;
    const QDir qtCore(QStringLiteral("/usr/include/x86_64-linux-gnu/qt6/QtCore"));
    for (const char *name : {"qstring.h", "qobject.h", "qnamespace.h", "qchar.h"}) {
        QFile file(qtCore.filePath(QLatin1String(name)));
        // The rows need these headers on the machine: if one cannot be opened, the test fails
        // here.
        QVERIFY(file.open(QIODevice::ReadOnly));
        headers += QString::fromLatin1(file.readAll());
    }
    QString bytes;
    QRandomGenerator random(7);
    // Characters 0 to 255, control characters and line ends included.
    for (int i = 0; i < 50000; ++i)
        bytes += QChar(random.bounded(256));
    // Each text is used twice, once set directly and once loaded from a file by an editor, which
    // makes 12 rows; the row after the loop is the one drawn from the bottom.
    for (bool fromFile : {false, true}) {
        const char *how = fromFile ? ", loaded in pieces" : "";
        QTest::addRow("Qt headers%s", how) << headers << fromFile << false;
        for (quint32 seed = 1; seed <= 4; ++seed)
            QTest::addRow("random lines %u%s", seed, how) << randomLines(2000, seed) << fromFile << false;
        QTest::addRow("Latin-1 noise%s", how) << bytes << fromFile << false;
    }
    // Comments opened and closed across lines, the states of every line known
    // before any is drawn.
    QTest::addRow("random lines 1, drawn from the bottom up") << randomLines(2000, 1) << false << true;
}

void TestHighlighter::sameColoursAsTheRules()
{
    QFETCH(QString, text);
    QFETCH(bool, fromFile);
    QFETCH(bool, bottomFirst);
    QStringList actual;
    if (fromFile) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("file.cpp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        // The length is shared by all editors, so the former value is kept and put back once
        // loading has begun.
        const qsizetype pieceLength = TsEditeurChild::setLoadPieceLength(512);
        TsEditeurChild editor("UTF-8");
        QVERIFY(editor.loadDocument(file.fileName()));
        TsEditeurChild::setLoadPieceLength(pieceLength);
        // Loading must still be under way when loadDocument() returns; a text read in one go would
        // pass without trying the joins between pieces.
        QVERIFY(editor.isLoading());
        // Keeps the event loop running while it waits, which lets the remaining pieces come in.
        QTRY_VERIFY_WITH_TIMEOUT(!editor.isLoading(), 60000);
        // The reference colours the lines the editor holds: the file's line
        // ends are all LF by now.
        QStringList blocks;
        QString states;
        for (QTextBlock block = editor.document()->firstBlock(); block.isValid(); block = block.next()) {
            blocks << block.text();
            states += QString::number(block.userState());
        }
        text = blocks.join(QLatin1Char('\n'));
        // Same shape as the result of paintWith(): the painted lines, then one last entry holding
        // all the states.
        actual = (paint(*editor.document()) + QLatin1Char('\n') + states).split(QLatin1Char('\n'));
    } else {
        actual = paintWith<Highlighter>(text, bottomFirst).split(QLatin1Char('\n'));
    }
    // The reference is drawn from the top even when the other side was drawn from the bottom: the
    // order of drawing must not change the result.
    const QStringList expected = paintWith<RuleHighlighter>(text).split(QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Must come before the loop, which uses the same index for both lists.
    QCOMPARE(actual.size(), expected.size());
    // Comparing line by line makes a failure show the first line that differs and not the whole
    // text. The last entry is the states, for which lines.value() may have no line and then gives
    // an empty string. The three strings go into a single arg() call so that a "%3" within the
    // text is not taken for a place to fill.
    for (qsizetype i = 0; i < actual.size(); ++i)
        QVERIFY2(actual[i] == expected[i], qPrintable(QStringLiteral("line %1: %2\n  rules:   %3\n  colours: %4")
                                                          .arg(i + 1).arg(lines.value(i), expected[i], actual[i])));
}

// Opening, closing and reopening a block comment by editing one line recolours
// the lines below it.
void TestHighlighter::editsRecolourTheLinesBelow()
{
    LaidOutDocument document;
    new Highlighter(&document);
    document.setPlainText(QStringLiteral("int a;\nint b;\nint c;"));
    QCOMPARE(paint(document), QStringLiteral("KKK...\nKKK...\nKKK..."));

    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("/* "));
    QCOMPARE(paint(document), QStringLiteral("CCCCCCCCC\nCCCCCC\nCCCCCC"));

    // Column 6 is the end of "int b;", so the comment is closed behind the code of the second
    // line.
    cursor.setPosition(document.findBlockByNumber(1).position() + 6);
    cursor.insertText(QStringLiteral(" */"));
    QCOMPARE(paint(document), QStringLiteral("CCCCCCCCC\nCCCCCCCCC\nKKK..."));

    cursor.setPosition(cursor.position() - 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText(); // " *" no longer closes
    QCOMPARE(paint(document), QStringLiteral("CCCCCCCCC\nCCCCCCCC\nCCCCCC"));

    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(paint(document), QStringLiteral("KKK...\nKKK.....\nKKK..."));
}

// Colouring lines as they are laid out is no change of the text: an edit made
// after drawing is reported for its own characters alone, not for the lines
// coloured before it.
void TestHighlighter::anEditReportsOnlyItsOwnRange()
{
    LaidOutDocument document;
    new Highlighter(&document);
    document.setPlainText(randomLines(300, 5));
    // Draws every line first, so that the colours are already applied when the edit comes.
    paint(document);
    // Created after the text is set and drawn, so the one signal expected below can come from
    // nothing but the edit.
    QSignalSpy changes(&document, &QTextDocument::contentsChange);
    const int at = document.findBlockByNumber(150).position();
    QTextCursor(document.findBlockByNumber(150)).insertText(QStringLiteral("x"));
    QCOMPARE(changes.size(), 1);
    // The arguments are the position, the characters removed and the characters added. A wider
    // range would mean that colouring had been reported as a change of text.
    QCOMPARE(changes.front(), (QVariantList{at, 0, 1}));
}

// Every editor colours its document, and colouring is no edit: a loaded file is
// unmodified, has nothing to undo, and undoing an edit makes it unmodified again.
void TestHighlighter::editorColoursWithoutModifying()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.cpp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("int main();\r\nQString s;\r\n");
    file.close();

    TsEditeurChild editor("ISO 8859-1");
    // Checked before a file is loaded: the editor attaches its highlighter when it is built, and
    // just one.
    QCOMPARE(editor.document()->findChildren<Highlighter *>().size(), 1);
    QVERIFY(editor.loadDocument(path));
    // The carriage returns are not part of the lines: "int main();" paints as 11 letters. The
    // final line end leaves an empty last line, hence the closing '\n'.
    QCOMPARE(paint(*editor.document()), QStringLiteral("KKK.FFFF...\nMMMMMMM...\n"));
    QVERIFY(!editor.document()->isModified());
    QVERIFY(!editor.document()->isUndoAvailable());

    QTextCursor cursor(editor.document());
    cursor.insertText(QStringLiteral("/*"));
    // The inserted marker is never closed, so the second line turns into comment although the edit
    // did not touch it.
    QCOMPARE(paint(*editor.document()), QStringLiteral("CCCCCCCCCCCCC\nCCCCCCCCCC\n"));
    editor.undo();
    QCOMPARE(paint(*editor.document()), QStringLiteral("KKK.FFFF...\nMMMMMMM...\n"));
    QVERIFY(!editor.document()->isModified());
    QVERIFY(!editor.isWindowModified());
}

void TestHighlighter::insertedTextGivenAhead_data()
{
    QTest::addColumn<bool>("atLineEnds");
    QTest::newRow("pieces ending at line ends") << true;
    // Each piece after the first then goes on a line already begun, whose
    // text the given piece does not hold.
    QTest::newRow("pieces cut inside lines") << false;
}

// Text appended a piece at a time, each piece given to the layout before it
// goes in, as a file is loaded: the colours, states and size are those of the
// same text set at once.
void TestHighlighter::insertedTextGivenAhead()
{
    QFETCH(bool, atLineEnds);
    // The final line end is needed by the search below: it makes sure that one is found from any
    // position in the text.
    const QString text = randomLines(400, 11) + QLatin1Char('\n');
    LaidOutDocument document;
    new Highlighter(&document);
    // Holds because LaidOutDocument installs a LineLayout in its constructor.
    auto *layout = static_cast<LineLayout *>(document.documentLayout());
    QTextCursor cursor(&document);
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = std::min(from + 300, text.size());
        // Stretches the piece to the next line end, so it may be longer than 300. The search
        // begins at the piece's last character, so a piece that already ends a line is left as it
        // is.
        if (atLineEnds)
            to = text.indexOf(QLatin1Char('\n'), to - 1) + 1;
        const QStringView piece = QStringView(text).sliced(from, to - from);
        // Must come before the insertion and announce exactly the text that is then inserted at
        // the end.
        layout->expectInsertion(piece);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(piece.toString());
        from = to;
    }

    LaidOutDocument reference;
    new Highlighter(&reference);
    reference.setPlainText(text);
    QCOMPARE(document.blockCount(), reference.blockCount());
    // Compared before paint() runs on either document, so the size has to be right without the
    // lines having been drawn.
    QCOMPARE(document.documentLayout()->documentSize(), reference.documentLayout()->documentSize());
    QString states, referenceStates;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        states += QString::number(block.userState());
    for (QTextBlock block = reference.firstBlock(); block.isValid(); block = block.next())
        referenceStates += QString::number(block.userState());
    QCOMPARE(states, referenceStates);
    QCOMPARE(paint(document), paint(reference));
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
