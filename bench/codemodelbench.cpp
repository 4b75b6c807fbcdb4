// P9: the code model's changes against the tools it runs, each measured in the
// same run.
//
//   tessaly_codemodelbench format   Format Document of a 2,000-line source, key to
//                                   the document changed: "format-median", and
//                                   clang-format run on the same text with the
//                                   same arguments: "format-tool-median"
//   tessaly_codemodelbench rename   Rename of a method across a header and two
//                                   sources, from the rename sent to clangd to
//                                   every document changed, less the time the
//                                   confirmation was open: "rename-median", and
//                                   clangd's own answer time: "rename-answer-median"
//   tessaly_codemodelbench recheck  a build that makes the header a source includes:
//                                   from the build's end to its "file not found"
//                                   gone from the document: "recheck-median"

#include "benchclock.h"
#include "projectfixture.h"
#include "codemodel/codemodelclient.h"
#include "editor/codeformat.h"
#include "editor/tsediteurchild.h"
#include "shell/tessalywindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Checks `done` before the time limit, so a condition that already holds succeeds at once. Between
// checks it runs the events that are pending, for about 5 ms at most, and does not sleep: a change
// is noticed soon after the event that made it. False means the time ran out.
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

// Takes a copy, so sorting leaves the caller's order alone. Seven values give the fourth smallest
// (index 3); an even count gives the upper of the two middle ones, and no values give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void write(const QString &path, const QByteArray &bytes)
{
    // The file is closed when the function returns, so the bytes are on disk before a program
    // started afterwards reads them.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A settings folder in which clangd is on or off.
void writeSettings(const QString &folder, bool clangd)
{
    if (!clangd)
        write(folder + QLatin1String("/tessaly.ini"), "[CodeModel]\nUseClangd=false\n");
}

// Null while no subwindow is active or the active one holds another kind of widget, so callers
// poll it until a document appears.
TsEditeurChild *activeDocument(TessalyWindow &window)
{
    QMdiSubWindow *frame = window.findChild<QMdiArea *>()->activeSubWindow();
    return frame ? qobject_cast<TsEditeurChild *>(frame->widget()) : nullptr;
}

int format()
{
    QTemporaryDir folder;
    // 2,000 lines written without care for layout.
    QByteArray source = "#include <vector>\n\n";
    // Each turn adds four lines, with its own function name. Starting from 2 line ends, 500 turns
    // reach 2,002, the first count not below 2,000.
    for (int i = 0; source.count('\n') < 2000; ++i)
        source += QStringLiteral("int  sum%1 (const std::vector<int>&v){int total=0;\n"
                                 "for(int x:v){ if(x>%1){total+=x;}else{ total -= x ;} }\n"
                                 "  return total ;}\n\n")
                      .arg(i)
                      .toUtf8();
    const QString file = folder.filePath(QStringLiteral("sums.cpp"));
    write(file, source);

    QTemporaryDir settings;
    writeSettings(settings.path(), false);
    TessalyWindow window(settings.path(), file, settings.path());
    window.resize(1200, 900);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    TsEditeurChild *child = nullptr;
    // The condition also assigns `child`, so once the wait succeeds it points to the loaded
    // document.
    if (!waitFor([&] { return (child = activeDocument(window)) && !child->isLoading(); }, 20000))
        return 3;
    QAction *formatAct = window.findChild<QAction *>(QStringLiteral("formatDocumentAct"));
    QAction *undoAct = window.findChild<QAction *>(QStringLiteral("undoAct"));
    std::vector<double> tessaly;
    std::vector<double> tool;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("clang-format"));
    if (program.isEmpty())
        return 4;
    for (int run = 0; run < 7; ++run) {
        QTextCursor top = child->textCursor();
        top.setPosition(0);
        child->setTextCursor(top);
        // Read before the action is triggered: any edit moves the revision on, so the end of
        // formatting is seen without comparing texts.
        const int revision = child->document()->revision();
        const qint64 start = BenchClock::now();
        formatAct->trigger();
        if (!waitFor([&] { return child->document()->revision() != revision; }, 20000))
            return 5;
        tessaly.push_back(BenchClock::msSince(start));
        // Takes the formatting back outside the timed stretch, so that the next round again has
        // unformatted text to change.
        undoAct->trigger();

        QProcess process;
        // The clock starts before the process does, so the tool's figure includes its launch, as
        // well as feeding it the text and waiting for it to end.
        const qint64 toolStart = BenchClock::now();
        process.start(program, CodeFormat::arguments(file, 0, 0, 0));
        process.write(source);
        process.closeWriteChannel();
        process.waitForFinished(20000);
        (void)process.readAllStandardOutput();
        tool.push_back(BenchClock::msSince(toolStart));
    }
    BenchClock::report("format-median", median(tessaly));
    BenchClock::report("format-tool-median", median(tool));
    return 0;
}

