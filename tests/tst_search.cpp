/*
 * Drives Find, Replace, Repeat and Go to line through a main window and checks what the user would
 * see: text, cursor, status bar and the dialogs themselves. A test puts a text into a
 * SearchSession document and triggers an action with run(). Because the dialogs are modal, a
 * Filler made by search() or line() is queued beforehand and runs inside the open dialog, after
 * read() has noted what it proposed. Search settings and line number are remembered per document,
 * so the order of commands within a test matters: Repeat acts on what an earlier Find or Replace
 * left behind.
 */
#include "editor/tsediteurchild.h"
#include "fixtures.h"
#include "modalhelper.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <memory>

namespace {

using Filler = std::function<void(QWidget *)>;

// What the dialogs of one command showed when they opened.
struct Shown
{
    QString findText;
    // Compared apart from findText: the two agree when the dialog opens with its text preselected,
    // so that typing replaces it.
    QString findSelected;
    QString replaceText;
    bool caseTicked = false;
    // Stays -1 when the dialog has no spin box, which no proposed line number can be mistaken for.
    int line = -1;
    QString lineSelected;
    int lineRoom = 0;   // where the spin box shows its number
    int lineNeeds = 0;  // what its largest number needs
};

// One reader serves the Find, Replace and Go to line dialogs: a field is looked up by its object
// name, and one the dialog lacks keeps the default from Shown. Renaming a widget in a dialog
// therefore shows up as an empty value or -1, not as a crash.
Shown read(QWidget *dialog)
{
    Shown shown;
    if (auto *find = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))) {
        shown.findText = find->text();
        shown.findSelected = find->selectedText();
    }
    if (auto *replace = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditRemplace")))
        shown.replaceText = replace->text();
    if (auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("cbCasse")))
        shown.caseTicked = box->isChecked();
    if (auto *spin = dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"))) {
        shown.line = spin->value();
        shown.lineSelected = spin->findChild<QLineEdit *>()->selectedText();
        // The number's field inside the box, less the two pixels its text keeps on either side.
        auto *field = spin->findChild<QLineEdit *>();
        // Both widths are in pixels. The row of digits measured below is that of the box's largest
        // number, so the comparison covers any value the box can hold, not just the one on show.
        shown.lineRoom = field->contentsRect().width() - 4;
        shown.lineNeeds = field->fontMetrics().horizontalAdvance(QString::number(spin->maximum()));
    }
    return shown;
}

// Fills the Find or Replace dialog; a null replacement leaves that field alone.
// `options` names the other boxes to tick: "words", "regex", "backwards",
// "selection"; the others are cleared.
Filler search(const QString &text, bool caseSensitive, const QString &replacement = QString(),
              const QString &options = QString())
{
    // Captured by value because the filler runs later, inside the open dialog, when the arguments
    // of search() are gone. Test data rows keep such fillers even longer.
    return [=](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(text);
        dialog->findChild<QCheckBox *>(QStringLiteral("cbCasse"))->setChecked(caseSensitive);
        const QStringList ticked = options.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const std::pair<const char *, const char *> boxes[] = {{"words", "cbMotsEntiers"},
                                                                {"regex", "cbRegExp"},
                                                                {"backwards", "cbArriere"},
                                                                {"selection", "cbSelection"}};
        // A box the dialog does not have is skipped, so the same filler suits both Find and
        // Replace. The boxes it does have are set either way, which clears options remembered from
        // an earlier search: "words backwards" ticks two boxes and unticks the others.
        for (const auto &[option, name] : boxes)
            if (auto *box = dialog->findChild<QCheckBox *>(QLatin1String(name)))
                box->setChecked(ticked.contains(QLatin1String(option)));
        // Null and empty differ here: QString() leaves the field as the dialog proposed it, while
        // "" empties it and so asks for a deletion. A replacement that is not null needs a dialog
        // with the lineEditRemplace field.
        if (!replacement.isNull())
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditRemplace"))->setText(replacement);
    };
}

// The value goes through QSpinBox::setValue, which brings a number outside the box's range back to
// the nearest limit. A test that asks for 20000 may thus hand the command a smaller number.
Filler line(int value)
{
    return [=](QWidget *dialog) { dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(value); };
}

// A main window that fills new documents with a given text.
struct SearchSession : Session
{
    // Hides the function of the same name in Session and builds on it. The text is set after the
    // document exists, and the cursor is then at position 0, where several tests count on
    // starting.
    TsEditeurChild *newDocument(const QString &text) const
    {
        TsEditeurChild *editor = Session::newDocument();
        editor->setPlainText(text);
        return editor;
    }

    // Looks for the MDI frame that holds the editor, as the area activates frames and not the
    // widgets inside them. An editor without a frame here leaves the active document as it was.
    void activate(TsEditeurChild *editor) const
    {
        for (QMdiSubWindow *frame : area->subWindowList())
            if (frame->widget() == editor)
                area->setActiveSubWindow(frame);
    }

