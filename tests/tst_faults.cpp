#include "editor/documentfile.h"
#include "core/platform.h"
#include "core/wholefile.h"
#include "projectfixture.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QStatusBar>

// What the disk, the files and the tools may do to Tessaly: it keeps running
// and keeps the user's text.

namespace {

// The worst lateness of a 10 ms timer, which tells how long the event loop was
// kept from turning: reported, not judged, since a loaded machine stretches
// any time. `enough` is emitted at the first tick `duration` ms after the
// start, when the duration is given.
class LatenessProbe : public QObject
{
    Q_OBJECT

public:
    explicit LatenessProbe(qint64 duration = -1)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [this, duration] {
            const qint64 now = clock.elapsed();
            worst = qMax(worst, now - last - timer.interval());
            last = now;
            emit ticked();
            if (duration >= 0 && now >= duration)
                emit enough();
        });
        clock.start();
        timer.start();
    }

    qint64 worst = 0;

signals:
    void ticked();
    void enough();

private:
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
};

// The text of the messages window's paragraphs of one colour, run together.
QString streamText(const ProjectWindow &s, const QColor &colour)
{
    QString text;
    for (QTextBlock block = s.messages->document()->begin(); block.isValid(); block = block.next())
        if (!block.text().isEmpty() && block.begin().fragment().charFormat().foreground().color() == colour)
            text += block.text();
    return text;
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void deletedFileIsRecreated();
    void failedSaveKeepsTheWindowOpen();
    void fileLargerThanMemoryIsRefused_data();
    void fileLargerThanMemoryIsRefused();
    void toolOutputArrivesWhole_data();
    void toolOutputArrivesWhole();
    void zeroByteHidesNothingAfterIt();
    void closingEndsAnEndlessTool_data();
    void closingEndsAnEndlessTool();
};

// The file went away since it was opened: saving simply writes it again.
void TestFaults::deletedFileIsRecreated()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("main.cpp"));
    writeFile(path, "int a;\n");
    Session session(path);
    TsEditeurChild *child = session.active();
    QTest::keyClicks(child, QStringLiteral("// kept"));
    QTest::keyClick(child, Qt::Key_Return);
    QVERIFY(QFile::remove(path));

    session.action("saveAct")->trigger();
    QCOMPARE(readFile(path), QByteArray("// kept\nint a;\n"));
    QVERIFY(!child->isWindowModified());
    QCOMPARE(child->documentFile(), path);
    QCOMPARE(session.window->statusBar()->currentMessage(), QStringLiteral("File saved"));
}

// Closing the window with a document whose folder vanished: Yes to saving
// fails, is reported, and the window stays open with the text.
void TestFaults::failedSaveKeepsTheWindowOpen()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("src"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/main.cpp");
    writeFile(path, "int a;\n");
    Session session(path);
    TsEditeurChild *child = session.active();
    QTest::keyClicks(child, QStringLiteral("// unsaved"));
    QTest::keyClick(child, Qt::Key_Return);
    QVERIFY(QDir(folder).removeRecursively());

    ModalHelper boxes;
    boxes.answer(QStringLiteral("Yes"));
    boxes.answer(QStringLiteral("OK"));
    QVERIFY(!session.window->close());
    QVERIFY(boxes.waitAnswered());

    QCOMPARE(boxes.seen.size(), 2);
    QVERIFY2(boxes.seen.at(1).text.startsWith("Cannot write file " + path + ":\n"), qPrintable(boxes.seen.at(1).text));
    QVERIFY(session.window->isVisible());
    QCOMPARE(session.children().size(), 1);
    QCOMPARE(session.active(), child);
    QCOMPARE(child->documentText(), QStringLiteral("// unsaved\nint a;\n"));
    QVERIFY(child->isWindowModified());
    QVERIFY(!QFileInfo::exists(folder));
}

void TestFaults::fileLargerThanMemoryIsRefused_data()
{
    QTest::addColumn<bool>("readAhead"); // as the file named on the command line is
    QTest::newRow("Open") << false;
    QTest::newRow("read ahead at start-up") << true;
}

// A file larger than the memory is refused with the reason, and the program
// goes on. A sparse file takes no room on the disk.
void TestFaults::fileLargerThanMemoryIsRefused()
{
    QFETCH(bool, readAhead);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.log"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qMax(physicalMemory() * 2, qint64(1) << 40)));
    file.close();

    // At start-up the file named is read ahead, as the program's entry does.
    if (readAhead)
        ::readAhead(path, Platform::native());
    QCOMPARE(refusalOfOpening(path, readAhead), "Cannot read file " + path + ":\nthere is not enough memory to hold it.");
}

