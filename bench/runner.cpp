// Runs every benchmark side by side with its floor and prints one table.
//
//   tessaly_bench --tessaly EXE --floor EXE --probe EXE --flood EXE --data FOLDER [--runs N] [--only P1,P2,...]
//                 [--peers]
//
// Window figures need an X server ($DISPLAY): "mapped" is the moment the X
// server maps the program's first top-level window, seen from outside the
// program; "settled" is the moment its main thread last worked before going
// quiet for half a second; "shown" is the moment the screen, read back from
// the X server, first shows what that window is awaited to show. Tessaly and its floor run alternately, A B A B, and
// each figure is the median of the runs, with the range beside it.
//
// With --peers, P1 to P3 also run the editors users would pick instead
// (geany and kate, as Debian installs them), each in a fresh profile,
// alternately with Tessaly, measured from outside the same way; the ratio is
// Tessaly's figure over the peer's.

#include "benchclock.h"
#include "loopback.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <numeric>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using BenchClock::now;

namespace {

struct Run
{
    QMap<QString, double> figures; // in-process reports, plus mapped, settled, rss
};

double ms(qint64 from, qint64 to)
{
    return double(to - from) / 1e6;
}

qint64 mainThreadCpu(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toLongLong();
}

// The processes `parent` started whose name begins with `name` (clangd calls
// itself "clangd.main" once running).
int childrenNamed(pid_t parent, const QByteArray &name)
{
    int count = 0;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile file(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = file.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' '); // state, ppid, ...
        count += fields.size() > 1 && fields[1].toInt() == parent && line.mid(open + 1, close - open - 1).startsWith(name);
    }
    return count;
}

// What a window is awaited to show once mapped, read back from the X server.
enum class OnScreen {
    Mapped,        // nothing more
    MenuTexts,     // the texts of its menu bar
    ColouredLines, // lines coloured as C++
};

// Whether `pixels` (a ZPixmap of 32 bits a pixel, blue first) of the top left
// corner of a window show `what`.
bool shows(OnScreen what, const uint8_t *pixels, int width, int height)
{
    if (what == OnScreen::ColouredLines) {
        // The editor's colours exactly, as the strokes of coloured text have
        // them; nothing else in Tessaly's window has them, its icons are shaded.
        static constexpr uint32_t colours[] = {0x000080, 0x800080, 0xff0000, 0x008000, 0x0000ff};
        int count = 0;
        for (int i = 0; i < width * height; ++i) {
            const uint8_t *p = pixels + 4 * i;
            const uint32_t rgb = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            count += std::find(std::begin(colours), std::end(colours), rgb) != std::end(colours);
        }
        return count >= 100;
    }
    // The menu bar: dark strokes on a light background, along the window's top.
    const int rows = std::min(height, 24), columns = std::min(width, 400);
    int light = 0, dark = 0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            const uint8_t *p = pixels + 4 * (y * width + x);
            const uint8_t low = std::min({p[0], p[1], p[2]}), high = std::max({p[0], p[1], p[2]});
            light += low > 0xd0;
            dark += high < 0x60;
        }
    }
    return 2 * light >= rows * columns && dark >= 100;
}

// The moment `window`, just mapped, first shows `what` on the screen of `x`:
// the screen is read back every few milliseconds, and the moment is that of
// the first request whose answer shows it.
qint64 shownAt(xcb_connection_t *x, xcb_window_t window, OnScreen what, qint64 deadline)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    if (!geometry)
        qFatal("the mapped window is gone");
    // The top left part is enough, and keeps each read short.
    const int left = std::max<int>(geometry->x, 0), top = std::max<int>(geometry->y, 0);
    const int width = std::min({int(geometry->width), 640, screen->width_in_pixels - left});
    const int height = std::min({int(geometry->height), 480, screen->height_in_pixels - top});
    free(geometry);
    while (now() < deadline) {
        const qint64 asked = now();
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, left, top, width, height, ~0u), nullptr);
        if (!image)
            qFatal("cannot read the screen back");
        if (xcb_get_image_data_length(image) != 4 * width * height)
            qFatal("the screen has not 32 bits a pixel");
        const bool seen = shows(what, xcb_get_image_data(image), width, height);
        free(image);
        if (seen)
            return asked;
        usleep(2000);
    }
    qFatal("the window never showed what was awaited");
}

