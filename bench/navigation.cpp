// The navigation's figures, in the real main window:
//
//   tessaly_navigation [FILES]     a qmake project of FILES files (10000 by default):
//                                  "dock-first" (Project directory chosen to the dock
//                                  listing every file), "dock-late" (the event loop's
//                                  worst lateness meanwhile); then Locate typing and
//                                  erasing file names, each key until the list is
//                                  painted again: "locate-median", "locate-worst"
//   tessaly_navigation --symbols   a 2,000-line C++ source opened with clangd on: ":"
//                                  names typed in Locate, each key until the list of
//                                  clangd's answer is painted: "symbols-median", and
//                                  clangd's own request to answer: "symbols-answer-median"

#include "benchclock.h"
#include "codemodel/codemodelclient.h"
#include "project/diagnostics.h"
#include "modalhelper.h"
#include "project/projectsession.h"
#include "shell/locatepopup.h"
#include "shell/projectdock.h"
#include "shell/tessalywindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace {

// The worst lateness of a timer that asks to run every millisecond.
class Lateness : public QObject
{
public:
    // In milliseconds beyond the 1 ms interval. A caller may set it back to 0 to start a new
    // stretch of measuring.
    double worst = 0;
    Lateness()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(1);
        connect(&timer, &QTimer::timeout, this, [this] {
            const qint64 now = BenchClock::now();
            // The first tick has nothing to be measured against, so it only sets last.
            // BenchClock::now() counts nanoseconds: ticks 51 ms apart give 51 - 1 = 50 ms of
            // lateness.
            if (last > 0)
                worst = std::max(worst, double(now - last) / 1e6 - 1.0);
            last = now;
        });
        timer.start();
    }

private:
    QTimer timer;
    qint64 last = 0;
};

// Counts the paints of a widget.
class Paints : public QObject
{
public:
    int count = 0;
    qint64 last = 0; // when the last paint began

protected:
    // Install it on the widget that receives the paint events. It runs before that widget handles
    // the event, so count and last change before anything is drawn; returning false lets the paint
    // go ahead.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            last = BenchClock::now();
        }
        return false;
    }
};

