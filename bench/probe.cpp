// Tessaly's side of the benchmarks: the real main window, started as the
// program's entry starts it, with reports on standard output.
//
//   tessaly_probe [FILE]                opens FILE; reports "loaded" (the window
//                                       built, its first screenful highlighted), "painted",
//                                       then "whole" (the last piece of the file in and
//                                       highlighted), "load-late" (the event loop's
//                                       worst lateness meanwhile) and "refused" (how soon a
//                                       key typed at the top during the load is refused)
//   tessaly_probe --startup [FILE]      the same, then ends (for profiling)
//   tessaly_probe --type FILE           also types at the end of FILE once it is in:
//                                       "type-median", "type-worst"
//   tessaly_probe --highlight FILE CORPUS
//                                       "layout": FILE loaded and laid out in a bare
//                                       QTextEdit; "highlight": what colouring adds to
//                                       an editor's load; "open-comment", "close-comment": "/*" typed
//                                       at the top and removed (with "-whole" and "-cpu" until every
//                                       line's colours are known); "corpus-lines-per-s"
//   tessaly_probe --recolour FILE       FILE without its block comments, opened in an editor:
//                                       "load-cpu", then "/*" typed at the top and removed, as above
//   tessaly_probe --flood TOOL          Build runs TOOL through the messages window:
//                                       "flood-total", "flood-late", "flood-lines"
//   tessaly_probe --find FILE           FILE opened in an editor, then Find from its top to the only
//                                       "needleAtTheEnd", on its last line: "find"; and
//                                       QString::indexOf of it in the same text: "find-indexof"
//   tessaly_probe --replace FILE        FILE opened in an editor until its colours are settled:
//                                       "load"; then Replace All of "Count" by "Total" until
//                                       they are settled again: "replace-all", "replacements"
//   tessaly_probe --files FOLDER WORD   Find in Files of WORD in FOLDER, case sensitive, until the
//                                       count line is shown in the messages window: "files"
//   tessaly_probe --codemodel FILE      FILE, a C++ source beside its compile_commands.json, opened in
//                                       the window with clangd on and a fresh background index:
//                                       "first-diagnostics", "indexed" and "index-late" (the event
//                                       loop's worst lateness from the open until clangd has gone
//                                       quiet, with "-cpu", the thread's own CPU in it, and
//                                       "-after-first-diagnostics", when it was); then twenty keys each
//                                       making or mending an error, each until the editor's marks say
//                                       so: "diagnostics-median", "diagnostics-worst", "edit-late",
//                                       "edit-late-cpu"; then Ctrl+Space ten times
//                                       until the popup is painted: "popup-median", and clangd's own
//                                       request→response time for it: "answer-median"
//   tessaly_probe --plain FILE          FILE, no C or C++, opened in the window without a project,
//                                       clangd on: "clangd-clients", "clangd-processes" 20 s later,
//                                       and the event loop's worst lateness meanwhile: "plain-late",
//                                       "plain-late-cpu"
//   tessaly_probe --recovery FILE on|off
//                                       FILE opened in the window; twenty keys typed at its end while
//                                       the recovery journal is written, or with recovery off:
//                                       "type-median", "type-worst"; on: "on-disk", the last key to
//                                       the journal on disk
//   tessaly_probe --disk                twenty documents whose files change on disk at once:
//                                       "disk-all", "disk-late", "disk-read"
//   tessaly_probe --build FOLDER [plain | distcc HOSTS]
//                                       Build in a project folder that has a Makefile: "build";
//                                       through ccache as by default, without ccache
//                                       ("plain"), or without ccache to the distcc HOSTS

#include "benchclock.h"
#include "benchwindow.h"
#include "recoverybench.h"
#include "codemodel/codemodelclient.h"
#include "editor/codeassist.h"
#include "editor/documentfile.h"
#include "editor/highlighter.h"
#include "editor/tsediteurchild.h"
#include "modalhelper.h"
#include "project/settingsfile.h"
#include "core/allocation.h"
#include "shell/tessalywindow.h"
#include "shell/translations.h"

