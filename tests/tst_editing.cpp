/*
 * Drives the editor as a user would and compares the bytes on disk, the document's text, the
 * status bar and the message boxes with what is expected. Many tests build a Session, a window
 * optionally opened on a file, send keys to its active child or trigger an action by its object
 * name, then read the file back. A ModalHelper must be given its answers before the step that
 * opens a modal box, because that step does not return until the box is closed. A slot ending in
 * _data fills a table, and the slot of the same name without that ending runs once for each row,
 * fetching the columns by name. What a test sets up is local to it, so temporary folders and
 * windows go when it returns.
 */
#include "editor/documentfile.h"
#include "editor/tsediteurchild.h"
#include "faultfixtures.h"
#include "fixtures.h"
#include "modalhelper.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>

#include <memory>

#include <sys/stat.h>

// Qt Test finds the tests through the meta-object: each private slot is a test, run in the order
// declared here. A pair such as askToSave_data and askToSave is tied by name alone, so renaming
// one without the other leaves the test without its rows, and QFETCH then has nothing to fetch.
class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    void loadThenSaveKeepsBytes_data();
    void loadThenSaveKeepsBytes();
    void documentReadsAndWritesWithoutAView();
    void mixedLineEndsAreKept_data();
    void mixedLineEndsAreKept();
    void newDocumentGetsLfAndNumbers();
    void typedCharacterIsSavedOrRefused_data();
    void typedCharacterIsSavedOrRefused();
    void windowsInstanceRefusesWithoutOtherEncoding();
    void reopenInTheOtherEncoding_data();
    void reopenInTheOtherEncoding();
    void reopenAsUtf8TellsOfBytesNotUtf8_data();
    void reopenAsUtf8TellsOfBytesNotUtf8();
    void reopenedDocumentIsUnmodifiedAndFocused();
    void utf8Text();
    void keptCharactersStayThroughEdits();
    void failedWriteKeepsFileAndDocument_data();
    void failedWriteKeepsFileAndDocument();
    void savedPathIsCanonical();
    void saveKeepsLinksAndPermissions();
    void unreadableFileIsReported();
    void fileOfUnknownSizeIsReadWhole();
    void readAheadLoadsLikeARead_data();
    void readAheadLoadsLikeARead();
    void askToSave_data();
    void askToSave();
    void cancelStopsClosing_data();
    void cancelStopsClosing();
    void nonRegularFilesAreRefused_data();
    void nonRegularFilesAreRefused();
    void windowKeysWork();
    void tabsAdvanceToTheNextStop();
    void linesStandBelowEachOther();
    void openingAnOpenFileActivatesIt();
    void openDialogStartFolder();
    void enabledStatesFollowTheActiveChild();
    void windowMenuListsChildren();
    void horizontalTile_data();
    void horizontalTile();
    void arrangeIconsLinesUpMinimised();
    void indentation_data();
    void indentation();
    void insertTogglesOverwrite();
    void positionIndicator();
};

// The encoding column is the text the status bar must show. Rows whose bytes form valid UTF-8
// expect UTF-8, plain ASCII included; the others expect ISO 8859-1, where any byte is a character.
void TestEditing::loadThenSaveKeepsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");

    const QString utf8 = QStringLiteral("UTF-8");
    const QString latin1 = QStringLiteral("ISO 8859-1");
    QByteArray everyByte;
    // The values run in order, so LF (10) and CR (13) are apart and count as two separate line
    // ends: 256 characters in three lines. Byte 0x80 after 0x7F is a continuation byte with
    // nothing to continue, which rules UTF-8 out.
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    QTest::newRow("every byte") << everyByte << latin1;
    QTest::newRow("CR LF") << QByteArray("int main()\r\n{\r\n\treturn 0;\r\n}\r\n") << utf8;
    QTest::newRow("LF, no final line end") << QByteArray("int main()\n{\n\treturn 0;\n}") << utf8;
    // The mark is not part of the expected text, yet the saved file must begin with it again.
    QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF// caf\xC3\xA9\n") << utf8;
    // The literal is split after \x87 because a hexadecimal escape takes in every hex digit that
    // follows, and the a of the next word is one. The no-break space row is split before its b for
    // the same reason.
    QTest::newRow("UTF-8 accents, CJK and emoji")
        << QByteArray("// \xC3\x87" "a marche \xE2\x80\x94 2 \xE2\x82\xAC\n// \xE4\xB8\xAD \xF0\x9F\x98\x80\n") << utf8;
    QTest::newRow("Latin-1 with e acute") << QByteArray("// caf\xE9\r\n") << latin1;
    QTest::newRow("no-break space") << QByteArray("a\xA0" "b\n") << latin1;
    // Holds LF, CR LF and a lone CR. The expected text is "a\nb\nc\nd\n", so the document must
    // have five blocks, the last one empty.
    QTest::newRow("mixed line ends") << QByteArray("a\nb\r\nc\rd\n") << utf8;
    // Characters a text document takes for line or frame marks: kept as they
    // are, and no line of their own.
    QTest::newRow("U+2028 in a JSON string") << QByteArray("{\"a\": \"x\xE2\x80\xA8y\"}\n\"b\"\n") << utf8;
    QTest::newRow("U+2029 in a comment") << QByteArray("// \xE2\x80\xA9\r\nint a;\r\n") << utf8;
    QTest::newRow("U+FDD0 in a string") << QByteArray("s = \"\xEF\xB7\x90\";\nint a;\n") << utf8;
    QTest::newRow("U+FDD1 at the end") << QByteArray("int a;\n\xEF\xB7\x91") << utf8;

    // Binary files: one byte stays one character, whatever it is.
    QTest::newRow("NUL bytes, no line end") << QByteArray(10000, '\0') << utf8;
    // char(i) goes round the 256 byte values as i grows, and leaving out CR and LF gives 254 bytes
    // a round. After 3937 rounds there are 999,998 bytes, and two more complete the million. With
    // no line end in it, this row also covers a text that is long but cannot come in pieces.
    QByteArray longLine;
    for (int i = 0; longLine.size() < 1000000; ++i)
        if (char(i) != '\r' && char(i) != '\n')
            longLine.append(char(i));
    QTest::newRow("one line of 1 MB") << longLine << latin1;
    // A fixed seed gives the same noise on each run, so a row that fails can be run again with the
    // same bytes.
    QRandomGenerator random(20240601);
    QByteArray noise;
    while (noise.size() < 65536)
        noise.append(char(random.bounded(256)));
    QTest::newRow("random bytes") << noise << latin1;
}

// Uses TextDocument alone for the file's round trip, then TsEditeurChild without a window around
// it, so a failure here points at reading and writing rather than at the shell.
void TestEditing::documentReadsAndWritesWithoutAView()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("latin.cpp"));
    writeFile(path, "int caf\xE9;\r\nint b;\r\n");
    // The file side needs no editor: read, edited through its text, written back.
    TextDocument document("UTF-8", Platform::posix(), nullptr);
    // Must watch before load() is called, or the signal load() emits would go uncounted.
    QSignalSpy bound(&document, &TextDocument::bound);
    QVERIFY(document.load(path));
    QVERIFY(!document.isLoading());
    QCOMPARE(bound.count(), 1);
    // UTF-8 was asked for in the constructor, but E9 followed by a semicolon is not a UTF-8
    // sequence, so the document has to settle on Latin-1.
    QCOMPARE(document.format().encoding, QStringConverter::Latin1);
    QCOMPARE(document.format().lineEnd, LineEnd::CrLf);
    QTextCursor cursor(document.textDocument());
    cursor.movePosition(QTextCursor::End);
    // The end of the document is the empty third line, after the last CR LF. The added text
    // therefore ends the file without a line end, and the accented letter is written as the one
    // byte E0.
    cursor.insertText(QStringLiteral("// \u00E0"));
    QVERIFY(document.isModified());
    QVERIFY(document.write(path));
    QVERIFY(!document.isModified());
    QCOMPARE(readFile(path), QByteArray("int caf\xE9;\r\nint b;\r\n// \xE0"));

    // An editor on another file shows it from its start, whatever it showed before.
    TsEditeurChild child("UTF-8", Platform::posix());
    QVERIFY(child.loadDocument(path));
    // Takes the cursor away from the start first; otherwise position 0 after the second load would
    // prove nothing.
    child.moveCursor(QTextCursor::End);
    const QString other = dir.filePath(QStringLiteral("other.cpp"));
    writeFile(other, "a\nb\n");
    QVERIFY(child.loadDocument(other));
    QCOMPARE(child.textCursor().position(), 0);
    // Compared with the canonical path, since the temporary folder may itself be reached through a
    // link.
    QCOMPARE(child.textDocument()->filePath(), QFileInfo(other).canonicalFilePath());
}