    // Runs a command. Its dialog, if it has one, is read, filled and answered
    // with `button`; a message box that follows is answered with OK.
    QList<ModalHelper::Seen> run(const char *action, const QString &button = QString(), Filler fill = {},
                                 Shown *shown = nullptr) const
    {
        // Lives for one command, so the windows listed in the result are those of this command
        // alone, and an answer left unused does not carry over to the next one.
        ModalHelper modals;
        // An empty button name means that the command opens no dialog of its own, as with Repeat.
        // The OK queued further down is then the first answer in line, ready for a not-found box.
        if (!button.isEmpty()) {
            modals.answer(button, [&](QWidget *dialog) {
                // Read before filling: the values must be those the dialog proposed, not those the
                // test is about to type. The whole struct is replaced, so nothing from an earlier
                // dialog lingers when a test reuses its Shown.
                if (shown)
                    *shown = read(dialog);
                if (fill)
                    fill(dialog);
            });
        }
        // Queued whether or not a message is expected, since without an answer a not-found box
        // would block the test. When none appears, the result simply holds one entry fewer, and
        // tests rely on that: one entry for a search that matched, two for one that did not.
        modals.answer(QStringLiteral("OK"), [](QWidget *box) {
            // The not-found box offers OK alone.
            if (auto *message = qobject_cast<QMessageBox *>(box))
                QCOMPARE(message->buttons().size(), 1);
        });
        // The answers have to be queued before this call, because a modal dialog keeps trigger()
        // from returning until it is closed. For the same reason the list of windows seen is
        // complete on the next line, and the references held by the callbacks are still valid.
        child<QAction>(*window, action)->trigger();
        return modals.seen;
    }
};

// Equal values give a bare cursor without a selection. The order matters: the cursor ends up at
// position while the anchor stays behind, and cancelChangesNothing checks both ends.
void select(TsEditeurChild *editor, int anchor, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

// Builds the record of the box word for word as the program shows it in English: for cow the text
// is "cow" not find, quotes included, and for an empty search just two quotes before the words. A
// change to the message or its title has to be made here too.
ModalHelper::Seen notFound(const QString &text)
{
    return {QStringLiteral("Find/Replace"), QLatin1Char('"') + text + QStringLiteral("\" not find"),
            QStringLiteral("QMessageBox")};
}

} // namespace

// Stands outside the unnamed namespace on purpose. QCOMPARE on a QList of Seen compares elements
// from inside templates, which find this operator by argument-dependent lookup in the namespace of
// ModalHelper; inside the unnamed one they would miss it.
bool operator==(const ModalHelper::Seen &a, const ModalHelper::Seen &b)
{
    return a.title == b.title && a.text == b.text && a.className == b.className;
}

// Lets a failed QCOMPARE print the two windows as title, text and class instead of no value.
// QTest::toString allocates the characters and Qt Test frees them, so a pointer to a local buffer
// would not do here.
char *toString(const ModalHelper::Seen &seen)
{
    return QTest::toString(seen.title + QLatin1String(" | ") + seen.text + QLatin1String(" | ") + seen.className);
}

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test named before the suffix. The tests make a new SearchSession each
// time they run, once per row where there are rows, so no document or remembered search passes
// from one to the next.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchStep_data();
    void searchStep();
    void searchOptions_data();
    void searchOptions();
    void optionsBelongToTheDocument();
    void invalidPatternRefused();
    void replaceAll_data();
    void replaceAll();
    void replaceAllWaitsForTheLoad();
    void repeatAfterReplaceAndFind();
    void emptySearchNeverMatches();
    void eachDocumentRemembersItsOwn();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void dialogKeys_data();
    void dialogKeys();
    void goToLine_data();
    void goToLine();
    void notFoundBoxShowsItsTitle();
    void linesBeyondTheSpinBox();
    void lineBreaksCountAsLines_data();
    void lineBreaksCountAsLines();
};

