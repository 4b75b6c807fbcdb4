#include "editor/linelayout.h"
#include "fixtures.h"
#include "modalhelper.h"
#include "shell/documentnames.h"
#include "shell/recentfiles.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFontMetricsF>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

// The texts of a menu's entries as it shows them, filled as when it opens;
// a greyed entry ends in " (greyed)".
QStringList shown(QMenu *menu)
{
    emit menu->aboutToShow();
    QStringList list;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            list << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (greyed)"));
    return list;
}

// The numbered entries of the Window menu.
QStringList documentEntries(QMenu *menu)
{
    static const QRegularExpression numbered(QStringLiteral("^&?\\d+ "));
    return shown(menu).filter(numbered);
}

// A file of `lines` numbered lines, in a folder made for it.
QString makeFile(const QTemporaryDir &dir, const QString &relative, int lines = 50)
{
    const QString path = dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    writeFile(path, text);
    return QFileInfo(path).canonicalFilePath();
}

void sendWheel(QWidget *viewport, int angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

qreal spaceWidth(const QWidget *editor)
{
    return QFontMetricsF(editor->font()).horizontalAdvance(QLatin1Char(' '));
}

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void distinguishingFolders_data();
    void distinguishingFolders();
    void sameNamesToldApart();
    void saveQuestionNamesTheWholePathOfASharedName_data();
    void saveQuestionNamesTheWholePathOfASharedName();
    void recentFilesAfterTwelve();
    void recentFilesOfTwoWindows();
    void recentFileKeepsEveryPath();
    void recentFileDamaged_data();
    void recentFileDamaged();
    void recentFileSkipsBadLines_data();
    void recentFileSkipsBadLines();
    void nameHoldingLineEndKeepsTheSession();
    void sessionReopened_data();
    void sessionReopened();
    void commandLineWithTheSession_data();
    void commandLineWithTheSession();
    void windowMenuMarksModifiedDocuments();
    void everyFileOfTheCommandLineOpens();
    void zoomKeysAndTabStop();
    void ctrlWheelZoomsAfterTheLoad();
};

void TestDocuments::distinguishingFolders_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("folders");

    QTest::newRow("unique names") << QStringList{"/a/main.cpp", "/a/window.cpp"} << QStringList{"", ""};
    QTest::newRow("two examples")
        << QStringList{"/ex/Calculator Form/main.cpp", "/ex/Path Stroke/main.cpp", "/ex/Path Stroke/path.cpp"}
        << QStringList{"Calculator Form", "Path Stroke", ""};
    QTest::newRow("same last folder") << QStringList{"/p/src/app/main.cpp", "/p/tests/app/main.cpp"}
                                      << QStringList{"src/app", "tests/app"};
    QTest::newRow("three, two alike at the end")
        << QStringList{"/p/one/src/main.cpp", "/p/two/src/main.cpp", "/p/tools/main.cpp"}
        << QStringList{"one/src", "two/src", "tools"};
    QTest::newRow("a folder ending another") << QStringList{"/a/main.cpp", "/b/a/main.cpp"}
                                             << QStringList{"/a", "b/a"};
    QTest::newRow("the root") << QStringList{"/main.cpp", "/home/main.cpp"} << QStringList{"/", "home"};
    QTest::newRow("Windows paths") << QStringList{"C:/dev/calc/main.cpp", "D:/dev/calc/main.cpp"}
                                   << QStringList{"C:/dev/calc", "D:/dev/calc"};
    QTest::newRow("letter case differs") << QStringList{"/a/Main.cpp", "/b/main.cpp"} << QStringList{"", ""};
    QTest::newRow("untitled beside a file") << QStringList{"document1.txt", "/a/document1.txt"}
                                            << QStringList{"", "a"};
    QTest::newRow("none") << QStringList{} << QStringList{};
}

void TestDocuments::distinguishingFolders()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, folders);
    QCOMPARE(::distinguishingFolders(paths), folders);
}

