/*
 * Builds a window around a QTextBrowser, which does the page loading, history and link handling
 * itself. The constructor makes the actions first, since the menus and the toolbar share them,
 * then creates the browser, loads the file and shows the window. User commands arrive through the
 * actions' triggered signals at slots that act on the browser, the toolbar or the window. In HTML
 * mode a change of source comes back as a signal that rebuilds the caption from the fixed window
 * title and the page's own. Closing is announced by a signal while the window still exists.
 */
#include "help/tstextbrowser.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

TsTextBrowser::TsTextBrowser(const QIcon &icon, const QString &title, const QString &fileName, bool htmlMode)
{
    setWindowIcon(icon);
    // Closing deletes the window, so it has to be created with new, and a plain pointer to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    createActions();
    createMenus();
    createToolBar();

    // Set before any page is loaded: slotMaJCaption() reads it as soon as the first setSource()
    // reports its change.
    browserTitle = title;
    textBrowser = new QTextBrowser(this);
    textBrowser->setObjectName(QStringLiteral("textBrowser"));
    connect(textBrowser, &QTextBrowser::sourceChanged, this, &TsTextBrowser::slotMaJCaption);
    // QTextBrowser sends an empty URL when the mouse leaves a link, which clears the message
    // again.
    connect(textBrowser, &QTextBrowser::highlighted, statusBar(),
            [this](const QUrl &link) { statusBar()->showMessage(link.toString()); });

    if (htmlMode) {
        textBrowser->setSource(QUrl::fromLocalFile(fileName));
    } else {
        // Plain text has no source, so sourceChanged does not fire and the caption is put together
        // here, with the file's name in place of a page title.
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            QTextStream in(&file);
            textBrowser->setPlainText(in.readAll());
            caption = browserTitle + QLatin1String(" - ") + QFileInfo(fileName).fileName();
            setWindowTitle(caption);
        }
    }

    textBrowser->setFocus(Qt::OtherFocusReason);
    setCentralWidget(textBrowser);

    // Without a screen the invalid QSize() (-1 by -1) goes in, which gives the smaller window.
    const QScreen *screen = QGuiApplication::primaryScreen();
    resize(sizeForDesktop(screen ? screen->size() : QSize()));
    show();
}

// Both dimensions have to reach the limit: 800x600 gives 700x500, while 1024x599 gives 600x440.
QSize TsTextBrowser::sizeForDesktop(const QSize &desktop)
{
    if (desktop.width() > 799 && desktop.height() > 599)
        return {700, 500};
    return {600, 440};
}

// The window owns the action. An empty icon or shortcut is left unset. `name` becomes the object
// name, by which findChild() can find the action.
QAction *TsTextBrowser::newAction(const char *name, const QString &icon, const QString &text,
                                  const QString &shortcut, const QString &statusTip, const QString &whatsThis)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    action->setStatusTip(statusTip);
    action->setWhatsThis(whatsThis);
    return action;
}