#include <QAbstractTextDocumentLayout>
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

#include <unistd.h>

using namespace BenchClock;

namespace {

QTextEdit *activeEditor(TessalyWindow &window)
{
    QMdiSubWindow *frame = window.findChild<QMdiArea *>()->currentSubWindow();
    return frame ? qobject_cast<QTextEdit *>(frame->widget()) : nullptr;
}

// CPU time of the whole process, in milliseconds.
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs the event loop until every line's comment state is known.
void settle(const Highlighter *highlighter)
{
    while (!highlighter->isSettled())
        QCoreApplication::processEvents();
}

// Types "/*" at the top of the document and removes it again, each time until
// every line's colours are known again, reporting the time the edit itself
// took ("<name>-comment", the window answers after it), the CPU time until
// every line is known ("<name>-comment-cpu") and the time that took
// ("<name>-comment-whole").
void commentOutEverything(TsEditeurChild &editor)
{
    QTextDocument *document = editor.document();
    const Highlighter *highlighter = document->findChild<Highlighter *>();
    QTextCursor top(document);
    const auto timed = [&](const char *name, const std::function<void()> &edit) {
        const double cpu = cpuMs();
        const qint64 start = now();
        edit();
        document->documentLayout()->documentSize();
        report(qPrintable(QStringLiteral("%1-comment").arg(QLatin1String(name))), msSince(start));
        settle(highlighter);
        report(qPrintable(QStringLiteral("%1-comment-whole").arg(QLatin1String(name))), msSince(start));
        report(qPrintable(QStringLiteral("%1-comment-cpu").arg(QLatin1String(name))), cpuMs() - cpu);
    };
    timed("open", [&] { top.insertText(QStringLiteral("/*")); });
    if (document->lastBlock().userState() != 1)
        qFatal("the last line is not inside the comment");
    timed("close", [&] {
        top.movePosition(QTextCursor::Start);
        top.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 2);
        top.removeSelectedText();
    });
}

// An editor that colours nothing.
std::unique_ptr<TsEditeurChild> uncoloured()
{
    auto editor = std::make_unique<TsEditeurChild>("ISO 8859-1");
    delete editor->document()->findChild<Highlighter *>();
    return editor;
}

// A file with no block comment in it, opened in a shown editor as a user
// opens it: the CPU time of its load ("load-cpu"), then "/*" typed at its top
// and removed again, as commentOutEverything reports them.
void recolour(const QString &path)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file.cpp"));
    {
        QFile out(file);
        QString text = latin1File(path);
        text.replace(QLatin1String("/*"), QLatin1String("/ *")).replace(QLatin1String("*/"), QLatin1String("* /"));
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toLatin1()) < 0)
            qFatal("cannot write %s", qPrintable(file));
    }
    TsEditeurChild editor("ISO 8859-1");
    editor.resize(900, 700);
    editor.show();
    const double cpu = cpuMs();
    if (!editor.loadDocument(file))
        qFatal("cannot load %s", qPrintable(file));
    while (editor.isLoading())
        QCoreApplication::processEvents();
    settle(editor.document()->findChild<Highlighter *>());
    report("load-cpu", cpuMs() - cpu);
    commentOutEverything(editor);
    if (editor.document()->lastBlock().userState() != 0)
        qFatal("the last line is still inside the comment");
}

// What colouring costs: an editor loads the text, and one that colours
// nothing does too; a bare QTextEdit's load and layout of the same text is
// the measure it is compared with.
void highlighter(const QString &path, const QString &corpusPath)
{
    const QString text = latin1File(path);
    {
        TsEditeurChild editor("ISO 8859-1");
        std::unique_ptr<QTextEdit> bare(documentEditor(editor.font()));
        report("layout", timedLoad(*bare, text));
        report("highlight", timedLoad(editor, text) - timedLoad(*uncoloured(), text));
    }
    {
        // With its comments left open, every line below the top turns red.
        TsEditeurChild editor("ISO 8859-1");
        timedLoad(editor, QString(text).replace(QLatin1String("*/"), QLatin1String("* /")));
        commentOutEverything(editor);
    }
    const QString corpus = latin1File(corpusPath);
    TsEditeurChild editor("ISO 8859-1");
    const double colouring = timedLoad(editor, corpus) - timedLoad(*uncoloured(), corpus);
    report("corpus-lines-per-s", editor.document()->blockCount() / (colouring / 1000));
}

