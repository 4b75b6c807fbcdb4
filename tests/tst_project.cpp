#include "projectfixture.h"

#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>

#include <signal.h>
#include <sys/stat.h>

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void choosingTheFolder();
    void commandsNeedAProject_data();
    void commandsNeedAProject();
    void streamsInArrivalOrder();
    void finishLine_data();
    void finishLine();
    void coloursByWhatALineSays();
    void sourceLinesTakeTheirMessagesColour();
    void newCommandInView();
    void longPieceKeepsItsLines_data();
    void longPieceKeepsItsLines();
    void projectFileThenMakefile();
    void replaceQuestion();
    void buildAndRun();
    void failedBuildEndsInRunBox();
    void buildRefusedWithoutMakefile();
    void buildRemovesOnlyItsOwnProgram_data();
    void buildRemovesOnlyItsOwnProgram();
    void failedStartIsShownAndDropsFollowUps();
    void jumpToMessage_data();
    void jumpToMessage();
    void jumpToAnUnreadableFileMovesNothing();
    void closingEndsTheToolAndItsChildren();
    void failedConfigurationStopsTheBuild();
    void lastProjectComesBack_data();
    void lastProjectComesBack();
    void stopEndsTheToolAndDropsTheNextStep_data();
    void stopEndsTheToolAndDropsTheNextStep();
    void closingDuringTheGraceEndsWhatIsLeft();
    void closingDuringAConfigurationSavesNothingRefused();
    void commandsWaitForTheRunningTool();
    void otherProjectWhileAToolRuns_data();
    void otherProjectWhileAToolRuns();
    void failedSaveCancelsTheBuild();
    void windowsInstance_data();
    void windowsInstance();
};

void TestProject::choosingTheFolder()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    QCOMPARE(child<QDockWidget>(*s.window, "dockMessages")->windowTitle(), "Compiler messages - Qt6.4.2 - [my proj]");
    const QStringList block{"Project name : my proj blue", "Project directory : " + project.folder + " blue",
                            "Build system : qmake blue"};
    QCOMPARE(s.paragraphs(), block);
    for (const char *name : {"projectFileAct", "makefileAct", "buildAct", "buildRunAct", "runAct", "lupdateAct"})
        QVERIFY2(s.action(name)->isEnabled(), name);
    QCOMPARE(s.process->workingDirectory(), project.folder);

    // Clearing keeps the project's block; nothing else stays.
    s.messages->append("noise");
    s.action("clearMsgAct")->trigger();
    QCOMPARE(s.paragraphs(), block);

    // Open starts in the project folder.
    QString startFolder;
    project.write("a.cpp", "int a;\n");
    s.open(project.folder + "/a.cpp", &startFolder);
    QCOMPARE(startFolder, project.folder);
}

void TestProject::commandsNeedAProject_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::newRow("Project file") << "projectFileAct";
    QTest::newRow("Makefile") << "makefileAct";
    QTest::newRow("Build") << "buildAct";
    QTest::newRow("Build and Run") << "buildRunAct";
    QTest::newRow("Translations files") << "lupdateAct";
}

// The actions start disabled; reached anyway, each command asks for a folder.
void TestProject::commandsNeedAProject()
{
    QFETCH(QString, actionName);
    FakeQt qt;
    ProjectWindow s(configurationFile(qt.dir.path(), qt.dir.path()), QString());
    QAction *action = s.action(actionName.toLatin1());
    QVERIFY(!action->isEnabled());
    action->setEnabled(true);
    ModalHelper boxes;
    boxes.answer("OK");
    action->trigger();
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.at(0).title, "Project file");
    QCOMPARE(boxes.seen.at(0).text, "Select first a project directory");
    QCOMPARE(qt.calls(), QString());
}

// Output is shown as it arrives: the script waits for a line on its input
// before each write, so the order on screen is the order of writing.
void TestProject::streamsInArrivalOrder()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "echo compiling; read x; echo 'warning: unused' >&2; read x; echo linking\n");
    s.action("lupdateAct")->trigger();
    QTRY_VERIFY(s.messages->toPlainText().contains("compiling"));
    s.process->write("\n");
    QTRY_VERIFY(s.messages->toPlainText().contains("warning: unused"));
    s.process->write("\n");
    QTRY_COMPARE(s.finishLines(), 1);

    QCOMPARE(s.paragraphs().mid(3), QStringList({
        "Starting : Generating or Updating translation files for my proj blue",
        "compiling black",
        "warning: unused red",
        "linking black",
        "Process finished - exit code = 0 - exit status = normal exit blue",
    }));
    QCOMPARE(project.qt.calls(), "lupdate -verbose " + project.folder + "/my proj.pro\n");
}

void TestProject::finishLine_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("exit code") << QByteArray("echo failing >&2; exit 3")
                               << QStringList{"failing red", "Process finished - exit code = 3 - exit status = normal exit blue"};
    QTest::newRow("killed") << QByteArray("kill -KILL $$")
                            << QStringList{"Process finished - exit code = 9 - exit status = crashed exit blue"};
    QTest::newRow("zero byte") << QByteArray("printf 'before\\000after\\n'")
                               << QStringList{"beforeafter black", "Process finished - exit code = 0 - exit status = normal exit blue"};
    QTest::newRow("markup stays text") << QByteArray("echo '<b>bold</b> &amp;'")
                                       << QStringList{"<b>bold</b> &amp; black",
                                                      "Process finished - exit code = 0 - exit status = normal exit blue"};
}

