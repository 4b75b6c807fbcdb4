#include "editor/documentfile.h"
#include "editor/linelayout.h"
#include "editor/tsediteurchild.h"
#include "fixtures.h"
#include "core/platform.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextLayout>

// Files of several megabytes: every part of them stays reachable and they
// open without holding the window up.

namespace {

// About `megabytes` MB of C++, in lines of about 60 characters.
QByteArray generatedSource(int megabytes)
{
    QByteArray bytes;
    bytes.reserve(megabytes * 1024 * 1024 + 100);
    for (int line = 1; bytes.size() < megabytes * 1024 * 1024; ++line)
        bytes += "static int value" + QByteArray::number(line) + "(int x) { return x * " + QByteArray::number(line)
                 + "; } // QString\n";
    return bytes;
}

// The generated source of about 1 MB, put into editors in pieces of 256
// characters, so that it takes many turns of the event loop.
struct ManyPieces
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.cpp"));
    const QByteArray bytes = generatedSource(1);
    const QString text = QString::fromLatin1(bytes);
    const int lines = int(bytes.count('\n'));
    const qsizetype savedLength = TsEditeurChild::setLoadPieceLength(256);

    ManyPieces() { writeFile(path, bytes); }
    ~ManyPieces() { TsEditeurChild::setLoadPieceLength(savedLength); }
};

} // namespace

class TestLargeFile : public QObject
{
    Q_OBJECT

private slots:
    void everyPartStaysReachable_data();
    void everyPartStaysReachable();
    void loadsInPieces();
    void readAheadShowsItsFirstLinesFirst_data();
    void readAheadShowsItsFirstLinesFirst();
    void fileChangedWhileReadAhead_data();
    void fileChangedWhileReadAhead();
    void commandsWaitForTheWholeText_data();
    void commandsWaitForTheWholeText();
    void movesDuringTheLoadEndWhereAsked_data();
    void movesDuringTheLoadEndWhereAsked();
    void closingStopsTheLoad_data();
    void closingStopsTheLoad();
    void shownLinesCarryTheCommentColour_data();
    void shownLinesCarryTheCommentColour();
    void onlyLinesDrawnLastHoldColours();
    void veryLongLineIsShownCut();
};

// A key typed at any moment after a large file is shown, before it is all in
// or once it is, leaves the end of the document reachable and laid out where
// it belongs.
void TestLargeFile::everyPartStaysReachable_data()
{
    QTest::addColumn<bool>("atTheEnd");
    QTest::addColumn<bool>("afterIdling");
    // A file of one piece fills the editor at once.
    QTest::addColumn<bool>("onePiece");

    QTest::newRow("typed at the top at once") << false << false << false;
    QTest::newRow("typed at the end at once") << true << false << false;
    QTest::newRow("typed at the top once idle") << false << true << false;
    QTest::newRow("typed at the end once idle") << true << true << false;
    QTest::newRow("one piece, typed at the top at once") << false << false << true;
    QTest::newRow("one piece, typed at the end at once") << true << false << true;
}

void TestLargeFile::everyPartStaysReachable()
{
    QFETCH(bool, atTheEnd);
    QFETCH(bool, afterIdling);
    QFETCH(bool, onePiece);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.cpp"));
    QByteArray bytes = generatedSource(6);
    if (onePiece)
        bytes.truncate(bytes.indexOf("static int value181("));
    writeFile(path, bytes);
    Session session(path);
    TsEditeurChild *editor = session.active();
    QVERIFY(editor);

    const auto typeX = [&] {
        if (atTheEnd)
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_X);
    };
    typeX(); // refused while the file comes in
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isLoading(), 60000);
    QCOMPARE(editor->document()->isModified(), onePiece);
    if (afterIdling)
        QCoreApplication::processEvents();
    typeX();
    QVERIFY(editor->document()->isModified());
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);

    QTRY_VERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
    // The last line is laid out below the lines before it, where the document ends.
    const QTextDocument *document = editor->document();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QTextBlock last = document->lastBlock();
    QVERIFY(last.layout()->lineCount() > 0);
    const QRectF lastRect = layout->blockBoundingRect(last);
    QVERIFY(lastRect.top() > layout->blockBoundingRect(document->findBlockByNumber(onePiece ? 100 : 1000)).bottom());
    QCOMPARE(lastRect.bottom() + document->documentMargin(), layout->documentSize().height());
}