// Positions count UTF-16 units, as QTextCursor does. In "printf(x);" the letters int lie from 2 to
// 5. After a Find the match is selected; after a Replace the two ends are equal, because the
// cursor rests behind the new text with nothing selected.
void TestSearch::searchStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("replacement"); // null: the Find command
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("selectionStart");  // the cursor itself when nothing is selected
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<bool>("reportsNotFound");

    // Stands in the replacement column as a null string, which searchStep() takes as a request for
    // Find. A row with "" there runs Replace with an empty replacement instead.
    const QString find; // null
    QTest::newRow("any case") << "one Two two" << 0 << "two" << false << find << "one Two two" << 4 << 7 << false;
    QTest::newRow("exact case") << "one Two two" << 0 << "two" << true << find << "one Two two" << 8 << 11 << false;
    // A failed search must leave the cursor where it was, so both ends repeat the starting
    // position 2.
    QTest::newRow("exact case, none") << "one TWO" << 2 << "two" << true << find << "one TWO" << 2 << 2 << true;
    QTest::newRow("inside a longer word") << "printf(x);" << 0 << "int" << false << find << "printf(x);" << 2 << 5
                                          << false;
    QTest::newRow("plain text, no pattern") << "abc a.c" << 0 << "a.c" << false << find << "abc a.c" << 4 << 7
                                            << false;
    QTest::newRow("from the cursor on") << "abc abc" << 1 << "abc" << false << find << "abc abc" << 4 << 7 << false;
    QTest::newRow("across lines") << "first\nsecond word" << 0 << "word" << false << find << "first\nsecond word"
                                  << 13 << 17 << false;
    QTest::newRow("wraps to the start") << "abc abc" << 5 << "abc" << false << find << "abc abc" << 0 << 3 << false;
    QTest::newRow("replace") << "a cat, a cat" << 0 << "cat" << false << "dog" << "a dog, a cat" << 5 << 5 << false;
    QTest::newRow("replace from the cursor") << "a cat, a cat" << 3 << "cat" << false << "dog" << "a cat, a dog" << 12
                                             << 12 << false;
    QTest::newRow("replace any case") << "a CAT" << 0 << "cat" << false << "dog" << "a dog" << 5 << 5 << false;
    QTest::newRow("replacement holding the search text")
        << "a cat, a cat" << 0 << "cat" << false << "cats" << "a cats, a cat" << 6 << 6 << false;
    QTest::newRow("empty replacement deletes") << "a cat." << 0 << "cat" << false << "" << "a ." << 2 << 2 << false;
    QTest::newRow("replace wraps to the start") << "a cat" << 3 << "cat" << false << "dog" << "a dog" << 5 << 5
                                                << false;
    QTest::newRow("replace, none at all") << "a cat" << 3 << "cow" << false << "dog" << "a cat" << 3 << 3 << true;
    // Characters outside ISO 8859-1, and outside the Basic Multilingual Plane.
    const QString wide = QString::fromUtf16(u"a\U0001F600 caf\u00E9 \u4E2D\u6587");
    // The emoji takes two units, a surrogate pair: a is 0, the emoji 1 and 2, the space 3, so the
    // word starts at 4 and ends at 8. Counting characters or UTF-8 bytes instead would select the
    // wrong place.
    QTest::newRow("after an emoji") << wide << 0 << QString::fromUtf16(u"caf\u00E9") << false << find << wide << 4 << 8
                                    << false;
    QTest::newRow("accents in any case") << QString::fromUtf16(u"\u00C9T\u00C9 \u00E9t\u00E9") << 0
                                         << QString::fromUtf16(u"\u00E9t\u00E9") << false << find
                                         << QString::fromUtf16(u"\u00C9T\u00C9 \u00E9t\u00E9") << 0 << 3 << false;
    // The two ideographs at 9 and 10 give way to one emoji of two units, so the cursor lands on
    // 11.
    QTest::newRow("CJK replaced by an emoji") << wide << 0 << QString::fromUtf16(u"\u4E2D\u6587") << false
                                              << QString::fromUtf16(u"\U0001F600")
                                              << QString::fromUtf16(u"a\U0001F600 caf\u00E9 \U0001F600") << 11 << 11
                                              << false;
}

void TestSearch::searchStep()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, find);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, replacement);
    QFETCH(QString, expectedText);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(bool, reportsNotFound);

    SearchSession session;
    TsEditeurChild *editor = session.newDocument(text);
    select(editor, cursor, cursor);

    // The null test decides which command runs, and with it the dialog title expected below.
    const bool replace = !replacement.isNull();
    const QList<ModalHelper::Seen> seen =
        session.run(replace ? "replaceAct" : "findAct", QStringLiteral("OK"), search(find, caseSensitive, replacement));

    // The list is compared in whole and in order: the dialog first, then the not-found box if the
    // row asks for it. An extra window, such as a box after a successful search, fails the row.
    QList<ModalHelper::Seen> expectedSeen{
        {replace ? QStringLiteral("Tessaly - Replace") : QStringLiteral("Tessaly - Find"), QString(),
         QStringLiteral("QDialog")}};
    if (reportsNotFound)
        expectedSeen << notFound(find);
    QCOMPARE(seen, expectedSeen);
    QCOMPARE(editor->toPlainText(), expectedText);
    QCOMPARE(editor->textCursor().selectionStart(), selectionStart);
    QCOMPARE(editor->textCursor().selectionEnd(), selectionEnd);
    // selectionEnd() is the same whichever way a selection was made, so this line adds that the
    // cursor itself sits at the end of the match. From there the next forward step goes on past
    // it.
    QCOMPARE(editor->textCursor().position(), selectionEnd);
}