// A folder beside the probe's own, configured for the Qt of this machine.
struct ConfiguredFolder
{
    QTemporaryDir dir;
    explicit ConfiguredFolder(const QString &qtDir, const Preferences &preferences = Preferences())
    {
        QFile file(dir.filePath(QStringLiteral("tessaly.cfg")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot configure");
        file.write("File generated by Tessaly to save the configuration options\r\nDON'T MODIFY it manually\r\n6.4.2\r\n"
                   + qtDir.toUtf8() + "\r\nlinux-g++\r\n/usr\r\n\r\n");
        QFile prf(dir.filePath(QStringLiteral("tessaly.prf")));
        if (!prf.open(QIODevice::WriteOnly) || prf.write(preferencesFileBytes(preferences)) < 0)
            qFatal("cannot write the preferences");
    }
};

void chooseProject(TessalyWindow &window, const QString &folder)
{
    ModalHelper dialogs;
    dialogs.answer(QString(), ModalHelper::chooseFile(folder));
    window.findChild<QAction *>(QStringLiteral("dirProjectAct"))->trigger();
    if (!dialogs.waitAnswered())
        qFatal("the project folder was not chosen");
}

// Runs Build and reports how long it took, until the window shows its last
// line, with the event loop's worst lateness.
double timedBuild(TessalyWindow &window, double *late = nullptr)
{
    QProcess *process = window.findChild<QProcess *>();
    QTextDocument *messages = window.findChild<QTextEdit *>(QStringLiteral("textMessages"))->document();
    LatenessMeter meter;
    const qint64 start = now();
    window.findChild<QAction *>(QStringLiteral("buildAct"))->trigger();
    while (!messages->lastBlock().text().startsWith(QLatin1String("Process finished")))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (process->exitCode() != 0)
        qFatal("the build failed");
    if (late)
        *late = meter.worst;
    return msSince(start);
}

// An editor on screen with the whole of `path` in it and its colours known.
void loadSettled(TsEditeurChild &editor, const QString &path)
{
    editor.resize(900, 700);
    editor.show();
    waitForPaint(editor.viewport());
    if (!editor.loadDocument(path))
        qFatal("cannot load %s", qPrintable(path));
    while (editor.isLoading())
        QCoreApplication::processEvents();
    settle(editor.document()->findChild<Highlighter *>());
}

// Runs the Find or Replace dialog of `editor` filled with `fill`, pressing
// `button`: the time from the press until the command has returned.
double timedSearchCommand(TsEditeurChild &editor, const QString &button,
                          const std::function<void(QWidget *)> &fill, bool replace)
{
    qint64 start = 0;
    ModalHelper dialogs;
    dialogs.answer(button, [&](QWidget *dialog) {
        fill(dialog);
        start = now();
    });
    if (replace)
        editor.runReplaceDialog();
    else
        editor.runFindDialog();
    return msSince(start);
}

void fillSearch(QWidget *dialog, const QString &text, const QString &replacement = QString())
{
    dialog->findChild<QLineEdit *>(QStringLiteral("lineEditCherche"))->setText(text);
    dialog->findChild<QCheckBox *>(QStringLiteral("cbCasse"))->setChecked(true);
    if (auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditRemplace")))
        field->setText(replacement);
}

void find(const QString &path)
{
    TsEditeurChild editor("ISO 8859-1");
    loadSettled(editor, path);
    const QString needle = QStringLiteral("needleAtTheEnd");
    report("find", timedSearchCommand(editor, QStringLiteral("OK"), [&](QWidget *d) { fillSearch(d, needle); }, false));
    if (editor.textCursor().selectedText() != needle || editor.textCursor().blockNumber() + 2 != editor.document()->blockCount())
        qFatal("the word on the last line was not found");
    const QString text = latin1File(path);
    const qint64 start = now();
    const qsizetype at = text.indexOf(needle);
    report("find-indexof", msSince(start));
    if (at < 0)
        qFatal("no word at the end");
}

void replaceAll(const QString &path)
{
    TsEditeurChild editor("ISO 8859-1");
    const qint64 loadStart = now();
    loadSettled(editor, path);
    report("load", msSince(loadStart));
    int replacements = 0;
    QObject::connect(&editor, &TsEditeurChild::statusMessage, [&](const QString &text) {
        replacements = text.section(QLatin1Char(' '), 0, 0).toInt();
    });
    double replaced = timedSearchCommand(editor, QStringLiteral("buttonReplaceAll"), [&](QWidget *d) {
        fillSearch(d, QStringLiteral("Count"), QStringLiteral("Total"));
    }, true);
    const qint64 settleStart = now();
    settle(editor.document()->findChild<Highlighter *>());
    editor.viewport()->repaint();
    replaced += msSince(settleStart);
    report("replace-all", replaced);
    report("replacements", replacements);
    if (replacements < 50000 || editor.documentText().contains(QLatin1String("Count")))
        qFatal("not every Count was replaced");
}

void findInFiles(const QString &folder, const QString &word)
{
    QTemporaryDir app;
    TessalyWindow window(app.path(), QString(), app.path());
    window.showMaximized();
    waitForPaint(&window);
    QTextDocument *messages = window.findChild<QTextEdit *>(QStringLiteral("textMessages"))->document();
    qint64 start = 0;
    ModalHelper dialogs;
    dialogs.answer(QStringLiteral("OK"), [&](QWidget *dialog) {
        fillSearch(dialog, word);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEditDossier"))->setText(folder);
        start = now();
    });
    window.findChild<QAction *>(QStringLiteral("findInFilesAct"))->trigger();
    while (!messages->lastBlock().text().contains(QLatin1String(" matches in ")))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    report("files", msSince(start));
}


// Runs the event loop until `done`, at most `seconds`.
void waitUntil(const std::function<bool()> &done, int seconds, const char *what)
{
    QTimer wake; // WaitForMoreEvents returns at least this often
    wake.start(20);
    const qint64 deadline = now() + qint64(seconds) * 1000000000;
    while (!done()) {
        if (now() > deadline)
            qFatal("waited %d s in vain: %s", seconds, what);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// The fields of /proc/PID/stat after the program's name; empty once gone.
QList<QByteArray> procStat(qint64 pid, QByteArray *name = nullptr)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = file.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < 0)
        return {};
    if (name)
        *name = line.mid(open + 1, close - open - 1);
    return line.mid(close + 2).split(' ');
}

// CPU time of a process, all its threads, in milliseconds; -1 once it is gone.
double processCpuMs(qint64 pid)
{
    const QList<QByteArray> fields = procStat(pid); // state is field 3, utime 14, stime 15
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// The processes this one started whose name begins with `name` (clangd calls
// itself "clangd.main" once running).
int childrenNamed(const QByteArray &name)
{
    int count = 0;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QByteArray command;
        const QList<QByteArray> fields = number ? procStat(pid, &command) : QList<QByteArray>();
        count += fields.size() > 1 && fields[1].toLongLong() == getpid() && command.startsWith(name);
    }
    return count;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

bool errorOnLine(const TsEditeurChild *editor, int line)
{
    for (const DocumentMarks::Mark &mark : editor->marks())
        if (mark.diagnostic.source == DiagnosticSource::CodeModel && mark.diagnostic.kind == DiagnosticKind::Error
            && mark.line() == line)
            return true;
    return false;
}

// Records when the completion popup of an editor has finished painting.
class PopupWatch : public QObject
{
public:
    explicit PopupWatch(CodeAssist *assist) : assist(assist) { qApp->installEventFilter(this); }
    ~PopupWatch() override { qApp->removeEventFilter(this); }
    qint64 paintedAt = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || inside || !assist->completer()
            || watched != assist->completer()->popup()->viewport())
            return false;
        inside = true;
        QCoreApplication::sendEvent(watched, event);
        inside = false;
        paintedAt = now();
        return true;
    }

private:
    CodeAssist *assist;
    bool inside = false;
};

// The code model on a real Qt source: clangd started, indexing, diagnostics
// after keys, completion. Everything goes through the window as a user's keys do.
void codeModel(const QString &path)
{
    const QDir folder = QFileInfo(path).dir();
    // A fresh background index each run: what is measured is clangd indexing.
    QDir(folder.filePath(QStringLiteral(".cache/clangd"))).removeRecursively();
    QTemporaryDir app;
    // clangd's log in a folder of the run, not the user's cache.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(app.path()));
    TessalyWindow window(app.path(), path, app.path());
    window.showMaximized();
    auto *editor = qobject_cast<TsEditeurChild *>(activeEditor(window));
    if (!editor)
        qFatal("no editor for %s", qPrintable(path));
    waitForPaint(editor->viewport());
    waitUntil([&] { return !editor->isLoading(); }, 60, "the load");

    LatenessMeter meter;
    const qint64 opened = now();
    CodeModelClient *client = nullptr;
    waitUntil([&] { return (client = window.findChild<CodeModelClient *>()) && client->processId() > 0; }, 30,
              "clangd to start");
    const qint64 pid = client->processId();
    bool diagnosed = false;
    QObject::connect(client, &CodeModelClient::diagnostics, [&] { diagnosed = true; });
    waitUntil([&] { return diagnosed; }, 300, "the first diagnostics");
    const qint64 firstDiagnostics = now();
    report("first-diagnostics", msSince(opened));
    if (!editor->marks().isEmpty())
        qFatal("the source has errors of its own: %s", qPrintable(editor->marks().first().diagnostic.text));
    // Indexed once the index of the source is written and clangd has used no
    // CPU to speak of for a second.
    const QDir index(folder.filePath(QStringLiteral(".cache/clangd/index")));
    double lastCpu = processCpuMs(pid);
    qint64 lastBusy = now();
    waitUntil([&] {
        const double cpu = processCpuMs(pid);
        if (cpu < 0)
            qFatal("clangd ended");
        if (cpu - lastCpu > 20) {
            lastCpu = cpu;
            lastBusy = now();
        }
        return now() - lastBusy > 1000000000
               && !index.entryList({QStringLiteral("panels.cpp.*.idx")}, QDir::Files).isEmpty();
    }, 600, "clangd to index the source and go quiet");
    report("indexed", double(lastBusy - opened) / 1e6);
    report("index-late", meter.worst);
    // When it was, against the first diagnostics: what it came with.
    report("index-late-after-first-diagnostics", double(meter.worstAt - firstDiagnostics) / 1e6);
    report("index-late-cpu", meter.worstCpu);

    // Keys at the end of "return editTarget": an x makes an unknown name, a
    // backspace mends it.
    QTextCursor caret = editor->document()->find(QStringLiteral("return editTarget;"));
    if (caret.isNull())
        qFatal("no place to edit");
    caret.setPosition(caret.selectionEnd() - 1);
    editor->setTextCursor(caret);
    const int line = caret.blockNumber() + 1;
    bool expectError = false;
    qint64 marked = 0;
    QObject::connect(editor, &TsEditeurChild::marksChanged, [&] {
        if (!marked && errorOnLine(editor, line) == expectError)
            marked = now();
    });
    LatenessMeter editMeter;
    QList<double> edits;
    for (int i = 0; i < 20; ++i) {
        expectError = i % 2 == 0;
        marked = 0;
        const qint64 start = now();
        QTest::keyClick(editor, expectError ? Qt::Key_X : Qt::Key_Backspace);
        waitUntil([&] { return marked != 0; }, 120, expectError ? "the error's mark" : "the mark to go");
        edits << double(marked - start) / 1e6;
    }
    if (editor->textCursor().block().text() != QLatin1String("    return editTarget;"))
        qFatal("the edits went astray: %s", qPrintable(editor->textCursor().block().text()));
    report("diagnostics-median", median(edits));
    report("diagnostics-worst", *std::max_element(edits.begin(), edits.end()));
    report("edit-late", editMeter.worst);
    report("edit-late-cpu", editMeter.worstCpu);

    // Ctrl+Space after "statusLabel->": the popup painted, and clangd's answer
    // as the client sees it, from the request written to the response read.
    caret = editor->document()->find(QStringLiteral("statusLabel->setText(tr(\"%n"));
    if (caret.isNull())
        qFatal("no place to complete");
    caret.setPosition(caret.selectionStart() + int(qstrlen("statusLabel->")));
    editor->setTextCursor(caret);
    qint64 asked = 0, answered = 0;
    QObject::connect(client, &CodeModelClient::traffic, [&](const QString &method, bool outgoing) {
        if (method == QLatin1String("textDocument/completion"))
            (outgoing ? asked : answered) = now();
    });
    CodeAssist *assist = editor->codeAssist();
    QList<double> popups, answers;
    for (int i = 0; i < 10; ++i) {
        PopupWatch watch(assist);
        asked = answered = 0;
        const qint64 start = now();
        QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
        waitUntil([&] { return watch.paintedAt != 0; }, 120, "the completion popup");
        if (!asked || !answered)
            qFatal("the completion request was not seen");
        popups << double(watch.paintedAt - start) / 1e6;
        answers << double(answered - asked) / 1e6;
        QTest::keyClick(assist->completer()->popup(), Qt::Key_Escape);
        if (assist->isCompleting())
            qFatal("Escape left the popup open");
    }
    report("popup-median", median(popups));
    report("answer-median", median(answers));
    report("completions", assist->completer()->model()->rowCount());
}

// A file that is no C or C++, opened without a project, clangd on: nothing starts.
void plainFile(const QString &path)
{
    QTemporaryDir app;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(app.path()));
    TessalyWindow window(app.path(), path, app.path());
    window.showMaximized();
    QTextEdit *editor = activeEditor(window);
    if (!editor)
        qFatal("no editor for %s", qPrintable(path));
    waitForPaint(editor->viewport());
    // The event loop's lateness meanwhile: what the machine alone costs a
    // window that waits, for the lateness while clangd indexes.
    LatenessMeter meter;
    const qint64 start = now();
    waitUntil([&] { return now() - start > 20000000000; }, 30, "twenty seconds");
    report("plain-late", meter.worst);
    report("plain-late-cpu", meter.worstCpu);
    report("clangd-clients", window.findChildren<CodeModelClient *>().size());
    report("clangd-processes", childrenNamed("clangd"));
}

} // namespace