// Works out the expected text from the raw bytes by itself, compares it with what the editor
// shows, then edits and saves to see that the encoding, the byte order mark and each line end come
// back unchanged.
void TestEditing::loadThenSaveKeepsBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.cpp"));
    writeFile(path, bytes);

    // Stands before the Session because the session's constructor already starts loading the file.
    SmallLoadPieces pieces;
    Session session(path);
    TsEditeurChild *child = session.active();
    QVERIFY(child);
    // The document's text has no byte order mark and only LF between lines, so the expected text
    // is brought to the same form.
    QByteArray bytesOfText = bytes;
    if (bytesOfText.startsWith("\xEF\xBB\xBF"))
        bytesOfText.remove(0, 3);
    // CR LF has to be replaced before the lone CR. The other way round, the CR of each pair would
    // turn into a line end of its own and every such line would be followed by an empty one.
    bytesOfText.replace("\r\n", "\n").replace('\r', '\n');
    const QString text = encoding == QLatin1String("UTF-8") ? QString::fromUtf8(bytesOfText) : QString::fromLatin1(bytesOfText);
    // More than a piece of text in more than one line comes in several pieces.
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    // Three conditions: the text is longer than one piece, it has a line end, and something
    // follows its first line end. The 1 MB line has no LF, so indexOf() gives -1 and the load
    // counts as done in one go, with "Ready" instead of "File loaded" in the status bar.
    const bool progressive = text.size() > SmallLoadPieces::length && firstLineEnd >= 0 && firstLineEnd + 1 < text.size();
    // QTRY_VERIFY runs the event loop while it waits, which lets the remaining pieces come in. The
    // comparisons below need the whole text.
    QTRY_VERIFY(!child->isLoading());
    QCOMPARE(child->documentText(), text);
    // One line of the document for each line of the file, as a compiler counts them.
    QCOMPARE(child->document()->blockCount(), text.count(QLatin1Char('\n')) + 1);
    QCOMPARE(session.label("encodingLabel"), encoding);
    QCOMPARE(session.window->statusBar()->currentMessage(),
             progressive ? QStringLiteral("File loaded") : QStringLiteral("Ready"));
    QVERIFY(session.area->currentSubWindow()->isMaximized());

    // Saving an edited and restored document writes the same bytes back.
    QTest::keyClick(child, Qt::Key_X);
    // Backspace removes the x by a further edit, unlike undo, so the text is what it was while the
    // document still counts as modified. The save that follows thus has something to write.
    QTest::keyClick(child, Qt::Key_Backspace);
    QVERIFY(child->isWindowModified());
    session.action("saveAct")->trigger();
    QCOMPARE(readFile(path), bytes);
    QVERIFY(!child->isWindowModified());
    QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("File saved"));
}

// The edit column is read by the test itself: its first words choose the keys to press and its
// last character is the line number, counted from 1. Rows must keep to that form. The mixed column
// says whether the status bar must show "Mixed line ends".
void TestEditing::mixedLineEndsAreKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edit"); // on the line whose number ends it
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("mixed");

    QTest::newRow("one end: CR LF throughout") << QByteArray("one\r\ntwo\r\n") << "type in line 2"
                                               << QByteArray("one\r\nxtwo\r\n") << false;
    // LF ends three of the four lines, so a line added to this text gets LF, even next to the CR
    // LF line.
    const QByteArray lfFirst("one\ntwo\r\nthree\nfour\n");
    QTest::newRow("LF first: typed in a line") << lfFirst << "type in line 2"
                                               << QByteArray("one\nxtwo\r\nthree\nfour\n") << true;
    // Return at the end of "two" puts a new LF after it, and the CR LF that was there now ends the
    // new line x. The line end stays with whatever stands after the cursor, not with the text
    // before it.
    QTest::newRow("LF first: line added after") << lfFirst << "add after line 2"
                                                << QByteArray("one\ntwo\nx\r\nthree\nfour\n") << true;
    QTest::newRow("LF first: line added before") << lfFirst << "add before line 2"
                                                 << QByteArray("one\nx\ntwo\r\nthree\nfour\n") << true;
    QTest::newRow("LF first: line split") << lfFirst << "split line 2"
                                          << QByteArray("one\ntw\no\r\nthree\nfour\n") << true;
    QTest::newRow("LF first: lines joined") << lfFirst << "join line 2"
                                            << QByteArray("one\ntwothree\nfour\n") << true;
    QTest::newRow("LF first: Shift+Return above a CR LF line") << lfFirst << "Shift+Return above line 2"
                                                               << QByteArray("one\n\ntwo\r\nthree\nfour\n") << true;
    // The reverse case: three CR LF against one LF, so the line end added is CR LF, while the old
    // LF moves down to end x.
    const QByteArray crlfFirst("one\r\ntwo\nthree\r\nfour\r\n");
    QTest::newRow("CR LF first: typed in a line") << crlfFirst << "type in line 2"
                                                  << QByteArray("one\r\nxtwo\nthree\r\nfour\r\n") << true;
    QTest::newRow("CR LF first: line added after") << crlfFirst << "add after line 2"
                                                   << QByteArray("one\r\ntwo\r\nx\nthree\r\nfour\r\n") << true;
    // Two LF, one CR and a last line without an end, which must still have none after saving.
    // Return after "one" adds an LF, and the lone CR goes on to end x.
    const QByteArray loneCr("one\rtwo\nthree\nfour");
    QTest::newRow("lone CR: typed in a line") << loneCr << "type in line 1"
                                              << QByteArray("xone\rtwo\nthree\nfour") << true;
    QTest::newRow("lone CR: line added after") << loneCr << "add after line 1"
                                               << QByteArray("one\nx\rtwo\nthree\nfour") << true;
}

// Each line keeps its own end through edits; lines added get the end most lines have.
void TestEditing::mixedLineEndsAreKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edit);
    QFETCH(QByteArray, saved);
    QFETCH(bool, mixed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mixed.cpp"));
    writeFile(path, bytes);

    SmallLoadPieces pieces;
    Session session(path);
    TsEditeurChild *child = session.active();
    QVERIFY(child);
    QTRY_VERIFY(!child->isLoading());
    // Checked before the edit, because an edit such as joining lines can leave a single kind of
    // line end behind.
    QCOMPARE(session.label("lineEndsLabel"), mixed ? QStringLiteral("Mixed line ends") : QString());

    const int line = edit.back().digitValue();
    QTextCursor cursor(child->document()->findBlockByNumber(line - 1));
    if (edit.startsWith(QLatin1String("type"))) {
        child->setTextCursor(cursor);
        QTest::keyClick(child, Qt::Key_X);
    } else if (edit.startsWith(QLatin1String("add after"))) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        child->setTextCursor(cursor);
        QTest::keyClick(child, Qt::Key_Return);
        QTest::keyClick(child, Qt::Key_X);
    } else if (edit.startsWith(QLatin1String("add before"))) {
        // With the cursor at the start of the line, x and Return push the old text down. It keeps
        // its own CR LF, and x gets the new LF.
        child->setTextCursor(cursor);
        QTest::keyClick(child, Qt::Key_X);
        QTest::keyClick(child, Qt::Key_Return);
    } else if (edit.startsWith(QLatin1String("Shift+Return above"))) {
        child->setTextCursor(cursor);
        QTest::keyClick(child, Qt::Key_Return, Qt::ShiftModifier);
    } else if (edit.startsWith(QLatin1String("split"))) {
        // The end of the block and one step back is between the w and the o of "two", which gives
        // the lines "tw" and "o".
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::Left);
        child->setTextCursor(cursor);
        QTest::keyClick(child, Qt::Key_Return);
    } else { // join: the line loses its end
        // Delete at the end of a block removes the break after it, not a character.
        cursor.movePosition(QTextCursor::EndOfBlock);
        child->setTextCursor(cursor);
        QTest::keyClick(child, Qt::Key_Delete);
    }
    session.action("saveAct")->trigger();
    QCOMPARE(readFile(path), saved);
}

// Covers the numbering of new documents, which goes on over closed ones, and then the first save
// of an untitled document through the Save As dialog.
void TestEditing::newDocumentGetsLfAndNumbers()
{
    Session session;
    TsEditeurChild *first = session.newDocument();
    // Takes the number out of the title: "document3.txt[*]" without its first eight characters is
    // "3.txt[*]", and the part before the first dot is 3. The test reads the number instead of
    // expecting 1, since tests that ran earlier in the same process have made documents too.
    const int number = first->windowTitle().mid(8).section(QLatin1Char('.'), 0, 0).toInt();
    QVERIFY(number >= 1);
    QCOMPARE(first->windowTitle(), QStringLiteral("document%1.txt[*]").arg(number));
    QCOMPARE(session.newDocument()->displayName(), QStringLiteral("document%1.txt").arg(number + 1));

    // Numbers are not given twice, even after their documents are closed.
    session.action("closeAllAct")->trigger();
    // The documents closed here were never edited, so no box asks to save them and no answer has
    // to be prepared.
    QVERIFY(session.children().isEmpty());
    TsEditeurChild *child = session.newDocument();
    QCOMPARE(child->displayName(), QStringLiteral("document%1.txt").arg(number + 2));

    QTest::keyClicks(child, QStringLiteral("int a;"));
    QTest::keyClick(child, Qt::Key_Return);
    QTest::keyClicks(child, QStringLiteral("int b;"));
    QVERIFY(child->isWindowModified());

    const QString path = session.file(QStringLiteral("new.cpp"));
    ModalHelper dialogs;
    // The function given to answer() runs while the dialog is open. It checks the proposed name
    // first, since choosing the file replaces the selection, and then hands the dialog to
    // chooseFile(), which returns a function to call with it.
    dialogs.answer(QString(), [&](QWidget *widget) {
        QCOMPARE(qobject_cast<QFileDialog *>(widget)->selectedFiles().value(0),
                 QDir::current().absoluteFilePath(child->displayName()));
        ModalHelper::chooseFile(path)(widget);
    });
    session.action("saveAct")->trigger();
    QVERIFY(dialogs.waitAnswered());
    QCOMPARE(dialogs.seen.value(0).title, QStringLiteral("Save As"));
    // The line typed with Return ends in LF alone, and no line end is added after the last line.
    QCOMPARE(readFile(path), QByteArray("int a;\nint b;"));
    QCOMPARE(child->windowTitle(), QStringLiteral("new.cpp[*]"));
    QVERIFY(!child->isWindowModified());
}