void TestSearch::searchOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("replacement"); // null: the Find command
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");
    QTest::addColumn<QString>("status");      // what the status bar says after
    QTest::addColumn<bool>("reportsNotFound");

    const QString find; // null
    const QString none;
    const QString wrapped = QStringLiteral("Search wrapped");
    const QString words = QStringLiteral("m_count count_ count");
    // The underscore counts as part of a word, so neither m_count at 0 nor count_ at 8 holds a
    // whole word count. The match is the last one, 15 to 20.
    QTest::newRow("whole words pass over m_count and count_")
        << words << 0 << "count" << "words" << find << words << 15 << 20 << none << false;
    QTest::newRow("whole words, none") << "m_count count_" << 0 << "count" << "words" << find << "m_count count_" << 0
                                       << 0 << none << true;
    QTest::newRow("whole words, letters of any script") << QString::fromUtf16(u"\u00E9count count") << 0 << "count"
                                                        << "words" << find << QString::fromUtf16(u"\u00E9count count")
                                                        << 7 << 12 << none << false;
    // An emoji is not a letter, so it bounds the word, unlike the accented letter in the row
    // above. The match starts at 2, after the surrogate pair.
    QTest::newRow("whole words after an emoji") << QString::fromUtf16(u"\U0001F600count") << 0 << "count" << "words"
                                                << find << QString::fromUtf16(u"\U0001F600count") << 2 << 7 << none
                                                << false;
    QTest::newRow("pattern") << "a1 b22" << 0 << "[a-z]\\d\\d" << "regex" << find << "a1 b22" << 3 << 6 << none
                             << false;
    // The search starts at 7 and so passes over x = y. It matches a = b at 11, with group 1 a and
    // group 2 b. In the replacement a doubled backslash yields one backslash and \0 the whole
    // match, giving 13 characters: the cursor ends at 11 + 13 = 24.
    QTest::newRow("groups in the replacement") << "x = y; int a = b;" << 7 << "(\\w+) = (\\w+)" << "regex"
                                               << "\\2 = \\1 \\\\ \\0" << "x = y; int b = a \\ a = b;" << 24 << 24
                                               << none << false;
    QTest::newRow("pattern and whole words") << "m_count count" << 0 << "c\\w+" << "regex words" << find
                                             << "m_count count" << 8 << 13 << none << false;
    QTest::newRow("^ is a line's start") << "ab\nab" << 1 << "^ab" << "regex" << find << "ab\nab" << 3 << 5 << none
                                         << false;
    QTest::newRow("$ is a line's end") << "ab x\nab" << 0 << "b$" << "regex" << find << "ab x\nab" << 6 << 7 << none
                                       << false;
    // The class \s includes the newline, yet a pattern must not match from one line into the next,
    // so this search reports nothing found.
    QTest::newRow("no match across a line end") << "a\nb" << 0 << "a\\s*b" << "regex" << find << "a\nb" << 0 << 0
                                                << none << true;
    QTest::newRow("pattern after and over UTF-8")
        << QString::fromUtf16(u"\U0001F600 \u00E9t\u00E9 x") << 0 << QString::fromUtf16(u"\u00E9.\u00C9") << "regex"
        << find << QString::fromUtf16(u"\U0001F600 \u00E9t\u00E9 x") << 3 << 6 << none << false;
    // The dot takes the whole surrogate pair, never half of it: the match runs from 0 to 4
    // although the reader sees three characters.
    QTest::newRow("emoji inside a pattern's match") << QString::fromUtf16(u"a\U0001F600b") << 0 << "a.b" << "regex"
                                                    << find << QString::fromUtf16(u"a\U0001F600b") << 0 << 4 << none
                                                    << false;
    QTest::newRow("backwards") << "abc abc abc" << 8 << "abc" << "backwards" << find << "abc abc abc" << 4 << 7
                               << none << false;
    // Searching back from 1 meets the start of the text first, then goes on from its end and finds
    // the match at 2. The status bar tells the user that this happened.
    QTest::newRow("backwards wraps to the end") << "x abc y" << 1 << "abc" << "backwards" << find << "x abc y" << 2
                                                << 5 << wrapped << false;
    // The first null string fills the options column and means no option; the second fills the
    // replacement column and means Find.
    QTest::newRow("forward wraps to the start") << "abc x" << 4 << "abc" << find << find << "abc x" << 0 << 3
                                                << wrapped << false;
    QTest::newRow("pattern backwards wraps") << "ab\nab" << 0 << "a(b)" << "regex backwards" << find << "ab\nab" << 3
                                             << 5 << wrapped << false;
    // After a backwards replacement the cursor rests before the new text, at 4 and not at 7, so
    // that the next backwards step goes on to the left instead of meeting the replacement again.
    QTest::newRow("backwards replace") << "cat cat" << 7 << "cat" << "backwards" << "dog" << "cat dog" << 4 << 4
                                       << none << false;
    QTest::newRow("empty replacement deletes a pattern") << "a  b" << 0 << " +" << "regex" << "" << "ab" << 1 << 1
                                                         << none << false;
    // The search has been all the way round here too, but without a match the status bar stays
    // empty: the not-found box is the sole report.
    QTest::newRow("nowhere at all") << "abc" << 1 << "x" << "backwards" << find << "abc" << 1 << 1 << none << true;
}

// One step of Find or Replace with the options ticked in the dialog.
void TestSearch::searchOptions()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, find);
    QFETCH(QString, options);
    QFETCH(QString, replacement);
    QFETCH(QString, expectedText);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);
    QFETCH(QString, status);
    QFETCH(bool, reportsNotFound);

    SearchSession session;
    TsEditeurChild *editor = session.newDocument(text);
    select(editor, cursor, cursor);
    // The status column is compared exactly and is empty in many rows, so a message shown while
    // the document was being set up must not be left standing.
    session.window->statusBar()->clearMessage();

    const bool replace = !replacement.isNull();
    const QList<ModalHelper::Seen> seen = session.run(replace ? "replaceAct" : "findAct", QStringLiteral("OK"),
                                                      search(find, false, replacement, options));
    QCOMPARE(seen.size(), reportsNotFound ? 2 : 1);
    if (reportsNotFound)
        QCOMPARE(seen.last(), notFound(find));
    QCOMPARE(editor->toPlainText(), expectedText);
    QCOMPARE(editor->textCursor().selectionStart(), selectionStart);
    QCOMPARE(editor->textCursor().selectionEnd(), selectionEnd);
    QCOMPARE(session.window->statusBar()->currentMessage(), status);
}

