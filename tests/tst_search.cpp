#include "editor/tsediteurchild.h"
#include "fixtures.h"
#include "modalhelper.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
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
    QString findSelected;
    QString replaceText;
    bool caseTicked = false;
    int line = -1;
    QString lineSelected;
    int lineRoom = 0;   // where the spin box shows its number
    int lineNeeds = 0;  // what its largest number needs
};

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
        shown.lineRoom = field->contentsRect().width() - 4;
        shown.lineNeeds = field->fontMetrics().horizontalAdvance(QString::number(spin->maximum()));
    }
    return shown;
}

// Fills the Find or Replace dialog; a null replacement leaves that field alone.
Filler search(const QString &text, bool caseSensitive, const QString &replacement = QString())
{
    return [=](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(text);
        dialog->findChild<QCheckBox *>(QStringLiteral("cbCasse"))->setChecked(caseSensitive);
        if (!replacement.isNull())
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditRemplace"))->setText(replacement);
    };
}

Filler line(int value)
{
    return [=](QWidget *dialog) { dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(value); };
}

// A main window that fills new documents with a given text.
struct SearchSession : Session
{
    TsEditeurChild *newDocument(const QString &text) const
    {
        TsEditeurChild *editor = Session::newDocument();
        editor->setPlainText(text);
        return editor;
    }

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
        ModalHelper modals;
        if (!button.isEmpty()) {
            modals.answer(button, [&](QWidget *dialog) {
                if (shown)
                    *shown = read(dialog);
                if (fill)
                    fill(dialog);
            });
        }
        modals.answer(QStringLiteral("OK"), [](QWidget *box) {
            // The not-found box offers OK alone.
            if (auto *message = qobject_cast<QMessageBox *>(box))
                QCOMPARE(message->buttons().size(), 1);
        });
        child<QAction>(*window, action)->trigger();
        return modals.seen;
    }
};

void select(TsEditeurChild *editor, int anchor, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

ModalHelper::Seen notFound(const QString &text)
{
    return {QStringLiteral("Find/Replace"), QLatin1Char('"') + text + QStringLiteral("\" not find"),
            QStringLiteral("QMessageBox")};
}

} // namespace

bool operator==(const ModalHelper::Seen &a, const ModalHelper::Seen &b)
{
    return a.title == b.title && a.text == b.text && a.className == b.className;
}

