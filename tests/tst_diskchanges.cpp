// Files changed on disk by other programs while they are open: read again
// when the document holds no edits, a bar inside the document when it does,
// and Save asking before it writes over such a change. Real files, the real
// QFileSystemWatcher, sed and diff.

#include "fixtures.h"

#include "editor/diffview.h"
#include "editor/filechangedbar.h"
#include "editor/tsediteurchild.h"
#include "shell/tessalywindow.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creation order lets the tests take entry i for the i-th path given to the window. A frame whose
// widget is of another class gives a null entry.
QList<TsEditeurChild *> documentsOf(const TessalyWindow &window)
{
    QList<TsEditeurChild *> list;
    for (QMdiSubWindow *frame : window.findChild<QMdiArea *>()->subWindowList(QMdiArea::CreationOrder))
        list.append(qobject_cast<TsEditeurChild *>(frame->widget()));
    return list;
}

// Another program writes the file: in place, by a new file renamed over it,
// or with sed -i (which renames too).
void changeOnDisk(const QString &path, const QByteArray &bytes, const QString &how)
{
    // A value of how other than these two leaves the file alone; readAgain runs sed itself. A
    // QVERIFY that fails in here ends only this helper, and the calling test goes on.
    if (how == "in place") {
        writeFile(path, bytes);
    } else if (how == "renamed over") {
        // Written beside the target, so the rename stays within one file system and swaps the file
        // in one step.
        QFile temporary(path + ".new");
        QVERIFY(temporary.open(QIODevice::WriteOnly));
        temporary.write(bytes);
        // Closed before the rename, so the buffered bytes are in the file when it takes the
        // watched name.
        temporary.close();
        // The C function replaces an existing target, which QFile::rename refuses to do.
        QVERIFY(::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(path).constData()) == 0);
    }
}

// Tests the bar's own hidden flag: isVisible() would also be false whenever the window around it
// is not shown.
bool barShown(TsEditeurChild *child)
{
    return !child->fileChangedBar()->isHidden();
}

QString barText(TsEditeurChild *child)
{
    return child->fileChangedBar()->findChild<QLabel *>("fileChangedMessage")->text();
}

// The button must be visible, so the window has to be shown first. A box opened by the click may
// block until it is answered, so the answer has to be set up before calling this.
void click(TsEditeurChild *child, const char *button)
{
    QPushButton *pushed = child->fileChangedBar()->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY(pushed && pushed->isVisible());
    pushed->click();
}

// Looks for visible message boxes, modal or not, and then for a modal widget of any other class.
bool anyBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            return true;
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

class TestDiskChanges : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readAgain_data();
    void readAgain();
    void ownSaveNotReported();
    void modifiedGetsBar_data();
    void modifiedGetsBar();
    void saveAsksFirst();
    void removed();
    void twentyAtOnce();

private:
    // Folder of the files a test opens; it is deleted from the disk when init() puts a new one
    // here.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppFolder> app;
};

// Qt Test calls this before each test function and each data row, so no row finds the files an
// earlier one left.
void TestDiskChanges::init()
{
    dir = std::make_unique<QTemporaryDir>();
    app = std::make_unique<AppFolder>();
}

void TestDiskChanges::readAgain_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text"); // the document's, after

    const QByteArray lines = "first line\nsecond line\nthird line\nfourth line\n";
    // The copy is needed because replace() changes the array it is called on, and lines serves the
    // next row too.
    QTest::newRow("rewritten in place") << lines << QByteArray(lines).replace("first", "FIRST") << "in place"
                                        << "FIRST line\nsecond line\nthird line\nfourth line\n";
    QTest::newRow("replaced by rename") << lines << QByteArray(lines).replace("first", "FIRST") << "renamed over"
                                        << "FIRST line\nsecond line\nthird line\nfourth line\n";
    // The column after stays empty, as sed makes the new content itself. The bytes E9 and E8 are
    // not valid UTF-8 here, and the expected text has plain LF where the file has CR LF.
    QTest::newRow("sed -i, ISO 8859-1 with CR LF")
        << QByteArray("caf\xe9 first\r\nsecond\r\nthird cr\xe8me\r\nfourth\r\n") << QByteArray() << "sed"
        << "café FIRST\nsecond\nthird crème\nfourth\n";
}

