// Preloaded (LD_PRELOAD) into the built program by tst_configure. Once the
// window is up, it does what a user does on a first start: Tools → Configure
// Tessaly, OK; Tools → Preferences, OK; then it closes the window, which ends
// the program. Any other box that shows up ends the program with status 4.

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "settingsdriver: %s %s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::_Exit(4);
}

// Presses OK in the next dialog, from the event loop that the dialog runs.
void pressOkInNextDialog()
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton"));
        if (!ok) {
            const auto *box = qobject_cast<QMessageBox *>(modal);
            fail("unexpected box:", modal->windowTitle() + QLatin1String(": ") + (box ? box->text() : QString()));
        }
        timer->deleteLater();
        timer->stop();
        ok->click();
    });
    timer->start();
}

void drive()
{
    QMainWindow *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(widget))
            window = main;
    if (!window)
        fail("no main window", QString());
    for (const char *name : {"configureAct", "preferencesAct"}) {
        auto *action = window->findChild<QAction *>(QLatin1String(name));
        if (!action || !action->isEnabled())
            fail("no enabled action", QLatin1String(name));
        pressOkInNextDialog();
        action->trigger(); // returns once the dialog is answered
    }
    window->close();
}

void start()
{
    // The tools the program starts are not to load this library too.
    qunsetenv("LD_PRELOAD");
    QTimer::singleShot(0, drive);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