// Types a character as the keyboard of any language would.
void type(QWidget *widget, const QString &text)
{
    // The key code is Key_unknown, so the text is all the widget can go by. sendEvent() delivers
    // before it returns and does not take the event over, which is why both events can live on the
    // stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// The bytes column decides the encoding the file opens in; the typed character is then either part
// of that encoding or not. An empty answer means that no box is expected.
void TestEditing::typedCharacterIsSavedOrRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("saved"); // empty: refused
    QTest::addColumn<QString>("answer");   // to the box that refuses the character

    // This file is plain ASCII and opens as UTF-8, which can hold any character. The next one has
    // the byte E9 before a line end, which makes it ISO 8859-1, with no place for the euro sign.
    const QByteArray utf8("// price\r\nint x;\r\n");
    const QByteArray latin1("// caf\xE9\r\nint x;\r\n");
    QTest::newRow("e acute into UTF-8") << utf8 << QString::fromUtf16(u"\u00E9") << QByteArray("// price\r\nint \xC3\xA9x;\r\n")
                                        << "";
    QTest::newRow("euro into UTF-8") << utf8 << QString::fromUtf16(u"\u20AC") << QByteArray("// price\r\nint \xE2\x82\xACx;\r\n")
                                     << "";
    QTest::newRow("e acute into ISO 8859-1") << latin1 << QString::fromUtf16(u"\u00E9")
                                             << QByteArray("// caf\xE9\r\nint \xE9x;\r\n") << "";
    QTest::newRow("euro into ISO 8859-1") << latin1 << QString::fromUtf16(u"\u20AC") << QByteArray() << "OK";
    // Choosing UTF-8 converts the whole document, not just the new character: the E9 already in
    // the file becomes C3 A9, and the euro sign is written as E2 82 AC. The CR LF ends stay.
    QTest::newRow("euro into ISO 8859-1, saved as UTF-8")
        << latin1 << QString::fromUtf16(u"\u20AC") << QByteArray("// caf\xC3\xA9\r\nint \xE2\x82\xACx;\r\n")
        << "Save as UTF-8";
}

void TestEditing::typedCharacterIsSavedOrRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    QFETCH(QString, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("price.cpp"));
    writeFile(path, bytes);

    Session session(path);
    TsEditeurChild *child = session.active();
    QTextCursor cursor(child->document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    child->setTextCursor(cursor);
    type(child, typed);
    QCOMPARE(child->document()->findBlockByNumber(1).text(), "int " + typed + "x;");

    ModalHelper boxes;
    if (!answer.isEmpty())
        boxes.answer(answer);
    session.action("saveAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    // With no box seen, value(0) gives an empty entry instead of failing, so this line also holds
    // for rows without an answer.
    const QString refusal = boxes.seen.value(0).text;
    if (!answer.isEmpty())
        QVERIFY2(refusal.contains(path) && refusal.contains(QLatin1String("line 2, column 5")), qPrintable(refusal));
    if (!saved.isEmpty()) {
        QCOMPARE(readFile(path), saved);
        if (!answer.isEmpty()) // from now on a UTF-8 document
            QCOMPARE(child->documentFormat().encoding, QStringConverter::Utf8);
        QVERIFY(!child->isWindowModified());
        // Save As keeps the encoding.
        const QString copy = dir.filePath(QStringLiteral("copy.cpp"));
        // A helper of its own for the dialog, so that what the first one saw stays apart. It is
        // given one answer only: once the document is UTF-8, a copy must be written without asking
        // about the encoding again.
        ModalHelper dialogs;
        dialogs.answer(QString(), ModalHelper::chooseFile(copy));
        session.action("saveAsAct")->trigger();
        QVERIFY(dialogs.waitAnswered());
        QCOMPARE(readFile(copy), saved);
        return;
    }
    // A refused save leaves the file's bytes alone, keeps the document modified and does not
    // report "File saved".
    QCOMPARE(boxes.seen.value(0).title, QStringLiteral("MDI"));
    QCOMPARE(readFile(path), bytes);
    QVERIFY(child->isWindowModified());
    QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("Ready"));
}

// The Windows instance keeps every document ISO 8859-1: its refusal offers
// no other encoding.
void TestEditing::windowsInstanceRefusesWithoutOtherEncoding()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("price.cpp"));
    writeFile(path, "int x;\r\n");
    // The file is plain ASCII, so nothing in its bytes asks for ISO 8859-1: the encoding comes
    // from the constructor's argument. No Session is used here, and saveDocument() is called
    // directly for its result.
    TsEditeurChild child("ISO 8859-1", Platform::windows());
    QVERIFY(child.loadDocument(path));
    type(&child, QString::fromUtf16(u"\u20AC"));

    ModalHelper boxes;
    int buttons = 0;
    // The buttons are counted in the function that runs while the box is open, as the box may be
    // gone once saveDocument() returns. The count starts at 0, so a box that never opened fails
    // the check below too.
    boxes.answer(QStringLiteral("OK"), [&](QWidget *box) { buttons = int(qobject_cast<QMessageBox *>(box)->buttons().size()); });
    QVERIFY(!child.saveDocument());
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(buttons, 1);
    QVERIFY(!boxes.seen.value(0).text.contains(QLatin1String("UTF-8")));
    QCOMPARE(readFile(path), QByteArray("int x;\r\n"));
}

// The onDisk column is the file right after the question has been answered and before the test's
// own save.
void TestEditing::reopenInTheOtherEncoding_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("answer"); // to the box that offers to save first
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<QByteArray>("onDisk");

    const QByteArray file("caf\xC3\xA9\n");
    QTest::newRow("unmodified") << false << QString() << true << file;
    // The x typed at the start is saved in UTF-8 first, and that new file is what gets read again.
    QTest::newRow("modified, saved first") << true << "Yes" << true << QByteArray("xcaf\xC3\xA9\n");
    QTest::newRow("modified, changes dropped") << true << "No" << true << file;
    QTest::newRow("modified, cancelled") << true << "Cancel" << false << file;
}

// Goes from UTF-8 to ISO 8859-1 and back over the same file, so the text shown changes while the
// bytes change only through saves.
void TestEditing::reopenInTheOtherEncoding()
{
    QFETCH(bool, modified);
    QFETCH(QString, answer);
    QFETCH(bool, reopened);
    QFETCH(QByteArray, onDisk);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cafe.cpp"));
    writeFile(path, "caf\xC3\xA9\n");

    Session session(path);
    TsEditeurChild *child = session.active();
    QCOMPARE(child->documentText(), QString::fromUtf16(u"caf\u00E9\n"));
    QCOMPARE(session.label("encodingLabel"), QStringLiteral("UTF-8"));
    if (modified)
        QTest::keyClick(child, Qt::Key_X);
    // Kept for the cancelled row, where the text must still hold the unsaved x.
    const QString before = child->documentText();

    ModalHelper boxes;
    if (!answer.isEmpty())
        boxes.answer(answer);
    session.action("reopenLatin1Act")->trigger();
    QVERIFY(boxes.waitAnswered());
    if (modified)
        QCOMPARE(boxes.seen.value(0).text, QStringLiteral("'cafe.cpp' has been modified.\nDo you want to save your changes?"));
    QCOMPARE(readFile(path), onDisk);
    if (!reopened) {
        QCOMPARE(child->documentText(), before);
        QCOMPARE(session.label("encodingLabel"), QStringLiteral("UTF-8"));
        return;
    }
    // Each byte is now a character of its own: the accented letter, C3 A9 on disk, shows as two
    // characters, U+00C3 and U+00A9.
    QCOMPARE(child->documentText(), QString::fromLatin1(onDisk));
    QCOMPARE(session.label("encodingLabel"), QStringLiteral("ISO 8859-1"));
    QVERIFY(!child->isWindowModified());

    // Saved as it now reads, byte for byte, and read again as UTF-8.
    type(child, QString::fromUtf16(u"\u00E9"));
    session.action("saveAct")->trigger();
    // The character typed at the start adds the single byte E9, and the two characters made from
    // C3 A9 go back to those same bytes.
    QCOMPARE(readFile(path), "\xE9" + onDisk);
    ModalHelper notUtf8; // E9 alone is not UTF-8, and the box says so
    notUtf8.answer(QStringLiteral("OK"));
    session.action("reopenUtf8Act")->trigger();
    QVERIFY(notUtf8.waitAnswered());
    QCOMPARE(session.label("encodingLabel"), QStringLiteral("UTF-8"));
    // E9 announces a sequence of three bytes, but an ASCII letter follows, so it alone is replaced
    // by U+FFFD. The C3 A9 further on is valid and reads as one letter again.
    QCOMPARE(child->documentText(), QString::fromUtf8("\xEF\xBF\xBD") + QString::fromUtf8(onDisk));
}