// The options come back in the dialogs of the document that chose them, and
// Repeat uses them: backwards, whole words.
void TestSearch::optionsBelongToTheDocument()
{
    SearchSession session;
    TsEditeurChild *first = session.newDocument(QStringLiteral("count m_count count"));
    // The text holds count at 0 and at 14, and m_count between them at 6. Starting from the end,
    // 19, a backwards search for whole words must give 14, then 0 on Repeat.
    select(first, 19, 19);
    session.run("findAct", QStringLiteral("OK"), search(QStringLiteral("count"), false, QString(), "words backwards"));
    QCOMPARE(first->textCursor().selectionStart(), 14);
    QVERIFY(session.run("repeatAct").isEmpty());
    QCOMPARE(first->textCursor().selectionStart(), 0);

    TsEditeurChild *second = session.newDocument(QStringLiteral("x"));
    QWidget *shownDialog = nullptr;
    // Starts as true so that the test fails if the callback never runs to read the boxes.
    bool regexShown = true;
    session.run("replaceAct", QStringLiteral("Cancel"), [&](QWidget *dialog) {
        shownDialog = dialog;
        regexShown = dialog->findChild<QCheckBox *>(QStringLiteral("cbRegExp"))->isChecked()
                     || dialog->findChild<QCheckBox *>(QStringLiteral("cbMotsEntiers"))->isChecked();
    });
    QVERIFY(shownDialog);
    QVERIFY(!regexShown);

    session.activate(first);
    bool words = false, backwards = false;
    // The options were chosen in Find and are looked for in Replace: the two dialogs share what
    // the document remembers.
    session.run("replaceAct", QStringLiteral("Cancel"), [&](QWidget *dialog) {
        words = dialog->findChild<QCheckBox *>(QStringLiteral("cbMotsEntiers"))->isChecked();
        backwards = dialog->findChild<QCheckBox *>(QStringLiteral("cbArriere"))->isChecked();
    });
    QVERIFY(words);
    QVERIFY(backwards);
    Q_UNUSED(second);
}

// A pattern that does not compile keeps the dialog open with Qt's reason and
// where it is; nothing is searched, and the state stays as it was.
void TestSearch::invalidPatternRefused()
{
    SearchSession session;
    TsEditeurChild *editor = session.newDocument(QStringLiteral("a(b"));
    QString error;
    bool stayedOpen = false;
    ModalHelper modals;
    // With no button named, nothing presses one for the test: the callback clicks OK itself, looks
    // at the dialog while it is still open, and has to close it in the end so that trigger() can
    // return.
    modals.answer(QString(), [&](QWidget *dialog) {
        search(QStringLiteral("a(b"), false, QString(), "regex")(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("buttonOk"))->click();
        stayedOpen = dialog->isVisible();
        error = dialog->findChild<QLabel *>(QStringLiteral("labelErreur"))->text();
        static_cast<QDialog *>(dialog)->reject();
    });
    session.action("findAct")->trigger();
    QVERIFY(modals.waitAnswered());

    QVERIFY(stayedOpen);
    // The expected reason is taken from QRegularExpression for the same pattern, so the test does
    // not depend on the wording of the installed library.
    const QRegularExpression expected(QStringLiteral("a(b"));
    QCOMPARE(error, QStringLiteral("Invalid regular expression: %1 at offset %2")
                        .arg(expected.errorString())
                        .arg(expected.patternErrorOffset()));
    // The document holds the very text a(b, so a search that fell back to plain text would have
    // selected it.
    QVERIFY(!editor->textCursor().hasSelection());
    // Repeat still has nothing to look for.
    QCOMPARE(session.run("repeatAct"), QList<ModalHelper::Seen>{notFound(QString())});
}

void TestSearch::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QString>("status");

    // The cursor stands at 5, inside the second cat, and the one before it is replaced as well:
    // Replace All covers the document, not the part after the cursor.
    QTest::newRow("every one") << "cat cat\ncat" << 5 << 5 << "cat" << "" << "dog" << "dog dog\ndog"
                               << "3 replacements";
    QTest::newRow("one") << "a cat" << 0 << 0 << "cat" << "" << "dog" << "a dog" << "1 replacement";
    QTest::newRow("replacement holding the search text") << "cat cat" << 0 << 0 << "cat" << "" << "cats"
                                                         << "cats cats" << "2 replacements";
    QTest::newRow("with nothing") << "a, b, c" << 0 << 0 << ", " << "" << "" << "abc" << "2 replacements";
    // The selection from 4 to 11 covers the second and third cat exactly, so matches that touch
    // its two ends count as inside.
    QTest::newRow("in the selection only") << "cat cat cat cat" << 4 << 11 << "cat" << "selection" << "dog"
                                           << "cat dog dog cat" << "2 replacements";
    QTest::newRow("selection ignored unless asked") << "cat cat cat" << 4 << 7 << "cat" << "" << "dog"
                                                    << "dog dog dog" << "3 replacements";
    QTest::newRow("whole words") << "count m_count count_ count" << 0 << 0 << "count" << "words" << "n"
                                 << "n m_count count_ n" << "2 replacements";
    // The pattern matches an empty string at the start of a line, so text is inserted and nothing
    // removed. The four lines, the empty one included, get it once each; a loop that did not move
    // on after an empty match would not end.
    QTest::newRow("line starts") << "a\nb\n\nc" << 0 << 0 << "^" << "regex" << "// "
                                 << "// a\n// b\n// \n// c" << "4 replacements";
    QTest::newRow("groups, UTF-8") << QString::fromUtf16(u"\u00E9=1 \U0001F600=2") << 0 << 0 << "(\\S+)=(\\d)"
                                   << "regex" << "\\2:\\1" << QString::fromUtf16(u"1:\u00E9 2:\U0001F600")
                                   << "2 replacements";
}