void TestFaults::toolOutputArrivesWhole_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // Every line ends with a dot, so that the lines of a stream can be run together.
    // 200,000 lines in all unless TESSALY_FLOOD_LINES says otherwise, to keep the
    // suite short: a million take about 20 s.
    const int lines = qEnvironmentVariableIntValue("TESSALY_FLOOD_LINES") > 0
                          ? qEnvironmentVariableIntValue("TESSALY_FLOOD_LINES") / 2
                          : 100000; // on each stream
    QString out;
    QString err;
    for (int i = 0; i < lines; ++i) {
        out += QLatin1Char('o') + QString::number(i) + QLatin1Char('.');
        err += QLatin1Char('e') + QString::number(i) + QLatin1Char('.');
    }
    QTest::newRow("a flood of lines on both streams")
        << "awk 'BEGIN { for (i = 0; i < " + QByteArray::number(lines)
               + "; i++) { print \"o\" i \".\"; print \"e\" i \".\" > \"/dev/stderr\" } }'"
        << out << err;

    QString line;
    for (int i = 0; i < 100000; ++i)
        line += QStringLiteral("%1,").arg(i, 9, 10, QLatin1Char('0'));
    QTest::newRow("one line of 1 MB")
        << QByteArray("awk 'BEGIN { for (i = 0; i < 100000; i++) printf \"%09d,\", i; print \"\" }'") << line
        << QString();
}

// Nothing of a tool's output is lost, however much it writes, and the window
// keeps answering meanwhile.
void TestFaults::toolOutputArrivesWhole()
{
    QFETCH(QByteArray, script);
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", script + "\n");

    QElapsedTimer clock;
    clock.start();
    s.action("lupdateAct")->trigger();
    LatenessProbe probe;
    // The window may still be showing the last of the output when the tool
    // has ended: the finish line comes after it.
    QTRY_COMPARE_WITH_TIMEOUT(s.finishLines(), 1, 600000);
    qInfo("output shown in %lld ms; the event loop was held up to %lld ms", clock.elapsed(), probe.worst);

    QTEST(streamText(s, Qt::black), "out");
    QTEST(streamText(s, Qt::red), "err");
    QCOMPARE(s.paragraphs().last(), "Process finished - exit code = 0 - exit status = normal exit blue");
    // And the window still answers: its event loop turns.
    QSignalSpy turned(&probe, &LatenessProbe::ticked);
    QVERIFY(turned.wait());
}

// A zero byte in a tool's output, binary garbage for instance, hides nothing
// that came with it: the error lines after it are shown, and each one takes
// the user to its line.
void TestFaults::zeroByteHidesNothingAfterIt()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("main.cpp", "int a;\nint b;\nint c;\n");
    // One write, so that all of it comes in one read.
    project.write("lupdate.sh", "printf 'garbage\\000after\\nmain.cpp:2:5: error: first\\n"
                                "main.cpp:3:5: error: second\\n' >&2\n");
    s.runAndWait("lupdateAct");

    const QStringList shown = s.paragraphs();
    QVERIFY2(shown.contains("garbageafter red"), qPrintable(shown.join('\n')));
    QVERIFY2(shown.contains("main.cpp:2:5: error: first red"), qPrintable(shown.join('\n')));
    QVERIFY2(shown.contains("main.cpp:3:5: error: second red"), qPrintable(shown.join('\n')));
    s.doubleClickLine("main.cpp:3:5");
    QTRY_VERIFY(s.active());
    QCOMPARE(s.active()->textCursor().block().text(), QStringLiteral("int c;"));
    s.doubleClickLine("main.cpp:2:5");
    QTRY_COMPARE(s.active()->textCursor().block().text(), QStringLiteral("int b;"));
}

void TestFaults::closingEndsAnEndlessTool_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("endless output") << QByteArray("while :; do echo tick; done");
    QTest::newRow("deaf to the request to end") << QByteArray("trap '' TERM; echo tick; while :; do sleep 1; done");
}

// A tool that never ends leaves the window responsive, and closing the window
// ends it, even when it ignores the polite request.
void TestFaults::closingEndsAnEndlessTool()
{
    QFETCH(QByteArray, script);
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", script + "\n");

    s.action("lupdateAct")->trigger();
    QTRY_VERIFY(s.messages->toPlainText().contains("tick"));
    const qint64 tool = s.process->processId();
    LatenessProbe probe(3000);
    QSignalSpy enough(&probe, &LatenessProbe::enough);
    QVERIFY(enough.wait(60000));
    qInfo("the event loop was held up to %lld ms", probe.worst);
    QCOMPARE(s.process->state(), QProcess::Running);

    QVERIFY(s.window->close());
    QVERIFY(!s.window->isVisible());
    QCOMPARE(s.process->state(), QProcess::NotRunning);
    QTRY_VERIFY(!alive(tool));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