// Starts a program and collects its figures. With `window`, waits for its
// first top-level window to be mapped and for it to settle, then ends it;
// or, awaiting something `onScreen`, ends it as soon as it is shown ("shown").
Run launch(const QStringList &command, bool window, const QString &workingDir = QString(),
           OnScreen onScreen = OnScreen::Mapped)
{
    xcb_connection_t *x = nullptr;
    if (window) {
        x = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(x))
            qFatal("no X server at $DISPLAY");
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x);
    }

    int out[2];
    if (pipe(out) != 0)
        qFatal("pipe");
    QList<QByteArray> argv8;
    for (const QString &part : command)
        argv8 << part.toLocal8Bit();
    std::vector<char *> argv;
    for (QByteArray &part : argv8)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    const QByteArray dir = workingDir.toLocal8Bit();

    const qint64 start = now();
    setenv("TESSALY_BENCH_LAUNCH", QByteArray::number(start).constData(), 1);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!dir.isEmpty() && chdir(dir.constData()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);

    Run run;
    if (window) {
        qint64 mapped = 0;
        xcb_window_t mappedWindow = XCB_NONE;
        while (!mapped) {
            pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
            if (poll(&fd, 1, 30000) <= 0)
                qFatal("no window mapped by %s", qPrintable(command.join(' ')));
            while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !map->override_redirect && !mapped) {
                    mapped = now();
                    mappedWindow = map->window;
                }
                free(event);
            }
        }
        run.figures[QStringLiteral("mapped")] = ms(start, mapped);
        if (onScreen != OnScreen::Mapped)
            run.figures[QStringLiteral("shown")] = ms(start, shownAt(x, mappedWindow, onScreen, start + 30000000000LL));
        xcb_disconnect(x);

        // Busy means more than 5 ms of CPU in the last 50 ms.
        struct Sample { qint64 at, cpu; };
        QList<Sample> samples;
        qint64 lastBusy = mapped;
        while (onScreen == OnScreen::Mapped && now() - lastBusy < 500000000 && now() - start < 120000000000LL) {
            usleep(2000);
            const Sample sample{now(), mainThreadCpu(pid)};
            if (sample.cpu < 0)
                break;
            samples << sample;
            while (samples.size() > 1 && sample.at - samples.first().at > 50000000)
                samples.removeFirst();
            if (sample.cpu - samples.first().cpu > 5000000)
                lastBusy = sample.at;
        }
        if (onScreen == OnScreen::Mapped)
            run.figures[QStringLiteral("settled")] = ms(start, lastBusy);
        // The code model's servers it started by then.
        run.figures[QStringLiteral("clangd")] = childrenNamed(pid, "clangd");
        kill(pid, SIGTERM);
    }

    QByteArray output;
    char buffer[4096];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            output.append(buffer, got);
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!window && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        qFatal("%s failed", qPrintable(command.join(' ')));
    run.figures[QStringLiteral("rss")] = usage.ru_maxrss / 1024.0; // MiB
    if (!window)
        run.figures[QStringLiteral("wall")] = ms(start, now());
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            run.figures[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
    return run;
}

void runQuietly(const QStringList &command, const QString &workingDir, const QStringList &extraEnvironment = {})
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("MAKEFLAGS"));
    for (const QString &entry : extraEnvironment)
        environment.insert(entry.section('=', 0, 0), entry.section('=', 1));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("%s failed:\n%s", qPrintable(command.join(' ')), process.readAll().constData());
}

// A distccd on the loopback address alone, with a port nothing else uses, for
// the length of one figure. Root hands it to nobody, as distccd demands. It
// compiles at the priority of the make it is compared with, not distccd's
// usual nice 5, which on a busy machine would measure the priority instead.
struct LocalDistcc
{
    QTemporaryDir logDir;
    QProcess process;
    quint16 port = 0;

    LocalDistcc()
    {
        QFile::setPermissions(logDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                 | QFile::WriteOther | QFile::ExeOther);
        port = freeLoopbackPort();
        QFile logFile(log());
        if (!logFile.open(QIODevice::WriteOnly)
            || !logFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther))
            qFatal("cannot write the daemon's log");