// An unmodified document is read again at once, its caret and view where they
// were, in its own encoding and line ends, and the status bar says so.
void TestDiskChanges::readAgain()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, how);
    QFETCH(QString, text);
    const QString path = dir->filePath("calculatorform.cpp");
    writeFile(path, before);
    TessalyWindow window(app->dir.path(), QStringList{path}, app->dir.path());
    window.show();
    TsEditeurChild *child = documentsOf(window).value(0);
    QVERIFY(child);
    const DocumentFormat format = child->documentFormat();
    child->moveToLine(3, 3);
    const int scroll = child->verticalScrollBar()->value();
    // Set up before the file changes, so that the message cannot come unrecorded.
    QSignalSpy messages(window.statusBar(), &QStatusBar::messageChanged);

    // execute() waits for sed to end, so the file is already replaced when the waiting starts.
    if (how == "sed")
        QCOMPARE(QProcess::execute("sed", {"-i", "s/first/FIRST/", path}), 0);
    else
        changeOnDisk(path, after, how);
    // The watcher reports through the event loop, which this macro keeps running until the text
    // matches or its time is up.
    QTRY_COMPARE(child->documentText(), text);
    QVERIFY(!child->isWindowModified());
    QVERIFY(!barShown(child));
    QCOMPARE(child->textCursor().blockNumber(), 2);
    QCOMPARE(child->textCursor().positionInBlock(), 2);
    QCOMPARE(child->verticalScrollBar()->value(), scroll);
    QCOMPARE(child->documentFormat(), format);
    // Each recorded signal is a list of its arguments, and the message may stand anywhere among
    // them, before or after others.
    QVERIFY(messages.contains({QString("calculatorform.cpp changed on disk and was read again")}));

    // Watched still, after a rename over it too.
    if (how == "sed")
        QCOMPARE(QProcess::execute("sed", {"-i", "s/second/SECOND/", path}), 0);
    else
        changeOnDisk(path, QByteArray(after).replace("second", "SECOND"), how);
    // A rename puts a new file under the old name, so a watch tied to the first file would miss
    // this second change.
    QTRY_VERIFY(child->documentText().contains("SECOND"));
    // Saved again, it is the file another program wrote, byte for byte.
    child->document()->setModified(true);
    // No answer to a box is set up: what was read again must count as the known state of the file,
    // or this save would ask.
    QVERIFY(child->saveDocument());
    // Each accent is one byte again and each line ends in CR LF, though the document's text holds
    // neither.
    if (how == "sed")
        QCOMPARE(readFile(path), QByteArray("caf\xe9 FIRST\r\nSECOND\r\nthird cr\xe8me\r\nfourth\r\n"));
}

// What the program saves itself is no change by another: a document typed in
// right after its save shows no bar.
void TestDiskChanges::ownSaveNotReported()
{
    const QString mine = dir->filePath("mine.txt");
    const QString other = dir->filePath("other.txt");
    writeFile(mine, "mine\n");
    writeFile(other, "other\n");
    TessalyWindow window(app->dir.path(), QStringList{mine, other}, app->dir.path());
    window.show();
    TsEditeurChild *first = documentsOf(window).value(0);
    TsEditeurChild *second = documentsOf(window).value(1);
    // The caret is at the start, so the text becomes "saved mine".
    QTest::keyClicks(first, "saved ");
    QVERIFY(first->saveDocument());
    QTest::keyClicks(first, "then typed ");
    // The watcher's news of the save come before those of this change.
    writeFile(other, "changed by another\n");
    // Once the second document has the new text, the event loop has run and the news of the
    // earlier save has had its turn.
    QTRY_COMPARE(second->documentText(), QString("changed by another\n"));
    QVERIFY(!barShown(first));
    QVERIFY(first->isWindowModified());
    // Only the first typing was saved; "then typed " is in the document alone.
    QCOMPARE(readFile(mine), QByteArray("saved mine\n"));
}

