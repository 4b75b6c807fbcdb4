#include "projectfixture.h"

#include <QDir>
#include <QDockWidget>
#include <QRegularExpression>

// A real Qt widgets program built with the real qmake, make and g++ through the
// Project menu, in a folder whose name has a blank.

namespace {

// The greeter lives in a subfolder and is included by its bare name; the
// network module is one that a generated project does not have by itself.
// The marker goes to the folder the program runs in.
const QByteArray mainSource = R"(#include "greeter.h"
#include <QApplication>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(greeting());
    label.show();
    QFile marker("ran.txt");
    if (marker.open(QIODevice::WriteOnly))
        marker.write(greeting().toUtf8() + ' ' + QHostAddress(QHostAddress::LocalHost).toString().toUtf8());
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
)";

// A CMake project of Qt 6 with a form and a resource; it runs in its build
// folder and writes there what it read from its resource.
const QByteArray cmakeLists = R"(cmake_minimum_required(VERSION 3.16)
project(hello LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
qt_standard_project_setup()
set(CMAKE_AUTORCC ON)
qt_add_executable(hello main.cpp form.ui greeting.qrc)
target_link_libraries(hello PRIVATE Qt6::Widgets)
)";

const QByteArray cmakeMain = R"(#include "ui_form.h"
#include <QApplication>
#include <QFile>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    Ui::Form form;
    form.setupUi(&window);
    QFile greeting(":/greeting.txt");
    QFile marker("ran.txt");
    if (greeting.open(QIODevice::ReadOnly) && marker.open(QIODevice::WriteOnly))
        marker.write(greeting.readAll() + form.label->text().toUtf8());
    return 0;
}
)";

const QByteArray cmakeForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Form</class>
 <widget class="QWidget" name="Form">
  <widget class="QLabel" name="label">
   <property name="text">
    <string>from the form</string>
   </property>
  </widget>
 </widget>
</ui>
)";

// A folder of links to every program of /usr/bin but ninja, for a PATH without it.
QString binWithout(const QString &folder, const QString &left)
{
    QDir().mkpath(folder);
    for (const QFileInfo &program : QDir("/usr/bin").entryInfoList(QDir::Files | QDir::System))
        if (program.fileName() != left)
            QFile::link(program.filePath(), folder + "/" + program.fileName());
    return folder;
}

// A program drawn as Qt's painting demos are: its shared code in a subfolder,
// the OpenGL classes included with and without their module's folder.
const QByteArray arthurHeader = R"(#pragma once
#include <QWidget>
#include <QtOpenGL/QOpenGLPaintDevice>
#include <QOpenGLWindow>

class QOpenGLFramebufferObject;

class ArthurFrame : public QWidget
{
public:
    explicit ArthurFrame(QWidget *parent = nullptr);
    ~ArthurFrame() override;
    void enableOpenGL();

private:
    QOpenGLWindow *glWindow = nullptr;
    QOpenGLPaintDevice *device = nullptr;
    QOpenGLFramebufferObject *framebuffer = nullptr;
};
)";

const QByteArray arthurSource = R"(#include "arthurwidgets.h"
#include <QOpenGLFramebufferObject>

ArthurFrame::ArthurFrame(QWidget *parent) : QWidget(parent) {}

ArthurFrame::~ArthurFrame()
{
    delete framebuffer;
    delete device;
    delete glWindow;
}

void ArthurFrame::enableOpenGL()
{
    glWindow = new QOpenGLWindow;
    device = new QOpenGLPaintDevice(QSize(64, 64));
    framebuffer = new QOpenGLFramebufferObject(QSize(64, 64));
}
)";

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void buildRunAndFindTheError();
    void cmakeProject_data();
    void cmakeProject();
    void openGLFromASharedFolder();
};