void TestProject::finishLine()
{
    QFETCH(QByteArray, script);
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", script + "\n");
    s.runAndWait("lupdateAct");
    QTEST(s.paragraphs().mid(4), "shown");
}

// A line that tells an error, a warning or a note takes that kind's colour on
// either stream: Ninja passes the compiler's messages on standard output.
// Other lines keep their stream's colour.
void TestProject::coloursByWhatALineSays()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "cat <<'END'\n"
                                "[1/2] Building CXX object CMakeFiles/hello.dir/main.cpp.o\n"
                                "FAILED: CMakeFiles/hello.dir/main.cpp.o \n"
                                "main.cpp: In function \xe2\x80\x98int main()\xe2\x80\x99:\n"
                                "main.cpp:3:5: error: \xe2\x80\x98x\xe2\x80\x99 was not declared in this scope\n"
                                "    3 |     x = 1;\n"
                                "main.cpp:1:5: note: declared here\n"
                                "ninja: build stopped: subcommand failed.\n"
                                "END\n"
                                "sleep 0.2; echo 'main.cpp:4:9: warning: unused variable' >&2\n"
                                "sleep 0.2; echo 'just said on the error stream' >&2\n");
    s.runAndWait("lupdateAct");
    QCOMPARE(s.paragraphs().mid(4, 9), QStringList({
        "[1/2] Building CXX object CMakeFiles/hello.dir/main.cpp.o black",
        "FAILED: CMakeFiles/hello.dir/main.cpp.o  red",
        "main.cpp: In function \u2018int main()\u2019: grey",
        "main.cpp:3:5: error: \u2018x\u2019 was not declared in this scope red",
        "    3 |     x = 1; red",
        "main.cpp:1:5: note: declared here grey",
        "ninja: build stopped: subcommand failed. red",
        "main.cpp:4:9: warning: unused variable orange",
        "just said on the error stream red",
    }));
}

// The compiler quotes the source under each message, with a caret line:
// both are in that message's colour, a warning's orange after an error's red.
void TestProject::sourceLinesTakeTheirMessagesColour()
{
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("g++ is not installed");
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("w.cpp", QByteArray("// w\n").repeated(8) + "int f()\n{\n    int unusedValue = 42;\n    return missing;\n}\n");
    project.write("lupdate.sh", "g++ -fsyntax-only -Wall -fdiagnostics-color=never w.cpp\n");
    s.runAndWait("lupdateAct");
    QCOMPARE(s.paragraphs().mid(4, 7), QStringList({
        "w.cpp: In function \u2018int f()\u2019: grey",
        "w.cpp:12:12: error: \u2018missing\u2019 was not declared in this scope red",
        "   12 |     return missing; red",
        "      |            ^~~~~~~ red",
        "w.cpp:11:9: warning: unused variable \u2018unusedValue\u2019 [-Wunused-variable] orange",
        "   11 |     int unusedValue = 42; orange",
        "      |         ^~~~~~~~~~~ orange",
    }));
}

// Each command's lines come into view, even after the user scrolled up to read
// an earlier error; during the command, scrolling up stops the following.
void TestProject::newCommandInView()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "seq 1 300; read x; seq 301 600\n");
    QScrollBar *bar = s.messages->verticalScrollBar();
    const auto feed = [&] {
        QTRY_VERIFY(s.messages->toPlainText().contains("\n300"));
        s.process->write("\n");
    };

    s.action("lupdateAct")->trigger();
    feed();
    QTRY_COMPARE(s.finishLines(), 1);
    QTRY_COMPARE(bar->value(), bar->maximum());

    bar->setValue(0);
    s.action("lupdateAct")->trigger();
    QTRY_VERIFY(s.messages->toPlainText().count("\n300") == 2);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(bar->maximum() > 0);

    bar->setValue(bar->maximum() / 2);
    const int kept = bar->value();
    s.process->write("\n");
    QTRY_COMPARE(s.finishLines(), 2);
    QCOMPARE(bar->value(), kept);
}

void TestProject::longPieceKeepsItsLines_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

// A piece of thousands of lines, arrived in one read, is shown a slice at a
// time; the window ends up exactly as if it had been added whole: a paragraph
// per line, then the finish line.
void TestProject::longPieceKeepsItsLines()
{
    QFETCH(QByteArray, lineEnd);
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    QStringList lines;
    for (int i = 1; i <= 3000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    project.write("lines.txt", lines.join(lineEnd).toUtf8() + lineEnd);
    // One write of the whole file, which a pipe delivers in one piece.
    project.write("lupdate.sh", "dd if=lines.txt bs=1M status=none\n");
    s.runAndWait("lupdateAct");

    const QStringList shown = s.messages->toPlainText().split('\n');
    const qsizetype first = shown.indexOf("line 1");
    QVERIFY(first > 0);
    QCOMPARE(shown.mid(first, 3000), lines);
    QCOMPARE(shown.mid(first + 3000), QStringList({"Process finished - exit code = 0 - exit status = normal exit"}));
}

// Project file runs qmake -project, then qmake on its own.
void TestProject::projectFileThenMakefile()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    s.runAndWait("projectFileAct", 2);
    QCOMPARE(project.qt.calls(), "qmake -project QT += widgets\nqmake CONFIG+=debug\n");
    QCOMPARE(readFile(project.folder + "/my proj.pro"), "QT += widgets\n");
    QVERIFY(QFile::exists(project.folder + "/Makefile"));
    QCOMPARE(s.paragraphs().mid(3), QStringList({
        "Starting : Creation of the project file " + project.folder + "/my proj.pro blue",
        "qmake-out black",
        "qmake-err red",
        "Process finished - exit code = 0 - exit status = normal exit blue",
        "Starting : Creation of the file " + project.folder + "/Makefile blue",
        "qmake-out black",
        "qmake-err red",
        "Process finished - exit code = 0 - exit status = normal exit blue",
    }));

    // The Makefile command alone runs qmake once.
    s.runAndWait("makefileAct");
    QCOMPARE(project.qt.calls().count('\n'), 3);
}

