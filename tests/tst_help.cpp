/*
 * Opens help viewers on small pages written to temporary folders, drives them with keys and
 * actions as a reader would, and checks captions, history, printing and closing; later tests read
 * the shipped manual, the preferences form and the man page and check that they agree. The viewer
 * tests create windows with new and leave them open, so cleanup() finds those still visible
 * through viewers() and deletes them before the next test. Where a modal box or dialog is
 * expected, its answer is queued in a ModalHelper before the action that opens it, because that
 * action does not return until the box is gone. Functions ending in _data supply the rows for the
 * test of the same name.
 */
#include "editor/tsediteurchild.h"
#include "fixtures.h"
#include "help/helppage.h"
#include "help/tstextbrowser.h"
#include "modalhelper.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// A small manual: two pages with titles, one without, linked in a row.
struct Manual
{
    // Removes its pages when the Manual goes out of scope. That happens at the end of the test
    // function, before cleanup() deletes the viewers that showed them.
    QTemporaryDir dir;

    // Each page has at most one link, so followFirstLink() can lead only from index to edit to
    // plain, where the chain ends.
    Manual()
    {
        // Opening a file for writing does not create its folder, so this comes before the first
        // page.
        QDir(dir.path()).mkpath(QStringLiteral("en"));
        page("en/index.html", "<html><head><title>Contents</title></head>"
                              "<body><p>Read about <a href=\"edit.html\">editing</a>.</p></body></html>");
        page("en/edit.html", "<html><head><title>Editing</title></head>"
                             "<body><p>See <a href=\"plain.html\">more</a>.</p></body></html>");
        page("en/plain.html", "<html><body><p>No title here.</p></body></html>");
    }
    // Writes below the temporary folder, replacing a file of the same name. The folder part of the
    // name must exist already.
    void page(const char *name, const QByteArray &html) const
    {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(html);
    }
    // Joins names without looking at the disk, so tests also use it for files that are meant to be
    // missing, such as none/index.html.
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
};

// Lists visible viewers by searching the top-level widgets, in no promised order. A viewer that
// was closed is hidden at once but deleted later, so leaving out hidden ones makes the count right
// immediately after close().
QList<TsTextBrowser *> viewers()
{
    QList<TsTextBrowser *> list;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *viewer = qobject_cast<TsTextBrowser *>(widget); viewer && viewer->isVisible())
            list << viewer;
    return list;
}

// Follows the first link of the page with the keyboard, as a reader would.
void followFirstLink(TsTextBrowser *viewer)
{
    auto *browser = viewer->findChild<QTextBrowser *>();
    // Tab moves the focus to the first link and Return follows it. The keys go straight to the
    // inner browser widget, so the viewer need not be the active window.
    QTest::keyClick(browser, Qt::Key_Tab);
    QTest::keyClick(browser, Qt::Key_Return);
}