// Replace All: the count in the status bar, and one Undo gives back the
// document exactly as it was.
void TestSearch::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, find);
    QFETCH(QString, options);
    QFETCH(QString, replacement);
    QFETCH(QString, expectedText);
    QFETCH(QString, status);

    SearchSession session;
    TsEditeurChild *editor = session.newDocument(text);
    // Empties the undo history, so that the Replace All is the one step in it. The last check,
    // that no undo is left after a single Undo, depends on this.
    editor->document()->clearUndoRedoStacks();
    select(editor, anchor, position);

    const QList<ModalHelper::Seen> seen =
        session.run("replaceAct", QStringLiteral("Replace All"), search(find, false, replacement, options));
    QCOMPARE(seen.size(), 1);
    QCOMPARE(editor->documentText(), expectedText);
    QCOMPARE(session.window->statusBar()->currentMessage(), status);

    session.action("undoAct")->trigger();
    QCOMPARE(editor->documentText(), text);
    QVERIFY(!editor->document()->isUndoAvailable());
}

// A document still coming in is replaced in whole: the rest of the file goes
// in first.
void TestSearch::replaceAllWaitsForTheLoad()
{
    const SmallLoadPieces pieces;
    SearchSession session;
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += "int count = count + " + QByteArray::number(i) + ";\n";
    writeFile(session.file("big.cpp"), bytes);
    TsEditeurChild *editor = session.open(session.file("big.cpp"));
    QVERIFY(editor);
    // The command has to arrive while the file is still coming in. With the document already
    // whole, the test would pass without showing anything.
    QVERIFY(editor->isLoading());
    session.run("replaceAct", QStringLiteral("Replace All"),
                search(QStringLiteral("count"), true, QStringLiteral("total")));
    QVERIFY(!editor->isLoading());
    // The 300 lines hold the word twice each, once on either side of the equals sign. A total
    // below 600 would mean that the lines loaded last were missed.
    QCOMPARE(editor->documentText().count(QStringLiteral("total")), 600);
    QVERIFY(!editor->documentText().contains(QStringLiteral("count")));
    QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("600 replacements"));
}

// Repeat replaces one occurrence per step after a Replace; a Find drops the
// replacement, so later repeats only find; past the end they go on from the top.
void TestSearch::repeatAfterReplaceAndFind()
{
    SearchSession session;
    TsEditeurChild *editor = session.newDocument(QStringLiteral("cat cat cat cat cat"));

    QVERIFY(session.run("replaceAct", QStringLiteral("OK"), search(QStringLiteral("cat"), false, QStringLiteral("dog")))
                .size() == 1);
    QCOMPARE(editor->toPlainText(), QStringLiteral("dog cat cat cat cat"));
    QVERIFY(session.run("repeatAct").isEmpty());
    QCOMPARE(editor->toPlainText(), QStringLiteral("dog dog cat cat cat"));
    QCOMPARE(editor->textCursor().position(), 7);

    Shown shown;
    // No filler: the dialog is accepted as it opened, with cat proposed from the earlier Replace.
    // The search goes on from 7 and selects the third word, 8 to 11.
    session.run("findAct", QStringLiteral("OK"), {}, &shown);
    QCOMPARE(shown.findSelected, QStringLiteral("cat"));
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("cat"));
    QCOMPARE(editor->textCursor().selectionStart(), 8);

    QVERIFY(session.run("repeatAct").isEmpty());
    QVERIFY(session.run("repeatAct").isEmpty());
    QCOMPARE(editor->toPlainText(), QStringLiteral("dog dog cat cat cat"));
    QCOMPARE(editor->textCursor().selectionStart(), 16);

    // Past the last one, the search goes on from the top.
    QVERIFY(session.run("repeatAct").isEmpty());
    // The first two words are dog by now, so the first cat from the top is at 8.
    QCOMPARE(editor->textCursor().selectionStart(), 8);
    QCOMPARE(editor->textCursor().selectionEnd(), 11);
    QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("Search wrapped"));

    // The Find above dropped the replacement dog, so the field comes back empty.
    session.run("replaceAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.replaceText, QString());
}

// Only Repeat can reach a search with nothing to find: it reports two quotes.
void TestSearch::emptySearchNeverMatches()
{
    SearchSession session;
    TsEditeurChild *editor = session.newDocument(QStringLiteral("text"));
    QCOMPARE(session.run("repeatAct"), QList<ModalHelper::Seen>{notFound(QString())});
    QCOMPARE(editor->textCursor().position(), 0);
    QVERIFY(!editor->textCursor().hasSelection());
}