void TestProject::replaceQuestion()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "mine\n");
    child<QDockWidget>(*s.window, "dockMessages")->hide();

    ModalHelper boxes;
    boxes.answer("No");
    s.action("projectFileAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.at(0).title, "Project file");
    QCOMPARE(boxes.seen.at(0).text, project.folder + "/my proj.pro exits\nReplace it ?");
    // Already shown for the command, though nothing ran.
    QVERIFY(child<QDockWidget>(*s.window, "dockMessages")->isVisible());
    QCOMPARE(s.process->state(), QProcess::NotRunning);
    QCOMPARE(project.qt.calls(), QString());

    boxes.answer("Yes");
    s.runAndWait("projectFileAct", 2);
    QVERIFY(boxes.waitAnswered());
    QVERIFY(project.qt.calls().startsWith("qmake -project QT += widgets\n"));
}

// Build and Run saves the documents, builds and starts what was built.
void TestProject::buildAndRun()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("Makefile", "all:\n");
    project.write("main.cpp", "old\n");
    const QString marker = project.folder + "/ran";
    project.write("build.sh", "echo building; printf '#!/bin/sh\\ntouch \"%s\"\\n' \"$PWD/ran\" > 'my proj'; "
                              "chmod +x 'my proj'\n");
    TsEditeurChild *editor = s.open(project.folder + "/main.cpp");
    editor->selectAll();
    editor->insertPlainText("new\n");

    ModalHelper boxes;
    boxes.answer("OK");
    s.runAndWait("buildRunAct");
    QCOMPARE(boxes.seen.size(), 0);
    QCOMPARE(readFile(project.folder + "/main.cpp"), "new\n");
    QVERIFY(!editor->document()->isModified());
    QVERIFY(s.messages->toPlainText().contains("Starting : Building the project my proj - Creating the project exe file "
                                               + project.executable()));
    QTRY_VERIFY(QFile::exists(marker));

    // Build alone runs nothing.
    QFile::remove(marker);
    s.runAndWait("buildAct");
    QVERIFY(QFile::exists(project.executable()));
    s.action("runAct")->trigger();
    QTRY_VERIFY(QFile::exists(marker));
    QCOMPARE(project.qt.calls(), "make\nmake\n");
}

// The old executable is gone before the build, so a failed build has nothing to run.
void TestProject::failedBuildEndsInRunBox()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("Makefile", "all:\n");
    project.writeOldProgram();
    project.write("build.sh", "echo 'main.cpp:1:1: error: nope' >&2; exit 2\n");
    ModalHelper boxes;
    boxes.answer("OK");
    s.runAndWait("buildRunAct");
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.at(0).title, "Run project");
    QCOMPARE(boxes.seen.at(0).text, project.executable() + "\nThis file doesn't exist !");
}

void TestProject::buildRefusedWithoutMakefile()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    ModalHelper boxes;
    boxes.answer("OK");
    s.action("buildRunAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.at(0).title, "Makefile");
    QCOMPARE(boxes.seen.at(0).text, project.folder + "/Makefile doesn't exist\n\nExecute first the Makefile command");

    // The refused Build and Run leaves no run pending for the next command.
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "true\n");
    project.write("my proj", "#!/bin/sh\n", true);
    s.runAndWait("lupdateAct");
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(QFile::exists(project.executable()));

    // Makefile and Translations files need the project file.
    QFile::remove(project.folder + "/my proj.pro");
    for (const char *name : {"makefileAct", "lupdateAct"}) {
        boxes.answer("OK");
        s.action(name)->trigger();
        QVERIFY(boxes.waitAnswered());
        QCOMPARE(boxes.seen.last().text,
                 project.folder + "/my proj.pro doesn't exist\n\nExecute first the Project file command");
    }
}

void TestProject::buildRemovesOnlyItsOwnProgram_data()
{
    QTest::addColumn<QString>("file"); // what bears the project's name in its folder
    QTest::addColumn<bool>("makefile");
    QTest::addColumn<bool>("removed");
    QTest::newRow("user's text file, no Makefile") << "text" << false << false;
    QTest::newRow("old program, no Makefile") << "program" << false << false;
    QTest::newRow("old program") << "program" << true << true;
    QTest::newRow("user's text file") << "text" << true << false;
    QTest::newRow("user's script") << "script" << true << false;
    QTest::newRow("program without execute bit") << "program, not executable" << true << false;
}