// Runs the event loop until done() holds, testing it before the first pass. The time limit is only
// checked between passes, so one slow event handler can overrun it. False means that the time ran
// out.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const qint64 start = BenchClock::now();
    while (!done()) {
        if (BenchClock::msSince(start) > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

// Takes a copy, so the caller's order is kept. With an even number of values it gives the upper of
// the middle two: of four, the third smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Writes the source, opens it in a window, waits for its first diagnostics change and only then
// types in Locate, so that clangd's start is not part of the figures. Returns 3 if no such change
// comes within two minutes.
int symbols()
{
    QTemporaryDir folder;
    QByteArray source = "#include <QString>\n#include <QList>\n\n";
    // Each class carries its number in its own name and in its members, so the names typed below,
    // such as area17 and Shape99, are all declared.
    for (int i = 0; i < 200; ++i)
        source += QStringLiteral("class Shape%1\n{\npublic:\n    int area%1() const { return side * side; }\n"
                                 "    QString name%1() const { return QStringLiteral(\"s%1\"); }\n    int side = %1;\n};\n\n")
                      .arg(i).toUtf8();
    source += "int main()\n{\n    return Shape7().area7();\n}\n";
    const QString file = folder.filePath(QStringLiteral("shapes.cpp"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(source);
    // Closed before the window is built, so that the whole source is on disk when it is opened.
    out.close();

    QTemporaryDir settings;
    TessalyWindow window(settings.path(), file, settings.path());
    window.resize(1200, 900);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    auto *store = window.findChild<DiagnosticsStore *>();
    bool read = false;
    QObject::connect(store, &DiagnosticsStore::changed, store, [&](const QString &changed) {
        // Stays true once set, whatever other files change afterwards.
        read = read || QFileInfo(changed).fileName() == QLatin1String("shapes.cpp");
    });
    if (!waitFor([&] { return read; }, 120000))
        return 3;
    CodeModelClient *client = window.findChild<CodeModelClient *>();
    qint64 asked = 0;
    qint64 answered = 0;
    QObject::connect(client, &CodeModelClient::traffic, client, [&](const QString &method, bool outgoing) {
        // Other requests pass through the same signal and would overwrite the two times.
        if (method != QLatin1String("workspace/symbol"))
            return;
        (outgoing ? asked : answered) = BenchClock::now();
    });
    window.findChild<QAction *>(QStringLiteral("locateAct"))->trigger();
    auto *popup = window.findChild<LocatePopup *>(QStringLiteral("locatePopup"));
    Paints paints;
    popup->list()->viewport()->installEventFilter(&paints);
    // Typed once and not timed. It stays in the field for all five names, as each name is erased
    // by exactly its own length.
    QTest::keyClick(popup->field(), ':');
    std::vector<double> total;
    std::vector<double> server;
    for (const char *name : {"area17", "name150", "Shape99", "area3", "name42"}) {
        for (const char *c = name; *c; ++c) {
            // Cleared before the key, or the answer to the previous one would end the wait at
            // once.
            answered = 0;
            const qint64 start = BenchClock::now();
            QTest::keyClick(popup->field(), *c);
            // The list painted with the answer, the paint begun after it came.
            if (!waitFor([&] { return answered != 0 && paints.last > answered; }, 10000))
                continue;
            // Ends when the paint began, not when the wait noticed it. A key that timed out adds
            // to neither list, so both keep the same length.
            total.push_back(double(paints.last - start) / 1e6);
            server.push_back(double(answered - asked) / 1e6);
        }
        for (const char *c = name; *c; ++c)
            QTest::keyClick(popup->field(), Qt::Key_Backspace);
        // The condition never holds, so this just runs the event loop for 200 ms, letting the work
        // of the erased keys drain before the next name.
        waitFor([] { return false; }, 200);
    }
    BenchClock::report("symbols-median", median(total));
    BenchClock::report("symbols-answer-median", median(server));
    return 0;
}

int main(int argc, char *argv[])
{
    // Set before any window exists, so that standard paths lead to Qt's test locations and not to
    // the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "--symbols")
        return symbols();
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;

    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("bigproject"));
    QByteArray pro = "QT += widgets\n";
    for (int i = 0; i < files; ++i) {
        // A hundred files to a folder, odd numbers being headers: file 4217 is
        // module42/unit42_17.h, which two of the names typed below spell out.
        const QString sub = QStringLiteral("module%1").arg(i / 100);
        QDir().mkpath(folder + QLatin1Char('/') + sub);
        const QString name = QStringLiteral("%1/unit%2_%3.%4").arg(sub).arg(i / 100).arg(i % 100).arg(i % 2 ? "h" : "cpp");
        // Opening for writing is enough to create the empty file; the temporary QFile closes it at
        // the end of the statement.
        QFile(folder + QLatin1Char('/') + name).open(QIODevice::WriteOnly);
        pro += (i % 2 ? "HEADERS += " : "SOURCES += ") + name.toUtf8() + "\n";
    }
    QFile proFile(folder + QLatin1String("/bigproject.pro"));
    proFile.open(QIODevice::WriteOnly);
    proFile.write(pro);
    proFile.close();

    QTemporaryDir settings;
    QFile ini(settings.filePath(QStringLiteral("tessaly.ini")));
    ini.open(QIODevice::WriteOnly);
    // With clangd off, its own work cannot weigh on the dock and Locate figures.
    ini.write("[CodeModel]\nUseClangd=false\n");
    ini.close();
    QFile cfg(settings.filePath(QStringLiteral("tessaly.cfg")));
    cfg.open(QIODevice::WriteOnly);
    cfg.write("File generated by Tessaly to save the configuration options\r\nDON'T MODIFY it manually\r\n"
              "6.4.2\r\n/usr/lib/qt6\r\nlinux-g++\r\n/usr\r\n\r\n");
    cfg.close();

    TessalyWindow window(settings.path(), QString(), settings.path());
    window.resize(1200, 900);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    auto *dock = window.findChild<ProjectDock *>(QStringLiteral("dockProject"));

    ModalHelper dialogs;
    // The answer is prepared before the action that opens the dialog is triggered.
    dialogs.answer(QString(), ModalHelper::chooseFile(folder));
    QAction *dirProject = window.findChild<QAction *>(QStringLiteral("dirProjectAct"));
    // The time and the lateness run from the project's change, once the dialog has gone.
    qint64 chosen = 0;
    Lateness late;
    QObject::connect(window.findChild<ProjectSession *>(), &ProjectSession::projectChanged, &app, [&] {
        chosen = BenchClock::now();
        // Drops the lateness caused by the dialog. Only worst is reset: the next tick is still
        // measured from the one before the signal.
        late.worst = 0;
    });
    // Runs once the event loop does, so main reaches the waits below before the dialog opens.
    QTimer::singleShot(0, dirProject, &QAction::trigger);
    // One more than the files made, for the .pro file itself: 10001 by default.
    if (!dialogs.waitAnswered(20000) || !waitFor([&] { return dock->filePaths().size() >= files + 1; }, 60000))
        return 2;
    // repaint() draws at once, where update() would only schedule it, so "dock-first" includes the
    // drawing of the list.
    dock->tree()->viewport()->repaint();
    BenchClock::report("dock-first", BenchClock::msSince(chosen));
    // A little longer: what follows the listing is the window's too.
    waitFor([] { return false; }, 300);
    BenchClock::report("dock-late", late.worst);

    window.findChild<QAction *>(QStringLiteral("locateAct"))->trigger();
    auto *popup = window.findChild<LocatePopup *>(QStringLiteral("locatePopup"));
    Paints paints;
    popup->list()->viewport()->installEventFilter(&paints);
    std::vector<double> times;
    const QStringList names{QStringLiteral("unit42_17"), QStringLiteral("u4217h"), QStringLiteral("module9"), QStringLiteral("nt99_9")};
    for (int round = 0; round < 5; ++round) {
        for (const QString &name : names) {
            auto key = [&](Qt::Key code, QChar character) {
                // Both are taken before the key is sent, so a paint made while it is being handled
                // counts too.
                const int before = paints.count;
                const qint64 start = BenchClock::now();
                // A null character means that code is the key to send; otherwise code is ignored,
                // as with Key_unknown below.
                if (character.isNull())
                    QTest::keyClick(popup->field(), code);
                else
                    QTest::keyClick(popup->field(), character.toLatin1());
                waitFor([&] { return paints.count > before; }, 5000);
                // Recorded even when no paint came, so such a key counts as about 5000 ms, unlike
                // in symbols().
                times.push_back(BenchClock::msSince(start));
            };
            for (const QChar c : name)
                key(Qt::Key_unknown, c);
            // Leaves the field empty for the next name. The four names have 28 characters, so
            // typing and erasing them over five rounds gives 280 times.
            for (int i = 0; i < name.size(); ++i)
                key(Qt::Key_Backspace, QChar());
        }
    }
    BenchClock::report("locate-median", median(times));
    // max_element needs at least one value; the fixed names and rounds ensure it.
    BenchClock::report("locate-worst", *std::max_element(times.begin(), times.end()));
    return 0;
}