// Shortcuts reach the active window only.
void activate(QWidget *window)
{
    QApplication::setActiveWindow(window);
    // Activation may come later than the request, and an Alt or Ctrl shortcut sent before it would
    // be lost.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Separators become "-", so one comparison of lists covers the texts, their order and their
// grouping.
QStringList menuTexts(const QWidget *widget)
{
    QStringList list;
    for (const QAction *action : widget->actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

} // namespace

// Qt Test runs these private slots in the order they are declared, with cleanup() after each test
// and each of its data rows.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void sizeByDesktop_data();
    void sizeByDesktop();
    void commandsInPlace();
    void navigationSetsTheCaption();
    void toolbarToggle();
    void viewersKeepTheirOwnHistory();
    void closingEmitsOnce();
    void plainText();
    void startPage_data();
    void startPage();
    void helpCommandOpensTheLanguage();
    void viewersCloseWithTheMainWindow_data();
    void viewersCloseWithTheMainWindow();
    void aboutBox_data();
    void aboutBox();
    void manualPagesHold_data();
    void manualPagesHold();
    void printing_data();
    void printing();
    void everySettingInTheManual_data();
    void everySettingInTheManual();
    void everySettingsFileNamed_data();
    void everySettingsFileNamed();
};

// Runs after failed tests too, so tests that count viewers() start from none.
void TestHelp::cleanup()
{
    for (TsTextBrowser *viewer : viewers())
        delete viewer;
    // helpCommandOpensTheLanguage() makes French the default locale; without this the tests after
    // it would run under it.
    QLocale::setDefault(QLocale::c());
}

void TestHelp::sizeByDesktop_data()
{
    QTest::addColumn<QSize>("desktop");
    QTest::addColumn<QSize>("size");
    // The rows stand on both sides of the limit: 800 x 600 still gets 700 x 500, and one pixel
    // less in either direction, 799 x 600 or 800 x 599, gives 600 x 440.
    QTest::newRow("1024 x 768") << QSize(1024, 768) << QSize(700, 500);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(700, 500);
    QTest::newRow("799 x 600") << QSize(799, 600) << QSize(600, 440);
    QTest::newRow("800 x 599") << QSize(800, 599) << QSize(600, 440);
    QTest::newRow("640 x 480") << QSize(640, 480) << QSize(600, 440);
}

void TestHelp::sizeByDesktop()
{
    QFETCH(QSize, desktop);
    QFETCH(QSize, size);
    QCOMPARE(TsTextBrowser::sizeForDesktop(desktop), size);
}

void TestHelp::commandsInPlace()
{
    Manual manual;
    auto *viewer = new TsTextBrowser(QIcon(), QStringLiteral("Manual"), manual.path("en/index.html"), true);
    QVERIFY(viewer->isVisible());
    QVERIFY(viewer->testAttribute(Qt::WA_DeleteOnClose));
    // The screen differs between machines, so the expected size is worked out from the present
    // one; sizeByDesktop() checks the figures themselves.
    QCOMPARE(viewer->size(), TsTextBrowser::sizeForDesktop(QGuiApplication::primaryScreen()->size()));

    // Flattens each menu to one string, its title, a colon and its entries, so a moved or missing
    // entry shows up in a single comparison.
    QStringList menus;
    for (QAction *menu : viewer->menuBar()->actions())
        menus << menu->text() + ": " + menuTexts(menu->menu()).join(QLatin1String(", "));
    QCOMPARE(menus, (QStringList{"&File: &Print, -, &Close", "&View: Reload, Toolbar", "&Go: Backward, Forward, Home",
                                 "&Help: About, About Qt"}));

    auto *bar = viewer->findChild<QToolBar *>();
    QCOMPARE(bar->windowTitle(), QStringLiteral("Toolbar"));
    QCOMPARE(bar->iconSize(), QSize(16, 16));
    // The buttons are compared by object name, which is independent of the texts shown to the
    // user. The last "-" is a separator after the final button.
    QStringList names;
    for (QAction *action : bar->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    QCOMPARE(names, (QStringList{"backwardAct", "forwardAct", "homeAct", "reloadAct", "-", "printAct", "-",
                                 "whatsThisAct", "-"}));

    QAction *forward = child<QAction>(*viewer, "forwardAct");
    QCOMPARE(forward->shortcut(), QKeySequence(QStringLiteral("Alt+Right")));
    QCOMPARE(forward->whatsThis(), QStringLiteral("Forward\n\nGo to the next page\nin the current navigation historic"));
    QCOMPARE(child<QAction>(*viewer, "closeAct")->statusTip(), QStringLiteral("Close this window"));
}

// The caption is the viewer's title, then " - " and the page's title, or the viewer's title alone
// when the page has none. The trail is Contents, Editing, the untitled page, back to Editing,
// forward to the untitled page, then home.
void TestHelp::navigationSetsTheCaption()
{
    Manual manual;
    auto *viewer = new TsTextBrowser(QIcon(), QStringLiteral("Manual"), manual.path("en/index.html"), true);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual - Contents"));
    activate(viewer);

    // Going back from the first page does nothing.
    QTest::keyClick(viewer, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual - Contents"));

    followFirstLink(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual - Editing"));
    followFirstLink(viewer);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual"));

    QTest::keyClick(viewer, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual - Editing"));
    QTest::keyClick(viewer, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual"));
    // Alt+Up goes home from two links away. The caption shows the contents page, and the source
    // confirms that it is the very file the viewer was opened on.
    QTest::keyClick(viewer, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Manual - Contents"));
    QCOMPARE(viewer->findChild<QTextBrowser *>()->source(), QUrl::fromLocalFile(manual.path("en/index.html")));

    // A page that cannot be loaded: an empty page, the title alone.
    auto *missing = new TsTextBrowser(QIcon(), QStringLiteral("Manual"), manual.path("none/index.html"), true);
    QCOMPARE(missing->windowTitle(), QStringLiteral("Manual"));
    QVERIFY(missing->findChild<QTextBrowser *>()->toPlainText().isEmpty());
}

void TestHelp::toolbarToggle()
{
    Manual manual;
    auto *viewer = new TsTextBrowser(QIcon(), QStringLiteral("Manual"), manual.path("en/index.html"), true);
    auto *bar = viewer->findChild<QToolBar *>();
    QAction *toggle = child<QAction>(*viewer, "toolBarAct");
    QVERIFY(toggle->isChecked() && bar->isVisible());
    // Triggered twice, so that both hiding the bar and bringing it back are checked.
    toggle->trigger();
    QVERIFY(!toggle->isChecked());
    QVERIFY(!bar->isVisible());
    toggle->trigger();
    QVERIFY(bar->isVisible());
}

// The first viewer reaches the editing page by a link, the second starts on it. With a shared
// history, going back in the second would lead to Contents; instead it stays, and the first can
// still go back.
void TestHelp::viewersKeepTheirOwnHistory()
{
    Manual manual;
    auto *first = new TsTextBrowser(QIcon(), QStringLiteral("A"), manual.path("en/index.html"), true);
    auto *second = new TsTextBrowser(QIcon(), QStringLiteral("B"), manual.path("en/edit.html"), true);
    followFirstLink(first);
    QCOMPARE(first->windowTitle(), QStringLiteral("A - Editing"));
    QCOMPARE(second->windowTitle(), QStringLiteral("B - Editing"));

    // Back in the second viewer: it has no earlier page of its own.
    activate(second);
    QTest::keyClick(second, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(second->windowTitle(), QStringLiteral("B - Editing"));
    // The second viewer holds the activation now, so the first must get it back before its
    // shortcut can work.
    activate(first);
    QTest::keyClick(first, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(first->windowTitle(), QStringLiteral("A - Contents"));
}

void TestHelp::closingEmitsOnce()
{
    Manual manual;
    // Turns null when the viewer is destroyed, which lets the test watch a window that deletes
    // itself.
    QPointer<TsTextBrowser> viewer =
        new TsTextBrowser(QIcon(), QStringLiteral("Manual"), manual.path("en/index.html"), true);
    activate(viewer);
    QSignalSpy closing(viewer.data(), &TsTextBrowser::FermetureBrowser);

    QTest::keyClick(viewer, Qt::Key_Q, Qt::ControlModifier);
    // Read before the event loop runs again, while the viewer may still exist. Its deletion is
    // deferred, so the next check has to keep processing events until it happens.
    QCOMPARE(closing.size(), 1);
    QTRY_VERIFY(viewer.isNull());
}

// With false as the last argument the file is shown as it stands: tags stay visible, CR LF becomes
// a single line end, and the caption takes the file name in place of a page title.
void TestHelp::plainText()
{
    Manual manual;
    manual.page("notes.txt", "line one\r\n<b>line two</b>\n");
    auto *viewer = new TsTextBrowser(QIcon(), QStringLiteral("Notes"), manual.path("notes.txt"), false);
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Notes - notes.txt"));
    QCOMPARE(viewer->findChild<QTextBrowser *>()->toPlainText(), QStringLiteral("line one\n<b>line two</b>\n"));

    auto *unreadable = new TsTextBrowser(QIcon(), QStringLiteral("Notes"), manual.path("none.txt"), false);
    // Unlike a missing HTML page, which keeps the viewer's title, an unreadable text file leaves
    // the caption empty.
    QCOMPARE(unreadable->windowTitle(), QString());
    QVERIFY(unreadable->findChild<QTextBrowser *>()->toPlainText().isEmpty());
}

// The page column is the part after the help folder. English is the fallback, and a plain file
// called es must not pass for a Spanish folder.
void TestHelp::startPage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("page");
    QTest::newRow("French with a fr folder") << "fr_FR" << "/fr/index.html";
    QTest::newRow("German without a de folder") << "de_DE" << "/en/index.html";
    QTest::newRow("C") << "C" << "/en/index.html";
    QTest::newRow("a file named like a language") << "es_ES" << "/en/index.html";
}

void TestHelp::startPage()
{
    QFETCH(QString, locale);
    QFETCH(QString, page);
    QTemporaryDir help;
    // Only the fr folder is made, with no index.html in it, and there is no en folder at all. The
    // choice therefore rests on the language folder, and the English path is returned without
    // having to exist.
    QVERIFY(QDir(help.path()).mkdir(QStringLiteral("fr")));
    QFile es(help.filePath(QStringLiteral("es")));
    QVERIFY(es.open(QIODevice::WriteOnly));
    QCOMPARE(helpStartPage(help.path(), locale), help.path() + page);
}

void TestHelp::helpCommandOpensTheLanguage()
{
    AppFolder app;
    QVERIFY(QDir(app.dir.path()).mkpath(QStringLiteral("AideTessaly/fr")));
    app.write("AideTessaly/fr/index.html", "<html><head><title>Sommaire</title></head><body>Bienvenue</body></html>");
    // Has to be set before the help command is triggered, since the locale picks the page.
    // cleanup() puts it back.
    QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));

    TessalyWindow window(app.dir.path(), QString(), app.dir.path());
    child<QAction>(window, "helpAct")->trigger();
    QCOMPARE(viewers().size(), 1);
    TsTextBrowser *viewer = viewers().constFirst();
    // The page's title is French while the words before it stay English: the language of the page
    // is chosen apart from that of the interface.
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Tessaly - help manual - Sommaire"));
    QCOMPARE(viewer->findChild<QTextBrowser *>()->source(),
             QUrl::fromLocalFile(app.dir.path() + "/AideTessaly/fr/index.html"));
}

void TestHelp::viewersCloseWithTheMainWindow_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("closed") << false;
    QTest::newRow("close cancelled") << true;
}

// Three help commands give three separate viewers, and closing one leaves two. Closing the main
// window then takes both with it, unless the user cancels, in which case both stay.
void TestHelp::viewersCloseWithTheMainWindow()
{
    QFETCH(bool, cancelled);
    AppFolder app;
    TessalyWindow window(app.dir.path(), QString(), app.dir.path());
    window.show();
    for (int i = 0; i < 3; ++i)
        child<QAction>(window, "helpAct")->trigger();
    QCOMPARE(viewers().size(), 3);
    viewers().constFirst()->close();
    QCOMPARE(viewers().size(), 2);

    ModalHelper boxes;
    if (cancelled) {
        child<QAction>(window, "newAct")->trigger();
        // A typed letter changes the new document, so closing the window raises a question that
        // can be cancelled.
        QTest::keyClick(window.findChild<TsEditeurChild *>(), Qt::Key_A);
        boxes.answer(QStringLiteral("Cancel"));
    }
    window.close();
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(viewers().size(), cancelled ? 2 : 0);
}

// QT_VERSION_STR is joined into the text when the test is compiled, while %1 is left for the
// version found at run time, because the two may differ.
void TestHelp::aboutBox_data()
{
    QTest::addColumn<bool>("french");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("English") << false
                             << QStringList{"The Tessaly application allows you to edit C++ Files,",
                                            "to invoke qmake to generate projects files and make files,",
                                            "and to invoke make to generate exe files.",
                                            "It was built with Qt " QT_VERSION_STR, "and runs on Qt %1."};
    QTest::newRow("French") << true
                            << QStringList{"L'application Tessaly vous permet d'éditer des fichiers C++,",
                                           "d'appeler qmake pour générer les fichiers projet et les Makefiles,",
                                           "et d'appeler make pour générer les exécutables.",
                                           "Elle a été construite avec Qt " QT_VERSION_STR,
                                           "et fonctionne avec Qt %1."};
}

// The box names the Qt the program was built with and the one it runs on.
void TestHelp::aboutBox()
{
    QFETCH(bool, french);
    QFETCH(QStringList, lines);
    const FrenchInterface translation(french);
    AppFolder app;
    TessalyWindow window(app.dir.path(), QString(), app.dir.path());
    ModalHelper boxes;
    boxes.answer(QStringLiteral("OK"));
    child<QAction>(window, "aboutAct")->trigger();
    QVERIFY(boxes.waitAnswered());

    // value(0) gives an empty entry if no box was seen, so that case fails the comparison instead
    // of reading past the end of the list.
    QCOMPARE(boxes.seen.value(0).title, french ? QStringLiteral("À propos de Tessaly") : QStringLiteral("About Tessaly"));
    const QStringList shown = boxes.seen.value(0).text.split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), 7);
    QCOMPARE(shown.at(0), QStringLiteral("Tessaly version 0.4"));
    lines.last() = lines.last().arg(QLatin1String(qVersion()));
    QCOMPARE(shown.mid(2), lines);
}

// Makes one row per page and language from the manual in the build folder, so a new page is tested
// without any change here.
void TestHelp::manualPagesHold_data()
{
    QTest::addColumn<QString>("page");
    const QDir manual(QStringLiteral(TESSALY_BUILD_DIR "/AideTessaly"));
    const QStringList english = QDir(manual.filePath(QStringLiteral("en"))).entryList({"*.html"});
    QVERIFY(english.contains(QStringLiteral("index.html")));
    // Both lists come sorted by name, so they are equal only if the two languages have the same
    // pages. That is why the English names can serve for both below.
    QCOMPARE(QDir(manual.filePath(QStringLiteral("fr"))).entryList({"*.html"}), english);
    // The inner parentheses make "/" + name a QString first; language + "/" alone would try to add
    // two C strings.
    for (const char *language : {"en", "fr"})
        for (const QString &name : english)
            QTest::newRow(qPrintable(language + ("/" + name))) << manual.filePath(language + ("/" + name));
}

// Every page of the manual shipped beside the program has a title, and each of
// its links leads to a page that opens with a title too.
void TestHelp::manualPagesHold()
{
    QFETCH(QString, page);
    auto *viewer = new TsTextBrowser(QIcon(), QStringLiteral("M"), page, true);
    QVERIFY2(viewer->windowTitle().startsWith(QLatin1String("M - ")), qPrintable(viewer->windowTitle()));

    auto *browser = viewer->findChild<QTextBrowser *>();
    // The links are gathered before any is opened, because setSource() replaces the document that
    // the loop walks through.
    QStringList links;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isAnchor())
                links << format.anchorHref();
    // A link with mixed formatting is split into several fragments, each carrying the same target.
    links.removeDuplicates();
    QVERIFY(!links.isEmpty());
    for (const QString &link : links) {
        const QUrl target = browser->source().resolved(QUrl(link));
        // A link to a web address fails here. For a link with a #part, only the file is checked,
        // not the place within it.
        QVERIFY2(target.isLocalFile() && QFileInfo::exists(target.toLocalFile()), qPrintable(link));
        browser->setSource(target);
        QVERIFY2(viewer->windowTitle().startsWith(QLatin1String("M - ")), qPrintable(link));
    }
}

void TestHelp::printing_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("cancelled") << "Cancel";
    QTest::newRow("printed to a file") << "Print";
}

void TestHelp::printing()
{
    QFETCH(QString, button);
    Manual manual;
    const QString pdf = manual.path("page.pdf");
    auto *viewer = new TsTextBrowser(QIcon(), QStringLiteral("Manual"), manual.path("en/index.html"), true);

    ModalHelper dialogs;
    // Runs while the print dialog is open, inside the trigger() below, so capturing the local
    // variables by reference holds. The file name is filled in for both rows, which leaves the
    // button as the only difference.
    dialogs.answer(button, [&](QWidget *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        printers->setCurrentIndex(printers->count() - 1); // "Print to File (PDF)"
        dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(pdf);
    });
    child<QAction>(*viewer, "printAct")->trigger();
    QVERIFY(dialogs.waitAnswered());
    QCOMPARE(dialogs.seen.value(0).className, QStringLiteral("QPrintDialog"));

    QFile printed(pdf);
    // Cancelling must leave no file. The open below then fails and the check of the contents is
    // skipped; a printed file has to begin with the PDF signature.
    QCOMPARE(printed.exists(), button == QLatin1String("Print"));
    if (printed.open(QIODevice::ReadOnly))
        QVERIFY(printed.readAll().startsWith("%PDF"));
}

namespace {

// The plain text of a page of the manual, with its non-breaking spaces as spaces.
QString manualText(const QString &page)
{
    // Going through a document drops the markup, so a name is found even when part of it is set in
    // bold. The page is read from the source folder, not from the build folder as in
    // manualPagesHold().
    QTextDocument document;
    document.setHtml(QString::fromUtf8(readFile(QStringLiteral(TESSALY_SOURCE_DIR "/help/") + page)));
    return document.toPlainText().replace(QChar(0x00A0), QLatin1Char(' '));
}

} // namespace

void TestHelp::everySettingInTheManual_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << "en";
    QTest::newRow("fr") << "fr";
}