char *toString(const ModalHelper::Seen &seen)
{
    return QTest::toString(seen.title + QLatin1String(" | ") + seen.text + QLatin1String(" | ") + seen.className);
}

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchStep_data();
    void searchStep();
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

    const QString find; // null
    QTest::newRow("any case") << "one Two two" << 0 << "two" << false << find << "one Two two" << 4 << 7 << false;
    QTest::newRow("exact case") << "one Two two" << 0 << "two" << true << find << "one Two two" << 8 << 11 << false;
    QTest::newRow("exact case, none") << "one TWO" << 2 << "two" << true << find << "one TWO" << 2 << 2 << true;
    QTest::newRow("inside a longer word") << "printf(x);" << 0 << "int" << false << find << "printf(x);" << 2 << 5
                                          << false;
    QTest::newRow("plain text, no pattern") << "abc a.c" << 0 << "a.c" << false << find << "abc a.c" << 4 << 7
                                            << false;
    QTest::newRow("from the cursor on") << "abc abc" << 1 << "abc" << false << find << "abc abc" << 4 << 7 << false;
    QTest::newRow("across lines") << "first\nsecond word" << 0 << "word" << false << find << "first\nsecond word"
                                  << 13 << 17 << false;
    QTest::newRow("no wrap to the start") << "abc abc" << 5 << "abc" << false << find << "abc abc" << 5 << 5 << true;
    QTest::newRow("replace") << "a cat, a cat" << 0 << "cat" << false << "dog" << "a dog, a cat" << 5 << 5 << false;
    QTest::newRow("replace from the cursor") << "a cat, a cat" << 3 << "cat" << false << "dog" << "a cat, a dog" << 12
                                             << 12 << false;
    QTest::newRow("replace any case") << "a CAT" << 0 << "cat" << false << "dog" << "a dog" << 5 << 5 << false;
    QTest::newRow("replacement holding the search text")
        << "a cat, a cat" << 0 << "cat" << false << "cats" << "a cats, a cat" << 6 << 6 << false;
    QTest::newRow("empty replacement only finds") << "a cat" << 0 << "cat" << false << "" << "a cat" << 2 << 5
                                                  << false;
    QTest::newRow("replace, none left") << "a cat" << 3 << "cat" << false << "dog" << "a cat" << 3 << 3 << true;
    // Characters outside ISO 8859-1, and outside the Basic Multilingual Plane.
    const QString wide = QString::fromUtf16(u"a\U0001F600 caf\u00E9 \u4E2D\u6587");
    QTest::newRow("after an emoji") << wide << 0 << QString::fromUtf16(u"caf\u00E9") << false << find << wide << 4 << 8
                                    << false;
    QTest::newRow("accents in any case") << QString::fromUtf16(u"\u00C9T\u00C9 \u00E9t\u00E9") << 0
                                         << QString::fromUtf16(u"\u00E9t\u00E9") << false << find
                                         << QString::fromUtf16(u"\u00C9T\u00C9 \u00E9t\u00E9") << 0 << 3 << false;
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

    const bool replace = !replacement.isNull();
    const QList<ModalHelper::Seen> seen =
        session.run(replace ? "replaceAct" : "findAct", QStringLiteral("OK"), search(find, caseSensitive, replacement));

    QList<ModalHelper::Seen> expectedSeen{
        {replace ? QStringLiteral("Tessaly - Replace") : QStringLiteral("Tessaly - Find"), QString(),
         QStringLiteral("QDialog")}};
    if (reportsNotFound)
        expectedSeen << notFound(find);
    QCOMPARE(seen, expectedSeen);
    QCOMPARE(editor->toPlainText(), expectedText);
    QCOMPARE(editor->textCursor().selectionStart(), selectionStart);
    QCOMPARE(editor->textCursor().selectionEnd(), selectionEnd);
    QCOMPARE(editor->textCursor().position(), selectionEnd);
}

// Repeat replaces one occurrence per step after a Replace; a Find drops the
// replacement, so later repeats only find; at the end the last match stays.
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
    session.run("findAct", QStringLiteral("OK"), {}, &shown);
    QCOMPARE(shown.findSelected, QStringLiteral("cat"));
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("cat"));
    QCOMPARE(editor->textCursor().selectionStart(), 8);

    QVERIFY(session.run("repeatAct").isEmpty());
    QVERIFY(session.run("repeatAct").isEmpty());
    QCOMPARE(editor->toPlainText(), QStringLiteral("dog dog cat cat cat"));
    QCOMPARE(editor->textCursor().selectionStart(), 16);

    QCOMPARE(session.run("repeatAct"), QList<ModalHelper::Seen>{notFound(QStringLiteral("cat"))});
    QCOMPARE(editor->textCursor().selectionStart(), 16);
    QCOMPARE(editor->textCursor().selectionEnd(), 19);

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
    QCOMPARE(shown.line, 1);
    QCOMPARE(shown.lineSelected, QStringLiteral("1"));
}

void TestSearch::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("action");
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
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *find = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"));
        QCOMPARE(QApplication::focusWidget(), find);
        find->setText(QStringLiteral("cat"));
        QTest::keyClick(find, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A shortcut presses its button at once and releases it a moment later.
        const auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("buttonOk"));
        const auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("buttonCancel"));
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
    QCOMPARE(editor->textCursor().hasSelection(), finds);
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
    select(editor, 3, int(editor->toPlainText().size()));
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
    const FrenchInterface translation;
    SearchSession session;
    session.newDocument(QStringLiteral("int a;\n"));
    QString title;
    int width = 0;
    ModalHelper modals;
    modals.answer(QStringLiteral("OK"), [&](QWidget *box) {
        title = box->windowTitle();
        width = box->width();
    });
    session.window->findChild<QAction *>(QStringLiteral("repeatAct"))->trigger();
    QVERIFY(modals.waitAnswered());
    QCOMPARE(title, QStringLiteral("Rechercher/Remplacer"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 120, qPrintable(QString::number(width)));
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