// The characters a file holds and a text document cannot take as they are
// stay what they are through typing around them, copying and pasting; text
// typed that looks like what shows for them stays what it is.
void TestEditing::keptCharactersStayThroughEdits()
{
    // The file is one line of eleven characters with U+2028 at index 3 and U+FDD0 at index 8, and
    // then an empty line. The positions used below rest on those two indexes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.json"));
    writeFile(path, "[\"a\xE2\x80\xA8\", \"\xEF\xB7\x90\"]\n");
    Session session(path);
    TsEditeurChild *child = session.active();
    // Two blocks: had U+2028 been taken for a line break, there would be three.
    QCOMPARE(child->document()->blockCount(), 2);
    const QString shown = child->document()->firstBlock().text();
    QCOMPARE(shown.size(), 11);
    QVERIFY(!shown.contains(QChar::LineSeparator));

    // Typed right after them, their look-alikes.
    QTextCursor cursor(child->document());
    // Position 4 is right after the first kept character. Typing there moves the rest along by
    // one, so the second one goes from index 8 to 9 and position 10 is right after it.
    cursor.setPosition(4);
    child->setTextCursor(cursor);
    type(child, shown.mid(3, 1));
    cursor.setPosition(10);
    child->setTextCursor(cursor);
    type(child, shown.mid(8, 1));
    // documentText() must give the file's own character followed by the one typed, although the
    // two look the same in the editor.
    QCOMPARE(child->documentText(), QString::fromUtf8("[\"a\xE2\x80\xA8") + shown.at(3) + QString::fromUtf8("\", \"\xEF\xB7\x90")
                                        + shown.at(8) + QStringLiteral("\"]\n"));

    // Copied, they are what the file holds; pasted, U+FDD0 stays, U+2028 breaks the line.
    cursor.setPosition(0);
    // The selection stops at the end of the block, so the copied text has no line end.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    child->setTextCursor(cursor);
    session.action("copyAct")->trigger();
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, QString::fromUtf8("[\"a\xE2\x80\xA8") + shown.at(3) + QString::fromUtf8("\", \"\xEF\xB7\x90")
                         + shown.at(8) + QStringLiteral("\"]"));
    // The end is the empty second line. Pasting there fills it, and the U+2028 in the pasted text
    // breaks it in two: three blocks.
    child->moveCursor(QTextCursor::End);
    session.action("pasteAct")->trigger();
    QCOMPARE(child->document()->blockCount(), 3);
    session.action("saveAct")->trigger();
    // The bytes of the edited first line. [, the quote and a take three bytes and U+2028 three
    // more, so mid(6) is all that follows U+2028. The pasted copy is thus the same line with an LF
    // in the place of those three bytes.
    const QByteArray line = "[\"a\xE2\x80\xA8" + shown.mid(3, 1).toUtf8() + "\", \"\xEF\xB7\x90" + shown.mid(8, 1).toUtf8() + "\"]";
    QCOMPARE(readFile(path), line + "\n[\"a\n" + line.mid(6));
}

// Each row types an x at the start before it saves, hence the x that begins the saved bytes,
// except after Cancel, where the file must stay as it was.
void TestEditing::reopenAsUtf8TellsOfBytesNotUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("answer"); // to the question before the first save; empty: none asked
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("encoding"); // once saved

    const QByteArray latin1("int a;\r\n// caf\xE9\r\nint na\xEFve;\r\n");
    // Each of the two bytes is written as EF BF BD, the UTF-8 form of U+FFFD; the original letters
    // are lost from the file.
    QTest::newRow("ISO 8859-1 bytes, saved as UTF-8")
        << latin1 << "Save as UTF-8" << QByteArray("xint a;\r\n// caf\xEF\xBF\xBD\r\nint na\xEF\xBF\xBDve;\r\n") << "UTF-8";
    QTest::newRow("ISO 8859-1 bytes, encoding kept") << latin1 << "Keep ISO 8859-1" << "x" + latin1 << "ISO 8859-1";
    QTest::newRow("ISO 8859-1 bytes, save cancelled") << latin1 << "Cancel" << latin1 << "UTF-8";
    QTest::newRow("UTF-8: nothing to tell") << QByteArray("int a;\r\n// caf\xC3\xA9\r\n") << ""
                                            << QByteArray("xint a;\r\n// caf\xC3\xA9\r\n") << "UTF-8";
}

// Reopened as UTF-8, a file whose bytes are not all UTF-8 says so, naming the
// first line that holds one, and the first save that would write U+FFFD in
// their place asks first, offering to keep the file's encoding.
void TestEditing::reopenAsUtf8TellsOfBytesNotUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, answer);
    QFETCH(QByteArray, saved);
    QFETCH(QString, encoding);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cafe.cpp"));
    writeFile(path, bytes);
    Session session(path);
    TsEditeurChild *child = session.active();
    // A row without an answer is one with valid UTF-8, so no box may open at any point in it.
    const bool valid = answer.isEmpty();
    if (valid) // first read otherwise, to be read again as UTF-8
        session.action("reopenLatin1Act")->trigger();
    QCOMPARE(session.label("encodingLabel"), QStringLiteral("ISO 8859-1"));

    ModalHelper boxes;
    if (!valid)
        boxes.answer(QStringLiteral("OK"));
    session.action("reopenUtf8Act")->trigger();
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(session.label("encodingLabel"), QStringLiteral("UTF-8"));
    QVERIFY(!child->isWindowModified());
    if (valid) {
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("Ready"));
    } else {
        QCOMPARE(boxes.seen.value(0).title, QStringLiteral("MDI"));
        QCOMPARE(boxes.seen.value(0).text,
                 path + QString::fromUtf16(u" holds bytes that are not UTF-8, the first in line 2; each of them shows "
                                           u"as \uFFFD.\nSaving the document as UTF-8 would write \uFFFD in their place."));
        QCOMPARE(session.window->statusBar()->currentMessage(),
                 QString::fromUtf16(u"Bytes that are not UTF-8 show as \uFFFD, the first in line 2"));
        QCOMPARE(child->document()->findBlockByNumber(2).text(), QString::fromUtf16(u"int na\uFFFDve;"));
    }

    QTest::keyClick(child, Qt::Key_X);
    // A new helper keeps the question at saving apart from the notice at reopening, which the
    // first one recorded.
    ModalHelper question;
    if (!valid)
        question.answer(answer);
    session.action("saveAct")->trigger();
    QVERIFY(question.waitAnswered());
    QCOMPARE(readFile(path), saved);
    QCOMPARE(::encodingName(child->documentFormat().encoding), encoding);
    // Only Cancel leaves the x unsaved; both other answers end in a written file, and so does the
    // row that asks nothing.
    QCOMPARE(child->isWindowModified(), answer == QLatin1String("Cancel"));
    if (!valid) {
        QVERIFY2(question.seen.value(0).text.contains(QLatin1String("in line 2")), qPrintable(question.seen.value(0).text));
        // The cursor is still right after the x, even when keeping ISO 8859-1 changed the text of
        // the document back.
        QCOMPARE(child->textCursor().position(), 1);
    }
    if (answer == QLatin1String("Keep ISO 8859-1"))
        QCOMPARE(child->documentText(), QString::fromLatin1(saved).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    if (answer == QLatin1String("Save as UTF-8")) {
        // Asked once: the next save writes what the document holds.
        QTest::keyClick(child, Qt::Key_Y);
        session.action("saveAct")->trigger();
        // The cursor stayed after the x, so y comes second; mid(1) drops the x that saved already
        // begins with.
        QCOMPARE(readFile(path), "xy" + saved.mid(1));
        QCOMPARE(question.seen.size(), 1);
    }
}

// Chosen with the mouse from the File menu, Reopen leaves the document
// unmodified, with the keyboard's focus: the next key types into it. The file
// comes in a piece at a time, as a large file does.
void TestEditing::reopenedDocumentIsUnmodifiedAndFocused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cafe.cpp"));
    writeFile(path, "// caf\xC3\xA9\nint a;\nint b;\n");
    SmallLoadPieces pieces;
    Session session(path);
    // Named editor, not child, because a variable called child would hide the child<QMenu>()
    // function used two lines below.
    TsEditeurChild *editor = session.active();
    QMenuBar *bar = session.window->menuBar();
    auto *fileMenu = child<QMenu>(*session.window, "fileMenu");
    // The order counts: the file opens as UTF-8, so ISO 8859-1 comes first and UTF-8 is then a
    // real change back. The bytes are valid UTF-8, so neither step opens a box.
    for (const char *reopen : {"reopenLatin1Act", "reopenUtf8Act"}) {
        // The menu is opened and its entry chosen with real clicks. Calling trigger() would leave
        // out the menu taking the focus and giving it back, which is what this test is about.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(fileMenu->menuAction()).center());
        QTRY_VERIFY(fileMenu->isVisible());
        QTest::mouseClick(fileMenu, Qt::LeftButton, {}, fileMenu->actionGeometry(session.action(reopen)).center());
        QTRY_VERIFY(!fileMenu->isVisible());
        QTRY_VERIFY(!editor->isLoading());
        QVERIFY(!editor->isWindowModified());
        QCOMPARE(QApplication::focusWidget(), editor);
        // The key goes to whatever has the focus, not to the editor by name, as a real key press
        // would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
        QVERIFY(editor->documentText().startsWith(QLatin1Char('z')));
        QVERIFY(editor->isWindowModified());
        // Undo takes the document back to its unmodified state. Without it, the next turn of the
        // loop would find a modified document and be asked whether to save it.
        editor->document()->undo();
        QVERIFY(!editor->isWindowModified());
    }
}

