#include "projectfixture.h"

#include <QDir>

// A real Qt widgets program built with the real qmake, make and g++ through the
// Project menu, in a folder whose name has a blank.

namespace {

const QByteArray mainSource = R"(#include "greeter.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel label(greeting());
    label.show();
    QFile marker(QCoreApplication::applicationDirPath() + "/ran.txt");
    if (marker.open(QIODevice::WriteOnly))
        marker.write(greeting().toUtf8());
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
)";

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void buildRunAndFindTheError();
};

void TestEndToEnd::buildRunAndFindTheError()
{
    if (!QFile::exists("/usr/lib/qt6/bin/qmake"))
        QSKIP("Debian's Qt 6 tools are not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("hello world");
    QVERIFY(QDir().mkpath(folder));
    writeFile(folder + "/main.cpp", mainSource);
    writeFile(folder + "/greeter.h", "#include <QString>\nQString greeting();\n");
    writeFile(folder + "/greeter.cpp", "#include \"greeter.h\"\nQString greeting() { return QStringLiteral(\"hello\"); }\n");

    ProjectSession s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    const QString finishedWell = "Process finished - exit code = 0 - exit status = normal exit blue";

    // Project file: qmake -project, then qmake.
    s.runAndWait("projectFileAct", 2);
    QVERIFY(readFile(folder + "/hello world.pro").contains("QT += widgets"));
    QVERIFY(QFile::exists(folder + "/Makefile"));
    QCOMPARE(s.paragraphs().count(finishedWell), 2);

    // Build and Run: the program is built and runs on its own.
    s.runAndWait("buildRunAct");
    QVERIFY2(s.paragraphs().endsWith(finishedWell), qPrintable(s.messages->toPlainText()));
    QVERIFY(QFile::exists(folder + "/hello world"));
    QTRY_COMPARE_WITH_TIMEOUT(readFile(folder + "/ran.txt"), QByteArray("hello"), 30000);

    // A planted error shows in red and leads to its line.
    QByteArray broken = mainSource;
    broken.replace("    label.show();", "    label.show(;");
    writeFile(folder + "/main.cpp", broken);
    s.action("clearMsgAct")->trigger();
    s.runAndWait("buildAct");
    const QStringList shown = s.paragraphs();
    const QString error = shown.filter(QRegularExpression("^main.cpp:11:\\d+: error: .* red$")).value(0);
    QVERIFY2(!error.isEmpty(), qPrintable(shown.join('\n')));
    QVERIFY(!shown.endsWith(finishedWell));
    s.doubleClickLine(error.left(12));
    TsEditeurChild *editor = s.active();
    QVERIFY(editor);
    QCOMPARE(QFileInfo(editor->documentFile()).fileName(), "main.cpp");
    QCOMPARE(editor->textCursor().blockNumber() + 1, 11);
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

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