// Build clears the way for the program it makes, and nothing else.
void TestProject::buildRemovesOnlyItsOwnProgram()
{
    QFETCH(QString, file);
    QFETCH(bool, makefile);
    QFETCH(bool, removed);
    FakeProject project;
    ProjectWindow &s = *project.session;
    if (file == "text")
        project.write("my proj", "notes of the week\n");
    else if (file == "script")
        project.write("my proj", "#!/bin/sh\necho mine\n", true);
    else
        project.writeOldProgram();
    if (file == "program, not executable")
        QVERIFY(QFile::setPermissions(project.executable(), QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray before = readFile(project.executable());
    if (makefile) {
        project.write("Makefile", "all:\n");
        project.write("build.sh", "exit 2\n");
        s.runAndWait("buildAct");
    } else {
        ModalHelper boxes;
        boxes.answer("OK");
        s.action("buildAct")->trigger();
        QVERIFY(boxes.waitAnswered());
        QCOMPARE(boxes.seen.value(0).title, "Makefile");
    }
    QCOMPARE(QFile::exists(project.executable()), !removed);
    if (!removed)
        QCOMPARE(readFile(project.executable()), before);
}

// A Qt folder without qmake: the failure is shown and the Makefile step that
// was to follow does not fire after the next command.
void TestProject::failedStartIsShownAndDropsFollowUps()
{
    QTemporaryDir nowhere;
    FakeProject project(nowhere.filePath("missing"));
    ProjectWindow &s = *project.session;
    s.action("projectFileAct")->trigger();
    const QString qmake = nowhere.filePath("missing/bin/qmake");
    QTRY_VERIFY(s.messages->toPlainText().contains("Cannot start " + qmake));
    QCOMPARE(s.paragraphs().last().right(4), " red");

    project.write("Makefile", "all:\n");
    project.write("build.sh", "true\n");
    s.runAndWait("buildAct");
    QCOMPARE(s.messages->toPlainText().count("Cannot start"), 1);
    QCOMPARE(s.finishLines(), 1);
}

void TestProject::jumpToMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("opened"); // empty: nothing opens
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column"); // from 1

    QTest::newRow("g++ error") << "main.cpp:3:5: error: 'x' was not declared" << "main.cpp" << 3 << 5;
    QTest::newRow("subfolder") << "src/util.cpp:2: warning: unused" << "src/util.cpp" << 2 << 1;
    // gcc counts a tab as the columns up to the next multiple of 8.
    QTest::newRow("after a tab") << "src/util.cpp:2:13: error: x" << "src/util.cpp" << 2 << 6;
    QTest::newRow("in function, no line") << "main.cpp: In function 'int main()':" << "" << 0 << 0;
    // The line end that closes the file starts an empty last line.
    QTest::newRow("past the end") << "main.cpp:99: error: x" << "main.cpp" << 5 << 1;
    // A column past the end of its line stays on the line.
    QTest::newRow("column past the end") << "main.cpp:2:40: error: x" << "main.cpp" << 2 << 1;
    QTest::newRow("absolute path") << "@ABS@:2:1: note: declared here" << "@ABS@" << 2 << 1;
    QTest::newRow("included from") << "In file included from main.cpp:3:" << "" << 0 << 0;
    QTest::newRow("missing file") << "gone.cpp:3: error: x" << "" << 0 << 0;
    QTest::newRow("linker") << "/usr/bin/ld: main.o: in function `main':" << "" << 0 << 0;
    QTest::newRow("shell") << "/bin/sh: 1: make: not found" << "" << 0 << 0;
    QTest::newRow("a folder") << "src:2: error: x" << "" << 0 << 0;
    QTest::newRow("a named pipe") << "pipe:2: error: x" << "" << 0 << 0;
}

// Double-clicking a message opens its file at the line and column it names.
void TestProject::jumpToMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, opened);
    QFETCH(int, line);
    QFETCH(int, column);
    QTemporaryDir elsewhere;
    const QString header = elsewhere.filePath("other.h");
    writeFile(header, "// other\nint other;\n");
    message.replace("@ABS@", header);
    opened.replace("@ABS@", header);

    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("main.cpp", "#include <cstdio>\n\nint main()\n{ return x; }\n");
    QDir(project.folder).mkdir("src");
    project.write("src/util.cpp", "int a;\n\tint b;\n");
    QCOMPARE(::mkfifo(QFile::encodeName(project.folder + "/pipe").constData(), 0600), 0);
    project.write("my proj.pro", "");
    writeFile(project.folder + "/lupdate.sh", "cat >&2 <<'END'\n" + message.toUtf8() + "\nEND\n");
    s.runAndWait("lupdateAct");

    s.doubleClickLine(message.left(8));
    if (opened.isEmpty()) {
        QVERIFY(s.children().isEmpty());
        return;
    }
    TsEditeurChild *editor = s.active();
    QVERIFY(editor);
    const QString path = QDir::isAbsolutePath(opened) ? opened : project.folder + "/" + opened;
    QCOMPARE(QFileInfo(editor->documentFile()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    QCOMPARE(editor->textCursor().blockNumber() + 1, line);
    QCOMPARE(editor->textCursor().positionInBlock() + 1, column);
    QVERIFY(!editor->textCursor().hasSelection());

    // A second jump activates the same document.
    editor->moveCursor(QTextCursor::End);
    s.doubleClickLine(message.left(8));
    QCOMPARE(s.children().size(), 1);
    QCOMPARE(s.active()->textCursor().blockNumber() + 1, line);
}

// A file that cannot be read is said so, and the document that was active
// keeps its cursor: a regular file whose reading fails even for root.
void TestProject::jumpToAnUnreadableFileMovesNothing()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("main.cpp", "a\nb\nc\nd\n");
    TsEditeurChild *editor = s.open(project.folder + "/main.cpp");
    editor->moveCursor(QTextCursor::End);
    const int before = editor->textCursor().position();
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "echo '/proc/self/mem:3: error: x' >&2\n");
    s.runAndWait("lupdateAct");

    ModalHelper boxes;
    boxes.answer("OK");
    s.doubleClickLine("/proc/self/mem");
    QVERIFY(boxes.waitAnswered());
    QVERIFY(boxes.seen.at(0).text.startsWith("Cannot read file /proc/self/mem"));
    QCOMPARE(s.children(), QList<TsEditeurChild *>{editor});
    QCOMPARE(editor->textCursor().position(), before);
}