// The Preferences page names each setting of the Preferences dialog as the
// dialog does, in each language.
void TestHelp::everySettingInTheManual()
{
    QFETCH(QString, language);
    // Only loaded, never installed: it is asked directly for single texts, so the interface of the
    // test itself stays as it is.
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(TESSALY_BUILD_DIR "/tessaly_fr.qm")));
    QXmlStreamReader form(readFile(QStringLiteral(TESSALY_SOURCE_DIR "/forms/DlgPreferences.ui")));
    QStringList settings;
    // Holds the class from the latest widget start tag, which tells whose text property is being
    // read.
    QString widgetClass;
    while (!form.atEnd()) {
        form.readNext();
        if (!form.isStartElement())
            continue;
        // Texts of classes other than check boxes and labels, such as buttons, are passed over.
        // The step to the child element comes last in the condition because it moves the reader,
        // which must not happen for properties that do not match.
        if (form.name() == QLatin1String("widget"))
            widgetClass = form.attributes().value(QLatin1String("class")).toString();
        else if (form.name() == QLatin1String("property") && form.attributes().value(QLatin1String("name")) == QLatin1String("text")
                 && (widgetClass == QLatin1String("QCheckBox") || widgetClass == QLatin1String("QLabel"))
                 && form.readNextStartElement())
            settings << form.readElementText();
    }
    // The loop also ends on malformed XML, so reaching its end does not prove that the whole form
    // was read.
    QVERIFY(!form.hasError());
    // Guards against a pass without checks: had the scan matched nothing, the loop below would
    // have nothing to compare.
    QVERIFY(settings.size() >= 9);

    const QString page = manualText(language + QStringLiteral("/preferences.html"));
    for (const QString &setting : std::as_const(settings)) {
        // The form's own text is the key for the translation. A setting with no French entry comes
        // back empty and fails the next check under its original name.
        const QString shown = language == QLatin1String("fr") ? french.translate("DlgPreferences", qPrintable(setting))
                                                             : setting;
        QVERIFY2(!shown.isEmpty(), qPrintable(setting));
        // Non-breaking spaces are replaced here as manualText() does for the page, so both sides
        // are compared with the same spaces.
        QVERIFY2(page.contains(QString(shown).replace(QChar(0x00A0), QLatin1Char(' '))), qPrintable(shown));
    }
}

