#include "project/projectfiles.h"
#include "shell/fuzzymatch.h"
#include "projectfixture.h"

#include <QProcess>
#include <QSignalSpy>

namespace {

// Writes the files named, each with a line of text, their folders made.
void writeTree(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        QDir().mkpath(QFileInfo(folder + "/" + name).absolutePath());
        writeFile(folder + "/" + name, "// " + name.toUtf8() + "\n");
    }
}

// "group name" for each file, with names from `folder`.
QStringList described(const QList<ProjectFile> &files, const QString &folder)
{
    static const char *groups[] = {"Sources", "Headers", "Forms", "Resources", "Translations", "Other"};
    QStringList list;
    for (const ProjectFile &file : files)
        list << QStringLiteral("%1 %2").arg(QLatin1String(groups[file.group]), QDir(folder).relativeFilePath(file.path));
    return list;
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void qmakeLists_data();
    void qmakeLists();
    void cmakeTargets();
    void bareFolder();
    void fuzzyRanking_data();
    void fuzzyRanking();
    void locateQueries_data();
    void locateQueries();
};

void TestNavigation::qmakeLists_data()
{
    QTest::addColumn<QByteArray>("pro");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("qmakeCompilesAll"); // qmake's Makefile compiles every source listed

    QTest::newRow("Calculator Form")
        << QByteArray("QT += widgets\nHEADERS     = calculatorform.h\nFORMS       = calculatorform.ui\n"
                      "SOURCES     = calculatorform.cpp \\\n              main.cpp\n"
                      "RESOURCES = form.qrc\nTRANSLATIONS = form_fr.ts\n")
        << QStringList{"Sources calculatorform.cpp", "Headers calculatorform.h", "Forms calculatorform.ui",
                       "Resources form.qrc", "Translations form_fr.ts", "Sources main.cpp", "Other p.pro"} << true;
    QTest::newRow("continuations, comments, += and -=")
        << QByteArray("SOURCES = a.cpp \\\n    # b.cpp was here\n    c.cpp \\\n\tgone.cpp # end\n"
                      "SOURCES += d.cpp\n# SOURCES += commented.cpp\nSOURCES -= gone.cpp\nSOURCES *= d.cpp\n")
        << QStringList{"Sources a.cpp", "Sources c.cpp", "Sources d.cpp", "Other p.pro"} << true;
    QTest::newRow("$$PWD, variables, quoted names with blanks")
        << QByteArray("SHARED = shared\nSOURCES += $$PWD/main.cpp $${SHARED}/arthurwidgets.cpp \"my file.cpp\"\n"
                      "HEADERS += $$SHARED/arthurwidgets.h\n")
        << QStringList{"Sources main.cpp", "Sources my file.cpp", "Other p.pro",
                       "Sources shared/arthurwidgets.cpp", "Headers shared/arthurwidgets.h"} << true;
    // The files of every platform are the project's, though qmake here compiles Linux's only.
    QTest::newRow("scopes read as if they held")
        << QByteArray("unix:SOURCES += unix.cpp\nwin32 {\n    SOURCES += windows.cpp\n} else {\n    HEADERS += other.h\n}\n"
                      "contains(QT, gui): FORMS += f.ui\n")
        << QStringList{"Forms f.ui", "Headers other.h", "Other p.pro", "Sources unix.cpp", "Sources windows.cpp"} << false;
    QTest::newRow("an included .pri: its $$PWD is its folder")
        << QByteArray("SOURCES = main.cpp\ninclude(shared/shared.pri)\n")
        << QStringList{"Sources main.cpp", "Other p.pro", "Sources shared/hoverpoints.cpp",
                       "Headers shared/hoverpoints.h", "Other shared/shared.pri"} << true;
    QTest::newRow("what qmake cannot say without running is left out")
        << QByteArray("SOURCES = main.cpp $$files(*.cpp) $$[QT_INSTALL_DATA]/x.cpp\n")
        << QStringList{"Sources main.cpp", "Other p.pro"} << true;
}