// Closing the window ends the running tool and what it started.
void TestProject::closingEndsTheToolAndItsChildren()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "sleep 300 & echo $! > sleeper.pid; wait\n");
    s.action("lupdateAct")->trigger();
    QTRY_VERIFY(!readFile(project.folder + "/sleeper.pid").isEmpty());
    const qint64 sleeper = readFile(project.folder + "/sleeper.pid").trimmed().toLongLong();
    const qint64 tool = s.process->processId();
    QVERIFY(alive(sleeper));

    QVERIFY(s.window->close());
    QCOMPARE(s.process->state(), QProcess::NotRunning);
    QTRY_VERIFY(!alive(tool));
    QTRY_VERIFY(!alive(sleeper));
}

// A CMake project whose configuration fails: Build and Run configures first,
// says the project is not built, and neither builds nor runs anything.
void TestProject::failedConfigurationStopsTheBuild()
{
    FakeProject project;
    project.qt.tool("cmake", "echo \"cmake $*\" >> \"$LOG\"\necho 'CMake Error at CMakeLists.txt:3 (project):' >&2\nexit 1\n");
    project.write("CMakeLists.txt", "cmake_minimum_required(VERSION 3.16)\n\nproject(\n");
    ProjectWindow &s = *project.session;
    // The folder was chosen before it had its CMakeLists.txt: choose it again.
    ModalHelper dialogs;
    dialogs.answer(QString(), ModalHelper::chooseFile(project.folder));
    s.action("dirProjectAct")->trigger();
    QVERIFY(dialogs.waitAnswered());
    QVERIFY(s.paragraphs().contains("Build system : CMake blue"));

    s.runAndWait("buildRunAct");
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(s.paragraphs().last(), "The configuration failed: the project is not built. red");
    QCOMPARE(s.finishLines(), 1);
    QVERIFY(project.qt.calls().startsWith("cmake -S " + project.folder + " -B " + project.folder + "/build"));
    QCOMPARE(project.qt.calls().count('\n'), 1);
}

void TestProject::lastProjectComesBack_data()
{
    QTest::addColumn<bool>("folderStays");
    QTest::newRow("folder still there") << true;
    QTest::newRow("folder gone") << false;
}

// The project folder chosen last is chosen again at the next start, when it is still there.
void TestProject::lastProjectComesBack()
{
    QFETCH(bool, folderStays);
    FakeProject project;
    ProjectWindow &s = *project.session;
    const QStringList lines = QString::fromUtf8(s.app.read("tessaly.prf")).split("\r\n");
    QCOMPARE(lines.size(), 11); // ten lines and what follows the last line end
    QCOMPARE(lines.at(7), project.folder);
    QCOMPARE(lines.at(8), "reserved line for futur preference");
    if (!folderStays)
        QVERIFY(QDir(project.folder).removeRecursively());

    TessalyWindow next(s.app.dir.path(), QString(), s.app.dir.path());
    auto *messages = next.findChild<QTextEdit *>("textMessages");
    QCOMPARE(next.findChild<QAction *>("buildAct")->isEnabled(), folderStays);
    QCOMPARE(messages->toPlainText().contains("Project directory : " + project.folder), folderStays);
    QCOMPARE(next.findChild<QDockWidget *>("dockMessages")->windowTitle(),
             folderStays ? "Compiler messages - Qt6.4.2 - [my proj]" : "Compiler messages - Qt6.4.2");
}

void TestProject::stopEndsTheToolAndDropsTheNextStep_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("calls"); // the fake Qt's calls.log at the end
    QTest::newRow("Build and Run, Shift+F8") << "buildRunAct" << QKeyCombination(Qt::SHIFT | Qt::Key_F8).toCombined() << "make\n";
    QTest::newRow("Project file, Ctrl+Break") << "projectFileAct" << QKeyCombination(Qt::CTRL | Qt::Key_Pause).toCombined()
                                              << "qmake -project QT += widgets\n";
    QTest::newRow("Translations files, Shift+F8") << "lupdateAct" << QKeyCombination(Qt::SHIFT | Qt::Key_F8).toCombined()
                                                  << "lupdate -verbose @PRO@\n";
}

