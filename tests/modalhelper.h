#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

class QWidget;

// Answers modal boxes and dialogs from a test. Queue the answers before the
// action that opens the modal widgets; each one waits for the next modal widget,
// records its title and text, runs an optional filler on it, and then presses
// the button whose text (without '&') or object name is given. A filler that
// closes the dialog itself (a file dialog given a name, say) goes with an empty
// button.
class ModalHelper : public QObject
{
    Q_OBJECT

public:
    struct Seen
    {
        QString title;
        QString text;     // a message box's text, empty for other dialogs
        QString className;
    };

    explicit ModalHelper(QObject *parent = nullptr);

    void answer(const QString &button, std::function<void(QWidget *)> fill = {});
    // A filler for open and save dialogs: chooses the file and accepts.
    static std::function<void(QWidget *)> chooseFile(const QString &path);

    // Waits until every queued answer has been given.
    bool waitAnswered(int timeoutMs = 10000);

    QList<Seen> seen;

private:
    void poll();

    struct Answer
    {
        QString button;
        std::function<void(QWidget *)> fill;
    };
    QList<Answer> pending;
    QPointer<QWidget> lastAnswered;
    QTimer timer;
};