void TestDiskChanges::modifiedGetsBar_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Keep Mine") << "keepMineButton";
    QTest::newRow("Reload") << "reloadButton";
    // One string holds both the button and the answer to its box; the test takes them apart with
    // startsWith and endsWith.
    QTest::newRow("Reload, cancelled") << "reloadButton cancelled";
    QTest::newRow("Show Differences") << "showDifferencesButton";
}

void TestDiskChanges::modifiedGetsBar()
{
    QFETCH(QString, answer);
    const QString path = dir->filePath("form.cpp");
    writeFile(path, "int a = 1;\nint b = 2;\n");
    TessalyWindow window(app->dir.path(), QStringList{path}, app->dir.path());
    window.show();
    TsEditeurChild *child = documentsOf(window).value(0);
    // Typed on a line of its own at the top. With b = 2 here and b = 3 on disk, the two versions
    // then differ in two places.
    QTest::keyClicks(child, "// mine");
    QTest::keyClick(child, Qt::Key_Return);
    const QString mine = child->documentText();
    changeOnDisk(path, "int a = 1;\nint b = 3;\n", "renamed over");
    QTRY_VERIFY(barShown(child));
    QCOMPARE(barText(child), QString("The file changed on disk."));
    QVERIFY(!anyBox());
    QCOMPARE(child->documentText(), mine);

    ModalHelper modal;
    if (answer == "keepMineButton") {
        click(child, "keepMineButton");
        QVERIFY(!barShown(child));
        // Chosen: the save asks nothing more.
        QVERIFY(child->saveDocument());
        QCOMPARE(readFile(path), mine.toUtf8());
    } else if (answer.startsWith("reloadButton")) {
        const bool cancelled = answer.endsWith("cancelled");
        // Set before the click, because the box opens during it and the test could not go on to
        // answer.
        modal.answer(cancelled ? "Cancel" : "Reload");
        click(child, "reloadButton");
        QVERIFY(modal.waitAnswered());
        QVERIFY(modal.seen.value(0).text.contains("The changes made in the document are lost."));
        // Cancel must leave the text, the modified state and the bar as they were; Reload changes
        // all three.
        QCOMPARE(child->documentText(), cancelled ? mine : QString("int a = 1;\nint b = 3;\n"));
        QCOMPARE(child->isWindowModified(), cancelled);
        QCOMPARE(barShown(child), cancelled);
    } else {
        click(child, "showDifferencesButton");
        DiffView *view = nullptr;
        // The search is part of the condition, so it is repeated until the view exists and is
        // visible.
        QTRY_VERIFY((view = window.findChild<DiffView *>()) && view->isVisible());
        QVERIFY(view->isReadOnly());
        const QStringList lines = view->toPlainText().split('\n');
        // The file on disk is the old side and the document the new one: "-" marks the other
        // program's b = 3, "+" what only the document has.
        QVERIFY2(lines.contains("+// mine") && lines.contains("-int b = 3;") && lines.contains("+int b = 2;"),
                 qPrintable(view->toPlainText()));
        // The canonical path, since the temporary folder may be reached through a symbolic link.
        QCOMPARE(lines.value(0), "--- " + QFileInfo(path).canonicalFilePath() + " (on disk)");
        QVERIFY(barShown(child));
        // Escape closes the differences, and the bar stays for the choice.
        QPointer<DiffView> closing = view;
        // The QPointer turns null only when the view is deleted, so hiding it would not be enough.
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!closing);
        QVERIFY(barShown(child));
    }
}