// A tool that ignores SIGTERM, with a grandchild that ignores it too: Stop
// returns at once, both end (the grandchild after the grace), the lines come in
// order and the step that was to follow does not run.
void TestProject::stopEndsTheToolAndDropsTheNextStep()
{
    QFETCH(QString, actionName);
    QFETCH(int, key);
    QFETCH(QString, calls);
    FakeProject project;
    ProjectWindow &s = *project.session;
    const QByteArray stubborn = "trap 'echo ignoring TERM' TERM\n"
                                "(trap '' TERM; exec sleep 300) & echo $! > sleeper.pid\n"
                                "echo started\n"
                                "while :; do sleep 1; done\n";
    project.write("Makefile", "all:\n");
    // What the build makes, for the Run that must not follow.
    project.write("build.sh", "printf '#!/bin/sh\\ntouch \"%s\"\\n' \"$PWD/ran\" > 'my proj'; chmod +x 'my proj'\n" + stubborn);
    project.write("lupdate.sh", stubborn);
    if (actionName == "projectFileAct")
        project.qt.tool("qmake", "[ \"$1\" = -query ] && exit 0\necho \"qmake $*\" >> \"$LOG\"\n" + stubborn);
    else
        project.write("my proj.pro", "");
    QAction *stop = s.action("stopAct");
    QVERIFY(!stop->isEnabled());

    ModalHelper boxes;
    boxes.answer("OK");
    s.action(actionName.toLatin1())->trigger();
    QTRY_VERIFY(s.messages->toPlainText().contains("\nstarted"));
    QTRY_VERIFY(!readFile(project.folder + "/sleeper.pid").isEmpty());
    const qint64 sleeper = readFile(project.folder + "/sleeper.pid").trimmed().toLongLong();
    const qint64 tool = s.process->processId();
    QVERIFY(alive(sleeper));
    QVERIFY(stop->isEnabled());

    QTest::keyClick(s.window.get(), Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    // The window did not wait for the tool, which is still there, ignoring the request.
    QCOMPARE(s.process->state(), QProcess::Running);
    QVERIFY(!stop->isEnabled());

    QTRY_COMPARE_WITH_TIMEOUT(s.finishLines(), 1, 20000);
    QTRY_VERIFY(!alive(tool));
    QTRY_VERIFY(!alive(sleeper));
    QVERIFY(!stop->isEnabled());
    const QStringList shown = s.paragraphs();
    // The tool's own lines come first: what it says when asked to end, and its
    // shell's word on the sleep that the request ended, unless the shell that
    // runs make ends first. The last line says that the user stopped the tool,
    // not that it crashed.
    QVERIFY(shown.value(3).startsWith("Starting : "));
    QCOMPARE(shown.value(4), "started black");
    QVERIFY2(shown.last() == "Process finished - stopped by the user blue", qPrintable(shown.join('\n')));
    QVERIFY(!s.messages->toPlainText().contains("crashed"));

    // The next command runs as usual; Stop is there while it does, and the
    // stopped command's step has not come after it.
    project.write("lupdate.sh", "read x\n");
    project.write("my proj.pro", "");
    s.action("lupdateAct")->trigger();
    QTRY_VERIFY(stop->isEnabled());
    s.process->write("\n");
    QTRY_COMPARE(s.finishLines(), 2);
    QTRY_VERIFY(!stop->isEnabled());
    QCOMPARE(s.messages->toPlainText().count("stopped by the user"), 1);
    calls.replace("@PRO@", project.folder + "/my proj.pro");
    QCOMPARE(project.qt.calls(), calls + "lupdate -verbose " + project.folder + "/my proj.pro\n");
    QVERIFY(!QFile::exists(project.folder + "/ran"));
    QCOMPARE(boxes.seen.size(), 0);
}

// The tool ends at once, but its grandchild ignores the request; the window
// closed before the grace is over takes the grandchild with it.
void TestProject::closingDuringTheGraceEndsWhatIsLeft()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "(trap '' TERM; exec sleep 300) & echo $! > sleeper.pid\necho started\nwait\n");
    s.action("lupdateAct")->trigger();
    QTRY_VERIFY(s.messages->toPlainText().contains("\nstarted"));
    const qint64 sleeper = readFile(project.folder + "/sleeper.pid").trimmed().toLongLong();
    s.action("stopAct")->trigger();
    QTRY_COMPARE(s.finishLines(), 1);
    QVERIFY(alive(sleeper));

    project.session->window.reset();
    QTRY_VERIFY(!alive(sleeper));
}

