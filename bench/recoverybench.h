#pragma once

// The probe's figures of the recovery of unsaved edits and of files changed
// on disk (P12).

#include "benchclock.h"
#include "benchwindow.h"
#include "editor/recoveryfile.h"
#include "editor/textdocument.h"
#include "editor/tsediteurchild.h"
#include "shell/tessalywindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace RecoveryBench {

inline QList<TsEditeurChild *> documentsOf(TessalyWindow &window)
{
    QList<TsEditeurChild *> list;
    for (QMdiSubWindow *frame : window.findChild<QMdiArea *>()->subWindowList(QMdiArea::CreationOrder))
        list.append(qobject_cast<TsEditeurChild *>(frame->widget()));
    return list;
}

// FILE opened in the window, then twenty keys typed at its end, each one
// while the journal of the keys before it is being written (its first write
// copies the whole file): "type-median", "type-worst"; with `recovery` off,
// the same without any journal. Then one more key, and the time until the
// journal holds it, written 2 s after typing stops: "on-disk".
inline void typeWhileWritten(const QString &appDir, const QString &path, bool recovery)
{
    using namespace BenchClock;
    QTemporaryDir state; // no journal of another run is offered
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    TessalyWindow window(appDir, path);
    window.showMaximized();
    QCoreApplication::processEvents();
    TsEditeurChild *child = documentsOf(window).value(0);
    if (!child)
        qFatal("no document for %s", qPrintable(path));
    while (child->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    child->setRecoveryEnabled(recovery);
    child->setFocus();
    child->moveCursor(QTextCursor::End);
    child->ensureCursorVisible();
    waitForPaint(child->viewport());
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        PaintWatch watch(child->viewport());
        const qint64 start = now();
        QTest::keyClick(child, Qt::Key_X);
        while (!watch.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        times.push_back(double(watch.paintedAt - start) / 1e6);
        if (qEnvironmentVariableIsSet("TESSALY_BENCH_EACH"))
            std::fprintf(stderr, "key %d: %.3f ms\n", i, times.back());
        child->flushRecovery();
    }
    std::sort(times.begin(), times.end());
    report("type-median", times[times.size() / 2]);
    report("type-worst", times.back());
    if (!recovery)
        return;
    // The copy and the keys before are on disk first.
    RecoveryJournal::waitForWrites();
    const qint64 before = child->textDocument()->recoveryWrittenAt();
    const qint64 typed = QDateTime::currentMSecsSinceEpoch();
    QTest::keyClick(child, Qt::Key_Y);
    while (child->textDocument()->recoveryWrittenAt() == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    report("on-disk", double(child->textDocument()->recoveryWrittenAt() - typed));
}

// Twenty documents open, their files all rewritten at once by another
// program: the event loop's worst lateness until every one is read again
// ("disk-late"), how long that took ("disk-all") and how many were
// ("disk-read").
inline void twentyChanged(const QString &appDir)
{
    using namespace BenchClock;
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    QTemporaryDir folder;
    QStringList paths;
    QByteArray text;
    for (int line = 0; line < 400; ++line)
        text += "    int value" + QByteArray::number(line) + " = compute(alpha, beta, gamma);\n";
    for (int i = 0; i < 20; ++i) {
        paths << folder.filePath(QStringLiteral("file%1.cpp").arg(i));
        QFile file(paths.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(paths.last()));
    }
    TessalyWindow window(appDir, paths);
    window.showMaximized();
    waitForPaint(&window);
    const QList<TsEditeurChild *> children = documentsOf(window);
    LatenessMeter meter;
    const qint64 start = now();
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("// changed\n" + text) != text.size() + 11)
            qFatal("cannot write %s", qPrintable(path));
    }
    auto readAgain = [&] {
        return int(std::count_if(children.begin(), children.end(), [](TsEditeurChild *child) {
            return child->documentText().startsWith(QLatin1String("// changed"));
        }));
    };
    const qint64 deadline = now() + 10000000000LL;
    while (readAgain() < children.size() && now() < deadline)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    report("disk-all", msSince(start));
    report("disk-late", meter.worst);
    report("disk-read", readAgain());
}

} // namespace RecoveryBench