// The first lines are there before the event loop runs; the rest arrives in
// order while the document refuses typing, stays unmodified and has nothing
// to undo.
void TestLargeFile::loadsInPieces()
{
    ManyPieces file;
    TsEditeurChild editor("UTF-8");
    QSignalSpy messages(&editor, &TsEditeurChild::statusMessage);
    QSignalSpy finished(&editor, &TsEditeurChild::loadFinished);
    QVERIFY(editor.loadDocument(file.path));
    QVERIFY(editor.isLoading());
    QVERIFY(editor.document()->blockCount() > 1);
    QVERIFY(editor.document()->blockCount() < file.lines);
    QVERIFY(file.text.startsWith(editor.documentText()));

    editor.show();
    QTest::keyClick(&editor, Qt::Key_X);
    QTest::keyClick(&editor, Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    editor.paste(); // as the Edit menu does
    QVERIFY(messages.wait());
    QVERIFY(messages.constLast().at(0).toString().startsWith(QLatin1String("Loading ")));
    QVERIFY(messages.constLast().at(0).toString().contains(QLatin1String("edited once")));
    for (int turns = 0; turns < 3; ++turns) {
        QVERIFY(messages.wait());
        QVERIFY(editor.isLoading());
        QVERIFY(file.text.startsWith(editor.documentText()));
        QVERIFY(!editor.document()->isModified());
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    QVERIFY(finished.wait(60000));
    QCOMPARE(editor.documentText(), file.text);
    QVERIFY(!editor.isLoading());
    QVERIFY(!editor.document()->isModified());
    QVERIFY(!editor.isWindowModified());
    QVERIFY(!editor.document()->isUndoAvailable());
    QTest::keyClick(&editor, Qt::Key_X);
    QVERIFY(editor.documentText().startsWith(QLatin1String("xstatic")));
    QVERIFY(editor.isWindowModified());
}

// A large file read ahead shows its first lines before the rest is read, and
// ends as a file read whole does, whatever the rest of it turns out to be:
// another encoding, other line ends. Saved at once, it is written back whole.
void TestLargeFile::readAheadShowsItsFirstLinesFirst_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("saveAtOnce");
    // The first lines seem UTF-8, and the file is not: shown again as it is.
    QTest::addColumn<bool>("shownAgain");
    // Large enough for the text already in to be dropped on the way.
    const QByteArray source = generatedSource(3);
    QByteArray crlfFirst = source;
    crlfFirst.replace(0, crlfFirst.indexOf("value100("), crlfFirst.first(crlfFirst.indexOf("value100(")).replace("\n", "\r\n"));
    QByteArray crlf = source;
    crlf.replace("\n", "\r\n");

    QTest::newRow("ASCII") << source << false << false;
    QTest::newRow("ISO 8859-1 after the first lines") << source + "// caf\xE9\n" << false << false;
    QTest::newRow("UTF-8 after the first lines") << source + "// caf\xC3\xA9\n" << false << false;
    QTest::newRow("a kept character at the end") << source + "// \xE2\x80\xA8 line separator\n" << false << false;
    QTest::newRow("CR LF, the first lines only") << crlfFirst << false << false;
    QTest::newRow("CR LF throughout") << crlf << false << false;
    QTest::newRow("a lone CR in the first lines") << "int a;\rint b;\n" + source << false << false;
    QTest::newRow("UTF-8 from the first line") << "// \xC3\xA9\n" + source << false << false;
    QTest::newRow("UTF-8 first lines, ISO 8859-1 after them") << "// \xC3\xA9\n" + source + "// caf\xE9\n" << false << true;
    QTest::newRow("a byte-order mark") << "\xEF\xBB\xBF" + source << false << false;
    QTest::newRow("a kept character in the first line") << "// \xE2\x80\xA8\n" + source << false << false;
    QTest::newRow("saved at once") << source + "// caf\xE9\n" << true << false;
}

void TestLargeFile::readAheadShowsItsFirstLinesFirst()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, saveAtOnce);
    QFETCH(bool, shownAgain);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.cpp"));
    writeFile(path, bytes);
    const LoadedText expected = decodeDocument(bytes, Platform::native());

    readAhead(path, Platform::native());
    TsEditeurChild editor("UTF-8");
    QSignalSpy formatChanges(&editor, &TsEditeurChild::formatChanged);
    QVERIFY(editor.loadDocument(path));
    QVERIFY(editor.isLoading());
    QVERIFY(editor.document()->blockCount() > 1);
    QCOMPARE(expected.text.startsWith(editor.documentText()), !shownAgain);
    if (saveAtOnce) {
        QVERIFY(editor.saveDocument());
    } else {
        QSignalSpy finished(&editor, &TsEditeurChild::loadFinished);
        QVERIFY(finished.wait(60000));
    }
    QVERIFY(!editor.isLoading());
    QCOMPARE(editor.documentText(), expected.text);
    const DocumentFormat &format = editor.documentFormat();
    QCOMPARE(format.encoding, expected.format.encoding);
    QCOMPARE(format.lineEnd, expected.format.lineEnd);
    QCOMPARE(format.mixedLineEnds, expected.format.mixedLineEnds);
    // Told once the whole file shows another format than a new document's.
    const bool otherFormat = format.encoding != QStringConverter::Utf8 || format.byteOrderMark
                             || format.lineEnd != LineEnd::Lf || format.mixedLineEnds;
    QCOMPARE(formatChanges.size() > 0, otherFormat);
    QVERIFY(!editor.document()->isModified());

    QVERIFY(editor.saveDocument());
    QCOMPARE(readFile(path), bytes);
}