// Two main.cpp from two folders read differently in the document's title, the
// main window's title and the Window menu; a name alone reads as before.
void TestDocuments::sameNamesToldApart()
{
    Session session;
    const QString calculator = makeFile(session.files, "Calculator Form/main.cpp");
    const QString stroke = makeFile(session.files, "Path Stroke/main.cpp");
    auto *windowMenu = child<QMenu>(*session.window, "windowMenu");

    TsEditeurChild *first = session.open(calculator);
    QVERIFY(first);
    QCOMPARE(first->windowTitle(), QStringLiteral("main.cpp[*]"));
    // The maximised document's title follows the main window's, its "[*]" hidden there.
    QCOMPARE(session.window->windowTitle(), QStringLiteral("Tessaly 0.4 - [main.cpp[*]]"));
    QCOMPARE(documentEntries(windowMenu), QStringList{"&1 main.cpp"});

    TsEditeurChild *second = session.open(stroke);
    QVERIFY(second && second != first);
    QCOMPARE(first->windowTitle(), QStringLiteral("main.cpp — Calculator Form[*]"));
    QCOMPARE(second->windowTitle(), QStringLiteral("main.cpp — Path Stroke[*]"));
    QCOMPARE(session.window->windowTitle(), QStringLiteral("Tessaly 0.4 - [main.cpp — Path Stroke[*]]"));
    QCOMPARE(documentEntries(windowMenu),
             (QStringList{"&1 main.cpp — Calculator Form", "&2 main.cpp — Path Stroke"}));

    // Once one is closed, the other's name is unique again.
    QVERIFY(session.area->currentSubWindow()->close());
    QTRY_COMPARE(first->windowTitle(), QStringLiteral("main.cpp[*]"));
    QCOMPARE(documentEntries(windowMenu), QStringList{"&1 main.cpp"});
}

void TestDocuments::saveQuestionNamesTheWholePathOfASharedName_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("name alone") << false;
    QTest::newRow("name shared") << true;
}

void TestDocuments::saveQuestionNamesTheWholePathOfASharedName()
{
    QFETCH(bool, shared);
    Session session;
    const QString mine = makeFile(session.files, "src/main.cpp");
    if (shared)
        QVERIFY(session.open(makeFile(session.files, "tests/main.cpp")));
    TsEditeurChild *child = session.open(mine);
    QVERIFY(child);
    QTest::keyClicks(child, "x");

    ModalHelper boxes;
    boxes.answer(QStringLiteral("Cancel"));
    QVERIFY(!session.area->currentSubWindow()->close());
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.first().text,
             QStringLiteral("'%1' has been modified.\nDo you want to save your changes?")
                 .arg(shared ? mine : QStringLiteral("main.cpp")));
}

// Open Recent holds the ten files opened last, the latest first; a file gone
// since is greyed; Clear list empties it. The list outlives the window.
void TestDocuments::recentFilesAfterTwelve()
{
    Session session;
    auto *recentMenu = child<QMenu>(*session.window, "recentMenu");
    QVERIFY(!recentMenu->menuAction()->isEnabled());

    QStringList paths;
    for (int i = 1; i <= 12; ++i) {
        paths << makeFile(session.files, QStringLiteral("f%1.cpp").arg(i));
        QVERIFY(session.open(paths.last()));
    }
    // Opening one again moves it to the top.
    QVERIFY(session.open(paths.at(4)));
    QVERIFY(QFile::remove(paths.at(10)));

    QStringList expected;
    for (int i : {4, 11, 10, 9, 8, 7, 6, 5, 3, 2})
        expected << QDir::toNativeSeparators(paths.at(i)) + (i == 10 ? QStringLiteral(" (greyed)") : QString());
    for (int i = 0; i < expected.size(); ++i)
        expected[i].prepend(i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1));
    expected << QStringLiteral("&Clear list");
    QVERIFY(recentMenu->menuAction()->isEnabled());
    QCOMPARE(shown(recentMenu), expected);

    // Kept in its file for the next start.
    RecentFiles kept(session.app.path("tessaly.recent"));
    QVERIFY(kept.read());
    QCOMPARE(kept.files().size(), 10);
    QCOMPARE(kept.files().first().path, paths.at(4));

    // A closed file opens again from the list at its caret line.
    session.active()->moveToLine(30);
    QVERIFY(session.area->currentSubWindow()->close());
    recentMenu->actions().first()->trigger();
    QVERIFY(session.active());
    QCOMPARE(session.active()->documentFile(), paths.at(4));
    QCOMPARE(session.active()->textCursor().blockNumber() + 1, 30);

    child<QAction>(*session.window, "clearRecentAct")->trigger();
    QVERIFY(!recentMenu->menuAction()->isEnabled());
    QVERIFY(kept.read());
    QVERIFY(kept.files().isEmpty());
}