void TestEndToEnd::buildRunAndFindTheError()
{
    if (!QFile::exists("/usr/lib/qt6/bin/qmake"))
        QSKIP("Debian's Qt 6 tools are not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("hello world");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/main.cpp", mainSource);
    QVERIFY(QDir(folder).mkdir("shared"));
    writeFile(folder + "/shared/greeter.h", "#include <QString>\nQString greeting();\n");
    writeFile(folder + "/shared/greeter.cpp", "#include \"greeter.h\"\nQString greeting() { return QStringLiteral(\"hello\"); }\n");

    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    const QString finishedWell = "Process finished - exit code = 0 - exit status = normal exit blue";

    // Project file: qmake -project, then qmake.
    s.runAndWait("projectFileAct", 2);
    const QByteArray pro = readFile(folder + "/hello world.pro");
    QVERIFY2(pro.contains("QT += widgets network") && pro.contains("INCLUDEPATH += shared"), pro.constData());
    QVERIFY(QFile::exists(folder + "/Makefile"));
    QCOMPARE(s.paragraphs().count(finishedWell), 2);

    // Build and Run: the program is built and runs on its own.
    s.runAndWait("buildRunAct");
    QVERIFY2(s.paragraphs().endsWith(finishedWell), qPrintable(s.messages->toPlainText()));
    QVERIFY(QFile::exists(folder + "/hello world"));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(folder + "/ran.txt"), QByteArray("hello 127.0.0.1"), 30000);

    // A planted error shows in red and leads to its line.
    QByteArray broken = mainSource;
    broken.replace("    label.show();", "    label.show(;");
    const int brokenLine = 12;
    writeFile(folder + "/main.cpp", broken);
    s.action("clearMsgAct")->trigger();
    s.runAndWait("buildAct");
    const QStringList shown = s.paragraphs();
    const QString error = shown.filter(QRegularExpression("^main.cpp:12:\\d+: error: .* red$")).value(0);
    QVERIFY2(!error.isEmpty(), qPrintable(shown.join('\n')));
    QVERIFY(!shown.endsWith(finishedWell));
    s.doubleClickLine(error.left(12));
    TsEditeurChild *editor = s.active();
    QVERIFY(editor);
    QCOMPARE(QFileInfo(editor->documentFile()).fileName(), "main.cpp");
    QCOMPARE(editor->textCursor().blockNumber() + 1, brokenLine);
    QCOMPARE(editor->textCursor().block().text(), "    label.show(;");

    // Build and Run on a failing build ends in the Run box: the old program is gone.
    ModalHelper boxes;
    boxes.answer("OK");
    s.runAndWait("buildRunAct");
    QVERIFY(boxes.waitAnswered());
    QCOMPARE(boxes.seen.at(0).title, "Run project");
    QCOMPARE(boxes.seen.at(0).text, folder + "/hello world\nThis file doesn't exist !");

    // Translations files: lupdate writes the file the project names.
    QFile project(folder + "/hello world.pro");
    QVERIFY(project.open(QIODevice::Append));
    project.write("TRANSLATIONS = hello_fr.ts\n");
    project.close();
    s.runAndWait("lupdateAct");
    QVERIFY2(s.paragraphs().endsWith(finishedWell), qPrintable(s.messages->toPlainText()));
    QVERIFY(readFile(folder + "/hello_fr.ts").contains("<TS version="));
}

void TestEndToEnd::cmakeProject_data()
{
    QTest::addColumn<bool>("ninja");
    QTest::newRow("Ninja") << true;
    QTest::newRow("Unix Makefiles") << false;
}