// Save never writes over another program's change without asking.
void TestDiskChanges::saveAsksFirst()
{
    const QString path = dir->filePath("asked.txt");
    writeFile(path, "theirs\n");
    TessalyWindow window(app->dir.path(), QStringList{path}, app->dir.path());
    TsEditeurChild *child = documentsOf(window).value(0);
    QTest::keyClicks(child, "mine ");
    // Nothing waits for the watcher between this write and the save, so the save has to find the
    // change by itself.
    writeFile(path, "changed by another\n");

    ModalHelper modal;
    modal.answer("Cancel");
    QVERIFY(!child->saveDocument());
    QVERIFY(modal.waitAnswered());
    QCOMPARE(modal.seen.value(0).text,
             QFileInfo(path).canonicalFilePath()
                 + " changed on disk since the document read it.\nSave the document over that change?");
    QCOMPARE(readFile(path), QByteArray("changed by another\n"));
    QVERIFY(child->isWindowModified());

    // The cancelled save settled nothing, so the same question comes a second time.
    modal.answer("Save Over It");
    QVERIFY(child->saveDocument());
    QVERIFY(modal.waitAnswered());
    // The document's own text replaces the file whole; nothing of the other program's change is
    // merged in.
    QCOMPARE(readFile(path), QByteArray("mine theirs\n"));
    QVERIFY(!child->isWindowModified());
}

// A file removed: the document stays, modified, with a bar; Save writes it again.
void TestDiskChanges::removed()
{
    const QString path = dir->filePath("gone.txt");
    writeFile(path, "still here\n");
    TessalyWindow window(app->dir.path(), QStringList{path}, app->dir.path());
    window.show();
    TsEditeurChild *child = documentsOf(window).value(0);
    QVERIFY(QFile::remove(path));
    QTRY_VERIFY(barShown(child));
    QCOMPARE(barText(child), QString("The file was removed or renamed away on disk; saving writes it again."));
    // The text is untouched, but no file holds it any more, so the document counts as unsaved.
    QVERIFY(child->isWindowModified());
    QCOMPARE(child->documentText(), QString("still here\n"));
    // The button exists but is hidden, as there is nothing on disk to read. The window is shown,
    // so the check does not pass merely for want of one.
    QVERIFY(!child->fileChangedBar()->findChild<QPushButton *>("reloadButton")->isVisible());
    QVERIFY(!anyBox());
    // The bar speaks in the window's font, not the document's fixed-pitch one.
    QCOMPARE(child->fileChangedBar()->font().family(), QApplication::font().family());
    // Were both families the same, the comparison before this one would prove nothing.
    QVERIFY(child->fileChangedBar()->font().family() != child->font().family());

    // No answer is set up here either: a missing file is written without a question.
    QVERIFY(child->saveDocument());
    QCOMPARE(readFile(path), QByteArray("still here\n"));
    QVERIFY(!barShown(child));
    QVERIFY(!child->isWindowModified());
}

// A checkout of twenty files: no box; each unmodified document read again,
// each modified one with its bar.
void TestDiskChanges::twentyAtOnce()
{
    QStringList paths;
    for (int i = 0; i < 20; ++i) {
        paths.append(dir->filePath(QString("file%1.cpp").arg(i)));
        writeFile(paths.last(), QString("int value%1 = 0;\n").arg(i).toUtf8());
    }
    TessalyWindow window(app->dir.path(), paths, app->dir.path());
    window.show();
    const QList<TsEditeurChild *> children = documentsOf(window);
    QCOMPARE(children.size(), 20);
    // Edits documents 0, 4, 8, 12 and 16, which makes five with a bar and fifteen to be read
    // again.
    for (int i = 0; i < 20; i += 4) {
        QTest::keyClicks(children.at(i), "// edited");
        QTest::keyClick(children.at(i), Qt::Key_Return);
    }
    // Odd files are written in place and even ones renamed over, so the edited five are all
    // replaced by rename while the others get both ways.
    for (int i = 0; i < 20; ++i)
        changeOnDisk(paths.at(i), QString("int value%1 = 1;\n").arg(i).toUtf8(), i % 2 ? "in place" : "renamed over");
    for (int i = 0; i < 20; ++i) {
        if (i % 4 == 0) {
            QTRY_VERIFY(barShown(children.at(i)));
            QVERIFY(children.at(i)->documentText().startsWith("// edited\n"));
        } else {
            QTRY_COMPARE(children.at(i)->documentText(), QString("int value%1 = 1;\n").arg(i));
        }
        // Checked in each round, since the wait just before it ran the event loop and a box could
        // have opened then.
        QVERIFY(!anyBox());
    }
}

// Makes the QApplication that the widgets need. The moc output is included below because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestDiskChanges)
#include "tst_diskchanges.moc"