// Characters outside the basic plane take two units in a QString and four bytes in UTF-8, but one
// column; this test compares all three on the same text.
void TestEditing::utf8Text()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.cpp"));
    writeFile(path, "// \xF0\x9F\x98\x80 \xE4\xB8\xAD\n\t\xE2\x82\xAC x;\n");
    Session session(path);
    TsEditeurChild *child = session.active();

    // Columns count characters: the emoji is one, as is each CJK character.
    QTest::keyClick(child, Qt::Key_End);
    // The line has two slashes, a space, the emoji, a space and one CJK character: six characters,
    // so the end is column 7, although the string is seven units long. Three steps left cross the
    // CJK character, the space and the whole emoji, to column 4.
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : 1 - Col : 7 "));
    QTest::keyClick(child, Qt::Key_Left);
    QTest::keyClick(child, Qt::Key_Left);
    QTest::keyClick(child, Qt::Key_Left);
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : 1 - Col : 4 "));

    // A new line copies the indentation before the euro sign.
    QTest::keyClick(child, Qt::Key_Down);
    QTest::keyClick(child, Qt::Key_End);
    QTest::keyClick(child, Qt::Key_Return);
    type(child, QString::fromUtf16(u"\U0001F600"));
    QCOMPARE(child->document()->findBlockByNumber(2).text(), QString::fromUtf16(u"\t\U0001F600"));
    // The copied tab is column 1 and the emoji column 2, which leaves the cursor in column 3.
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : 3 - Col : 3 "));
    session.action("saveAct")->trigger();
    QCOMPARE(readFile(path), QByteArray("// \xF0\x9F\x98\x80 \xE4\xB8\xAD\n\t\xE2\x82\xAC x;\n\t\xF0\x9F\x98\x80\n"));
}

// Where fileStays is false, the fault itself has removed the file, so there is nothing to compare.
// An empty reason means that only the beginning of the message is checked.
void TestEditing::failedWriteKeepsFileAndDocument_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("fileStays"); // the file is still there, as it was
    QTest::addColumn<QString>("reason"); // the system's words in the box, when known
    QTest::newRow("folder in place of the file") << "folder" << false << "";
    QTest::newRow("file in place of its folder") << "not a folder" << false << "";
    QTest::newRow("folder removed") << "no folder" << false << "";
    QTest::newRow("disk full half-way") << "size limit" << true << "File too large";
    QTest::newRow("file system full") << "full" << true << "No space left on device";
    QTest::newRow("read-only file system") << "read-only" << true << "";
    QTest::newRow("immutable file") << "immutable" << true << "";
}

// Loads and edits a file in good order, brings in one fault, and saves. The save must say why it
// failed and leave the document modified with its text and path.
void TestEditing::failedWriteKeepsFileAndDocument()
{
    QFETCH(QString, fault);
    QFETCH(bool, fileStays);
    QTemporaryDir dir;
    // A file system of its own, for the faults that need one.
    std::unique_ptr<ScratchFileSystem> disk;
    // Set up before the source folder is made, so that the folder and the file lie on the new file
    // system. Where none can be mounted, the row is skipped, not failed.
    if (fault == QLatin1String("full") || fault == QLatin1String("read-only")) {
        disk = std::make_unique<ScratchFileSystem>(dir.path());
        if (!disk->mounted())
            QSKIP(qPrintable("cannot mount a file system here: " + disk->error));
    }
    const QString folder = dir.filePath(QStringLiteral("src"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/main.cpp");
    // With 50 b and 6000 c added to these 3000 bytes, the document comes to 9050 bytes, more than
    // twice the 4096 allowed in the size limit row, so that write breaks off part of the way
    // through.
    const QByteArray original(3000, 'a');
    writeFile(path, original);

    Session session(path);
    TsEditeurChild *child = session.active();
    QTest::keyClicks(child, QString(50, QLatin1Char('b')));
    child->insertPlainText(QString(6000, QLatin1Char('c'))); // less than the file buffer
    const QString typed = child->documentText();

    // Declared after the temporary folder, so they are destroyed before it is removed. They are
    // made only below, once the file has been loaded and edited, so that the fault meets the save
    // alone.
    std::unique_ptr<FileSizeLimit> limit;
    std::unique_ptr<ImmutableFile> immutable;
    if (fault == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
    } else if (fault == QLatin1String("not a folder")) {
        QVERIFY(QDir(folder).removeRecursively());
        writeFile(folder, "x");
    } else if (fault == QLatin1String("no folder")) {
        QVERIFY(QDir(folder).removeRecursively());
    } else if (fault == QLatin1String("size limit")) {
        limit = std::make_unique<FileSizeLimit>(4096);
    } else if (fault == QLatin1String("full")) {
        QVERIFY(disk->fill());
    } else if (fault == QLatin1String("read-only")) {
        QVERIFY(disk->makeReadOnly());
    } else {
        // The last branch takes the "immutable" row, and would also take a fault name that none of
        // the branches above knows.
        immutable = std::make_unique<ImmutableFile>(path);
        if (!immutable->set)
            QSKIP("this file system or user cannot make a file immutable");
    }

    ModalHelper boxes;
    boxes.answer(QStringLiteral("OK"));
    session.action("saveAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    // Ends the size limit as soon as the save is over, so that it does not reach what the rest of
    // the test does.
    limit.reset();

    QCOMPARE(boxes.seen.value(0).title, QStringLiteral("MDI"));
    QVERIFY2(boxes.seen.value(0).text.startsWith("Cannot write file " + path + ":\n"), qPrintable(boxes.seen.value(0).text));
    QFETCH(QString, reason);
    if (!reason.isEmpty())
        QCOMPARE(boxes.seen.value(0).text, "Cannot write file " + path + ":\n" + reason + ".");
    QVERIFY(child->isWindowModified());
    QCOMPARE(child->documentText(), typed);
    QCOMPARE(child->documentFile(), path);
    QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("Ready"));
    if (fileStays) {
        QCOMPARE(readFile(path), original);
        // No half-written copy left.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"main.cpp"});
    }
}

void TestEditing::savedPathIsCanonical()
{
    Session session;
    // The folder has to exist: the system resolves "sub/.." step by step and fails on a missing
    // "sub".
    QVERIFY(QDir().mkdir(session.file(QStringLiteral("sub"))));
    TsEditeurChild *child = session.newDocument();
    QVERIFY(child->writeDocument(session.file(QStringLiteral("sub/../saved.cpp"))));
    // canonicalFilePath() gives an empty string for a file that does not exist, so it is asked
    // only after the write has made the file.
    QCOMPARE(child->documentFile(), QFileInfo(session.file(QStringLiteral("saved.cpp"))).canonicalFilePath());
    QCOMPARE(child->windowTitle(), QStringLiteral("saved.cpp[*]"));
}

// Saves through a link onto a file with narrow permissions. Replacing the link by a new file would
// fail the first check, and replacing the target by one with default permissions could fail the
// third.
void TestEditing::saveKeepsLinksAndPermissions()
{
    Session session;
    const QString target = session.file(QStringLiteral("real.cpp"));
    const QString link = session.file(QStringLiteral("link.cpp"));
    writeFile(target, "int a;\n");
    // This is mode 0640. A new file under the common umask of 022 would get 0644 instead, so lost
    // permissions would show as an extra right to read.
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(target, mode));
    QVERIFY(QFile::link(target, link));

    TsEditeurChild *child = session.newDocument();
    child->setPlainText(QStringLiteral("int b;\n"));
    QVERIFY(child->writeDocument(link));

    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), QByteArray("int b;\n"));
    // QFile::permissions() also reports what the current user may do, in bits of their own. The
    // mask drops these, since mode does not hold them.
    QCOMPARE(QFile::permissions(target) & 0x7077, mode); // owner, group and others
    QCOMPARE(child->documentFile(), QFileInfo(target).canonicalFilePath());
}

void TestEditing::unreadableFileIsReported()
{
    QTemporaryDir dir;
    // The folder "missing" is never made, so the system's answer is "No such file or directory".
    const QString path = dir.filePath(QStringLiteral("missing/main.cpp"));
    ModalHelper boxes;
    // Queued before the Session is built, since its constructor opens the file and so brings up
    // the box.
    boxes.answer(QStringLiteral("OK"));
    Session session(path);
    QVERIFY(boxes.waitAnswered());

    QCOMPARE(boxes.seen.value(0).title, QStringLiteral("MDI"));
    QCOMPARE(boxes.seen.value(0).text, "Cannot read file " + path + ":\nNo such file or directory.");
    // The window may close its empty child only once events run, so the check is repeated for a
    // while.
    QTRY_VERIFY(session.area->subWindowList().isEmpty());
    QCOMPARE(session.label("positionLabel").trimmed(), QString());
    QCOMPARE(session.label("modeLabel").trimmed(), QString());
    QVERIFY(!session.action("saveAct")->isEnabled());
}