// One rename in a project of its own, clangd started afresh: its index of the
// files is that of the disk. 0 when done, with the two times.
int renameOnce(double &tessaly, double &server)
{
    QTemporaryDir folder;
    // The method is declared here, defined in shape.cpp and called twice in main.cpp, so a
    // complete rename touches three files.
    write(folder.filePath(QStringLiteral("shape.h")),
          "#pragma once\n\nclass Shape\n{\npublic:\n    int area() const;\n    int side = 2;\n};\n");
    write(folder.filePath(QStringLiteral("shape.cpp")),
          "#include \"shape.h\"\n\nint Shape::area() const\n{\n    return side * side;\n}\n");
    write(folder.filePath(QStringLiteral("main.cpp")),
          "#include \"shape.h\"\n\nint main()\n{\n    Shape s;\n    return s.area() + Shape().area();\n}\n");
    // clangd takes from this list the files to index. shape.cpp is not the document opened, so
    // without its entry the rename could miss the definition. The one arg() fills in every %1.
    write(folder.filePath(QStringLiteral("compile_commands.json")),
          QStringLiteral("[{\"directory\": \"%1\", \"file\": \"%1/shape.cpp\", \"arguments\": [\"c++\", \"-c\", \"shape.cpp\"]},"
                         " {\"directory\": \"%1\", \"file\": \"%1/main.cpp\", \"arguments\": [\"c++\", \"-c\", \"main.cpp\"]}]")
              .arg(folder.path())
              .toUtf8());
    QTemporaryDir settings;
    writeSettings(settings.path(), true);
    TessalyWindow window(settings.path(), folder.filePath(QStringLiteral("main.cpp")), settings.path());
    window.resize(1200, 900);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    TsEditeurChild *child = nullptr;
    if (!waitFor([&] { return (child = activeDocument(window)) && !child->isLoading(); }, 20000))
        return 3;
    CodeModelClient *client = nullptr;
    if (!waitFor([&] { return (client = window.findChild<CodeModelClient *>()) != nullptr; }, 20000))
        return 4;
    qint64 asked = 0;
    qint64 answered = 0;
    bool indexed = false;
    QObject::connect(client, &CodeModelClient::traffic, client, [&](const QString &method, bool outgoing) {
        // The direction picks the variable to stamp: the outgoing request sets `asked`, the
        // incoming answer `answered`.
        if (method == QLatin1String("textDocument/rename"))
            (outgoing ? asked : answered) = BenchClock::now();
    });
    // Renamed across the files once the server's index holds them: asked
    // until the answer changes all three (those answers are not counted).
    qint64 changed = 0;
    QString last;
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, window.statusBar(), [&](const QString &message) {
        // The end of the rename is recognised by the start of this message; with other wording,
        // the wait for `changed` would run out and return 6.
        if (message.startsWith(QLatin1String("Renamed to")))
            changed = BenchClock::now();
    });
    // The name dialog and the confirmation, answered as they come; the time
    // the confirmation is open is the user's, not counted.
    qint64 confirmShown = 0;
    qint64 confirmAnswered = 0;
    int files = 0;
    QTimer answerer;
    answerer.setInterval(1);
    // A timer also fires inside a dialog's own event loop, so it can answer a dialog even while
    // trigger() has not yet returned.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            confirmShown = BenchClock::now();
            // Counts the files by this piece of the confirmation's text, so the count depends on
            // its wording.
            files = int(box->text().count(QLatin1String("(changes:")));
            // Stamped before the click, because the click may carry out the rename before it
            // returns; that work belongs in the figure.
            confirmAnswered = BenchClock::now();
            // With fewer than three files the index is not complete yet: Cancel leaves the
            // documents as they are for the next attempt.
            box->button(files == 3 ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        } else if (auto *field = modal->findChild<QLineEdit *>()) {
            field->setText(QStringLiteral("measure"));
            qobject_cast<QDialog *>(modal)->accept();
        }
    });
    answerer.start();
    // The name starts two characters after the "s", so adding 3 puts the caret between its first
    // and second letters, inside the word to rename.
    const int at = int(child->document()->toPlainText().indexOf(QLatin1String("s.area")) + 3);
    QTextCursor caret = child->textCursor();
    caret.setPosition(at);
    child->setTextCursor(caret);
    QAction *renameAct = window.findChild<QAction *>(QStringLiteral("renameAct"));
    const qint64 begun = BenchClock::now();
    while (!indexed) {
        // Clears the previous attempt's times, so the waits below cannot be satisfied by them and
        // the figures come from the last attempt alone.
        asked = answered = changed = confirmAnswered = 0;
        files = 0;
        renameAct->trigger();
        if (!waitFor([&] { return confirmAnswered != 0; }, 30000))
            return 5;
        if (files == 3) {
            if (!waitFor([&] { return changed > confirmAnswered; }, 30000))
                return 6;
            indexed = true;
        } else {
            if (BenchClock::msSince(begun) > 120000)
                return 7;
            // A pause of 200 ms that keeps the event loop turning, so that messages from clangd
            // are still handled before the next attempt.
            waitFor([] { return false; }, 200);
        }
    }
    // For example, asked at 0 ms, answered at 30, confirmation seen at 40 and answered at 41,
    // changed at 50: 49 ms here and 30 ms for the server.
    tessaly = double(changed - asked - (confirmAnswered - confirmShown)) / 1e6;
    server = double(answered - asked) / 1e6;
    return 0;
}