// Two windows of the program share the list: neither drops what the other added.
void TestDocuments::recentFilesOfTwoWindows()
{
    AppFolder app;
    QTemporaryDir files;
    const QString a = makeFile(files, "a.cpp");
    const QString b = makeFile(files, "b.cpp");
    TessalyWindow first(app.dir.path(), a, app.dir.path());
    TessalyWindow second(app.dir.path(), b, app.dir.path());
    const QString c = makeFile(files, "c.cpp");
    {
        // A third window opens a file once both have added theirs.
        TessalyWindow third(app.dir.path(), c, app.dir.path());
    }
    auto *menu = child<QMenu>(first, "recentMenu");
    QCOMPARE(shown(menu), (QStringList{"&1 " + QDir::toNativeSeparators(c), "&2 " + QDir::toNativeSeparators(b),
                                       "&3 " + QDir::toNativeSeparators(a), "&Clear list"}));
}

// What is written is read back the same, whatever a path holds; a file
// edited where lines end in CR LF still reads.
void TestDocuments::recentFileKeepsEveryPath()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("settings/tessaly.recent"));
    RecentFiles written(file);
    written.add(QStringLiteral("/home/ana/été/main.cpp"), 12);
    written.add(QStringLiteral("/tmp/a\tb/x y.cpp"), 3);
    written.add(QStringLiteral("C:/Qt/中文/main.cpp"), 1);
    // What a line cannot hold as it is, and what looks like it is escaped.
    written.add(QStringLiteral("/tmp/a\nb.cpp"), 5);
    written.add(QStringLiteral("/tmp/cr\r"), 6);
    written.add(QStringLiteral("\"quoted\".cpp"), 7);
    written.add(QStringLiteral("/tmp/back\\slash\\n\".cpp"), 8);
    written.setSession({{QStringLiteral("/tmp/a\tb/x y.cpp"), 40}, {QStringLiteral("/home/ana/été/main.cpp"), 7}}, 1);
    QVERIFY(written.write()); // the folder is made first

    RecentFiles read(file);
    QVERIFY(read.read());
    QCOMPARE(read.files(), written.files());
    QCOMPARE(read.files().size(), 7);
    QCOMPARE(read.session(), written.session());
    QCOMPARE(read.activeInSession(), 1);

    writeFile(file, readFile(file).replace("\n", "\r\n"));
    QVERIFY(read.read());
    QCOMPARE(read.files(), written.files());
}

void TestDocuments::recentFileDamaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    QTest::newRow("every byte") << everyByte;
    QTest::newRow("not UTF-8") << QByteArray("recent\t1\t/tmp/caf\xe9.cpp\n");
    QTest::newRow("no line number") << QByteArray("recent\t/tmp/a.cpp\n");
    QTest::newRow("line zero") << QByteArray("recent\t0\t/tmp/a.cpp\n");
    QTest::newRow("a folder in its place") << QByteArray();
}

// A damaged list is ignored: the window starts with an empty one, reopens
// nothing, and the next file opened writes a sound list.
void TestDocuments::recentFileDamaged()
{
    QFETCH(QByteArray, bytes);
    AppFolder app;
    app.write("tessaly.ini", "[Session]\nReopenDocuments=true\n");
    if (bytes.isNull())
        QVERIFY(QDir(app.dir.path()).mkdir(QStringLiteral("tessaly.recent")));
    else
        app.write("tessaly.recent", bytes);

    QTemporaryDir files;
    const QString path = makeFile(files, "a.cpp");
    TessalyWindow window(app.dir.path(), QString(), app.dir.path());
    auto *area = window.findChild<QMdiArea *>();
    QVERIFY(area->subWindowList().isEmpty());
    QVERIFY(!child<QMenu>(window, "recentMenu")->menuAction()->isEnabled());

    if (bytes.isNull())
        return; // nothing can be written there
    TessalyWindow second(app.dir.path(), path, app.dir.path());
    RecentFiles kept(app.path("tessaly.recent"));
    QVERIFY(kept.read());
    QCOMPARE(kept.files(), (QList<RecentFiles::Entry>{{path, 1}}));
}