        process.setChildProcessModifier([] { ::setpgid(0, 0); });
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start("distccd", {"--daemon", "--no-detach", "--listen", "127.0.0.1", "--port", QString::number(port),
                                  "--allow", "127.0.0.1", "--user", "nobody", "--log-file", log(), "--log-level",
                                  "info", "--nice", "0"});
        if (!process.waitForStarted())
            qFatal("cannot start distccd");
        for (int i = 0; i < 100 && !listening(); ++i)
            ::usleep(100000);
        if (!listening())
            qFatal("distccd does not listen on port %d", port);
    }
    ~LocalDistcc()
    {
        ::kill(-pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(10000))
            ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
    }
    QString log() const { return logDir.filePath("distccd.log"); }
    bool listening() const { return listeningOnLoopback(port); }
    // The compiles the daemon has done: a measure of distcc that ran locally
    // without a word would be no measure of distcc.
    qsizetype compiles() const
    {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? file.readAll().count("COMPILE_OK") : 0;
    }
};

struct Stat
{
    double median = 0, low = 0, high = 0;
};

Stat statOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return {};
    const qsizetype n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.first(), values.last()};
}

QList<double> column(const QList<Run> &runs, const QString &name)
{
    QList<double> values;
    for (const Run &run : runs)
        if (run.figures.contains(name))
            values << run.figures.value(name);
    return values;
}

QString shown(const Stat &stat, const QString &unit)
{
    const int decimals = stat.median < 10 ? 2 : stat.median < 1000 ? 1 : 0;
    return QStringLiteral("%1 %2 (%3–%4)")
        .arg(stat.median, 0, 'f', decimals)
        .arg(unit)
        .arg(stat.low, 0, 'f', decimals)
        .arg(stat.high, 0, 'f', decimals);
}

struct Table
{
    struct Row
    {
        QString figure, tessaly, floor, ratio, target, result;
    };
    QList<Row> rows;
    bool allPassed = true;

    // A ratio row: Tessaly's median over the floor's, against a highest ratio.
    void ratio(const QString &figure, const QList<double> &a, const QList<double> &b, const QString &unit, double most)
    {
        const Stat sa = statOf(a), sb = statOf(b);
        const double r = sa.median / sb.median;
        const bool pass = most <= 0 || r <= most;
        allPassed = allPassed && pass;
        rows << Row{figure, shown(sa, unit), shown(sb, unit), QString::number(r, 'f', 2),
                    most > 0 ? QStringLiteral("≤ %1×").arg(most) : QStringLiteral("—"),
                    most > 0 ? (pass ? QStringLiteral("pass") : QStringLiteral("FAIL")) : QString()};
    }
    // An absolute row: Tessaly's median against a highest value.
    void absolute(const QString &figure, const QList<double> &a, const QString &unit, double most,
                  const QString &floor = QString())
    {
        const Stat sa = statOf(a);
        const bool pass = most <= 0 || sa.median <= most;
        allPassed = allPassed && pass;
        rows << Row{figure, shown(sa, unit), floor, QString(),
                    most > 0 ? QStringLiteral("< %1 %2").arg(most).arg(unit) : QStringLiteral("—"),
                    most > 0 ? (pass ? QStringLiteral("pass") : QStringLiteral("FAIL")) : QString()};
    }

    // A count that must be none in every run.
    void none(const QString &figure, const QList<double> &a)
    {
        const double total = std::accumulate(a.begin(), a.end(), 0.0);
        const bool pass = !a.isEmpty() && total == 0;
        allPassed = allPassed && pass;
        rows << Row{figure, QStringLiteral("%1 in %2 runs").arg(total).arg(a.size()), QString(), QString(),
                    QStringLiteral("none"), pass ? QStringLiteral("pass") : QStringLiteral("FAIL")};
    }

