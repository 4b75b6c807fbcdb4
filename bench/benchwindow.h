#pragma once

#include "benchclock.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <vector>

// Measurements shared by the floor and the Tessaly probe, so both sides of a
// ratio are taken the same way.

// The command line of both: an optional "--mode", then a file. Read from
// main's arguments, so that it can be read before the application exists.
struct BenchArguments
{
    QStringList all;
    QString mode;
    QString path;

    BenchArguments(int argc, char *argv[])
    {
        for (int i = 1; i < argc; ++i)
            all << QString::fromLocal8Bit(argv[i]);
        mode = all.value(0).startsWith(QLatin1String("--")) ? all.value(0) : QString();
        path = all.value(mode.isEmpty() ? 0 : 1);
    }
};

inline QString latin1File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromLatin1(file.readAll());
}

// The floor's QTextEdit: Courier 10, no wrapping, as a Tessaly document.
inline QFont courier()
{
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    return font;
}

inline QTextEdit *documentEditor(const QFont &font = courier())
{
    auto *edit = new QTextEdit;
    edit->setFont(font);
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    return edit;
}

// Sets the text and lays the whole document out.
inline double timedLoad(QTextEdit &edit, const QString &text)
{
    const qint64 start = BenchClock::now();
    edit.setPlainText(text);
    edit.document()->documentLayout()->documentSize();
    return BenchClock::msSince(start);
}

// Records when a widget has finished painting.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) : widget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override { widget->removeEventFilter(this); }

    bool painted = false;
    qint64 paintedAt = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != widget || event->type() != QEvent::Paint || inside)
            return false;
        // Paint first, then take the time: the figure includes the painting.
        // Sent again rather than given to the widget's own event(), so that
        // the filters after this one see it too: a scroll area paints its
        // viewport from such a filter.
        inside = true;
        QCoreApplication::sendEvent(watched, event);
        inside = false;
        painted = true;
        paintedAt = BenchClock::now();
        return true;
    }

private:
    QWidget *widget;
    bool inside = false;
};

inline void waitForPaint(QWidget *widget)
{
    PaintWatch watch(widget);
    widget->update();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The worst lateness of a 10 ms timer while it runs: how long the event loop
// was kept from turning.
class LatenessMeter : public QObject
{
public:
    LatenessMeter()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 at = BenchClock::now(), cpu = threadCpu();
            const double late = double(at - last) / 1e6 - 10.0;
            if (late > worst) {
                worst = late;
                worstAt = at;
                worstCpu = double(cpu - lastCpu) / 1e6;
            }
            last = at;
            lastCpu = cpu;
        });
        last = BenchClock::now();
        lastCpu = threadCpu();
        timer.start();
    }
    double worst = 0;
    qint64 worstAt = 0; // when the worst lateness ended
    // The CPU time the thread itself used in that worst interval: the rest of
    // it, the thread waited for a core.
    double worstCpu = 0;

private:
    static qint64 threadCpu()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }

    QTimer timer;
    qint64 last;
    qint64 lastCpu;
};

// Types twenty characters at the end of the document, one at a time, and
// reports the time from each key to the end of the repaint it causes.
inline void typeAtEnd(QTextEdit *edit)
{
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    edit->ensureCursorVisible();
    waitForPaint(edit->viewport());
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        PaintWatch watch(edit->viewport());
        const qint64 start = BenchClock::now();
        QTest::keyClick(edit, Qt::Key_X);
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        times.push_back(double(watch.paintedAt - start) / 1e6);
    }
    std::sort(times.begin(), times.end());
    BenchClock::report("type-median", times[times.size() / 2]);
    BenchClock::report("type-worst", times.back());
}

// The floor of tool output: the same text added to a bare QTextEdit in
// batches of 1,000 lines, one batch per turn of the event loop, the view
// following the end.
inline void appendInBatches(QTextEdit *edit, const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    LatenessMeter meter;
    const qint64 start = BenchClock::now();
    for (qsizetype first = 0; first < lines.size(); first += 1000) {
        const QString batch = lines.mid(first, 1000).join(QLatin1Char('\n'));
        QScrollBar *bar = edit->verticalScrollBar();
        const bool atBottom = bar->value() == bar->maximum();
        QTextCursor cursor(edit->document());
        cursor.movePosition(QTextCursor::End);
        if (first > 0)
            cursor.insertBlock();
        cursor.insertText(batch);
        if (atBottom)
            bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    waitForPaint(edit->viewport());
    BenchClock::report("append-total", BenchClock::msSince(start));
    BenchClock::report("append-late", meter.worst);
}