// The lists as qmake reads them, and qmake itself agrees on the sources it compiles.
void TestNavigation::qmakeLists()
{
    QFETCH(QByteArray, pro);
    QFETCH(QStringList, expected);
    QFETCH(bool, qmakeCompilesAll);
    QTemporaryDir dir;
    writeFile(dir.filePath("p.pro"), pro);
    QDir().mkpath(dir.filePath("shared"));
    writeFile(dir.filePath("shared/shared.pri"), "SOURCES += $$PWD/hoverpoints.cpp\nHEADERS += $$PWD/hoverpoints.h\n");
    QCOMPARE(described(qmakeProjectFiles(dir.filePath("p.pro")), dir.path()), expected);

    // qmake's own Makefile compiles the same sources.
    if (!qmakeCompilesAll)
        return;
    QStringList sources;
    for (const QString &entry : expected)
        if (entry.startsWith("Sources "))
            sources << entry.mid(8);
    for (const QString &source : sources)
        writeFile(dir.filePath(source), "int x;\n");
    QProcess qmake;
    qmake.setWorkingDirectory(dir.path());
    qmake.start("/usr/lib/qt6/bin/qmake", {"p.pro"});
    QVERIFY(qmake.waitForFinished(60000));
    QCOMPARE(qmake.exitCode(), 0);
    const QString makefile = QString::fromUtf8(readFile(dir.filePath("Makefile")));
    for (QString source : sources) {
        source.replace(' ', "\\ ");
        QVERIFY2(makefile.contains(source), qPrintable(source));
    }
}

// Two targets configured by the real CMake: their sources, not what the build generated.
void TestNavigation::cmakeTargets()
{
    QTemporaryDir dir;
    writeTree(dir.path(), {"main.cpp", "tool/tool.cpp", "tool/tool.h", "form.ui", "res.qrc", "notes.txt"});
    writeFile(dir.filePath("CMakeLists.txt"),
              "cmake_minimum_required(VERSION 3.16)\nproject(two LANGUAGES CXX)\n"
              "add_executable(app main.cpp form.ui res.qrc)\nadd_subdirectory(tool)\n");
    writeFile(dir.filePath("tool/CMakeLists.txt"), "add_library(tool STATIC tool.cpp tool.h)\n");
    QDir().mkpath(dir.filePath("build/.cmake/api/v1/query"));
    writeFile(dir.filePath("build/.cmake/api/v1/query/codemodel-v2"), "");
    QProcess cmake;
    cmake.start("cmake", {"-S", dir.path(), "-B", dir.filePath("build")});
    QVERIFY(cmake.waitForFinished(120000));
    QCOMPARE(cmake.exitCode(), 0);
    const ProjectFiles files = readProjectFiles(dir.path(), "CMake", dir.filePath("CMakeLists.txt"), dir.filePath("build"));
    QCOMPARE(files.origin, ProjectFilesOrigin::CMakeReply);
    QCOMPARE(described(files.files, dir.path()),
             (QStringList{"Other CMakeLists.txt", "Forms form.ui", "Sources main.cpp", "Resources res.qrc",
                          "Other tool/CMakeLists.txt", "Sources tool/tool.cpp", "Headers tool/tool.h"}));
    // A reply copied from another tree is not this one's.
    QTemporaryDir copy;
    QVERIFY(QProcess::execute("cp", {"-r", dir.filePath("build"), copy.filePath("build")}) == 0);
    QVERIFY(cmakeProjectFiles(copy.filePath("build")).isEmpty());
}

void TestNavigation::bareFolder()
{
    QTemporaryDir dir;
    writeTree(dir.path(), {"main.cpp", "window.h", "shared/arthurwidgets.cpp", "build/moc_window.cpp",
                           ".git/config", ".hidden/x.cpp", "shared/.cache/y.cpp", "images/logo.png", "app.ts"});
    // A CMake project before it is configured, a qmake one before its .pro: the folder's files.
    for (const char *kind : {"CMake", "qmake"}) {
        const ProjectFiles files = readProjectFiles(dir.path(), kind, dir.filePath("x.pro"), dir.filePath("build"));
        QCOMPARE(files.origin, ProjectFilesOrigin::Folder);
        QCOMPARE(described(files.files, dir.path()),
                 (QStringList{"Translations app.ts", "Other images/logo.png", "Sources main.cpp",
                              "Sources shared/arthurwidgets.cpp", "Headers window.h"}));
    }
}