// Has to run before createMenus() and createToolBar(), which add these pointers to their widgets.
// A shortcut works only once its action belongs to a widget; here the menus see to that.
void TsTextBrowser::createActions()
{
    const QString none;
    printAct = newAction("printAct", QStringLiteral(":/images/printer.png"), tr("&Print"), tr("Ctrl+P"),
                         tr("Print the displayed text"), tr("Print\n\nPrint the displayed text"));
    connect(printAct, &QAction::triggered, this, &TsTextBrowser::slotFilePrint);

    closeAct = newAction("closeAct", none, tr("&Close"), tr("Ctrl+Q"), tr("Close this window"),
                         tr("Close\n\nClose this window"));
    connect(closeAct, &QAction::triggered, this, &TsTextBrowser::slotFileQuit);

    forwardAct = newAction("forwardAct", QStringLiteral(":/images/forward.png"), tr("Forward"), tr("Alt+Right"),
                           tr("Forward"), tr("Forward\n\nGo to the next page\nin the current navigation historic"));
    connect(forwardAct, &QAction::triggered, this, &TsTextBrowser::slotSuivant);

    backwardAct = newAction("backwardAct", QStringLiteral(":/images/backward.png"), tr("Backward"), tr("Alt+Left"),
                            tr("Backward"), tr("Backward\n\nGo to the previous page\nin the current navigation"));
    connect(backwardAct, &QAction::triggered, this, &TsTextBrowser::slotPrecedent);

    reloadAct = newAction("reloadAct", QStringLiteral(":/images/recharger.png"), tr("Reload"), tr("F5"),
                          tr("Reload"), tr("Reload\n\nReload the current page"));
    connect(reloadAct, &QAction::triggered, this, &TsTextBrowser::slotRecharger);

    homeAct = newAction("homeAct", QStringLiteral(":/images/debut.png"), tr("Home"), tr("Alt+Up"), tr("Home"),
                        tr("Home\n\nGo to the first page opened\nin the current navigation"));
    connect(homeAct, &QAction::triggered, this, &TsTextBrowser::slotOrigine);

    toolBarAct = newAction("toolBarAct", none, tr("Toolbar"), none, tr("Enable/disable the toolbar"),
                           tr("Toolbar\n\nEnable/disable the toolbar"));
    // Starts checked because the toolbar starts visible; triggered then hands the new state to
    // slotViewToolBar().
    toolBarAct->setCheckable(true);
    toolBarAct->setChecked(true);
    connect(toolBarAct, &QAction::triggered, this, &TsTextBrowser::slotViewToolBar);

    aboutAct = newAction("aboutAct", none, tr("About"), none, tr("About the text viewer"),
                         tr("About\n\nAbout the text viewer"));
    connect(aboutAct, &QAction::triggered, this, &TsTextBrowser::slotHelpAbout);

    aboutQtAct = newAction("aboutQtAct", none, tr("About Qt"), none,
                           tr("About the toolkit used to develop this application"),
                           tr("About Qt\n\nAbout the toolkit used to develop this application"));
    connect(aboutQtAct, &QAction::triggered, this, &TsTextBrowser::slotHelpAboutQt);

    // Starts Qt's "What's This?" mode, in which a click on a command shows the longer text given
    // to newAction().
    whatsThisAct = QWhatsThis::createAction(this);
    whatsThisAct->setObjectName(QStringLiteral("whatsThisAct"));
}

void TsTextBrowser::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addAction(printAct);
    fileMenu->addSeparator();
    fileMenu->addAction(closeAct);

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addAction(reloadAct);
    viewMenu->addAction(toolBarAct);

    goMenu = menuBar()->addMenu(tr("&Go"));
    goMenu->addAction(backwardAct);
    goMenu->addAction(forwardAct);
    goMenu->addAction(homeAct);

    helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addAction(aboutAct);
    helpMenu->addAction(aboutQtAct);
}

void TsTextBrowser::createToolBar()
{
    toolBar = addToolBar(tr("Toolbar"));
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->addAction(backwardAct);
    toolBar->addAction(forwardAct);
    toolBar->addAction(homeAct);
    toolBar->addAction(reloadAct);
    toolBar->addSeparator();
    toolBar->addAction(printAct);
    toolBar->addSeparator();
    toolBar->addAction(whatsThisAct);
    toolBar->addSeparator();
}

void TsTextBrowser::slotFilePrint()
{
    // Declared before the dialog, which keeps a pointer to it and so has to be destroyed first.
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer);
    if (dialog.exec() == QDialog::Accepted)
        textBrowser->document()->print(&printer);
}

void TsTextBrowser::slotFileQuit()
{
    close();
}

void TsTextBrowser::slotRecharger()
{
    textBrowser->reload();
}

void TsTextBrowser::slotViewToolBar(bool toggle)
{
    toolBar->setVisible(toggle);
}

void TsTextBrowser::slotOrigine()
{
    textBrowser->home();
}

void TsTextBrowser::slotSuivant()
{
    textBrowser->forward();
}

void TsTextBrowser::slotPrecedent()
{
    textBrowser->backward();
}

void TsTextBrowser::slotHelpAbout()
{
    QMessageBox::about(this, tr("About the text viewer..."),
                       tr("TsTextBrowser - Text browser\nVersion 0.2 for Windows") + QLatin1Char('\n')
                           + tr("Copyright 2007-2026 the Tessaly developers"));
}

void TsTextBrowser::slotHelpAboutQt()
{
    QMessageBox::aboutQt(this, QStringLiteral("TsTextBrowser"));
}

// Starts again from browserTitle each time, so that page titles do not pile up: "Help" with a page
// titled "Index" gives "Help - Index", and a page without a title gives "Help".
void TsTextBrowser::slotMaJCaption()
{
    caption = browserTitle;
    const QString pageTitle = textBrowser->documentTitle();
    if (!pageTitle.isEmpty())
        caption += QLatin1String(" - ") + pageTitle;
    setWindowTitle(caption);
}

// With a direct connection the receivers run before the event is accepted, and so before the
// deletion that WA_DeleteOnClose brings.
void TsTextBrowser::closeEvent(QCloseEvent *event)
{
    emit FermetureBrowser();
    event->accept();
}