void TestDocuments::recentFileSkipsBadLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QStringList>("session");

    // As the version before wrote a name holding a line end.
    QTest::newRow("a name cut by a line end")
        << QByteArray("recent\t1\t/tmp/a\nb.cpp\nrecent\t2\t/tmp/c.cpp\nopen\t3\t/tmp/c.cpp\n")
        << QStringList{"/tmp/a", "/tmp/c.cpp"} << QStringList{"/tmp/c.cpp"};
    QTest::newRow("unknown kind") << QByteArray("recent\t3\t/tmp/a.cpp\nlater\t1\t/tmp/b.cpp\nactive\t1\t/tmp/b.cpp\n")
                                  << QStringList{"/tmp/a.cpp"} << QStringList{"/tmp/b.cpp"};
    QTest::newRow("a line not UTF-8")
        << QByteArray("recent\t1\t/tmp/caf\xe9.cpp\r\nrecent\t1\t/tmp/caf\xc3\xa9.cpp\r\n")
        << QStringList{"/tmp/caf\u00e9.cpp"} << QStringList{};
    QTest::newRow("no line number, line zero, no path")
        << QByteArray("recent\t/tmp/a.cpp\nopen\t0\t/tmp/b.cpp\nopen\t2\t\nopen\t2\t/tmp/d.cpp")
        << QStringList{} << QStringList{"/tmp/d.cpp"};
    // Read as the version before wrote it: escapes only count between quotes.
    QTest::newRow("a backslash of the version before")
        << QByteArray("recent\t1\t/tmp/a\\nb\\\".cpp\nopen\t2\tC:\\Qt\\x.cpp\n")
        << QStringList{"/tmp/a\\nb\\\".cpp"} << QStringList{"C:\\Qt\\x.cpp"};
    QTest::newRow("a quote left open") << QByteArray("recent\t1\t\"/tmp/a\\nb.cpp\nrecent\t1\t\"/tmp/c\\n.cpp\"\n")
                                       << QStringList{"/tmp/c\n.cpp"} << QStringList{};
}

// A line that cannot be read is passed over; the others are kept.
void TestDocuments::recentFileSkipsBadLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, recent);
    QFETCH(QStringList, session);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("tessaly.recent"));
    writeFile(file, bytes);
    RecentFiles read(file);
    QVERIFY(read.read());
    QStringList paths;
    for (const RecentFiles::Entry &entry : read.files())
        paths << entry.path;
    QCOMPARE(paths, recent);
    paths.clear();
    for (const RecentFiles::Entry &entry : read.session())
        paths << entry.path;
    QCOMPARE(paths, session);
}

void TestDocuments::sessionReopened_data()
{
    QTest::addColumn<bool>("reopen");
    QTest::newRow("preference on") << true;
    QTest::newRow("preference off") << false;
}

// The documents open at the end come back at the next start, each at its
// caret line, the active one active; a file gone since is left out.
void TestDocuments::sessionReopened()
{
    QFETCH(bool, reopen);
    AppFolder app;
    if (reopen)
        app.write("tessaly.ini", "[Session]\nReopenDocuments=true\n");
    QTemporaryDir files;
    const QString a = makeFile(files, "a.cpp", 100);
    const QString b = makeFile(files, "b.cpp", 100);
    const QString gone = makeFile(files, "gone.cpp");
    {
        TessalyWindow window(app.dir.path(), QStringList{a, gone, b}, app.dir.path());
        auto *area = window.findChild<QMdiArea *>();
        const QList<QMdiSubWindow *> frames = area->subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(frames.size(), 3);
        qobject_cast<TsEditeurChild *>(frames.at(2)->widget())->moveToLine(7);
        area->setActiveSubWindow(frames.at(0));
        qobject_cast<TsEditeurChild *>(frames.at(0)->widget())->moveToLine(42);
        QVERIFY(window.close());
    }
    QVERIFY(QFile::remove(gone));

    TessalyWindow window(app.dir.path(), QString(), app.dir.path());
    auto *area = window.findChild<QMdiArea *>();
    QList<TsEditeurChild *> children;
    for (QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder))
        children << qobject_cast<TsEditeurChild *>(frame->widget());
    if (!reopen) {
        QVERIFY(children.isEmpty());
        return;
    }
    QCOMPARE(children.size(), 2);
    QCOMPARE(children.at(0)->documentFile(), a);
    QCOMPARE(children.at(0)->textCursor().blockNumber() + 1, 42);
    QCOMPARE(children.at(1)->documentFile(), b);
    QCOMPARE(children.at(1)->textCursor().blockNumber() + 1, 7);
    QCOMPARE(qobject_cast<TsEditeurChild *>(area->currentSubWindow()->widget()), children.at(0));
}