void TestNavigation::fuzzyRanking_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QStringList>("first");

    QTest::newRow("calcfo") << "calcfo" << QStringList() << QStringList{"calculatorform.cpp", "calculatorform.h", "calculatorform.ui"};
    QTest::newRow("mwin") << "mwin" << QStringList() << QStringList{"mainwindow.cpp", "mainwindow.h"};
    QTest::newRow("case ignored") << "MainWin" << QStringList() << QStringList{"mainwindow.cpp", "mainwindow.h"};
    QTest::newRow("the start of the name weighs") << "tw" << QStringList() << QStringList{"tetrixwindow.cpp"};
    QTest::newRow("gaps cost") << "hovp" << QStringList() << QStringList{"hoverpoints.cpp", "hoverpoints.h"};
    QTest::newRow("a run beats scattered letters") << "main" << QStringList() << QStringList{"main.cpp", "mainwindow.cpp"};
    QTest::newRow("recently opened first") << "main" << QStringList{"examples/mainwindow.h"} << QStringList{"mainwindow.h", "main.cpp"};
    QTest::newRow("a path") << "shared/arth" << QStringList() << QStringList{"arthurstyle.cpp", "arthurwidgets.cpp"};
    QTest::newRow("no match") << "zzq" << QStringList() << QStringList();
}

// Qt's example file names.
void TestNavigation::fuzzyRanking()
{
    QFETCH(QString, query);
    QFETCH(QStringList, recent);
    QFETCH(QStringList, first);
    const QStringList names{"calculator.cpp", "calculator.h", "button.cpp", "button.h", "calculatorform.cpp",
                            "calculatorform.h", "calculatorform.ui", "main.cpp", "mainwindow.cpp", "mainwindow.h",
                            "mdichild.cpp", "mdichild.h", "mdi.qrc", "window.cpp", "window.h", "pathstroke.cpp",
                            "pathstroke.h", "hoverpoints.cpp", "hoverpoints.h", "arthurstyle.cpp", "arthurwidgets.cpp",
                            "tetrixboard.cpp", "tetrixwindow.cpp", "imageviewer.cpp", "codeeditor.cpp", "helpbrowser.cpp"};
    QStringList paths;
    for (const QString &name : names)
        paths << (name.startsWith("arthur") || name.startsWith("hover") ? "shared/" : "examples/") + name;
    FileLocator locator;
    locator.setFiles(paths);
    locator.setRecent(recent);
    QStringList found;
    for (const QString &path : locator.find(query, 50))
        found << QFileInfo(path).fileName();
    QCOMPARE(found.mid(0, first.size()), first);
    if (first.isEmpty())
        QVERIFY(found.isEmpty());
    // Every file found holds the query's letters in order.
    for (const QString &name : found)
        QVERIFY(fuzzyScore(query.section('/', -1), name).has_value() || query.contains('/'));
}

void TestNavigation::locateQueries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::newRow("file") << " calcfo " << int(LocateQuery::Files) << "calcfo" << 0 << 0;
    QTest::newRow("project symbols") << ":on_input" << int(LocateQuery::ProjectSymbols) << "on_input" << 0 << 0;
    QTest::newRow("document symbols") << "@ total" << int(LocateQuery::DocumentSymbols) << "total" << 0 << 0;
    QTest::newRow("line") << "120" << int(LocateQuery::Line) << "" << 120 << 0;
    QTest::newRow("line and column") << "120:8" << int(LocateQuery::Line) << "" << 120 << 8;
    QTest::newRow("line 0 is a name") << "0" << int(LocateQuery::Files) << "0" << 0 << 0;
    QTest::newRow("a name with digits") << "qt6main" << int(LocateQuery::Files) << "qt6main" << 0 << 0;
}

void TestNavigation::locateQueries()
{
    QFETCH(QString, typed);
    const LocateQuery query = LocateQuery::parse(typed);
    QTEST(int(query.kind), "kind");
    QTEST(query.text, "text");
    QTEST(query.line, "line");
    QTEST(query.column, "column");
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
