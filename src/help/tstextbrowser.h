#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QSize>

class QAction;
class QCloseEvent;
class QMenu;
class QTextBrowser;
class QToolBar;

// A stand-alone viewer window for one file: an HTML page with navigation
// (links, back, forward, home, reload) or a plain-text file shown once. It
// deletes itself when closed.
class TsTextBrowser : public QMainWindow
{
    Q_OBJECT

public:
    TsTextBrowser(const QIcon &icon, const QString &title, const QString &fileName, bool htmlMode);

    // The window's size on a desktop of the given size.
    static QSize sizeForDesktop(const QSize &desktop);

signals:
    void FermetureBrowser();

public slots:
    void slotFilePrint();
    void slotFileQuit();
    void slotRecharger();
    void slotViewToolBar(bool toggle);
    void slotOrigine();
    void slotSuivant();
    void slotPrecedent();
    void slotHelpAbout();
    void slotHelpAboutQt();

protected slots:
    void slotMaJCaption();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    QAction *newAction(const char *name, const QString &icon, const QString &text, const QString &shortcut,
                       const QString &statusTip, const QString &whatsThis);

    QTextBrowser *textBrowser = nullptr;
    QString browserTitle;
    QString caption;
    QMenu *fileMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *goMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QToolBar *toolBar = nullptr;
    QAction *printAct = nullptr;
    QAction *closeAct = nullptr;
    QAction *homeAct = nullptr;
    QAction *forwardAct = nullptr;
    QAction *backwardAct = nullptr;
    QAction *reloadAct = nullptr;
    QAction *toolBarAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *aboutQtAct = nullptr;
    QAction *whatsThisAct = nullptr;
};