void TestDocuments::commandLineWithTheSession_data()
{
    QTest::addColumn<QString>("named"); // on the command line
    QTest::addColumn<QStringList>("open");
    QTest::newRow("none: the last active") << "" << QStringList{"a.cpp", "b.cpp", "c.cpp"};
    QTest::newRow("a file of the session") << "a.cpp" << QStringList{"a.cpp", "b.cpp", "c.cpp"};
    QTest::newRow("a file of its own") << "d.cpp" << QStringList{"a.cpp", "b.cpp", "c.cpp", "d.cpp"};
}

// The window shown as the program shows it: the document active at the last
// exit is active again, unless the command line names one, which ends up active.
void TestDocuments::commandLineWithTheSession()
{
    QFETCH(QString, named);
    AppFolder app;
    app.write("tessaly.ini", "[Session]\nReopenDocuments=true\n");
    QTemporaryDir files;
    const QStringList paths{makeFile(files, "a.cpp", 100), makeFile(files, "b.cpp", 100),
                            makeFile(files, "c.cpp", 100), makeFile(files, "d.cpp", 100)};
    {
        TessalyWindow window(app.dir.path(), paths.mid(0, 3), app.dir.path());
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *area = window.findChild<QMdiArea *>();
        area->setActiveSubWindow(area->subWindowList(QMdiArea::CreationOrder).at(1));
        QVERIFY(window.close());
    }
    // Read in pieces, as large files are, each document loads while the next opens.
    SmallLoadPieces pieces;
    TessalyWindow window(app.dir.path(), named.isEmpty() ? QStringList() : QStringList{files.filePath(named)},
                         app.dir.path());
    window.showMaximized();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *area = window.findChild<QMdiArea *>();
    QStringList open;
    for (QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder))
        open << QFileInfo(qobject_cast<TsEditeurChild *>(frame->widget())->documentFile()).fileName();
    QTEST(open, "open");
    const QString active = named.isEmpty() ? "b.cpp" : named;
    QTRY_COMPARE(QFileInfo(qobject_cast<TsEditeurChild *>(area->activeSubWindow()->widget())->documentFile()).fileName(),
                 active);
    // Where the focus is too: typing goes into that document.
    QTRY_VERIFY(QApplication::focusWidget() == area->activeSubWindow()->widget());
}

// The Window menu lists the documents as their titles show them: a modified
// one with its mark, until it is saved.
void TestDocuments::windowMenuMarksModifiedDocuments()
{
    AppFolder app;
    QTemporaryDir files;
    const QStringList paths{makeFile(files, "a.cpp"), makeFile(files, "b.cpp")};
    TessalyWindow window(app.dir.path(), paths, app.dir.path());
    auto *menu = window.findChild<QMenu *>("windowMenu");
    const auto entries = [&] {
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *action : menu->actions())
            if (action->isCheckable() && action->text().startsWith('&'))
                texts << action->text() + (action->isChecked() ? " (active)" : "");
        return texts;
    };
    QCOMPARE(entries(), (QStringList{"&1 a.cpp", "&2 b.cpp (active)"}));
    auto *area = window.findChild<QMdiArea *>();
    auto *first = qobject_cast<TsEditeurChild *>(area->subWindowList(QMdiArea::CreationOrder).at(0)->widget());
    first->insertPlainText("typed ");
    QCOMPARE(entries(), (QStringList{"&1 a.cpp*", "&2 b.cpp (active)"}));
    QVERIFY(first->saveDocument());
    QCOMPARE(entries(), (QStringList{"&1 a.cpp", "&2 b.cpp (active)"}));
}