// A file of the system says it holds nothing and holds a few lines.
void TestEditing::fileOfUnknownSizeIsReadWhole()
{
    const QString path = QStringLiteral("/proc/self/limits");
    // Makes sure of what the test rests on: the file reports size 0 and yet has content. A loader
    // that trusted the size would show an empty document.
    QCOMPARE(QFileInfo(path).size(), 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("Limit"));

    TsEditeurChild child("UTF-8");
    QVERIFY(child.loadDocument(path));
    QCOMPARE(child.documentText().toUtf8(), bytes);
}

// The file named on the command line, read on a thread of its own while the
// window is built, loads as if read then, errors included; a read of another
// file, or for a platform that reads files otherwise, is left alone.
void TestEditing::readAheadLoadsLikeARead_data()
{
    QTest::addColumn<QString>("readFirst"); // "it", "another file", "for Windows"
    QTest::addColumn<QString>("kind");      // what the file opened is
    QTest::newRow("the file") << "it" << "text";
    QTest::newRow("another file") << "another file" << "text";
    QTest::newRow("the file for Windows") << "for Windows" << "text";
    QTest::newRow("a missing file") << "it" << "missing";
    QTest::newRow("a named pipe") << "it" << "pipe";
}

void TestEditing::readAheadLoadsLikeARead()
{
    QFETCH(QString, readFirst);
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.cpp"));
    const QString other = dir.filePath(QStringLiteral("other.cpp"));
    const QByteArray bytes("// \xC3\xA9\r\nint main() {}\n");
    writeFile(other, "int other;\n");
    if (kind == QLatin1String("text"))
        writeFile(path, bytes);
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Path and platform together identify a read. The "another file" row changes the first and the
    // "for Windows" row the second, and in both the window must read the file by itself.
    const QString readPath = readFirst == QLatin1String("another file") ? other : path;
    const Platform readPlatform = readFirst == QLatin1String("for Windows") ? Platform::windows() : Platform::native();
    // Comes before the Session, whose constructor loads the path and may find this read.
    readAhead(readPath, readPlatform);

    ModalHelper boxes;
    if (kind != QLatin1String("text"))
        boxes.answer(QStringLiteral("OK"));
    Session session(path);
    if (kind == QLatin1String("text")) {
        TsEditeurChild *child = session.active();
        QVERIFY(child);
        QCOMPARE(child->documentText(), QStringLiteral("// \u00e9\nint main() {}\n"));
        // The first line ends in CR LF and the second in LF, so the saved bytes match only if each
        // line's end came through the load.
        QVERIFY(child->documentFormat().mixedLineEnds);
        QVERIFY(child->saveDocument());
        QCOMPARE(readFile(path), bytes);
    } else {
        QVERIFY(boxes.waitAnswered());
        QCOMPARE(boxes.seen.last().text, "Cannot read file " + path + ":\n"
                                             + (kind == QLatin1String("pipe") ? QStringLiteral("not a regular file")
                                                                               : QStringLiteral("No such file or directory"))
                                             + '.');
    }
    // Taken by the load, or still waiting for its own.
    QCOMPARE(takeReadAhead(readPath, readPlatform).has_value(), readFirst != QLatin1String("it"));
}

// An empty command stands for closing the window itself, which has no action to trigger here.
void TestEditing::cancelStopsClosing_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Close All") << "closeAllAct";
    QTest::newRow("Exit") << "exitAct";
    QTest::newRow("closing the window") << "";
}

// Cancel on the first of three modified documents: no other box, nothing closes.
void TestEditing::cancelStopsClosing()
{
    QFETCH(QString, command);
    Session session;
    for (int i = 0; i < 3; ++i)
        QTest::keyClicks(session.newDocument(), QStringLiteral("edited"));

    ModalHelper boxes;
    // Were the others to ask too, they would be answered No and dropped.
    for (const char *answer : {"Cancel", "No", "No"})
        boxes.answer(QString::fromLatin1(answer));
    // close() returns false when the window refuses its close event, which is what Cancel must
    // lead to.
    if (command.isEmpty())
        QVERIFY(!session.window->close());
    else
        session.action(command.toLatin1().constData())->trigger();

    // waitAnswered() is not called, because two of the three answers are meant to stay unused.
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(session.children().size(), 3);
    for (TsEditeurChild *child : session.children())
        QCOMPARE(child->documentText(), QStringLiteral("edited"));
    QVERIFY(session.window->isVisible());
}

// The atStartUp column chooses between a path given when the window is built and one chosen
// through Open.
void TestEditing::nonRegularFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("atStartUp");
    QTest::newRow("named pipe, start-up") << "pipe" << true;
    QTest::newRow("named pipe, Open") << "pipe" << false;
    QTest::newRow("folder, start-up") << "folder" << true;
    QTest::newRow("device, Open") << "device" << false;
}

// Nothing but a regular file is read: a named pipe would block for good.
void TestEditing::nonRegularFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, atStartUp);
    QTemporaryDir dir;
    // Not const, because the device row replaces it with a path outside the temporary folder.
    QString path = dir.filePath(kind);
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        path = QStringLiteral("/dev/zero");

    // The text is the same both ways of opening; it gives the program's own reason, not a system
    // error.
    QCOMPARE(refusalOfOpening(path, atStartUp), "Cannot read file " + path + ":\nnot a regular file.");
}

