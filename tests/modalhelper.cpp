/*
 * Lets a test get past modal widgets that block it in their own event loop: a 10 ms timer keeps
 * firing inside that loop and presses the button for the test. answer() queues an entry and starts
 * the timer, and poll() takes at most one entry per tick, notes the widget in seen, runs the
 * filler and then clicks or closes. The first tick that finds the queue empty stops the timer.
 */
#include "modalhelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

ModalHelper::ModalHelper(QObject *parent)
    : QObject(parent)
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &ModalHelper::poll);
}

void ModalHelper::answer(const QString &button, std::function<void(QWidget *)> fill)
{
    pending.append({button, std::move(fill)});
    timer.start();
}

bool ModalHelper::waitAnswered(int timeoutMs)
{
    return QTest::qWaitFor([this] { return pending.isEmpty(); }, timeoutMs);
}

std::function<void(QWidget *)> ModalHelper::chooseFile(const QString &path)
{
    return [path](QWidget *widget) {
        auto *dialog = qobject_cast<QFileDialog *>(widget);
        if (!dialog) {
            qWarning("ModalHelper: '%s' is no file dialog", qPrintable(widget->windowTitle()));
            return;
        }
        dialog->selectFile(path);
        // selectFile() leaves the name field alone while it has the focus.
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        // QFileDialog makes accept() protected, so the call goes through QDialog, where it is
        // public; the virtual call still runs the file dialog's own accept().
        static_cast<QDialog *>(dialog)->accept();
    };
}

static QString plain(QString text)
{
    // Drops mnemonic marks, so that "&Yes" on a button matches "Yes" in an answer.
    return text.remove(QLatin1Char('&'));
}

void ModalHelper::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (pending.isEmpty()) {
        timer.stop();
        return;
    }
    // The box just answered may still be on the modal stack for a moment.
    if (!modal || modal == lastAnswered || !modal->isVisible())
        return;

    // Taken before the filler and the click run: either may open another modal widget, whose event
    // loop calls poll() again and has to find the next entry first.
    const Answer answer = pending.takeFirst();
    Seen record{modal->windowTitle(), QString(), QString::fromLatin1(modal->metaObject()->className())};
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        record.text = box->text();
    seen.append(record);
    lastAnswered = modal;

    if (answer.fill)
        answer.fill(modal);

    QPointer<QWidget> guard(modal);
    const QList<QAbstractButton *> buttons =
        answer.button.isEmpty() ? QList<QAbstractButton *>() : modal->findChildren<QAbstractButton *>();
    for (QAbstractButton *candidate : buttons) {
        if (plain(candidate->text()) == answer.button || candidate->objectName() == answer.button) {
            candidate->click();
            return;
        }
    }
    // No such button (or a filler that already closed the dialog): close it so the test goes on.
    if (guard && guard->isVisible()) {
        qWarning("ModalHelper: no button '%s' in '%s'", qPrintable(answer.button), qPrintable(record.title));
        if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
            dialog->reject();
        else
            guard->close();
    }
}