// The rest of a file read ahead is read once its first lines are shown: a
// file that changed meanwhile is shown again from its start, and one that
// went away closes its document, which then cannot be saved over anything.
void TestLargeFile::fileChangedWhileReadAhead_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("rewritten") << false;
    QTest::newRow("removed") << true;
}

void TestLargeFile::fileChangedWhileReadAhead()
{
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.cpp"));
    const QByteArray bytes = generatedSource(2);
    writeFile(path, bytes);

    readAhead(path, Platform::native());
    auto *editor = new TsEditeurChild("UTF-8");
    QPointer<TsEditeurChild> alive(editor);
    QVERIFY(editor->loadDocument(path));
    QVERIFY(editor->isLoading());
    ModalHelper boxes;
    if (removed) {
        QVERIFY(QFile::remove(path));
        boxes.answer(QStringLiteral("OK"));
        QVERIFY(boxes.waitAnswered());
        QCOMPARE(boxes.seen.last().text, "Cannot read file " + path + ":\nNo such file or directory.");
        QTRY_VERIFY(!alive);
        QVERIFY(!QFileInfo::exists(path));
    } else {
        const QByteArray other = "// rewritten\n" + bytes;
        writeFile(path, other);
        QSignalSpy finished(editor, &TsEditeurChild::loadFinished);
        QVERIFY(finished.wait(60000));
        QCOMPARE(editor->documentText(), QString::fromLatin1(other));
        QVERIFY(boxes.seen.isEmpty());
        delete editor;
    }
}

// Saving, searching and moving to a line during the load act on the whole
// text.
void TestLargeFile::commandsWaitForTheWholeText_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save") << "Save";
    QTest::newRow("Find") << "Find";
    QTest::newRow("Replace") << "Replace";
    QTest::newRow("move to the last line") << "move";
}