// A Build that configures first, and a close whose questions come while the
// configuration ends: the Build waits for the answers, runs when the close is
// cancelled, and saves nothing the user refused when it is not.
void TestProject::closingDuringAConfigurationSavesNothingRefused()
{
    FakeProject project;
    project.qt.tool("cmake", "if [ \"$1\" = -S ]; then echo configure >> \"$LOG\"; read x\n" + configuresBuildFolder
                                 + "exit 0; fi\necho build >> \"$LOG\"\n");
    project.write("CMakeLists.txt", "project(x)\n");
    project.write("main.cpp", "saved\n");
    ProjectWindow &s = *project.session;
    ModalHelper dialogs;
    dialogs.answer(QString(), ModalHelper::chooseFile(project.folder));
    s.action("dirProjectAct")->trigger();
    QVERIFY(dialogs.waitAnswered());
    TsEditeurChild *editor = s.open(project.folder + "/main.cpp");
    const auto closeWhileConfiguring = [&](const QString &typed, const QString &answer) {
        QTRY_VERIFY(s.action("buildAct")->isEnabled());
        s.action("buildAct")->trigger();
        QTRY_VERIFY(project.qt.calls().endsWith("configure\n"));
        editor->selectAll();
        editor->insertPlainText(typed);
        ModalHelper boxes;
        boxes.answer(answer, [&](QWidget *) {
            s.process->write("\n");
            QTRY_COMPARE(s.process->state(), QProcess::NotRunning);
        });
        s.window->close();
        QVERIFY(boxes.waitAnswered());
        QCOMPARE(boxes.seen.value(0).title, "MDI");
    };

    closeWhileConfiguring("typed\n", "Cancel");
    QVERIFY(s.window->isVisible());
    QTRY_COMPARE(project.qt.calls(), "configure\nbuild\n");
    QCOMPARE(readFile(project.folder + "/main.cpp"), "typed\n");

    QVERIFY(QDir(project.folder + "/build").removeRecursively());
    closeWhileConfiguring("refused\n", "No");
    QVERIFY(!s.window->isVisible());
    QCOMPARE(project.qt.calls(), "configure\nbuild\nconfigure\n");
    QCOMPARE(readFile(project.folder + "/main.cpp"), "typed\n");
}

// While a tool runs, the commands that start one wait for its end: Run and Stop stay.
void TestProject::commandsWaitForTheRunningTool()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("my proj.pro", "");
    project.write("lupdate.sh", "read x\n");
    const char *starters[] = {"projectFileAct", "makefileAct", "buildAct", "buildRunAct", "lupdateAct"};
    s.action("lupdateAct")->trigger();
    QTRY_COMPARE(s.process->state(), QProcess::Running);
    for (const char *name : starters)
        QVERIFY2(!s.action(name)->isEnabled(), name);
    QVERIFY(s.action("runAct")->isEnabled());
    QVERIFY(s.action("stopAct")->isEnabled());
    // Run waits for the tool, and says so.
    project.write("my proj", "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n", true);
    s.action("runAct")->trigger();
    QTRY_VERIFY(s.paragraphs().contains("Run will follow when the running tool has finished. blue"));
    QVERIFY(!QFile::exists(project.folder + "/ran"));
    s.process->write("\n");
    QTRY_COMPARE(s.finishLines(), 1);
    for (const char *name : starters)
        QTRY_VERIFY2(s.action(name)->isEnabled(), name);
    QTRY_VERIFY(QFile::exists(project.folder + "/ran"));
}

void TestProject::otherProjectWhileAToolRuns_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Stop the tool") << "Stop the tool";
}

// Another project chosen while a build runs would leave the build going on
// with nothing on screen saying so: the user is asked first, and either the
// build goes on in its project, or it is stopped before the other is chosen.
void TestProject::otherProjectWhileAToolRuns()
{
    QFETCH(QString, button);
    FakeProject project;
    ProjectWindow &s = *project.session;
    QTemporaryDir other;
    project.write("Makefile", "all:\n");
    project.write("build.sh", "echo started\nread x\n");
    s.action("buildAct")->trigger();
    QTRY_VERIFY(s.messages->toPlainText().contains("\nstarted"));

    ModalHelper boxes;
    boxes.answer(button);
    if (button != "Cancel")
        boxes.answer(QString(), ModalHelper::chooseFile(other.path()));
    s.action("dirProjectAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.value(0).text, "A tool is still running in the project my proj.\n"
                                       "Stop it and choose another project directory ?");
    if (button == "Cancel") {
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(s.process->state(), QProcess::Running);
        QVERIFY(s.messages->toPlainText().contains("Project directory : " + project.folder));
        s.process->write("\n");
        QTRY_COMPARE(s.finishLines(), 1);
        return;
    }
    QTRY_COMPARE(s.process->state(), QProcess::NotRunning);
    QVERIFY(s.messages->toPlainText().contains("Project directory : " + other.path()));
    QVERIFY(!s.messages->toPlainText().contains("Project directory : " + project.folder));
}

// A document that cannot be written in its encoding stops the Build at its
// save: a red line, no tool started, nothing run after.
void TestProject::failedSaveCancelsTheBuild()
{
    FakeProject project;
    ProjectWindow &s = *project.session;
    project.write("Makefile", "all:\n");
    project.write("main.cpp", "int caf\xe9;\n"); // ISO 8859-1
    project.write("build.sh", "touch built\n");
    project.writeOldProgram();
    TsEditeurChild *editor = s.open(project.folder + "/main.cpp");
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QStringLiteral("// 5 \u20ac\n"));

    ModalHelper boxes;
    boxes.answer("OK");
    s.action("buildRunAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(s.paragraphs().last(), "Build cancelled: " + project.folder + "/main.cpp could not be saved red");
    QVERIFY(!s.messages->toPlainText().contains("Starting"));
    QCOMPARE(project.qt.calls(), QString());
    QVERIFY(QFile::exists(project.executable()));
    QCOMPARE(readFile(project.folder + "/main.cpp"), "int caf\xe9;\n");
}

void TestProject::windowsInstance_data()
{
    QTest::addColumn<bool>("comspec");
    QTest::addColumn<bool>("stopped"); // the build never ends, and is stopped
    QTest::newRow("COMSPEC and WinDir set") << true << false;
    QTest::newRow("neither set") << false << false;
    QTest::newRow("build stopped") << true << true;
}