    void print() const
    {
        const QStringList header{QStringLiteral("figure"), QStringLiteral("Tessaly"), QStringLiteral("floor or peer"),
                                 QStringLiteral("ratio"), QStringLiteral("target"), QStringLiteral("result")};
        QList<qsizetype> widths;
        for (int c = 0; c < 6; ++c) {
            qsizetype width = header[c].size();
            for (const Row &row : rows)
                width = std::max(width, cell(row, c).size());
            widths << width;
        }
        auto line = [&](const QStringList &cells) {
            QString text;
            for (int c = 0; c < 6; ++c)
                text += cells[c].leftJustified(widths[c]) + (c < 5 ? QStringLiteral("  ") : QString());
            std::printf("%s\n", qPrintable(text.trimmed()));
        };
        line(header);
        for (const Row &row : rows)
            line({row.figure, row.tessaly, row.floor, row.ratio, row.target, row.result});
    }
    static QString cell(const Row &row, int c)
    {
        return QList<QString>{row.figure, row.tessaly, row.floor, row.ratio, row.target, row.result}[c];
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"tessaly", "Tessaly's executable.", "exe"},
                       {"floor", "The floor program.", "exe"},
                       {"probe", "Tessaly's probe.", "exe"},
                       {"flood", "The flooding tool.", "exe"},
                       {"data", "The folder of make_fixtures.py.", "folder"},
                       {"runs", "Runs of each side.", "n", "5"},
                       {"only", "Figures to run, by number.", "list", "P1,P2,P3,P4,P5,P6,P7,P8,P9,P12"},
                       {"peers", "Also measure geany and kate in P1 to P3."}});
    parser.addHelpOption();
    parser.process(app);
    const QString tessaly = parser.value("tessaly"), floor = parser.value("floor"), probe = parser.value("probe"),
                  flood = parser.value("flood");
    const QDir data(parser.value("data"));
    const int runs = parser.value("runs").toInt();
    const QStringList only = parser.value("only").split(',');
    const QString small = data.filePath("cpp-1mb.cpp"), large = data.filePath("cpp-10mb.cpp"),
                  corpus = data.filePath("qt-headers.h"), project = data.filePath("project");

    // Alternates A and B `runs` times each.
    auto alternate = [&](const QStringList &a, const QStringList &b, bool window, QList<Run> *ra, QList<Run> *rb) {
        for (int i = 0; i < runs; ++i) {
            *ra << launch(a, window);
            *rb << launch(b, window);
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, "\n");
    };

    Table table;

    // A command line's wall time, its output thrown away or written to a file.
    auto timedTool = [](const QStringList &command, const QString &outputFile = QString()) {
        QProcess tool;
        tool.setStandardOutputFile(outputFile.isEmpty() ? QProcess::nullDevice() : outputFile);
        tool.setStandardErrorFile(QProcess::nullDevice());
        const qint64 start = now();
        tool.start(command.first(), command.mid(1));
        if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit)
            qFatal("%s failed", qPrintable(command.join(' ')));
        return ms(start, now());
    };

    // A peer started on `files` with its settings in `profile`, a new folder.
    auto peerCommand = [](const QString &peer, const QString &profile, const QStringList &files) {
        if (peer == QLatin1String("geany"))
            return QStringList{"/usr/bin/geany", "--new-instance", "--config=" + profile} + files;
        return QStringList{"/usr/bin/env", "HOME=" + profile, "XDG_CONFIG_HOME=" + profile + "/config",
                           "XDG_DATA_HOME=" + profile + "/data", "XDG_CACHE_HOME=" + profile + "/cache",
                           "/usr/bin/kate", "--new"}
               + files;
    };
    // Tessaly against each peer, alternately: mapped, settled and peak memory.
    const QStringList peers = parser.isSet("peers") ? QStringList{"geany", "kate"} : QStringList{};
    auto againstPeers = [&](const QString &figure, const QStringList &files, double mappedMost) {
        for (const QString &peer : peers) {
            std::fprintf(stderr, "%s against %s ", qPrintable(figure), qPrintable(peer));
            QList<Run> a, b;
            for (int i = 0; i < runs; ++i) {
                a << launch(QStringList{tessaly} + files, true);
                const QTemporaryDir profile;
                b << launch(peerCommand(peer, profile.path(), files), true);
                std::fprintf(stderr, ".");
            }
            std::fprintf(stderr, "\n");
            const QString against = QStringLiteral(", against ") + peer;
            table.ratio(figure + ", mapped" + against, column(a, "mapped"), column(b, "mapped"), "ms", mappedMost);
            table.ratio(figure + ", settled" + against, column(a, "settled"), column(b, "settled"), "ms", 0);
            table.ratio(figure + ", peak RSS" + against, column(a, "rss"), column(b, "rss"), "MiB", 0);
        }
    };

    if (only.contains("P1")) {
        std::fprintf(stderr, "P1 start-up ");
        QList<Run> a, b;
        alternate({tessaly}, {floor}, true, &a, &b);
        table.ratio("P1 start-up, mapped", column(a, "mapped"), column(b, "mapped"), "ms", 1.3);
        table.ratio("P1 start-up, settled", column(a, "settled"), column(b, "settled"), "ms", 0);
        againstPeers("P1 start-up", {}, 0);
    }
    // The first screen of a file against Tessaly's own start-up without one,
    // the two alternated so that both meet the same machine.
    auto firstScreen = [&](const QString &figure, const QString &file) {
        QList<Run> withFile, without;
        alternate({probe, "--startup", file}, {probe, "--startup"}, false, &withFile, &without);
        table.ratio(figure + ", first screen painted / start-up without a file", column(withFile, "painted"),
                    column(without, "painted"), "ms", 1.3);
        // The same seen by the user: the program itself, from its launch to
        // the file's first lines on screen in their colours, against the same
        // launch without a file to its menus on screen.
        QList<Run> colouredLines, menuTexts;
        for (int i = 0; i < runs; ++i) {
            colouredLines << launch({tessaly, file}, true, QString(), OnScreen::ColouredLines);
            menuTexts << launch({tessaly}, true, QString(), OnScreen::MenuTexts);
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, "\n");
        table.ratio(figure + ", launch→first lines coloured on screen / →menus on screen without a file (outside)",
                    column(colouredLines, "shown"), column(menuTexts, "shown"), "ms", 1.3);
    };
    if (only.contains("P2")) {
        std::fprintf(stderr, "P2 open 1 MB ");
        QList<Run> a, b, pa, pb;
        alternate({tessaly, small}, {floor, small}, true, &a, &b);
        alternate({probe, small}, {floor, small}, true, &pa, &pb);
        table.ratio("P2 open 1 MB, mapped", column(a, "mapped"), column(b, "mapped"), "ms", 2);
        table.ratio("P2 open 1 MB, launch→highlighted / loaded (inside)", column(pa, "loaded"), column(pb, "loaded"), "ms", 2);
        table.ratio("P2 open 1 MB, launch→painted (inside)", column(pa, "painted"), column(pb, "painted"), "ms", 2);
        firstScreen("P2 open 1 MB", small);
        table.absolute("P2 open 1 MB, launch→whole file in (inside)", column(pa, "whole"), "ms", 0);
        table.absolute("P2 open 1 MB, event loop late during the load", column(pa, "load-late"), "ms", 50);
        table.absolute("P2 open 1 MB, key typed during the load refused after", column(pa, "refused"), "ms", 50);
        table.ratio("P2 open 1 MB, settled", column(a, "settled"), column(b, "settled"), "ms", 1.0);
        table.ratio("P2 open 1 MB, peak RSS", column(a, "rss"), column(b, "rss"), "MiB", 1.3);
        // The file is C++: with clangd on, the window starts it for the file.
        table.absolute("P2 open 1 MB, clangd processes of the window once settled", column(a, "clangd"), "", 0);
        // Tessaly's first screen comes with its window.
        againstPeers("P2 open 1 MB", {small}, 1);
    }
    if (only.contains("P3")) {
        std::fprintf(stderr, "P3 open 10 MB ");
        QList<Run> a, b, ta, tb;
        alternate({tessaly, large}, {floor, large}, true, &a, &b);
        alternate({probe, "--type", large}, {floor, "--type", large}, false, &ta, &tb);
        table.ratio("P3 open 10 MB, mapped", column(a, "mapped"), column(b, "mapped"), "ms", 1.2);
        table.ratio("P3 open 10 MB, launch→painted (inside)", column(ta, "painted"), column(tb, "painted"), "ms", 1.2);
        firstScreen("P3 open 10 MB", large);
        table.absolute("P3 open 10 MB, launch→whole file in (inside)", column(ta, "whole"), "ms", 0);
        table.absolute("P3 open 10 MB, event loop late during the load", column(ta, "load-late"), "ms", 50);
        table.absolute("P3 open 10 MB, key typed during the load refused after", column(ta, "refused"), "ms", 50);
        table.ratio("P3 open 10 MB, settled", column(a, "settled"), column(b, "settled"), "ms", 1.0);
        table.ratio("P3 open 10 MB, peak RSS", column(a, "rss"), column(b, "rss"), "MiB", 1.3);
        table.absolute("P3 key → repaint (median)", column(ta, "type-median"), "ms", 50,
                       shown(statOf(column(tb, "type-median")), "ms"));
        table.absolute("P3 key → repaint (worst)", column(ta, "type-worst"), "ms", 0,
                       shown(statOf(column(tb, "type-worst")), "ms"));
        againstPeers("P3 open 10 MB", {large}, 1);
    }
    if (only.contains("P4")) {
        std::fprintf(stderr, "P4 highlighter ");
        QList<Run> a;
        for (int i = 0; i < runs; ++i)
            a << launch({probe, "--highlight", small, corpus}, false);
        table.ratio("P4 colouring 1 MB / QTextEdit load+layout", column(a, "highlight"), column(a, "layout"), "ms",
                    0.5);
        table.absolute("P4 type \"/*\" at the top of 1 MB", column(a, "open-comment"), "ms", 0);
        table.absolute("P4 remove it", column(a, "close-comment"), "ms", 0);
        table.absolute("P4 Qt headers", column(a, "corpus-lines-per-s"), "lines/s", 0);
        // Every line of the 10 MB file turns red and back: what the states cost,
        // against what the whole load of the file costs.
        QList<Run> r;
        for (int i = 0; i < runs; ++i)
            r << launch({probe, "--recolour", large}, false);
        table.ratio("P4 re-colouring 10 MB after \"/*\" typed at the top, CPU / its load's CPU",
                    column(r, "open-comment-cpu"), column(r, "load-cpu"), "ms", 0.25);
        table.ratio("P4 re-colouring 10 MB after \"/*\" removed, CPU / its load's CPU", column(r, "close-comment-cpu"),
                    column(r, "load-cpu"), "ms", 0.25);
        table.absolute("P4 10 MB, \"/*\" typed at the top, the edit itself", column(r, "open-comment"), "ms", 50);
        table.absolute("P4 10 MB, every line's colours known after", column(r, "open-comment-whole"), "ms", 0);
    }
    if (only.contains("P5")) {
        std::fprintf(stderr, "P5 build output ");
        const QString output = QDir::temp().filePath("tessaly-bench-flood.txt");
        {
            QProcess tool;
            tool.setProcessChannelMode(QProcess::MergedChannels);
            tool.setStandardOutputFile(output);
            tool.start(flood, {});
            tool.waitForFinished(-1);
        }
        QList<Run> a, b;
        alternate({probe, "--flood", flood}, {floor, "--append", output}, false, &a, &b);
        QFile::remove(output);
        table.ratio("P5 1,000,000 lines, total", column(a, "flood-total"), column(b, "append-total"), "ms", 2);
        table.absolute("P5 event loop worst lateness", column(a, "flood-late"), "ms", 50,
                       shown(statOf(column(b, "append-late")), "ms"));
        table.absolute("P5 paragraphs in the window", column(a, "flood-lines"), "", 0);
    }
    if (only.contains("P6")) {
        std::fprintf(stderr, "P6 build ");
        // The project file and Makefile that Project file and Makefile would make.
        if (!QFile::exists(project + "/project.pro"))
            runQuietly({"/usr/lib/qt6/bin/qmake", "-project", "QT += widgets"}, project);
        runQuietly({"/usr/lib/qt6/bin/qmake"}, project);
        // Builds take a minute each: three runs of each are enough.
        QList<double> viaTessaly, serial, parallel;
        for (int i = 0; i < std::min(runs, 3); ++i) {
            runQuietly({"make", "clean"}, project);
            // Without ccache, which P7 measures: a warm cache would build from it.
            viaTessaly << launch({probe, "--build", project, "plain"}, false).figures.value("build");
            runQuietly({"make", "clean"}, project);
            qint64 start = now();
            runQuietly({"make"}, project);
            serial << ms(start, now());
            runQuietly({"make", "clean"}, project);
            start = now();
            runQuietly({"make", "-j2"}, project);
            parallel << ms(start, now());
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, "\n");
        table.ratio("P6 Build / serial make", viaTessaly, serial, "ms", 0.6);
        table.ratio("P6 Build / make -j2", viaTessaly, parallel, "ms", 1.05);
    }
    if (only.contains("P7")) {
        std::fprintf(stderr, "P7 ccache and distcc ");
        if (!QFile::exists(project + "/project.pro"))
            runQuietly({"/usr/lib/qt6/bin/qmake", "-project", "QT += widgets"}, project);
        runQuietly({"/usr/lib/qt6/bin/qmake"}, project);
        LocalDistcc daemon;
        const QString jobs = QString::number(QThread::idealThreadCount());
        const QString hosts = QStringLiteral("127.0.0.1:%1/%2").arg(daemon.port).arg(jobs);
        QList<double> first, again, viaDistcc, parallel;
        for (int i = 0; i < std::min(runs, 3); ++i) {
            // Each run starts from an empty cache of its own.
            QTemporaryDir cache;
            qputenv("CCACHE_DIR", QFile::encodeName(cache.path()));
            runQuietly({"make", "clean"}, project);
            first << launch({probe, "--build", project}, false).figures.value("build");
            runQuietly({"make", "clean"}, project);
            again << launch({probe, "--build", project}, false).figures.value("build");
            qunsetenv("CCACHE_DIR");
            runQuietly({"make", "clean"}, project);
            viaDistcc << launch({probe, "--build", project, "distcc", hosts}, false).figures.value("build");
            runQuietly({"make", "clean"}, project);
            const qint64 start = now();
            runQuietly({"make", "-j" + jobs}, project);
            parallel << ms(start, now());
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, "\n");
        if (daemon.compiles() == 0)
            qFatal("distccd compiled nothing");
        table.ratio("P7 rebuild after make clean, ccache warm / first build", again, first, "ms", 0.25);
        table.ratio("P7 Build through distcc to a local daemon / make -j" + jobs, viaDistcc, parallel, "ms", 1.1);
    }
    if (only.contains("P8")) {
        std::fprintf(stderr, "P8 find and replace ");
        const QString marked = data.filePath("find-10mb.cpp"), tree = data.filePath("tree");
        const QString results = QDir::temp().filePath("tessaly-bench-grep.txt");
        QList<Run> found, replaced, searched, flooded;
        QList<double> grepCount, sed, grepTree, grepFlood;
        for (int i = 0; i < runs; ++i) {
            found << launch({probe, "--find", marked}, false);
            grepCount << timedTool({"grep", "-c", "needleAtTheEnd", marked});
            replaced << launch({probe, "--replace", large}, false);
            sed << timedTool({"sed", "s/Count/Total/g", large});
            // A name called from a hundred places, then one from over a thousand.
            searched << launch({probe, "--files", tree, "Widget42::text"}, false);
            grepTree << timedTool({"grep", "-rn", "Widget42::text", tree}, results);
            flooded << launch({probe, "--files", tree, "Widget7::"}, false);
            grepFlood << timedTool({"grep", "-rn", "Widget7::", tree}, results);
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, "\n");
        QFile::remove(results);
        table.ratio("P8 Find from the top of 10 MB to its last line / QString::indexOf", column(found, "find"),
                    column(found, "find-indexof"), "ms", 0);
        table.ratio("P8 Find from the top of 10 MB to its last line / grep -c", column(found, "find"), grepCount, "ms",
                    0);
        table.ratio("P8 Replace All, 52,975 in 10 MB, to the colours settled / its load", column(replaced, "replace-all"),
                    column(replaced, "load"), "ms", 1.0);
        table.ratio("P8 Replace All, 52,975 in 10 MB / sed", column(replaced, "replace-all"), sed, "ms", 0);
        table.ratio("P8 Find in Files, 2,000 files (60 MB), 126 results, to the last shown / grep -rn to a file",
                    column(searched, "files"), grepTree, "ms", 1.5);
        table.ratio("P8 Find in Files, 2,000 files (60 MB), 1,303 results, to the last shown / grep -rn to a file",
                    column(flooded, "files"), grepFlood, "ms", 0);
    }
    if (only.contains("P9")) {
        std::fprintf(stderr, "P9 code model ");
        const QString source = data.filePath("widgets/panels.cpp"), notes = data.filePath("notes.txt");
        QList<Run> model, plain, bare, withNotes;
        QList<double> check, parse;
        for (int i = 0; i < runs; ++i) {
            model << launch({probe, "--codemodel", source}, false);
            // clangd alone on the same file: parse, then its features tried at every token.
            check << timedTool({"clangd", "--check=" + source});
            // The same with the features tried on the first line only: about its parse alone.
            parse << timedTool({"clangd", "--check=" + source, "--check-lines=1"});
            plain << launch({probe, "--plain", notes}, false);
            bare << launch({tessaly}, true);
            withNotes << launch({tessaly, notes}, true);
            std::fprintf(stderr, ".");
        }
        std::fprintf(stderr, "\n");
        table.ratio("P9 key → diagnostics shown, 2,000-line Qt source, median of 20 / clangd --check of it",
                    column(model, "diagnostics-median"), check, "ms", 0);
        table.ratio("P9 key → diagnostics shown, median of 20 / clangd --check --check-lines=1 of it",
                    column(model, "diagnostics-median"), parse, "ms", 0);
        table.absolute("P9 key → diagnostics shown, worst of 20", column(model, "diagnostics-worst"), "ms", 0);
        table.absolute("P9 open → first diagnostics (clangd started, its preamble built)",
                       column(model, "first-diagnostics"), "ms", 0);
        table.absolute("P9 open → background index written, clangd quiet", column(model, "indexed"), "ms", 0);
        // Beside each lateness, the CPU the window's thread itself used in that
        // worst interval: the rest of it, the thread waited for a core.
        // The floor: the same window waiting 20 s on a text file, without clangd.
        table.absolute("P9 event loop late while clangd indexes", column(model, "index-late"), "ms", 50,
                       "own CPU in it " + shown(statOf(column(model, "index-late-cpu")), "ms")
                           + "; without clangd " + shown(statOf(column(plain, "plain-late")), "ms"));
        table.absolute("P9 event loop late during the 20 edits", column(model, "edit-late"), "ms", 0,
                       "own CPU in it " + shown(statOf(column(model, "edit-late-cpu")), "ms"));
        table.ratio("P9 Ctrl+Space → popup painted, median of 10 / clangd's answer (request→response in the client)",
                    column(model, "popup-median"), column(model, "answer-median"), "ms", 1.5);
        table.none("P9 no project, text file opened, clangd on (probe): clangd clients", column(plain, "clangd-clients"));
        table.none("P9 no project, text file opened, clangd on (probe): clangd processes",
                   column(plain, "clangd-processes"));
        table.none("P9 start-up without a file (program): clangd processes once settled", column(bare, "clangd"));
        table.none("P9 start-up with notes.txt (program): clangd processes once settled", column(withNotes, "clangd"));
    }
    if (only.contains("P12")) {
        std::fprintf(stderr, "P12 recovery and files changed on disk ");
        QList<Run> on, off, disk;
        alternate({probe, "--recovery", large, "on"}, {probe, "--recovery", large, "off"}, false, &on, &off);
        for (int i = 0; i < runs; ++i)
            disk << launch({probe, "--disk"}, false);
        table.ratio("P12 10 MB, key → repaint while the recovery journal is written, median / without recovery",
                    column(on, "type-median"), column(off, "type-median"), "ms", 1.1);
        table.ratio("P12 10 MB, key → repaint while the recovery journal is written, worst / without recovery",
                    column(on, "type-worst"), column(off, "type-worst"), "ms", 1.1);
        table.absolute("P12 10 MB, last key → its edit in the journal on disk", column(on, "on-disk"), "ms", 0);
        table.absolute("P12 twenty documents changed on disk at once, event loop late", column(disk, "disk-late"),
                       "ms", 50);
        table.absolute("P12 twenty documents changed on disk at once, all read again after", column(disk, "disk-all"),
                       "ms", 0);
        table.absolute("P12 twenty documents changed on disk at once, documents read again", column(disk, "disk-read"),
                       "", 0);
    }
    table.print();
    return table.allPassed ? 0 : 1;
}