// A CMake project of Qt 6 through the Project menu with the real cmake, ninja
// or make and g++: configured, built, run, and its errors lead to their lines.
void TestEndToEnd::cmakeProject()
{
    QFETCH(bool, ninja);
    if (!QFile::exists("/usr/bin/cmake") || !QFile::exists("/usr/bin/ninja"))
        QSKIP("cmake and ninja are not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("hello cmake");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/CMakeLists.txt", cmakeLists);
    writeFile(folder + "/main.cpp", cmakeMain);
    writeFile(folder + "/form.ui", cmakeForm);
    writeFile(folder + "/greeting.txt", "hello ");
    writeFile(folder + "/greeting.qrc", "<RCC><qresource prefix=\"/\"><file>greeting.txt</file></qresource></RCC>\n");
    // Without ninja, the compiler folder's bin is one where ninja is not.
    std::unique_ptr<PathGuard> path;
    if (!ninja)
        path = std::make_unique<PathGuard>(binWithout(parent.filePath("bin"), "ninja"));

    ProjectWindow s(configurationFile("/usr/lib/qt6", ninja ? "/usr" : parent.path()), folder);
    const QString finishedWell = "Process finished - exit code = 0 - exit status = normal exit blue";
    QVERIFY(s.paragraphs().contains("Build system : CMake blue"));

    // No project file to write.
    s.action("projectFileAct")->trigger();
    QVERIFY(s.paragraphs().last().startsWith("A CMake project needs no project file"));
    QCOMPARE(QDir(folder).entryList({"*.pro"}), QStringList());

    // Makefile configures the build folder with the generator at hand.
    s.runAndWait("makefileAct");
    QVERIFY2(s.paragraphs().endsWith(finishedWell), qPrintable(s.messages->toPlainText()));
    QVERIFY2(QFile::exists(folder + (ninja ? "/build/build.ninja" : "/build/Makefile")), qPrintable(s.messages->toPlainText()));
    QCOMPARE(child<QDockWidget>(*s.window, "dockMessages")->windowTitle(), "Compiler messages - Qt6.4.2 - [hello]");

    // Build and Run: the program runs in the build folder and finds its form and resource.
    s.runAndWait("buildRunAct");
    QVERIFY2(s.paragraphs().endsWith(finishedWell), qPrintable(s.messages->toPlainText()));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(folder + "/build/ran.txt"), QByteArray("hello from the form"), 30000);

    // A planted compile error leads to its line.
    QByteArray broken = cmakeMain;
    broken.replace("    form.setupUi(&window);", "    form.setupUi(&window;");
    writeFile(folder + "/main.cpp", broken);
    s.action("clearMsgAct")->trigger();
    s.runAndWait("buildAct");
    QStringList shown = s.paragraphs();
    // Ninja passes the compiler's messages on as its own output, make leaves them on the error stream.
    const QRegularExpression errorLine("^" + QRegularExpression::escape(folder) + "/main.cpp:10:\\d+: error: ");
    const QString error = shown.filter(errorLine).value(0);
    QVERIFY2(!error.isEmpty(), qPrintable(shown.join('\n')));
    // Red whichever stream it came on.
    QVERIFY2(error.endsWith(" red"), qPrintable(error));
    s.doubleClickLine(error.left(folder.size() + 12));
    TsEditeurChild *editor = s.active();
    QVERIFY(editor);
    QCOMPARE(QFileInfo(editor->documentFile()).fileName(), "main.cpp");
    QCOMPARE(editor->textCursor().blockNumber() + 1, 10);

    // So does a planted CMake error, into CMakeLists.txt.
    QByteArray lists = cmakeLists;
    lists.replace("set(CMAKE_AUTORCC ON)", "set(CMAKE_AUTORCC ON)\nmessage(FATAL_ERROR \"planted\")");
    writeFile(folder + "/CMakeLists.txt", lists);
    s.action("clearMsgAct")->trigger();
    s.runAndWait("buildAct");
    shown = s.paragraphs();
    const QString cmakeError = shown.filter(QRegularExpression("^CMake Error at CMakeLists.txt:6 \\(message\\):")).value(0);
    QVERIFY2(!cmakeError.isEmpty(), qPrintable(shown.join('\n')));
    s.doubleClickLine("CMake Error at");
    editor = s.active();
    QVERIFY(editor);
    QCOMPARE(QFileInfo(editor->documentFile()).fileName(), "CMakeLists.txt");
    QCOMPARE(editor->textCursor().blockNumber() + 1, 6);
}

// Project file on such a program puts QT += opengl beside widgets, and the
// real qmake, make and g++ build it.
void TestEndToEnd::openGLFromASharedFolder()
{
    if (!QFile::exists("/usr/lib/qt6/bin/qmake"))
        QSKIP("Debian's Qt 6 tools are not installed");
    if (!QFile::exists("/usr/include/x86_64-linux-gnu/qt6/QtOpenGL/QOpenGLPaintDevice"))
        QSKIP("Debian's libqt6opengl6-dev is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("path stroke");
    QVERIFY(QDir().mkpath(folder + "/shared"));
    writeFile(folder + "/shared/arthurwidgets.h", arthurHeader);
    writeFile(folder + "/shared/arthurwidgets.cpp", arthurSource);
    writeFile(folder + "/pathstroke.h", "#include \"arthurwidgets.h\"\nclass PathStrokeRenderer : public ArthurFrame {};\n");
    writeFile(folder + "/main.cpp", "#include \"pathstroke.h\"\n#include <QApplication>\n"
                                    "int main(int argc, char *argv[])\n{\n    QApplication app(argc, argv);\n"
                                    "    PathStrokeRenderer renderer;\n    return 0;\n}\n");

    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    const QString finishedWell = "Process finished - exit code = 0 - exit status = normal exit blue";
    s.runAndWait("projectFileAct", 2);
    const QByteArray pro = readFile(folder + "/path stroke.pro");
    QVERIFY2(pro.contains("QT += widgets opengl\n") && pro.contains("INCLUDEPATH += shared"), pro.constData());
    s.runAndWait("buildAct");
    QVERIFY2(s.paragraphs().endsWith(finishedWell), qPrintable(s.messages->toPlainText()));
    QVERIFY(QFile::exists(folder + "/path stroke"));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