void TestLargeFile::commandsWaitForTheWholeText()
{
    QFETCH(QString, command);
    ManyPieces file;
    Session session(file.path);
    TsEditeurChild *editor = session.active();
    QVERIFY(editor->isLoading());

    const QString lastName = QStringLiteral("value%1(").arg(file.lines);
    const auto search = [&](const char *action, const QString &replacement) {
        ModalHelper dialogs;
        dialogs.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(lastName);
            if (!replacement.isEmpty())
                dialog->findChild<QLineEdit *>(QStringLiteral("lineEditRemplace"))->setText(replacement);
        });
        session.action(action)->trigger();
        QVERIFY(dialogs.waitAnswered());
    };
    if (command == QLatin1String("Save")) {
        session.action("saveAct")->trigger();
        QVERIFY(!editor->isLoading());
        QCOMPARE(readFile(file.path), file.bytes);
        QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("File saved"));
    } else if (command == QLatin1String("Find")) {
        search("findAct", QString());
        QCOMPARE(editor->textCursor().selectedText(), lastName);
        QCOMPARE(editor->textCursor().blockNumber(), file.lines - 1);
    } else if (command == QLatin1String("Replace")) {
        search("replaceAct", QStringLiteral("last("));
        QCOMPARE(editor->textCursor().block().text().left(16), QStringLiteral("static int last("));
        QCOMPARE(editor->textCursor().blockNumber(), file.lines - 1);
    } else {
        editor->moveToLine(file.lines);
        QTRY_COMPARE_WITH_TIMEOUT(editor->textCursor().blockNumber(), file.lines - 1, 60000);
        QVERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isLoading(), 60000);
    const qsizetype replaced = command == QLatin1String("Replace") ? lastName.size() - 5 : 0;
    QCOMPARE(editor->documentText().size(), file.text.size() - replaced);
}

// A move asked for while the file comes in ends where it was asked to, in
// view, once the file is in: Go to line takes a line past those in (and past
// the 10000 the dialog offers otherwise), and Ctrl+End's caret, which goes
// along with the text put in after it, is followed by the view.
void TestLargeFile::movesDuringTheLoadEndWhereAsked_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("Go to line, the last line") << "go to line";
    QTest::newRow("Ctrl+End") << "Ctrl+End";
}

void TestLargeFile::movesDuringTheLoadEndWhereAsked()
{
    QFETCH(QString, move);
    ManyPieces file;
    QVERIFY(file.lines > 10000);
    Session session(file.path);
    TsEditeurChild *editor = session.active();
    QVERIFY(editor->isLoading());

    int line; // from 1
    if (move == QLatin1String("go to line")) {
        line = file.lines;
        ModalHelper dialogs;
        dialogs.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
            dialog->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(line);
        });
        session.action("goToLineAct")->trigger();
        QVERIFY(dialogs.waitAnswered());
    } else {
        line = file.lines + 1; // the empty line after the last line end
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QVERIFY(editor->isLoading());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isLoading(), 60000);
    QCoreApplication::processEvents();
    QCOMPARE(editor->textCursor().blockNumber() + 1, line);
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : %1 - Col : 1 ").arg(line));
    QVERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
}

// Closing the document or the window during the load stops it: nothing is
// written and the document goes away with what put the text in.
void TestLargeFile::closingStopsTheLoad_data()
{
    QTest::addColumn<bool>("wholeWindow");
    QTest::newRow("closing the document") << false;
    QTest::newRow("closing the window") << true;
}

void TestLargeFile::closingStopsTheLoad()
{
    QFETCH(bool, wholeWindow);
    ManyPieces file;
    const QDateTime written = QFileInfo(file.path).lastModified();
    Session session(file.path);
    QPointer<TsEditeurChild> editor = session.active();
    QVERIFY(editor->isLoading());

    QTRY_VERIFY(session.window->statusBar()->currentMessage().startsWith(QLatin1String("Loading")));
    ModalHelper boxes; // none is expected: the document holds no change
    if (wholeWindow)
        QVERIFY(session.window->close());
    else
        session.action("closeAct")->trigger();
    QTRY_VERIFY(!editor);
    QVERIFY(boxes.seen.isEmpty());
    QVERIFY(!session.window->statusBar()->currentMessage().startsWith(QLatin1String("Loading")));
    QCOMPARE(readFile(file.path), file.bytes);
    QCOMPARE(QFileInfo(file.path).lastModified(), written);
}

// A block comment opened near the top of a large file and closed at its end:
// the lines shown in the middle, reached by a move to a line during the load
// or by the scroll bar once it is in, are coloured as comment.
void TestLargeFile::shownLinesCarryTheCommentColour_data()
{
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("moved to a line during the load") << false;
    QTest::newRow("scrolled to once loaded") << true;
}