int rename()
{
    std::vector<double> tessaly;
    std::vector<double> server;
    for (int run = 0; run < 5; ++run) {
        double total = 0;
        double answer = 0;
        // A failed run ends the whole measurement with its own code, 3 to 7, and no figure is
        // reported.
        if (const int failed = renameOnce(total, answer))
            return failed;
        tessaly.push_back(total);
        server.push_back(answer);
    }
    BenchClock::report("rename-median", median(tessaly));
    BenchClock::report("rename-answer-median", median(server));
    return 0;
}

// The code model's marks of a document that are errors.
int codeModelErrors(const TsEditeurChild *child)
{
    int count = 0;
    for (const DocumentMarks::Mark &mark : child->marks())
        count += mark.diagnostic.source == DiagnosticSource::CodeModel && mark.diagnostic.kind == DiagnosticKind::Error;
    return count;
}

int recheckOnce(double &elapsed)
{
    QTemporaryDir parent;
    const QString folder = parent.filePath(QStringLiteral("gen"));
    QDir().mkpath(folder);
    write(folder + QLatin1String("/main.cpp"), "#include \"generated.h\"\nint main() { return generatedValue(); }\n");
    write(folder + QLatin1String("/makeheader.sh"), "echo 'inline int generatedValue() { return 0; }' > generated.h\n");
    // PRE_TARGETDEPS makes the program depend on generated.h, so the build runs the script that
    // writes it.
    write(folder + QLatin1String("/gen.pro"), "CONFIG += console\nQT -= gui\nSOURCES = main.cpp\n"
                                              "made.target = generated.h\nmade.commands = sh makeheader.sh\n"
                                              "QMAKE_EXTRA_TARGETS += made\nPRE_TARGETDEPS += generated.h\n");
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    s.runAndWait("makefileAct");
    TsEditeurChild *main = s.open(folder + QLatin1String("/main.cpp"));
    // The error must be seen first; otherwise a count of 0 after the build could mean that the
    // document had not been checked yet.
    if (!main || !waitFor([&] { return codeModelErrors(main) > 0; }, 90000))
        return 3;
    qint64 ended = 0;
    // Connected before the build is triggered, so its end cannot be missed. If the process
    // finishes more than once, the latest end seen counts.
    QObject::connect(s.process, &QProcess::finished, s.process, [&] { ended = BenchClock::now(); });
    s.action("buildAct")->trigger();
    if (!waitFor([&] { return ended != 0 && codeModelErrors(main) == 0; }, 60000))
        return 4;
    elapsed = BenchClock::msSince(ended);
    return 0;
}

// Each run makes a new folder, since the header left by a build would keep the error from
// appearing again.
int recheck()
{
    std::vector<double> times;
    for (int run = 0; run < 3; ++run) {
        double elapsed = 0;
        if (const int failed = recheckOnce(elapsed))
            return failed;
        times.push_back(elapsed);
    }
    BenchClock::report("recheck-median", median(times));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before any window exists, so that Qt's standard writable locations are the test ones and
    // not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // No argument, or a word not known below, runs the format measurement. The result of the
    // chosen function becomes the exit code.
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray("format");
    if (what == "rename")
        return rename();
    if (what == "recheck")
        return recheck();
    return format();
}