// Ctrl+F6, Ctrl+Shift+F6 and Ctrl+F4 from an editor, before and after the
// Window menu has been opened.
void TestEditing::windowKeysWork()
{
    Session session;
    QList<TsEditeurChild *> children;
    for (int i = 0; i < 4; ++i)
        children << session.newDocument();
    // Found once and used in the second turn of the loop; until popup() is called, the menu has
    // not been shown.
    QMenu *windowMenu = child<QMenu>(*session.window, QStringLiteral("windowMenu"));

    // The first turn uses the keys with the menu never opened, the second after it was shown and
    // hidden. Each turn closes one child, so four become three and then two, and the second turn
    // still has another child to move to.
    for (bool menuOpened : {false, true}) {
        if (menuOpened) {
            windowMenu->popup(QPoint());
            QVERIFY(QTest::qWaitForWindowExposed(windowMenu));
            windowMenu->hide();
        }
        TsEditeurChild *start = session.active();
        start->setFocus();
        QTest::keyClick(start, Qt::Key_F6, Qt::ControlModifier);
        QVERIFY(session.active() != start);
        // Sent to the child that is now active, and expected to lead back to where the turn began.
        QTest::keyClick(session.active(), Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(session.active(), start);
        const qsizetype before = session.children().size();
        QTest::keyClick(start, Qt::Key_F4, Qt::ControlModifier);
        // The child may go only after events have run, hence the repeated check.
        QTRY_COMPARE(session.children().size(), before - 1);
    }
}

// A tab always reaches the next multiple of three columns.
void TestEditing::tabsAdvanceToTheNextStop()
{
    Session session;
    TsEditeurChild *child = session.newDocument();
    // In the first line, the tab starts at column 2 and must end at 3, where X stands after "abc"
    // in the second. In the third, it starts at 5 and must end at 6, where Y stands after "abcdef"
    // in the fourth.
    child->setPlainText(QStringLiteral("ab\tX\nabcX\nabcde\tY\nabcdefY"));
    // The left edge of the cursor before the given column of a block, counted in characters, a tab
    // being one.
    const auto x = [&](int block, int column) {
        QTextCursor cursor(child->document()->findBlockByNumber(block));
        cursor.setPosition(cursor.position() + column);
        return child->cursorRect(cursor).left();
    };
    QCOMPARE(x(0, 3), x(1, 3));
    QCOMPARE(x(2, 6), x(3, 6));
}

// Every line is as high as the others, right below the one before; Shift+Return
// adds a line, as Return does, and a long line never shown yet already widens
// the document.
void TestEditing::linesStandBelowEachOther()
{
    // The document has 2001 lines: 2000 short ones and, at the very end and out of view, one with
    // 400 tabs.
    Session session;
    TsEditeurChild *child = session.newDocument();
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    lines << QString(400, u'\t') + QStringLiteral("end");
    child->setPlainText(lines.join(u'\n'));
    // The scroll bar's maximum plus the visible width is the full width of the document, which
    // must cover 400 tab stops although the line that needs them has not been drawn.
    QVERIFY(child->horizontalScrollBar()->maximum() + child->viewport()->width() >= 400 * child->tabStopDistance());

    QTextDocument *document = child->document();
    const auto top = [&](int block) {
        return document->documentLayout()->blockBoundingRect(document->findBlockByNumber(block)).top();
    };
    const qreal step = top(1) - top(0);
    QVERIFY(step > 0);
    // Compares a far line with a multiple of one step, so that a small error per line would add up
    // and show.
    QCOMPARE(top(1500), top(0) + 1500 * step);

    QTextCursor cursor(document->findBlockByNumber(10));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    child->setTextCursor(cursor);
    QTest::keyClick(child, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(document->blockCount(), 2002);
    QCOMPARE(document->findBlockByNumber(11).text(), QStringLiteral("ne 10"));
    QCOMPARE(top(11), top(10) + step);
    QCOMPARE(top(12), top(10) + 2 * step);
    // The line that was number 1500 is now 1501 and must have moved down by exactly one step.
    QCOMPARE(top(1501), top(0) + 1501 * step);
    // A click on the line it added lands there.
    const QPointF second(document->documentMargin() + 1 - child->horizontalScrollBar()->value(),
                         top(10) + 1.5 * step - child->verticalScrollBar()->value());
    // The point was worked out in document coordinates, halfway down block 11 (one and a half
    // steps below the top of block 10) and one pixel in from the margin. The scroll bars' values
    // were subtracted because cursorForPosition() expects viewport coordinates.
    const QTextCursor clicked = child->cursorForPosition(second.toPoint());
    QCOMPARE(clicked.blockNumber(), 11);
    QCOMPARE(clicked.positionInBlock(), 0);

    // The cursor is still at the start of the new line, so Backspace joins it to the one above
    // again.
    QTest::keyClick(child, Qt::Key_Backspace);
    QCOMPARE(top(11), top(10) + step);

    // A larger font makes every line higher.
    QFont larger = child->font();
    larger.setPointSize(larger.pointSize() * 2);
    child->setFont(larger);
    // Measured anew, as lines laid out with the old font would still give the old step.
    const qreal largerStep = top(1) - top(0);
    QVERIFY(largerStep > step);
    QCOMPARE(top(1500), top(0) + 1500 * largerStep);
}

void TestEditing::askToSave_data()
{
    QTest::addColumn<bool>("untitled");
    QTest::addColumn<QStringList>("answers"); // the box, then the Save As dialog
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("onDisk");

    // The text is typed before the file's "old", so a saved file begins with "// new" and a line
    // end.
    QTest::newRow("Yes saves") << false << QStringList{"Yes"} << true << QByteArray("// new\nold");
    QTest::newRow("No drops the changes") << false << QStringList{"No"} << true << QByteArray("old");
    QTest::newRow("Cancel keeps the window") << false << QStringList{"Cancel"} << false << QByteArray("old");
    // A new document has no file, so Yes leads on to the Save As dialog; cancelling that must
    // cancel the closing too.
    QTest::newRow("Yes, then Save As cancelled") << true << QStringList{"Yes", "Cancel"} << false << QByteArray();
}

void TestEditing::askToSave()
{
    QFETCH(bool, untitled);
    QFETCH(QStringList, answers);
    QFETCH(bool, closed);
    QFETCH(QByteArray, onDisk);

    Session session;
    const QString path = session.file(QStringLiteral("old.cpp"));
    writeFile(path, "old");
    TsEditeurChild *child = untitled ? session.newDocument() : session.open(path);
    QVERIFY(child);
    QTest::keyClicks(child, QStringLiteral("// new"));
    QTest::keyClick(child, Qt::Key_Return);
    // Read before the closing, since the child may no longer exist afterwards.
    const QString name = child->displayName();

    ModalHelper boxes;
    // Answers are used in the order they were queued: the first for the box, the second for the
    // dialog that Yes opens.
    for (const QString &answer : answers)
        boxes.answer(answer);
    session.action("closeAct")->trigger();
    QVERIFY(boxes.waitAnswered());

    QCOMPARE(boxes.seen.value(0).title, QStringLiteral("MDI"));
    QCOMPARE(boxes.seen.value(0).text, "'" + name + "' has been modified.\nDo you want to save your changes?");
    QTRY_COMPARE(session.area->subWindowList().size(), closed ? 0 : 1);
    if (!untitled)
        QCOMPARE(readFile(path), onDisk);
    // The file written at the start is still the only one in the folder, so the cancelled dialog
    // has saved nothing.
    if (untitled)
        QCOMPARE(QDir(session.files.path()).entryList(QDir::Files), QStringList{"old.cpp"});
}

void TestEditing::openingAnOpenFileActivatesIt()
{
    Session session;
    const QString path = session.file(QStringLiteral("a.cpp"));
    writeFile(path, "int a;\n");
    QVERIFY(QFile::link(path, session.file(QStringLiteral("link.cpp"))));

    TsEditeurChild *a = session.open(path);
    QVERIFY(a);
    QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("File loaded"));
    // The text now differs from the file, so a second reading would lose "edited " and fail the
    // comparison in the loop.
    QTest::keyClicks(a, QStringLiteral("edited "));
    TsEditeurChild *other = session.newDocument();
    QCOMPARE(session.active(), other);

    // The same file, through "..", and through a link: no second child, no re-reading.
    QVERIFY(QDir().mkdir(session.file(QStringLiteral("sub"))));
    for (const char *name : {"a.cpp", "sub/../a.cpp", "link.cpp"}) {
        // The list is in creation order, so the last entry is the new document. It is made active
        // in each turn, so that open() has to bring the first child forward again.
        session.area->setActiveSubWindow(session.area->subWindowList().constLast());
        QCOMPARE(session.open(session.file(QLatin1String(name))), a);
        QCOMPARE(session.children().size(), 2);
        QCOMPARE(a->documentText(), QStringLiteral("edited int a;\n"));
    }
}

void TestEditing::openDialogStartFolder()
{
    Session session;
    QVERIFY(QDir().mkdir(session.file(QStringLiteral("lib"))));
    const QString path = session.file(QStringLiteral("lib/x.cpp"));
    writeFile(path, "x");
    session.open(path);

    QString startFolder;
    // Opens the same path a second time, just to learn the folder the dialog starts in, which must
    // be that of the active document.
    session.open(path, &startFolder);
    QCOMPARE(startFolder, QFileInfo(path).absolutePath());
}

void TestEditing::enabledStatesFollowTheActiveChild()
{
    Session session;
    const QStringList documentCommands{"saveAct", "saveAsAct", "pasteAct", "findAct", "replaceAct", "repeatAct",
                                       "goToLineAct", "closeAct", "closeAllAct", "tileAct", "tileHorizontalAct",
                                       "cascadeAct", "arrangeAct", "nextAct", "previousAct"};
    // Returns the names of the enabled actions in the order given, so that one comparison covers
    // the whole list, and an empty result means that none is enabled.
    auto enabled = [&](const QStringList &names) {
        QStringList list;
        for (const QString &name : names)
            if (session.action(qPrintable(name))->isEnabled())
                list << name;
        return list;
    };

    TsEditeurChild *child = session.newDocument();
    QCOMPARE(enabled(documentCommands), documentCommands);
    QVERIFY(session.action("separatorAct")->isVisible());
    // With nothing selected there is nothing to cut or copy, and an untouched document has nothing
    // to undo.
    QCOMPARE(enabled({"cutAct", "copyAct", "undoAct"}), QStringList());

    QTest::keyClicks(child, QStringLiteral("abc"));
    QCOMPARE(enabled({"cutAct", "copyAct", "undoAct"}), QStringList{"undoAct"});
    // Selects the c, which enables Cut and Copy. Cutting it leaves "ab", two pastes make "abcc",
    // and one Undo takes back only the second paste, since each paste is a step of its own.
    QTest::keyClick(child, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(enabled({"cutAct", "copyAct"}), (QStringList{"cutAct", "copyAct"}));
    session.action("cutAct")->trigger();
    QCOMPARE(child->documentText(), QStringLiteral("ab"));
    session.action("pasteAct")->trigger();
    session.action("pasteAct")->trigger();
    QCOMPARE(child->documentText(), QStringLiteral("abcc"));
    session.action("undoAct")->trigger();
    QCOMPARE(child->documentText(), QStringLiteral("abc"));
    QVERIFY(session.action("redoAct")->isEnabled());

    ModalHelper boxes;
    // Without this answer, Close All would wait on the question about unsaved changes.
    boxes.answer(QStringLiteral("No")); // the document is modified
    session.action("closeAllAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    QTRY_COMPARE(enabled(documentCommands), QStringList());
    QVERIFY(!session.action("separatorAct")->isVisible());
    // No document, no position or typing mode.
    QCOMPARE(session.label("positionLabel").trimmed(), QString());
    QCOMPARE(session.label("modeLabel").trimmed(), QString());
}

void TestEditing::windowMenuListsChildren()
{
    Session session;
    QList<TsEditeurChild *> children;
    // Eleven children, so that the entries go past the nine that can have a single digit as their
    // shortcut.
    for (int i = 0; i < 11; ++i)
        children << session.newDocument();
    session.area->setActiveSubWindow(session.area->subWindowList(QMdiArea::CreationOrder).at(4));

    QMenu *menu = child<QMenu>(*session.window, "windowMenu");
    // The menu is filled when it is about to show. Emitting the signal by hand does this without
    // opening the menu.
    emit menu->aboutToShow();
    const QList<QAction *> actions = menu->actions();
    // The children's entries are the last eleven actions, and the separator stands right before
    // them, twelfth from the end.
    const QList<QAction *> numbered = actions.mid(actions.size() - 11);
    QVERIFY(actions.at(actions.size() - 12)->isSeparator());
    QVERIFY(actions.at(actions.size() - 12)->isVisible());
    for (int i = 0; i < 11; ++i) {
        // Index 8 gives "&9 name", with the digit as shortcut, and index 9 gives "10 name",
        // without one. Entry 4 is checked, as the fifth child was made active above.
        const QString expected = (i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2"))
                                     .arg(i + 1)
                                     .arg(children.at(i)->displayName());
        QCOMPARE(numbered.at(i)->text(), expected);
        QCOMPARE(numbered.at(i)->isChecked(), i == 4);
    }

    numbered.at(9)->trigger();
    QCOMPARE(session.active(), children.at(9));

    // Rebuilt on every opening: one entry fewer after a close.
    session.action("closeAct")->trigger();
    emit menu->aboutToShow();
    // Only the size of the earlier list is used here; the actions it points to may have been
    // deleted when the menu was filled again.
    QCOMPARE(menu->actions().size(), actions.size() - 1);
}

// The area is 600 high, which gives three children 200 each. With 300 for the second, the tops are
// 0, 200 and 500, and the third reaches to 700, below the visible area.
void TestEditing::horizontalTile_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<int>("tallMinimum"); // minimum height of the second child, 0 for none
    QTest::addColumn<QList<int>>("heights");
    QTest::newRow("maximised children turn normal") << true << 0 << QList<int>{200, 200, 200};
    QTest::newRow("normal children") << false << 0 << QList<int>{200, 200, 200};
    QTest::newRow("a tall child pushes the others down") << false << 300 << QList<int>{200, 300, 200};
}

void TestEditing::horizontalTile()
{
    QFETCH(bool, maximised);
    QFETCH(int, tallMinimum);
    QFETCH(QList<int>, heights);
    Session session;
    session.area->setFixedSize(800, 600);
    for (int i = 0; i < 3; ++i)
        session.newDocument();
    const QList<QMdiSubWindow *> frames = session.area->subWindowList(QMdiArea::CreationOrder);
    // New documents open maximised, so this holds before the rows part; Cascade then turns the
    // children to normal size for the rows that need it.
    QCOMPARE(session.area->currentSubWindow()->isMaximized(), true);
    if (!maximised)
        session.action("cascadeAct")->trigger();
    if (tallMinimum)
        frames.at(1)->widget()->setMinimumHeight(tallMinimum);

    session.action("tileHorizontalAct")->trigger();

    int top = 0;
    for (int i = 0; i < 3; ++i) {
        // A maximised child has to be turned normal first, or its geometry would be that of the
        // whole area.
        QVERIFY(!frames.at(i)->isMaximized());
        QCOMPARE(frames.at(i)->geometry(), QRect(0, top, 800, heights.at(i)));
        top += heights.at(i);
    }
}

void TestEditing::arrangeIconsLinesUpMinimised()
{
    Session session;
    session.area->setFixedSize(800, 600);
    for (int i = 0; i < 3; ++i)
        session.newDocument();
    session.action("cascadeAct")->trigger();
    const QList<QMdiSubWindow *> frames = session.area->subWindowList(QMdiArea::CreationOrder);
    frames.at(0)->showMinimized();
    frames.at(2)->showMinimized();
    // Taken after the other two are minimised, to show that the command leaves a normal child
    // where it is.
    const QRect normal = frames.at(1)->geometry();

    session.action("arrangeAct")->trigger();
    const int bottom = session.area->viewport()->height();
    QCOMPARE(frames.at(0)->geometry().topLeft(), QPoint(0, bottom - frames.at(0)->height()));
    // The third child stands right next to the first at the bottom: the normal child between them
    // in creation order takes up no place in the row.
    QCOMPARE(frames.at(2)->geometry().topLeft(), QPoint(frames.at(0)->width(), bottom - frames.at(2)->height()));
    QCOMPARE(frames.at(1)->geometry(), normal);
}

// Positions are counted in characters from the start of the whole text, line ends included. Key
// and modifiers are stored as int and turned back into Qt's types in the test.
void TestEditing::indentation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedPosition");

    const int none = Qt::NoModifier;
    // Two tabs are copied: the cursor goes from 3, past the new line end and both tabs, to 6.
    QTest::newRow("two tabs") << "\t\tx" << 3 << int(Qt::Key_Return) << none << "\t\tx\n\t\t" << 6;
    // The copy has the same blanks but with the tab moved before the two spaces, and the cursor
    // ends at 4 + 1 + 3 = 8.
    QTest::newRow("spaces then tab: tabs first") << "  \tx" << 4 << int(Qt::Key_Return) << none << "  \tx\n\t  " << 8;
    // Six characters in, after "ab": a line end and four spaces are added, which gives 11, and
    // "cd" follows the copied blanks.
    QTest::newRow("middle of a line") << "    abcd" << 6 << int(Qt::Key_Return) << none << "    ab\n    cd" << 11;
    // Only blanks before the cursor are copied. Here there are none, so x keeps its four spaces
    // instead of getting eight.
    QTest::newRow("before the first character") << "    x" << 0 << int(Qt::Key_Return) << none << "\n    x" << 1;
    QTest::newRow("empty line") << "" << 0 << int(Qt::Key_Return) << none << "\n" << 1;
    QTest::newRow("text at the start") << "x  " << 3 << int(Qt::Key_Return) << none << "x  \n" << 4;
    // The run of blanks stops at the no-break space, so one space is copied, not three characters:
    // 4 + 1 + 1 = 6.
    QTest::newRow("no-break space ends the run") << QString::fromUtf16(u" \u00A0 x") << 4 << int(Qt::Key_Return)
                                                 << none << QString::fromUtf16(u" \u00A0 x\n ") << 6;
    QTest::newRow("keypad Enter copies nothing") << "\tx" << 2 << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                                 << "\tx\n" << 3;
    // The cursor is in the line "b", which has no indentation; the two spaces of the line above
    // must not be taken.
    QTest::newRow("Shift+Return copies from the line it breaks")
        << "  a\nb" << 5 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "  a\nb\n" << 6;
    QTest::newRow("Ctrl+Return breaks nothing, copies nothing")
        << "\tx" << 2 << int(Qt::Key_Return) << int(Qt::ControlModifier) << "\tx" << 2;
    QTest::newRow("Alt+Return breaks nothing, copies nothing")
        << "  x" << 3 << int(Qt::Key_Return) << int(Qt::AltModifier) << "  x" << 3;
    QTest::newRow("Shift+Return in the first line") << "  a" << 3 << int(Qt::Key_Return)
                                                     << int(Qt::ShiftModifier) << "  a\n  " << 6;
}

void TestEditing::indentation()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QFETCH(int, expectedPosition);

    Session session;
    TsEditeurChild *child = session.newDocument();
    child->setPlainText(text);
    // setPlainText() leaves the cursor at the start, so the row's position has to be set before
    // the key is pressed.
    QTextCursor cursor = child->textCursor();
    cursor.setPosition(position);
    child->setTextCursor(cursor);

    QTest::keyClick(child, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(child->documentText(), expected);
    QCOMPARE(child->textCursor().position(), expectedPosition);
}

void TestEditing::insertTogglesOverwrite()
{
    Session session;
    TsEditeurChild *first = session.newDocument();
    // Leaves the cursor at the start, so the z typed in overwrite mode takes the place of the a.
    first->setPlainText(QStringLiteral("abc"));

    QTest::keyClick(first, Qt::Key_Insert);
    QCOMPARE(session.label("modeLabel"), QStringLiteral(" RWR "));
    QTest::keyClick(first, Qt::Key_Z);
    QCOMPARE(first->documentText(), QStringLiteral("zbc"));

    // A new child types in insert mode; going back shows the first one's mode.
    TsEditeurChild *second = session.newDocument();
    // The mode belongs to each child, so the label has to change with the active child and not
    // only with the Insert key.
    QCOMPARE(session.label("modeLabel"), QStringLiteral(" INS "));
    QVERIFY(!second->overwriteMode());
    session.area->activatePreviousSubWindow();
    QCOMPARE(session.active(), first);
    QCOMPARE(session.label("modeLabel"), QStringLiteral(" RWR "));

    QTest::keyClick(first, Qt::Key_Insert);
    QCOMPARE(session.label("modeLabel"), QStringLiteral(" INS "));
    QTest::keyClick(first, Qt::Key_Y);
    // Back in insert mode, y goes in after the z and the b stays.
    QCOMPARE(first->documentText(), QStringLiteral("zybc"));
}

void TestEditing::positionIndicator()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pos.cpp"));
    writeFile(path, "ab\n\tcd\n");
    Session session(path);
    TsEditeurChild *child = session.active();
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : 1 - Col : 1 "));

    // The moves build on each other, each starting where the one before ended, so their order is
    // part of the test.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *label;
    } moves[] = {
        {Qt::Key_End, Qt::NoModifier, " Line : 1 - Col : 3 "},
        {Qt::Key_Right, Qt::NoModifier, " Line : 2 - Col : 1 "},
        {Qt::Key_Right, Qt::NoModifier, " Line : 2 - Col : 2 "}, // a tab is one column
        {Qt::Key_End, Qt::ShiftModifier, " Line : 2 - Col : 4 "}, // the moving end of a selection
        {Qt::Key_End, Qt::ControlModifier, " Line : 3 - Col : 1 "},
    };
    for (const auto &move : moves) {
        QTest::keyClick(child, move.key, move.modifiers);
        QCOMPARE(session.label("positionLabel"), QString::fromLatin1(move.label));
    }
    // A click moves it too.
    const QRect start = child->cursorRect(QTextCursor(child->document()));
    QTest::mouseClick(child->viewport(), Qt::LeftButton, {}, start.center());
    QCOMPARE(session.label("positionLabel"), QStringLiteral(" Line : 1 - Col : 1 "));
}

// Provides main() with a QApplication, which widgets need. The generated file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