void TestHelp::everySettingsFileNamed_data()
{
    QTest::addColumn<QString>("page");
    for (const char *language : {"en", "fr"})
        for (const char *name : {"preferences.html", "linux.html", "windows.html"})
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(language, name)))
                << QStringLiteral("%1/%2").arg(language, name);
    // Paths start at the help folder, so this one climbs out of it to reach the man page.
    QTest::newRow("the man page") << "../share/tessaly.1";
}

// Where the manual and the man page say what the settings folder holds,
// they name each of its files.
void TestHelp::everySettingsFileNamed()
{
    QFETCH(QString, page);
    // The man page is not HTML, so it is searched as raw text; the ending .1 tells it from the
    // manual's pages.
    const QString text = page.endsWith(QLatin1String(".1"))
                             ? QString::fromUtf8(readFile(QStringLiteral(TESSALY_SOURCE_DIR "/help/") + page))
                             : manualText(page);
    // The file name doubles as the failure message, so a failing row says which one the page
    // leaves out.
    for (const char *file : {"tessaly.cfg", "tessaly.prf", "tessaly.ini", "tessaly.recent"})
        QVERIFY2(text.contains(QLatin1String(file)), file);
}

// Supplies main() with an application object. The class with Q_OBJECT is declared in a .cpp file,
// so its generated moc code has to be included after it.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