// The window as it runs on Windows, here with a folder whose name keeps its
// backslashes: every path the window builds is a plain file name in the
// current folder, so the commands can be watched doing what they would do there.
void TestProject::windowsInstance()
{
    QFETCH(bool, comspec);
    QFETCH(bool, stopped);
    QTemporaryDir here;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    const auto put = [&](const QString &name, const QByteArray &bytes, bool executable = false) {
        writeFile(here.filePath(name), bytes, executable);
    };
    const QByteArray savedComspec = qgetenv("COMSPEC");
    const QByteArray savedWinDir = qgetenv("WinDir");
    const auto restore = qScopeGuard([&] {
        qputenv("COMSPEC", savedComspec);
        qputenv("WinDir", savedWinDir);
    });
    // The command interpreter: logs its arguments and makes the program.
    put("cmd.sh", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + here.filePath("cmd.log").toUtf8() + "'\n"
                  "printf '#!/bin/sh\\ntouch \"%s\"\\n' '" + here.filePath("ran").toUtf8()
                  + "' > \"$EXE\"; chmod +x \"$EXE\"\n"
                  + (stopped ? "trap '' TERM; echo started; while :; do sleep 1; done\n" : ""), true);
    if (comspec) {
        qputenv("COMSPEC", QFile::encodeName(here.filePath("cmd.sh")));
        qputenv("WinDir", "C:\\WINDOWS");
    } else {
        qunsetenv("COMSPEC");
        qunsetenv("WinDir");
    }
    put("app\\tessaly.cfg", "h1\r\nh2\r\n4.3.3\r\nC:\\Qt\\4.3.3\r\nwin32-g++\r\nC:\\MinGW\r\n\r\n");
    // The project folder as the window names it, and the files it looks for there.
    const QString folder = here.filePath("proj");
    QVERIFY(QDir().mkdir(folder));
    const QString projectDir = QString(folder).replace('/', '\\');
    QVERIFY(QDir().mkdir(here.filePath(projectDir)));
    put(projectDir + "\\Makefile", "all:\n");
    put(projectDir + "\\proj.pro", "");
    const QString exe = projectDir + "\\release\\proj.exe";
    put(exe, "old");
    qputenv("EXE", QFile::encodeName(here.filePath(exe)));
    PathGuard path(here.path() + ':' + QString::fromLocal8Bit(qgetenv("PATH")));

    ModalHelper boxes;
    if (!comspec) {
        boxes.answer("OK");
        boxes.answer("OK");
    }
    TessalyWindow window(QStringLiteral("app"), QString(), QString(), Platform::windows());
    window.show();
    QVERIFY(boxes.waitAnswered());
    QStringList shown;
    for (const ModalHelper::Seen &box : boxes.seen)
        shown << box.title + ": " + box.text;
    QCOMPARE(shown, comspec ? QStringList()
                            : QStringList({"Tessaly - Configuration: COMSPEC not found !!\nIt will not be possible to build projects.",
                                           "Tessaly - Configuration: WINDIR not found !!\nIt will not be possible to build projects."}));

    auto *messages = window.findChild<QTextEdit *>("textMessages");
    auto *process = window.findChild<QProcess *>();
    boxes.answer(QString(), ModalHelper::chooseFile(folder));
    window.findChild<QAction *>("dirProjectAct")->trigger();
    QVERIFY(boxes.waitAnswered());
    QVERIFY(messages->toPlainText().contains("Project directory : " + projectDir));

    if (!comspec) {
        // Without an interpreter, Build says it cannot start one, and names no other tool.
        window.findChild<QAction *>("lupdateAct")->trigger();
        QTRY_VERIFY(messages->toPlainText().contains("Cannot start C:\\Qt\\4.3.3\\bin\\lupdate"));
        window.findChild<QAction *>("buildAct")->trigger();
        QTRY_VERIFY(messages->toPlainText().contains("Cannot start %COMSPEC%: "));
        QCOMPARE(messages->toPlainText().count("Cannot start"), 2);
        return;
    }

    window.findChild<QAction *>("buildRunAct")->trigger();
    if (stopped) {
        // The interpreter alone is killed, at once: a SIGTERM it ignores would not end it.
        const qsizetype seen = boxes.seen.size();
        boxes.answer("OK");
        QTRY_VERIFY(messages->toPlainText().contains("\nstarted"));
        window.findChild<QAction *>("stopAct")->trigger();
        QTRY_COMPARE(process->state(), QProcess::NotRunning);
        QVERIFY(messages->toPlainText().endsWith(
            "started\nProcess finished - stopped by the user"));
        // Nothing is run after the stopped build.
        QCOMPARE(boxes.seen.size(), seen);
        QVERIFY(!QFile::exists(here.filePath("ran")));
        return;
    }
    QTRY_VERIFY(messages->toPlainText().contains("Process finished - exit code = 0"));
    QTRY_COMPARE(process->state(), QProcess::NotRunning);
    QCOMPARE(readFile(here.filePath("cmd.log")), "/c C:\\Qt\\4.3.3\\bin\\make.bat\n");
    QVERIFY(messages->toPlainText().contains("Creating the project exe file " + exe));
    QTRY_VERIFY(QFile::exists(here.filePath("ran")));
}

QTEST_MAIN(TestProject)
#include "tst_project.moc"