void TestLargeFile::shownLinesCarryTheCommentColour()
{
    QFETCH(bool, scrolled);
    ManyPieces file;
    writeFile(file.path, "int a;\n/* opened here\n" + file.bytes + "closed here */\n");
    Session session(file.path);
    TsEditeurChild *editor = session.active();
    QVERIFY(editor->isLoading());

    const int middle = file.lines / 2;
    if (scrolled) {
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isLoading(), 60000);
        QScrollBar *bar = editor->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
    } else {
        editor->moveToLine(middle);
        QTRY_COMPARE_WITH_TIMEOUT(editor->textCursor().blockNumber(), middle - 1, 60000);
    }
    QApplication::processEvents();
    // Lines take their colours when drawn, and Qt draws on a timer of its own.
    editor->viewport()->repaint();

    const QTextBlock first = editor->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last = editor->cursorForPosition(QPoint(0, editor->viewport()->height() - 1)).block();
    QVERIFY(first.blockNumber() > 1000);
    QVERIFY(last.blockNumber() > first.blockNumber() + 10);
    for (QTextBlock block = first; block.isValid() && block != last.next(); block = block.next()) {
        const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
        QVERIFY2(formats.size() == 1 && formats.front().start == 0 && formats.front().length == block.length() - 1
                     && formats.front().format.foreground().color() == QColor(Qt::red),
                 qPrintable(QStringLiteral("line %1").arg(block.blockNumber() + 1)));
    }
}

// Scrolling a 10 MB file to its end and back colours every screen on the way,
// yet the lines holding colours are never more than the layout keeps.
void TestLargeFile::onlyLinesDrawnLastHoldColours()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.cpp"));
    writeFile(path, generatedSource(10));
    Session session(path);
    TsEditeurChild *editor = session.active();
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isLoading(), 60000);

    QScrollBar *bar = editor->verticalScrollBar();
    const int steps = 400; // screens drawn each way, far more lines than are kept
    const auto scrollTo = [&](int step) {
        bar->setValue(int(qint64(bar->maximum()) * step / steps));
        editor->viewport()->repaint();
    };
    for (int step = 0; step <= steps; ++step)
        scrollTo(step);
    for (int step = steps; step >= 0; --step)
        scrollTo(step);

    int coloured = 0;
    const QTextDocument *document = editor->document();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        coloured += !block.layout()->formats().isEmpty();
    QVERIFY2(coloured <= LineLayout::colouredLines, qPrintable(QString::number(coloured)));
    // The screen shown is coloured.
    const QTextBlock top = editor->cursorForPosition(QPoint(0, 0)).block();
    QCOMPARE(top.blockNumber(), 0);
    QVERIFY(!top.layout()->formats().isEmpty());
    QVERIFY(coloured > 10);
}

// A single line of 5 MB (minified code) is wider than the widths of a text line
// can be: it is shown cut into lines, its end drawn where the caret goes, and
// no scroll bar leads past the text.
void TestLargeFile::veryLongLineIsShownCut()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("minified.js"));
    QByteArray line;
    for (int i = 0; line.size() < 5 * 1024 * 1024; ++i)
        line += "var a" + QByteArray::number(i) + "=f(" + QByteArray::number(i) + ");";
    writeFile(path, line);
    Session session(path);
    TsEditeurChild *editor = session.active();
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isLoading(), 60000);
    const QTextDocument *document = editor->document();
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    const int end = document->characterCount() - 1;

    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(editor->textCursor().position(), end);
    QTRY_VERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
    // The caret stands after the last character, as the layout places it.
    QCOMPARE(editor->cursorForPosition(editor->cursorRect().center()).position(), end);
    QVERIFY(editor->textCursor().block().layout()->lineCount() > 1);

    // Scrolled to the right end, the view still shows text.
    QScrollBar *across = editor->horizontalScrollBar();
    QVERIFY(across->maximum() < (1 << 24));
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    across->setValue(across->maximum());
    QApplication::processEvents();
    const QPoint right(editor->viewport()->width() - 20, 5);
    QVERIFY(editor->cursorForPosition(right).position() > 0);
    QVERIFY(layout->hitTest(QPointF(across->value() + right.x(), right.y()), Qt::ExactHit) > 0);

    // A point far below the document is on its last line.
    QVERIFY(layout->hitTest(QPointF(0, 1e12), Qt::FuzzyHit) > end - LineLayout::longLineCut);
}

QTEST_MAIN(TestLargeFile)
#include "tst_largefile.moc"
