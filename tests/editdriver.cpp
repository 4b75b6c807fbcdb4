// Preloaded (LD_PRELOAD) into the built program by tst_recovery. Once the
// window is up, it types as a user would: TESSALY_DRIVER_TYPE at the start of
// every document the program opened, then, when TESSALY_DRIVER_NEW is set, a
// new document holding that text. Then it leaves the program running, to be
// killed.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTextEdit>
#include <QTimer>

namespace {

void typeInto(QTextEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->moveCursor(QTextCursor::Start);
    for (QChar c : text) {
        const int key = c == QLatin1Char('\n') ? Qt::Key_Return : 0;
        const QString keyText = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, keyText);
        QCoreApplication::sendEvent(edit, &release);
    }
}

QList<QTextEdit *> documents(QMainWindow *window)
{
    QList<QTextEdit *> found;
    for (QTextEdit *edit : window->findChildren<QTextEdit *>())
        if (qobject_cast<QMdiSubWindow *>(edit->parentWidget()))
            found.append(edit);
    return found;
}

void drive()
{
    QMainWindow *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(widget))
            window = main;
    if (!window)
        return;
    const QString typed = qEnvironmentVariable("TESSALY_DRIVER_TYPE");
    for (QTextEdit *edit : documents(window))
        typeInto(edit, typed);
    const QString untitled = qEnvironmentVariable("TESSALY_DRIVER_NEW");
    if (!untitled.isEmpty()) {
        const QList<QTextEdit *> before = documents(window);
        window->findChild<QAction *>(QStringLiteral("newAct"))->trigger();
        for (QTextEdit *edit : documents(window))
            if (!before.contains(edit))
                typeInto(edit, untitled);
    }
}

void start()
{
    qunsetenv("LD_PRELOAD");
    QTimer::singleShot(0, drive);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(start)