int main(int argc, char *argv[])
{
    launch();
    mapLargeBuffers();
    const BenchArguments arguments(argc, argv);
    const QString &mode = arguments.mode;
    const QString &path = arguments.path;
    const bool mainWindow = mode.isEmpty() || mode == QLatin1String("--type") || mode == QLatin1String("--startup");
    // As the program's entry does, for the file it opens.
    if (mainWindow && !path.isEmpty())
        readAhead(path, Platform::native());
    QApplication app(argc, argv);

    if (mode == QLatin1String("--highlight")) {
        highlighter(path, arguments.all.value(2));
        return 0;
    }
    if (mode == QLatin1String("--recolour")) {
        recolour(path);
        return 0;
    }
    if (mode == QLatin1String("--find")) {
        find(path);
        return 0;
    }
    if (mode == QLatin1String("--replace")) {
        replaceAll(path);
        return 0;
    }
    if (mode == QLatin1String("--codemodel")) {
        codeModel(path);
        return 0;
    }
    if (mode == QLatin1String("--plain")) {
        plainFile(path);
        return 0;
    }
    if (mode == QLatin1String("--files")) {
        findInFiles(path, arguments.all.value(2));
        return 0;
    }

    // What the program's entry does before the window.
    const QString appDir = QCoreApplication::applicationDirPath();
    installTranslations(appDir);

    if (mode == QLatin1String("--recovery")) {
        RecoveryBench::typeWhileWritten(appDir, path, arguments.all.value(2) == QLatin1String("on"));
        return 0;
    }
    if (mode == QLatin1String("--disk")) {
        RecoveryBench::twentyChanged(appDir);
        return 0;
    }

    if (mainWindow) {
        TessalyWindow window(appDir, path);
        report("loaded", msSince(launch()));
        window.showMaximized();
        QTextEdit *editor = activeEditor(window);
        waitForPaint(editor ? editor->viewport() : &window);
        report("painted", msSince(launch()));
        if (auto *child = qobject_cast<TsEditeurChild *>(editor)) {
            // The figures are those of an editor with its line numbers.
            if (!child->lineNumbersShown())
                qFatal("the line numbers are switched off in the preferences");
            LatenessMeter meter;
            if (child->isLoading()) {
                // A key typed at the top while the rest comes in: how soon it is refused.
                const qint64 typed = now();
                double refused = -1;
                const QMetaObject::Connection watch =
                    QObject::connect(child, &TsEditeurChild::statusMessage, child, [&](const QString &text) {
                        if (refused < 0 && text.contains(QLatin1String("edited once")))
                            refused = msSince(typed);
                    });
                QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier,
                                                                  QStringLiteral("x")));
                while (refused < 0 && child->isLoading())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                QObject::disconnect(watch);
                if (refused >= 0)
                    report("refused", refused);
            }
            while (child->isLoading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            report("whole", msSince(launch()));
            report("load-late", meter.worst);
        }
        if (mode == QLatin1String("--type"))
            typeAtEnd(editor);
        return mode.isEmpty() ? app.exec() : 0;
    }

    if (mode == QLatin1String("--flood")) {
        // Build runs "make" from PATH: here a make that is the flooding tool.
        QTemporaryDir bin;
        QFile make(bin.filePath(QStringLiteral("make")));
        if (!make.open(QIODevice::WriteOnly))
            qFatal("cannot write the tool");
        make.write("#!/bin/sh\nexec '" + path.toUtf8() + "'\n");
        make.close();
        make.setPermissions(make.permissions() | QFileDevice::ExeOwner);
        qputenv("PATH", bin.path().toUtf8() + ':' + qgetenv("PATH"));

        ConfiguredFolder folder(QStringLiteral("/usr/lib/qt6"));
        QTemporaryDir project;
        QFile(project.filePath(QStringLiteral("Makefile"))).open(QIODevice::WriteOnly);
        TessalyWindow window(folder.dir.path(), QString(), folder.dir.path());
        window.showMaximized();
        waitForPaint(&window);
        chooseProject(window, project.path());
        double late = 0;
        report("flood-total", timedBuild(window, &late));
        report("flood-late", late);
        report("flood-lines", window.findChild<QTextEdit *>(QStringLiteral("textMessages"))->document()->blockCount());
        return 0;
    }

    if (mode == QLatin1String("--build")) {
        const QString launchers = arguments.all.value(2);
        Preferences preferences;
        preferences.useCcache = launchers.isEmpty();
        if (launchers == QLatin1String("distcc"))
            preferences.distccHosts = arguments.all.value(3);
        ConfiguredFolder folder(QStringLiteral("/usr/lib/qt6"), preferences);
        TessalyWindow window(folder.dir.path(), QString(), folder.dir.path());
        window.showMaximized();
        waitForPaint(&window);
        chooseProject(window, path);
        report("build", timedBuild(window));
        return 0;
    }
    qFatal("unknown mode %s", qPrintable(mode));
}