// A file whose name holds a line end loses neither the list nor the session
// at the next start.
void TestDocuments::nameHoldingLineEndKeepsTheSession()
{
    AppFolder app;
    app.write("tessaly.ini", "[Session]\nReopenDocuments=true\n");
    QTemporaryDir files;
    const QString a = makeFile(files, "a.cpp");
    const QString odd = makeFile(files, "two\nlines.cpp");
    {
        TessalyWindow window(app.dir.path(), QStringList{a, odd}, app.dir.path());
        QVERIFY(window.close());
    }
    TessalyWindow window(app.dir.path(), QString(), app.dir.path());
    QStringList reopened;
    for (QMdiSubWindow *frame : window.findChild<QMdiArea *>()->subWindowList(QMdiArea::CreationOrder))
        reopened << qobject_cast<TsEditeurChild *>(frame->widget())->documentFile();
    QCOMPARE(reopened, (QStringList{a, odd}));
    QCOMPARE(shown(child<QMenu>(window, "recentMenu")),
             (QStringList{"&1 " + odd, "&2 " + a, "&Clear list"}));
}

void TestDocuments::everyFileOfTheCommandLineOpens()
{
    AppFolder app;
    QTemporaryDir files;
    const QStringList paths{makeFile(files, "a.cpp"), makeFile(files, "b.cpp"), makeFile(files, "c.cpp")};
    TessalyWindow window(app.dir.path(), paths, app.dir.path());
    auto *area = window.findChild<QMdiArea *>();
    QStringList open;
    for (QMdiSubWindow *frame : area->subWindowList(QMdiArea::CreationOrder))
        open << qobject_cast<TsEditeurChild *>(frame->widget())->documentFile();
    QCOMPARE(open, paths);
    QCOMPARE(qobject_cast<TsEditeurChild *>(area->currentSubWindow()->widget())->documentFile(), paths.last());
}

// Ctrl++ twice and Ctrl+0 give the size back; the tab stop and the line
// height follow the size, and a tab still reaches the third column.
void TestDocuments::zoomKeysAndTabStop()
{
    Session session;
    TsEditeurChild *child = session.newDocument();
    QVERIFY(child);
    const int size = child->font().pointSize();
    auto *layout = static_cast<LineLayout *>(child->document()->documentLayout());
    const qreal height = layout->lineHeight();

    QTest::keyClick(child, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(child, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(child->font().pointSize(), size + 2);
    QVERIFY(layout->lineHeight() > height);
    QCOMPARE(child->tabStopDistance(), 3 * spaceWidth(child));

    // What a tab does after the zoom: "ab<tab>c" puts c at the third column.
    QTest::keyClicks(child, "ab\tc");
    QTextCursor cursor = child->textCursor();
    cursor.setPosition(3);
    const qreal third = child->cursorRect(cursor).left();
    cursor.setPosition(0);
    // Where the caret is drawn is rounded to a pixel.
    QVERIFY2(qAbs(third - child->cursorRect(cursor).left() - 3 * spaceWidth(child)) < 1,
             qPrintable(QString::number(third - child->cursorRect(cursor).left())));

    QTest::keyClick(child, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(child->font().pointSize(), size + 1);
    QTest::keyClick(child, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(child->font().pointSize(), size);
    QCOMPARE(layout->lineHeight(), height);
    QCOMPARE(child->tabStopDistance(), 3 * spaceWidth(child));
    QCOMPARE(child->toPlainText(), QStringLiteral("ab\tc")); // the keys typed nothing
}

// Ctrl+wheel zooms once the file is in, and can be undone; a wheel alone scrolls.
void TestDocuments::ctrlWheelZoomsAfterTheLoad()
{
    Session session;
    TsEditeurChild *child = session.open(makeFile(session.files, "long.cpp", 2000));
    QVERIFY(child);
    QTRY_VERIFY(!child->isLoading());
    const int size = child->font().pointSize();

    sendWheel(child->viewport(), -120, Qt::NoModifier);
    QCOMPARE(child->font().pointSize(), size);
    QVERIFY(child->verticalScrollBar()->value() > 0);

    sendWheel(child->viewport(), 120, Qt::ControlModifier);
    QCOMPARE(child->font().pointSize(), size + 1);
    // A touchpad's small turns add up to one step.
    for (int i = 0; i < 4; ++i)
        sendWheel(child->viewport(), -60, Qt::ControlModifier);
    QCOMPARE(child->font().pointSize(), size - 1);
    session.action("zoomResetAct")->trigger();
    QCOMPARE(child->font().pointSize(), size);
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