void TestSearch::eachDocumentRemembersItsOwn()
{
    SearchSession session;
    const QString text = QStringLiteral("alpha beta\nalpha beta\nalpha beta");
    TsEditeurChild *first = session.newDocument(text);
    // The two documents get settings that differ in text, case, replacement and line, so that a
    // value shared by mistake shows up in one of the dialogs read below.
    session.run("findAct", QStringLiteral("OK"), search(QStringLiteral("alpha"), true));
    session.run("goToLineAct", QStringLiteral("OK"), line(3));
    TsEditeurChild *second = session.newDocument(text);
    session.run("replaceAct", QStringLiteral("OK"), search(QStringLiteral("beta"), false, QStringLiteral("zeta")));

    session.activate(first);
    Shown shown;
    session.run("findAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.findText, QStringLiteral("alpha"));
    QCOMPARE(shown.findSelected, QStringLiteral("alpha"));
    QVERIFY(shown.caseTicked);
    session.run("replaceAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.findSelected, QStringLiteral("alpha"));
    QCOMPARE(shown.replaceText, QString());
    session.run("goToLineAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.line, 3);
    QVERIFY2(shown.lineRoom >= shown.lineNeeds, qPrintable(QStringLiteral("%1 < %2").arg(shown.lineRoom).arg(shown.lineNeeds)));

    session.activate(second);
    session.run("findAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.findSelected, QStringLiteral("beta"));
    QVERIFY(!shown.caseTicked);
    session.run("replaceAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.findSelected, QStringLiteral("beta"));
    QCOMPARE(shown.replaceText, QStringLiteral("zeta"));
    session.run("goToLineAct", QStringLiteral("Cancel"), {}, &shown);
    // This document never had a Go to line, so the dialog proposes 1 and not the 3 given in the
    // other document.
    QCOMPARE(shown.line, 1);
    QCOMPARE(shown.lineSelected, QStringLiteral("1"));
}

void TestSearch::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("action");
    // A column of functions works because a Filler is an ordinary value that can be copied. The
    // fillers hold their own copies of the strings, so they outlive this function.
    QTest::addColumn<Filler>("fill");

    QTest::newRow("find") << "findAct" << search(QStringLiteral("one"), false);
    QTest::newRow("replace") << "replaceAct" << search(QStringLiteral("one"), false, QStringLiteral("1"));
    QTest::newRow("go to line") << "goToLineAct" << line(3);
}

// The fields are all changed and the dialog cancelled: the selection stays,
// Repeat still replaces case-sensitively, and Go to line still proposes line 2.
void TestSearch::cancelChangesNothing()
{
    QFETCH(QString, action);
    QFETCH(Filler, fill);

    SearchSession session;
    TsEditeurChild *editor = session.newDocument(QStringLiteral("one two\none two\nTWO two"));
    session.run("goToLineAct", QStringLiteral("OK"), line(2));
    session.run("replaceAct", QStringLiteral("OK"), search(QStringLiteral("two"), true, QStringLiteral("2")));
    QCOMPARE(editor->toPlainText(), QStringLiteral("one two\none 2\nTWO two"));
    select(editor, 8, 11);

    QCOMPARE(session.run(qPrintable(action), QStringLiteral("Cancel"), fill).size(), 1);
    QCOMPARE(editor->toPlainText(), QStringLiteral("one two\none 2\nTWO two"));
    QCOMPARE(editor->textCursor().anchor(), 8);
    QCOMPARE(editor->textCursor().position(), 11);

    QVERIFY(session.run("repeatAct").isEmpty());
    // Case tells the outcomes apart: a search that ignored it would have replaced TWO first. Had
    // the cancelled dialog's text been kept, Repeat would have looked for one instead.
    QCOMPARE(editor->toPlainText(), QStringLiteral("one two\none 2\nTWO 2"));
    Shown shown;
    session.run("goToLineAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.line, 2);
}

void TestSearch::dialogKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("finds");

    for (const char *action : {"findAct", "replaceAct"}) {
        const QString name = QLatin1String(action);
        QTest::addRow("%s, Return presses OK", action) << name << int(Qt::Key_Return) << 0 << true << true;
        QTest::addRow("%s, Alt+A cancels", action) << name << int(Qt::Key_A) << int(Qt::AltModifier) << true << false;
        // Neither closes nor finds: the key must leave the dialog open, and dialogKeys() then
        // cancels it itself.
        QTest::addRow("%s, Alt+O is no shortcut", action) << name << int(Qt::Key_O) << int(Qt::AltModifier) << false
                                                       << false;
    }
}

// OK is the default button but has no mnemonic; Cancel answers Alt+A.
void TestSearch::dialogKeys()
{
    QFETCH(QString, action);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QFETCH(bool, finds);

    SearchSession session;
    TsEditeurChild *editor = session.newDocument(QStringLiteral("a cat"));
    bool closed = false;
    ModalHelper modals;
    modals.answer(QString(), [&](QWidget *dialog) {
        // Keys and shortcuts reach a dialog through the active window and its focus, so the test
        // waits for both before it types. The focus check also states a rule for the user: the
        // search field is ready for typing at once.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *find = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"));
        QCOMPARE(QApplication::focusWidget(), find);
        find->setText(QStringLiteral("cat"));
        QTest::keyClick(find, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A shortcut presses its button at once and releases it a moment later.
        const auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("buttonOk"));
        const auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("buttonCancel"));
        // A button held down means the key was taken although the dialog is still visible; the
        // test then waits for it to close. If neither is the case the key did nothing, and the
        // dialog is rejected so that trigger() can return.
        if (!dialog->isVisible() || ok->isDown() || cancel->isDown()) {
            QTRY_VERIFY(!dialog->isVisible());
            closed = true;
        } else {
            static_cast<QDialog *>(dialog)->reject();
        }
    });
    child<QAction>(*session.window, qPrintable(action))->trigger();
    QVERIFY(modals.waitAnswered());

    QCOMPARE(closed, closes);
    // Find selects the match; Replace with an empty field deletes it.
    QCOMPARE(editor->textCursor().hasSelection() || editor->toPlainText() != QLatin1String("a cat"), finds);
}

void TestSearch::goToLine_data()
{
    QTest::addColumn<int>("count"); // lines in the document
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("reached");

    QTest::newRow("0") << 20 << 0 << 1;
    QTest::newRow("1") << 20 << 1 << 1;
    QTest::newRow("middle") << 20 << 7 << 7;
    QTest::newRow("last") << 20 << 20 << 20;
    QTest::newRow("beyond the end") << 20 << 500 << 20;
    QTest::newRow("beyond the spin box") << 20 << 20000 << 20;
    // A longer file is gone through to its last line, whose number fits the box.
    QTest::newRow("past 10000 in a long file") << 123456 << 100000 << 100000;
    QTest::newRow("beyond the end of a long file") << 123456 << 200000 << 123456;
}

// From a selection at the end of a document; the next dialog proposes the
// line reached, selected.
void TestSearch::goToLine()
{
    QFETCH(int, count);
    QFETCH(int, value);
    QFETCH(int, reached);

    SearchSession session;
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("line %1").arg(i);
    TsEditeurChild *editor = session.newDocument(lines.join(QLatin1Char('\n')));
    // Selects from 3 to the end, so the jump has to drop a selection as well as move. The size of
    // the plain text serves as the last position because a line break counts as one in both.
    select(editor, 3, int(editor->toPlainText().size()));
    // Takes the focus away first, so that the check further down shows the command giving it back
    // to the editor.
    editor->clearFocus();

    Shown shown;
    session.run("goToLineAct", QStringLiteral("OK"), line(value), &shown);
    QCOMPARE(shown.line, 1);
    QCOMPARE(editor->textCursor().position(), editor->document()->findBlockByNumber(reached - 1).position());
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(session.window->focusWidget(), editor);

    session.run("goToLineAct", QStringLiteral("Cancel"), {}, &shown);
    QCOMPARE(shown.line, reached);
    QCOMPARE(shown.lineSelected, QString::number(reached));
    // In the rows with 123456 lines the box has to show six digits, which a width chosen for
    // smaller files would cut off.
    QVERIFY2(shown.lineNeeds <= shown.lineRoom, qPrintable(QStringLiteral("%1 > %2").arg(shown.lineNeeds).arg(shown.lineRoom)));
}

// In a file longer than 10000 lines, a line reached directly (a message's
// jump) past 10000 is the one the dialog proposes next.
void TestSearch::linesBeyondTheSpinBox()
{
    SearchSession session;
    QStringList lines;
    for (int i = 1; i <= 10050; ++i)
        lines << QString::number(i);
    // A line's text is its own number, so the text of the block under the cursor tells which line
    // was reached.
    TsEditeurChild *editor = session.newDocument(lines.join(QLatin1Char('\n')));

    editor->moveToLine(10040);
    QCOMPARE(editor->textCursor().block().text(), QStringLiteral("10040"));
    QCOMPARE(editor->textCursor().positionInBlock(), 0);

    Shown shown;
    session.run("goToLineAct", QStringLiteral("OK"), {}, &shown);
    QCOMPARE(shown.line, 10040);
    QCOMPARE(editor->textCursor().block().text(), QStringLiteral("10040"));
}

void TestSearch::lineBreaksCountAsLines_data()
{
    // Holds either the name of the key to press or the very character to paste;
    // lineBreaksCountAsLines() tells the two apart by comparing with the name.
    QTest::addColumn<QString>("how");
    QTest::newRow("Shift+Return") << "Shift+Return";
    QTest::newRow("pasted line separator") << QString(QChar::LineSeparator);
    QTest::newRow("pasted paragraph separator") << QString(QChar::ParagraphSeparator);
}

// A line break made with Shift+Return or pasted as U+2028 or U+2029 is a line
// like any other, in the file as on screen: a jump to a line below it (Go to
// line, or a compiler message) lands on the text that line holds.
void TestSearch::lineBreaksCountAsLines()
{
    QFETCH(QString, how);
    SearchSession session;
    TsEditeurChild *editor = session.newDocument(QStringLiteral("a\nb\nc\nd"));
    QTextCursor cursor(editor->document()->findBlockByNumber(1));
    editor->setTextCursor(cursor);
    if (how == QLatin1String("Shift+Return")) {
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    } else {
        QApplication::clipboard()->setText(how);
        session.action("pasteAct")->trigger();
    }
    QCOMPARE(editor->documentText(), QStringLiteral("a\n\nb\nc\nd"));
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : 3 - Col : 1 "));

    session.run("goToLineAct", QStringLiteral("OK"), line(1));
    session.run("goToLineAct", QStringLiteral("OK"), line(4));
    QCOMPARE(editor->textCursor().block().text(), QStringLiteral("c"));
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : 4 - Col : 1 "));
}

// In French too, the not-found box is wide enough for its title in a title bar
// that also holds the window's icon and buttons.
void TestSearch::notFoundBoxShowsItsTitle()
{
    // Comes before the session, so that the window is created with the translation in place, and
    // stays until the end of the test.
    const FrenchInterface translation;
    SearchSession session;
    session.newDocument(QStringLiteral("int a;\n"));
    QString title;
    int width = 0;
    ModalHelper modals;
    // Title and width are copied while the box is open, as it is closed by the time they are
    // compared. Repeat in a new document has nothing to look for, which is the shortest way to
    // this box.
    modals.answer(QStringLiteral("OK"), [&](QWidget *box) {
        title = box->windowTitle();
        width = box->width();
    });
    session.window->findChild<QAction *>(QStringLiteral("repeatAct"))->trigger();
    QVERIFY(modals.waitAnswered());
    QCOMPARE(title, QStringLiteral("Rechercher/Remplacer"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The title is measured in bold, as a title bar may draw it, and 120 pixels are added for the
    // icon and the buttons. On failure the actual width is printed.
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 120, qPrintable(QString::number(width)));
}

// Creates the application object that the widgets need and runs the slots. The moc file included
// after it holds the meta-object code for TestSearch, needed here because the class with Q_OBJECT
// is declared in a source file and not in a header.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
