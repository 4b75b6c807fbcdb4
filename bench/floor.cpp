// The floor every Tessaly figure is divided by: a bare main window around a
// QTextEdit, set up as a Tessaly document is (Courier 10, no wrapping, the file
// read as Latin-1), with none of Tessaly's own work.
//
//   tessaly_floor [FILE]            opens FILE; reports "loaded" and "painted"
//   tessaly_floor --startup [FILE]  the same, then ends (for profiling)
//   tessaly_floor --type FILE       also types at the end of FILE: "type-median", "type-worst"
//   tessaly_floor --layout FILE     loads and lays out FILE in a QTextEdit: "layout"
//   tessaly_floor --append FILE     appends FILE in 1,000-line batches: "append-total", "append-late"

#include "benchclock.h"
#include "benchwindow.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTextEdit>

#include <memory>

using namespace BenchClock;

int main(int argc, char *argv[])
{
    launch();
    QApplication app(argc, argv);
    const BenchArguments arguments(argc, argv);
    const QString &mode = arguments.mode;
    const QString &path = arguments.path;

    if (mode == QLatin1String("--layout")) {
        const QString text = latin1File(path);
        std::unique_ptr<QTextEdit> edit(documentEditor());
        report("layout", timedLoad(*edit, text));
        return 0;
    }

    QMainWindow window;
    QTextEdit *edit = documentEditor();
    window.setCentralWidget(edit);
    if (mode.isEmpty() || mode == QLatin1String("--type") || mode == QLatin1String("--startup")) {
        if (!path.isEmpty()) {
            edit->setPlainText(latin1File(path));
            report("loaded", msSince(launch()));
        }
        window.showMaximized();
        waitForPaint(edit->viewport());
        report("painted", msSince(launch()));
        if (mode == QLatin1String("--type"))
            typeAtEnd(edit);
        return mode.isEmpty() ? app.exec() : 0;
    }
    if (mode == QLatin1String("--append")) {
        window.showMaximized();
        waitForPaint(edit->viewport());
        appendInBatches(edit, latin1File(path));
        return 0;
    }
    qFatal("unknown mode %s", qPrintable(mode));
}
