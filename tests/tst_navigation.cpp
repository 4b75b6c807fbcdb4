/*
 * Checks how a project's files are found, ranked and shown, from the plain functions up to the
 * whole window. The first tests compare file lists read from qmake and CMake projects or bare
 * folders, then the ranking and the parsing of what is typed into Locate. The later ones write a
 * small project into a temporary folder, open a ProjectWindow on it and drive the docks and the
 * popup with keys and mouse. Lists and trees are turned into lines of text, so that one comparison
 * covers content, order and nesting. What arrives later, from a thread or another program, is
 * awaited with the QTRY macros. The real qmake, cmake and clangd are run too; just the clangd test
 * is skipped when its program is missing.
 */
#include "project/projectfiles.h"
#include "shell/fuzzymatch.h"
#include "shell/locatepopup.h"
#include "shell/outlinedock.h"
#include "shell/projectdock.h"
#include "projectfixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Writes the files named, each with a line of text, their folders made.
void writeTree(const QString &folder, const QStringList &names)
{
    for (const QString &name : names) {
        // Opening a file for writing does not make its folder, so the folder comes first.
        QDir().mkpath(QFileInfo(folder + "/" + name).absolutePath());
        writeFile(folder + "/" + name, "// " + name.toUtf8() + "\n");
    }
}

// "group name" for each file, with names from `folder`.
QStringList described(const QList<ProjectFile> &files, const QString &folder)
{
    // Indexed by the value of file.group, so the names must keep the order of that enum; a group
    // added there needs a name here, or the lookup misnames files or reads past the end.
    static const char *groups[] = {"Sources", "Headers", "Forms", "Resources", "Translations", "Other"};
    QStringList list;
    for (const ProjectFile &file : files)
        list << QStringLiteral("%1 %2").arg(QLatin1String(groups[file.group]), QDir(folder).relativeFilePath(file.path));
    return list;
}

// The tree as it shows, one line an item, two blanks of indent a level.
QStringList treeLines(const QAbstractItemModel *model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList lines;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Two blanks for each level: a group such as "Sources" stands at the margin, a file in it
        // has two blanks, and a file in a folder of the group has four.
        lines << QString(depth * 2, ' ') + index.data().toString();
        lines += treeLines(model, index, depth + 1);
    }
    return lines;
}

// Searches depth first and returns the first item with this text, or an invalid index. A name that
// appears in several groups, such as the folder "shared", is found in the topmost one.
QModelIndex findItem(const QAbstractItemModel *model, const QString &text, const QModelIndex &parent = {})
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
        if (const QModelIndex below = findItem(model, text, index); below.isValid())
            return below;
    }
    return {};
}

// A form, its header and source, main.cpp, a resource file and helpers in shared/.
void writeFormProject(const QString &folder)
{
    QDir().mkpath(folder + "/shared");
    // The line and column of total() in these texts are checked by realClangd(): 10:9 in this
    // header, 5:21 and 12:19 in the source, 10:17 in main.cpp. A line added or moved here changes
    // those numbers.
    writeFile(folder + "/calculatorform.h",
              "#pragma once\n#include <QWidget>\n\nclass CalculatorForm : public QWidget\n{\n    Q_OBJECT\n\npublic:\n"
              "    explicit CalculatorForm(QWidget *parent = nullptr);\n    int total() const;\n\nprivate slots:\n"
              "    void on_inputSpinBox1_valueChanged(int value);\n    void on_inputSpinBox2_valueChanged(int value);\n\n"
              "private:\n    int sum = 0;\n};\n");
    writeFile(folder + "/calculatorform.cpp",
              "#include \"calculatorform.h\"\n\nCalculatorForm::CalculatorForm(QWidget *parent) : QWidget(parent) {}\n\n"
              "int CalculatorForm::total() const\n{\n    return sum;\n}\n\n"
              "void CalculatorForm::on_inputSpinBox1_valueChanged(int value)\n{\n    sum = value + total();\n}\n\n"
              "void CalculatorForm::on_inputSpinBox2_valueChanged(int value)\n{\n    sum += value;\n}\n");
    writeFile(folder + "/main.cpp", "#include <QApplication>\n#include \"calculatorform.h\"\n#include \"shared/helpers.h\"\n\n"
                                    "int main(int argc, char *argv[])\n{\n    QApplication app(argc, argv);\n"
                                    "    CalculatorForm form;\n    form.show();\n    return form.total() + helper();\n}\n");
    writeFile(folder + "/calculatorform.ui", "<ui version=\"4.0\"><class>CalculatorForm</class><widget class=\"QWidget\" name=\"CalculatorForm\"/></ui>\n");
    writeFile(folder + "/form.qrc", "<RCC><qresource prefix=\"/\"></qresource></RCC>\n");
    writeFile(folder + "/shared/helpers.h", "#pragma once\nint helper();\n");
    writeFile(folder + "/shared/helpers.cpp", "#include \"helpers.h\"\nint helper() { return 1; }\n");
    // No build file names these notes, so they show whether a list came from the folder or from
    // the project's own lists. With them the folder has 8 files to show, the number other tests
    // wait for.
    writeFile(folder + "/notes.txt", "not built\n");
    // A hidden folder, which must not turn up in the tree or in the count.
    QDir().mkpath(folder + "/.git");
    writeFile(folder + "/.git/HEAD", "ref: refs/heads/main\n");
}

void putCaret(TsEditeurChild *child, const QString &before, int offset = 0)
{
    // An index into the raw text serves as a cursor position, as both count the same characters.
    const qsizetype at = child->document()->toRawText().indexOf(before);
    QVERIFY2(at >= 0, qPrintable(before));
    QTextCursor cursor = child->textCursor();
    cursor.setPosition(int(at) + offset);
    child->setTextCursor(cursor);
}

// The window active again once the Project directory dialog has gone, as it is for the user.
void activate(ProjectWindow &s)
{
    // Keys and shortcuts go by the active window and its focus, so tests that send them call this
    // first.
    QApplication::setActiveWindow(s.window.get());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
}

QString clangd()
{
    // Searches the PATH and gives an empty string when there is none, which realClangd() takes as
    // the reason to skip.
    return QStandardPaths::findExecutable(QStringLiteral("clangd"));
}

QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int row = 0; row < list->count(); ++row)
        lines << list->item(row)->text();
    return lines;
}

// The part of the tree that the qmake and bare folder rows share. They append the group "Other"
// themselves, since its content depends on the build file. A group without files is not shown,
// hence no "Translations", and "shared" appears once in each group that has files in it.
const QStringList formTreeBefore{"Sources", "  calculatorform.cpp", "  main.cpp", "  shared", "    helpers.cpp",
                                 "Headers", "  calculatorform.h", "  shared", "    helpers.h",
                                 "Forms", "  calculatorform.ui", "Resources", "  form.qrc"};

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void qmakeLists_data();
    void qmakeLists();
    void cmakeTargets();
    void bareFolder();
    void generatedFiles_data();
    void generatedFiles();
    void fuzzyRanking_data();
    void fuzzyRanking();
    void locateQueries_data();
    void locateQueries();
    void projectDock_data();
    void projectDock();
    void locateFiles();
    void withoutClangd_data();
    void withoutClangd();
    void formsOpenInTheirTools();
    void dockPlaceRemembered();
    void manyFiles();
    void realClangd();
};

// The expected files are in the order of their paths, not of their groups, and the project file is
// among them as "Other".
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
    // A comment line within a continued list does not end the list, so c.cpp still counts. The -=
    // takes gone.cpp out again, and the *= adds no second d.cpp because one is there already.
    QTest::newRow("continuations, comments, += and -=")
        << QByteArray("SOURCES = a.cpp \\\n    # b.cpp was here\n    c.cpp \\\n\tgone.cpp # end\n"
                      "SOURCES += d.cpp\n# SOURCES += commented.cpp\nSOURCES -= gone.cpp\nSOURCES *= d.cpp\n")
        << QStringList{"Sources a.cpp", "Sources c.cpp", "Sources d.cpp", "Other p.pro"} << true;
    // Three ways of writing a variable, with and without braces, and $$PWD for the folder of the
    // file being read. The quotes keep "my file.cpp" one name instead of two.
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
    // "shared" leads by convention to shared/shared.pro, while tool.file names its project file
    // outright, in a folder of another name. The top Makefile just calls those of the subprojects,
    // so there are no sources to look for in it.
    QTest::newRow("a subdirs project: the files of its projects")
        << QByteArray("TEMPLATE = subdirs\nSUBDIRS = shared tool\ntool.file = tools/tool.pro\n")
        << QStringList{"Other p.pro", "Sources shared/hoverpoints.cpp", "Headers shared/hoverpoints.h",
                       "Other shared/shared.pri", "Other shared/shared.pro", "Sources tools/tool.cpp", "Other tools/tool.pro"}
        << false;
    // A function call and a property of the qmake installation: both entries are dropped, while
    // main.cpp on the same line stays.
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
    // These files are written for every row, though few rows refer to them; the expected lists
    // also show that nothing unmentioned is picked up.
    writeFile(dir.filePath("shared/shared.pri"), "SOURCES += $$PWD/hoverpoints.cpp\nHEADERS += $$PWD/hoverpoints.h\n");
    writeFile(dir.filePath("shared/shared.pro"), "TEMPLATE = lib\ninclude(shared.pri)\n");
    QDir().mkpath(dir.filePath("tools"));
    writeFile(dir.filePath("tools/tool.pro"), "SOURCES = tool.cpp\n");
    // Most sources named do not exist at this point, so the lists must come from the text of the
    // project files and not from a look at the disk.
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
    // The path is fixed, so the test needs Qt 6 installed there; if the program cannot start, the
    // wait below fails.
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
    // An empty file of this name asks CMake's file API for a description of the targets. It has to
    // be there before cmake runs, as the reply is written while the build files are generated.
    writeFile(dir.filePath("build/.cmake/api/v1/query/codemodel-v2"), "");
    QProcess cmake;
    cmake.start("cmake", {"-S", dir.path(), "-B", dir.filePath("build")});
    QVERIFY(cmake.waitForFinished(120000));
    QCOMPARE(cmake.exitCode(), 0);
    const ProjectFiles files = readProjectFiles(dir.path(), "CMake", dir.filePath("CMakeLists.txt"), dir.filePath("build"));
    // Makes sure the list came from CMake's reply: reading the folder instead would give much the
    // same files, plus notes.txt.
    QCOMPARE(files.origin, ProjectFilesOrigin::CMakeReply);
    QCOMPARE(described(files.files, dir.path()),
             (QStringList{"Other CMakeLists.txt", "Forms form.ui", "Sources main.cpp", "Resources res.qrc",
                          "Other tool/CMakeLists.txt", "Sources tool/tool.cpp", "Headers tool/tool.h"}));
    // A reply copied from another tree is not this one's.
    QTemporaryDir copy;
    // The copied reply still names the folder it was made for, so it must give no files here
    // instead of files of the other tree.
    QVERIFY(QProcess::execute("cp", {"-r", dir.filePath("build"), copy.filePath("build")}) == 0);
    QVERIFY(cmakeProjectFiles(copy.filePath("build")).isEmpty());
}

void TestNavigation::generatedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("generated");
    QTest::newRow("a source") << "/p/calculatorform.cpp" << false;
    QTest::newRow("a header") << "/p/calculatorform.h" << false;
    QTest::newRow("qmake's moc") << "/p/moc_calculatorform.cpp" << true;
    QTest::newRow("uic's header") << "/p/ui_calculatorform.h" << true;
    QTest::newRow("rcc's source") << "/p/qrc_icons.cpp" << true;
    QTest::newRow("a moc included") << "/p/main.moc" << true;
    // The folder calc_autogen marks the file as generated, whatever its own name; the next row has
    // no moc_ prefix and counts all the same.
    QTest::newRow("CMake's autogen") << "/p/build/calc_autogen/EWIEGA46WW/moc_calculatorform.cpp" << true;
    QTest::newRow("a file in it") << "/p/build/calc_autogen/mocs_compilation.cpp" << true;
    // The prefix must open the file name: "smoc_" contains "moc_" but is a source written by hand.
    QTest::newRow("a name that only holds moc") << "/p/smoc_test.cpp" << false;
}

// Rename leaves alone what the build writes from the sources.
void TestNavigation::generatedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, generated);
    QCOMPARE(isGeneratedFile(path), generated);
}

void TestNavigation::bareFolder()
{
    QTemporaryDir dir;
    // Of these nine files five are to be listed. Those in the build folder and in folders starting
    // with a dot are left out, also when the dotted folder lies deeper, as shared/.cache does.
    writeTree(dir.path(), {"main.cpp", "window.h", "shared/arthurwidgets.cpp", "build/moc_window.cpp",
                           ".git/config", ".hidden/x.cpp", "shared/.cache/y.cpp", "images/logo.png", "app.ts"});
    // A CMake project before it is configured, a qmake one before its .pro: the folder's files.
    for (const char *kind : {"CMake", "qmake"}) {
        // x.pro was never written and the build folder holds no reply of CMake, so both kinds of
        // project fall back to the folder.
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
    // The names that must lead the result, in order; more may follow them. An empty list means
    // that nothing at all may be found.
    QTest::addColumn<QStringList>("first");

    QTest::newRow("calcfo") << "calcfo" << QStringList() << QStringList{"calculatorform.cpp", "calculatorform.h", "calculatorform.ui"};
    QTest::newRow("mwin") << "mwin" << QStringList() << QStringList{"mainwindow.cpp", "mainwindow.h"};
    QTest::newRow("case ignored") << "MainWin" << QStringList() << QStringList{"mainwindow.cpp", "mainwindow.h"};
    // "arthurwidgets.cpp" also holds a t and then a w, but within the name; the match on the first
    // letter has to win.
    QTest::newRow("the start of the name weighs") << "tw" << QStringList() << QStringList{"tetrixwindow.cpp"};
    QTest::newRow("gaps cost") << "hovp" << QStringList() << QStringList{"hoverpoints.cpp", "hoverpoints.h"};
    QTest::newRow("a run beats scattered letters") << "main" << QStringList() << QStringList{"main.cpp", "mainwindow.cpp"};
    // The same query as the row before: having been opened lately lifts mainwindow.h above
    // main.cpp, the better match.
    QTest::newRow("recently opened first") << "main" << QStringList{"examples/mainwindow.h"} << QStringList{"mainwindow.h", "main.cpp"};
    // With a slash in it the query is matched against the path, so the folder shared/ counts too.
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
    // Puts the arthur and hover files into shared/ and the rest into examples/. The paths in the
    // "recent" column must be written in the same way to be recognized.
    for (const QString &name : names)
        paths << (name.startsWith("arthur") || name.startsWith("hover") ? "shared/" : "examples/") + name;
    FileLocator locator;
    locator.setFiles(paths);
    locator.setRecent(recent);
    QStringList found;
    // The limit of 50 is above the 26 names, so no match is cut off.
    for (const QString &path : locator.find(query, 50))
        found << QFileInfo(path).fileName();
    // For an empty "first" this compares two empty lists and passes whatever was found, hence the
    // check that follows.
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
    // Blanks around what is typed are dropped, and so is the blank after "@" two rows below.
    QTest::newRow("file") << " calcfo " << int(LocateQuery::Files) << "calcfo" << 0 << 0;
    QTest::newRow("project symbols") << ":on_input" << int(LocateQuery::ProjectSymbols) << "on_input" << 0 << 0;
    QTest::newRow("document symbols") << "@ total" << int(LocateQuery::DocumentSymbols) << "total" << 0 << 0;
    // Digits alone mean a line, and the text is then empty. A column of 0 means that none was
    // typed.
    QTest::newRow("line") << "120" << int(LocateQuery::Line) << "" << 120 << 0;
    QTest::newRow("line and column") << "120:8" << int(LocateQuery::Line) << "" << 120 << 8;
    // Lines are counted from 1, so "0" cannot be one and is taken as part of a file name.
    QTest::newRow("line 0 is a name") << "0" << int(LocateQuery::Files) << "0" << 0 << 0;
    QTest::newRow("a name with digits") << "qt6main" << int(LocateQuery::Files) << "qt6main" << 0 << 0;
}

void TestNavigation::locateQueries()
{
    QFETCH(QString, typed);
    const LocateQuery query = LocateQuery::parse(typed);
    // QTEST fetches the named column itself and compares it, so these columns need no QFETCH.
    QTEST(int(query.kind), "kind");
    QTEST(query.text, "text");
    QTEST(query.line, "line");
    QTEST(query.column, "column");
}

void TestNavigation::projectDock_data()
{
    QTest::addColumn<QString>("buildFiles"); // "qmake", "CMake" or "" for a bare folder
    QTest::addColumn<QStringList>("before");   // before the Makefile step, or all for a bare folder
    QTest::addColumn<QStringList>("after");    // once extra.cpp is added and the Makefile step run

    // notes.txt is in neither tree, as the .pro does not name it. Adding extra.cpp changes one
    // line, between its neighbours in alphabetical order.
    QTest::newRow("qmake")
        << "qmake" << formTreeBefore + QStringList{"Other", "  calculatorform.pro"}
        << QStringList{"Sources", "  calculatorform.cpp", "  extra.cpp", "  main.cpp", "  shared", "    helpers.cpp",
                       "Headers", "  calculatorform.h", "  shared", "    helpers.h",
                       "Forms", "  calculatorform.ui", "Resources", "  form.qrc", "Other", "  calculatorform.pro"};
    // Before CMake configured the build folder, the folder's files; then the targets' sources.
    QTest::newRow("CMake, two targets")
        << "CMake"
        << QStringList{"Sources", "  calculatorform.cpp", "  main.cpp", "  shared", "    helpers.cpp",
                       "Headers", "  calculatorform.h", "  shared", "    helpers.h",
                       "Forms", "  calculatorform.ui", "Resources", "  form.qrc",
                       "Other", "  CMakeLists.txt", "  notes.txt", "  shared", "    CMakeLists.txt"}
        << QStringList{"Sources", "  calculatorform.cpp", "  extra.cpp", "  main.cpp", "  shared", "    helpers.cpp",
                       "Headers", "  calculatorform.h", "  shared", "    helpers.h",
                       "Forms", "  calculatorform.ui", "Resources", "  form.qrc",
                       "Other", "  CMakeLists.txt", "  shared", "    CMakeLists.txt"};
    // The empty second list tells projectDock() to leave out the Makefile step, for which a bare
    // folder has nothing to run.
    QTest::newRow("bare folder") << "" << formTreeBefore + QStringList{"Other", "  notes.txt"} << QStringList();
}

// The dock on real projects, following the Makefile step; double-click and
// Return open, the active document is selected, the filter narrows.
void TestNavigation::projectDock()
{
    QFETCH(QString, buildFiles);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QTemporaryDir parent;
    const QString folder = parent.filePath("calculatorform");
    writeFormProject(folder);
    if (buildFiles == "qmake")
        writeFile(folder + "/calculatorform.pro",
                  "QT += widgets\nHEADERS = calculatorform.h shared/helpers.h\nFORMS = calculatorform.ui\n"
                  "SOURCES = calculatorform.cpp \\\n    main.cpp \\\n    shared/helpers.cpp\nRESOURCES = form.qrc\n");
    if (buildFiles == "CMake") {
        writeFile(folder + "/CMakeLists.txt", "cmake_minimum_required(VERSION 3.16)\nproject(calc LANGUAGES CXX)\n"
                                              "add_subdirectory(shared)\n"
                                              "add_executable(calc main.cpp calculatorform.cpp calculatorform.h calculatorform.ui form.qrc)\n"
                                              "target_link_libraries(calc PRIVATE helpers)\n");
        writeFile(folder + "/shared/CMakeLists.txt", "add_library(helpers STATIC helpers.cpp helpers.h)\n");
    }
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    activate(s);
    auto *dock = child<ProjectDock>(*s.window, "dockProject");
    QVERIFY(dock);
    QTRY_VERIFY(dock->isVisible());
    QAbstractItemModel *model = dock->tree()->model();
    // The tree is filled some time after the window is shown, so the comparison is repeated until
    // it holds or times out.
    QTRY_COMPARE(treeLines(model), before);

    if (!after.isEmpty()) {
        writeFile(folder + "/extra.cpp", "int extra() { return 2; }\n");
        if (buildFiles == "qmake") {
            // The QFile is local to this block, so it is flushed and closed before the Makefile
            // step further down reads the project.
            QFile pro(folder + "/calculatorform.pro");
            QVERIFY(pro.open(QIODevice::Append));
            pro.write("SOURCES += extra.cpp\n");
        } else {
            // A first run configures the build folder with the old lists. The source is added
            // after that, so the second run must bring the dock from one reply of CMake to the
            // next and not just from the folder to a reply.
            s.runAndWait("makefileAct");
            QFile lists(folder + "/CMakeLists.txt");
            QVERIFY(lists.open(QIODevice::Append));
            lists.write("target_sources(calc PRIVATE extra.cpp)\n");
        }
        s.runAndWait("makefileAct");
        QTRY_COMPARE(treeLines(model), after);
    }

    // A double-click opens, Return too.
    const QModelIndex main = findItem(model, "main.cpp");
    // A click needs the item within the visible part of the tree; visualRect() then gives its
    // place in the viewport, which is why the clicks go to the viewport and not to the tree.
    dock->tree()->scrollTo(main);
    // The first press of a double-click comes as a click, the second as the double-click.
    const QPoint where = dock->tree()->visualRect(main).center();
    QTest::mouseClick(dock->tree()->viewport(), Qt::LeftButton, {}, where);
    QTest::mouseDClick(dock->tree()->viewport(), Qt::LeftButton, {}, where);
    QTRY_VERIFY(s.active());
    QCOMPARE(s.active()->documentFile(), folder + "/main.cpp");
    // The key acts on the current item, so that is set first. There is no wait after the key: the
    // file must be open when the key event returns.
    dock->tree()->setCurrentIndex(findItem(model, "helpers.h"));
    QTest::keyClick(dock->tree(), Qt::Key_Return);
    QCOMPARE(s.active()->documentFile(), folder + "/shared/helpers.h");
    // The document shown is the one selected.
    s.area->setActiveSubWindow(s.area->subWindowList().first());
    // main.cpp was opened first and is made active again, so the selection has to move back from
    // helpers.h by itself.
    QCOMPARE(dock->tree()->currentIndex().data().toString(), QStringLiteral("main.cpp"));

    // The filter narrows the tree as one types.
    QTest::keyClicks(dock->filterField(), "help");
    // The groups and folders above a match stay, so that it keeps its place in the tree; groups
    // without a match go.
    QCOMPARE(treeLines(model), (QStringList{"Sources", "  shared", "    helpers.cpp", "Headers", "  shared", "    helpers.h"}));
    dock->filterField()->clear();
    QVERIFY(treeLines(model).contains("  main.cpp"));
}

// Ctrl+K: file names by fuzzy subsequence, the keys, the mouse, a line number.
void TestNavigation::locateFiles()
{
    QTemporaryDir parent;
    const QString folder = parent.filePath("calculatorform");
    writeFormProject(folder);
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder);
    activate(s);
    auto *dock = child<ProjectDock>(*s.window, "dockProject");
    // The 8 files of writeFormProject(). Locate has to wait for them, or it would search a list
    // not yet read.
    QTRY_VERIFY(dock->filePaths().size() == 8);
    auto *popup = child<LocatePopup>(*s.window, "locatePopup");

    QTest::keyClick(s.window.get(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(popup->isVisible());
    // The keys below are sent to the field directly, so this is the check that a user's typing
    // would get there too.
    QTRY_COMPARE(QApplication::focusWidget(), popup->field());
    QTest::keyClicks(popup->field(), "calcfo");
    QCOMPARE(listLines(popup->list()).mid(0, 3),
             (QStringList{"calculatorform.cpp", "calculatorform.h", "calculatorform.ui"}));
    // Starting at row 0, Down, Down and Up lead to row 1. This also proves that the first row is
    // selected without a key, and one more Up makes Return open it.
    QTest::keyClick(popup->field(), Qt::Key_Down);
    QTest::keyClick(popup->field(), Qt::Key_Down);
    QTest::keyClick(popup->field(), Qt::Key_Up);
    QCOMPARE(popup->list()->currentRow(), 1);
    QTest::keyClick(popup->field(), Qt::Key_Up);
    QTest::keyClick(popup->field(), Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QVERIFY(s.active());
    QCOMPARE(s.active()->documentFile(), folder + "/calculatorform.cpp");

    // A line and a column of the current document; Alt+Left comes back. Ctrl+K
    // in the editor is Locate's, not the editor's own Delete to the end of the line.
    const QString before = s.active()->document()->toPlainText();
    QTest::keyClick(s.active(), Qt::Key_K, Qt::ControlModifier);
    QVERIFY(popup->isVisible());
    QCOMPARE(s.active()->document()->toPlainText(), before);
    QTest::keyClicks(popup->field(), "5:8");
    // A line and column give one entry that says where Return will go, not a list of files.
    QCOMPARE(listLines(popup->list()), QStringList{"Go to line 5, column 8"});
    QTest::keyClick(popup->field(), Qt::Key_Return);
    // Blocks and positions count from 0 in Qt, while what is typed and shown counts from 1, hence
    // the + 1 here and in the checks like it.
    QCOMPARE(s.active()->textCursor().blockNumber() + 1, 5);
    QCOMPARE(s.active()->textCursor().positionInBlock() + 1, 8);
    // The jump to a line must have been recorded as a step of its own, or Back would have nothing
    // to return to in this document.
    s.action("backAct")->trigger();
    QCOMPARE(s.active()->textCursor().blockNumber() + 1, 1);

    // No match says so; Escape closes.
    s.action("locateAct")->trigger();
    QTest::keyClicks(popup->field(), "zzqx");
    // With nothing found the list is empty and a note takes its place, so an empty popup is not
    // mistaken for one still searching.
    QCOMPARE(popup->list()->count(), 0);
    QVERIFY(popup->note()->isVisible());
    QCOMPARE(popup->note()->text(), QStringLiteral("No file is named so."));
    QTest::keyClick(popup->field(), Qt::Key_Escape);
    QVERIFY(!popup->isVisible());

    // The mouse; what was opened lately comes first.
    s.action("locateAct")->trigger();
    QTest::keyClicks(popup->field(), "c");
    // A single letter fits several names; the file opened before comes first.
    QVERIFY(listLines(popup->list()).first().startsWith("calculatorform.cpp"));
    popup->field()->clear();
    QTest::keyClicks(popup->field(), "help");
    // An entry is the file name, two blanks and the folder within the project. Files at the top
    // have no folder, as the entries for "calcfo" show.
    QCOMPARE(listLines(popup->list()).mid(0, 2),
             (QStringList{"helpers.cpp  shared", "helpers.h  shared"}));
    QListWidget *list = popup->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QVERIFY(!popup->isVisible());
    QCOMPARE(s.active()->documentFile(), folder + "/shared/helpers.h");

    // An open document outside the project is found too, with its whole folder.
    QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("outside.cpp"), "int outside;\n");
    QVERIFY(s.open(elsewhere.filePath("outside.cpp")));
    s.action("locateAct")->trigger();
    QTest::keyClicks(popup->field(), "outs");
    // The folder of this file is shown in full, as a path within the project would not exist for
    // it.
    QCOMPARE(listLines(popup->list()), QStringList{"outside.cpp  " + elsewhere.path()});
}

void TestNavigation::withoutClangd_data()
{
    // Separates two reasons for the same empty lists, each with its own sentence for the user.
    QTest::addColumn<bool>("enabled"); // clangd on in Preferences, but not installed
    QTest::addColumn<QString>("why");
    QTest::newRow("off") << false << "clangd gives the symbols; it is off in Tools > Preferences.";
    QTest::newRow("missing") << true << "clangd gives the symbols; it is not running for this document (is the package clangd installed?).";
}

// Locate's files still work; ":" and "@" and the outline say why they are empty.
void TestNavigation::withoutClangd()
{
    QFETCH(bool, enabled);
    QFETCH(QString, why);
    QTemporaryDir parent;
    const QString folder = parent.filePath("calculatorform");
    writeFormProject(folder);
    QTemporaryDir noClangd;
    // Made before the window and so destroyed after it, which keeps the changed search path in
    // force for the window's whole life. The folder is empty, so no clangd can be found in it.
    PathGuard path(noClangd.path());
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, enabled);
    activate(s);
    auto *dock = child<ProjectDock>(*s.window, "dockProject");
    QTRY_COMPARE(dock->filePaths().size(), 8);
    auto *popup = child<LocatePopup>(*s.window, "locatePopup");
    s.action("locateAct")->trigger();
    // File names need no clangd, so this has to work in both rows.
    QTest::keyClicks(popup->field(), "calcfo");
    QTest::keyClick(popup->field(), Qt::Key_Return);
    QVERIFY(s.active());
    QCOMPARE(s.active()->displayName(), QStringLiteral("calculatorform.cpp"));

    for (const char *typed : {":on_input", "@total"}) {
        s.action("locateAct")->trigger();
        QTest::keyClicks(popup->field(), typed);
        // The list is empty at once, while the note may come a little later and is awaited.
        QCOMPARE(popup->list()->count(), 0);
        QTRY_VERIFY(popup->note()->isVisible());
        QCOMPARE(popup->note()->text(), why);
        QTest::keyClick(popup->field(), Qt::Key_Escape);
    }
    auto *outline = child<OutlineDock>(*s.window, "dockOutline");
    QCOMPARE(outline->tree()->topLevelItemCount(), 0);
    QString outlineWhy = why;
    // The outline gives the same two reasons with "the outline" in place of "the symbols", so the
    // expected text is derived instead of written out again.
    outlineWhy.replace("the symbols", "the outline");
    QTRY_COMPARE(outline->note()->text(), outlineWhy);
    // Find References says so too, in the status bar.
    s.action("findReferencesAct")->trigger();
    QCOMPARE(s.window->statusBar()->currentMessage(),
             QStringLiteral("Find References needs clangd, which is off or missing for this document."));
}

// A form opens in Qt Designer, a translation in Qt Linguist, as the Tools menu starts them, with the file.
void TestNavigation::formsOpenInTheirTools()
{
    FakeQt qt;
    qt.tool("designer", "echo \"designer $*\" >> \"$LOG\"\n");
    qt.tool("linguist", "echo \"linguist $*\" >> \"$LOG\"\n");
    QTemporaryDir parent;
    const QString folder = parent.filePath("calculatorform");
    writeFormProject(folder);
    writeFile(folder + "/calculatorform_fr.ts", "<TS version=\"2.1\" language=\"fr\"></TS>\n");
    ProjectWindow s(configurationFile(qt.dir.path(), "/usr"), folder);
    activate(s);
    auto *dock = child<ProjectDock>(*s.window, "dockProject");
    // The 8 files of writeFormProject() and the translation written above.
    QTRY_COMPARE(dock->filePaths().size(), 9);
    for (const char *name : {"calculatorform.ui", "calculatorform_fr.ts"}) {
        dock->tree()->setCurrentIndex(findItem(dock->tree()->model(), name));
        QTest::keyClick(dock->tree(), Qt::Key_Return);
    }
    // Each tool must be started once, with the full path of its file. They run as processes of
    // their own, hence the wait for the log.
    QTRY_COMPARE(qt.calls(), "designer " + folder + "/calculatorform.ui\nlinguist " + folder + "/calculatorform_fr.ts\n");
    // Neither file may have been opened in an editor window as well.
    QVERIFY(s.children().isEmpty());
}

// Moved to the right, the Project dock is there again at the next start.
void TestNavigation::dockPlaceRemembered()
{
    AppFolder app;
    // Written before the first window reads its settings, so that no clangd is started.
    app.write("tessaly.ini", "[CodeModel]\nUseClangd=false\n");
    {
        TessalyWindow window(app.dir.path(), QString(), app.dir.path());
        auto *dock = child<ProjectDock>(window, "dockProject");
        QCOMPARE(window.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        // The block ends right after the move: the first window has to be gone, and the place
        // saved, before the second one is made on the same folder.
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
    }
    TessalyWindow window(app.dir.path(), QString(), app.dir.path());
    QCOMPARE(window.dockWidgetArea(child<ProjectDock>(window, "dockProject")), Qt::RightDockWidgetArea);
    // The Outline dock was not moved and must still be on the left, so it is the place of each
    // dock that is kept.
    QCOMPARE(window.dockWidgetArea(child<OutlineDock>(window, "dockOutline")), Qt::LeftDockWidgetArea);
}

// Ten thousand files: listed without holding the window, found by Locate.
void TestNavigation::manyFiles()
{
    QTemporaryDir dir;
    for (int folder = 0; folder < 100; ++folder) {
        const QString sub = dir.filePath(QStringLiteral("module%1").arg(folder));
        QDir().mkpath(sub);
        for (int file = 0; file < 100; ++file) {
            // Odd numbers become headers and even ones sources, 5000 of each. The files stay
            // empty, as their names are enough here.
            QFile out(QStringLiteral("%1/unit%2_%3.%4").arg(sub).arg(folder).arg(file).arg(file % 2 ? "h" : "cpp"));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
    }
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), dir.path());
    activate(s);
    auto *dock = child<ProjectDock>(*s.window, "dockProject");
    // The project is read on another thread: the window is back to its events before it is listed.
    QCOMPARE(dock->filePaths().size(), 0);
    // The whole list is awaited, for up to 30 seconds instead of the default time, since it may
    // take long on a slow disk.
    QTRY_COMPARE_WITH_TIMEOUT(dock->filePaths().size(), 10000, 30000);
    QCOMPARE(dock->tree()->model()->rowCount(), 2); // Sources, Headers
    auto *popup = child<LocatePopup>(*s.window, "locatePopup");
    s.action("locateAct")->trigger();
    QTest::keyClicks(popup->field(), "unit42_17");
    // item(0) is null in an empty list, so the count is checked before the text is read.
    QVERIFY(popup->list()->count() > 0);
    // 17 is odd, so the file is unit42_17.h, one of ten thousand, and it has to come first.
    QVERIFY2(popup->list()->item(0)->text().startsWith("unit42_17.h"), qPrintable(popup->list()->item(0)->text()));
}

// The real clangd on a Calculator Form: the outline, ":" and "@", Find References and F6.
void TestNavigation::realClangd()
{
    if (clangd().isEmpty())
        QSKIP("clangd is not installed");
    QTemporaryDir parent;
    const QString folder = parent.filePath("calculatorform");
    writeFormProject(folder);
    writeFile(folder + "/calculatorform.pro",
              "QT += widgets\nHEADERS = calculatorform.h shared/helpers.h\nFORMS = calculatorform.ui\n"
              "SOURCES = calculatorform.cpp main.cpp shared/helpers.cpp\nRESOURCES = form.qrc\n");
    ProjectWindow s(configurationFile("/usr/lib/qt6", "/usr"), folder, {}, true);
    activate(s);
    // The build files are made before clangd is given a document, so that the project is
    // configured by then.
    s.runAndWait("makefileAct");
    // Set up before the first file is opened, so that no signal is missed. One signal for each
    // file shows that clangd has read it.
    QSignalSpy read(s.window->findChild<DiagnosticsStore *>(), &DiagnosticsStore::changed);
    // All three open: clangd then knows each one's uses.
    for (const char *name : {"calculatorform.cpp", "main.cpp", "calculatorform.h"}) {
        QVERIFY(s.open(folder + "/" + name));
        // The signal carries the canonical path, which differs from the one opened when a folder
        // on the way is a symbolic link.
        const QString canonical = QFileInfo(folder + "/" + name).canonicalFilePath();
        QTRY_VERIFY_WITH_TIMEOUT(read.contains(QVariantList{canonical}), 90000);
    }
    // The header was opened last and is therefore the active one; the outline and the steps back
    // below rely on that.
    TsEditeurChild *header = s.active();

    // The outline: the class, its members in the file's order; the caret's selected; a click goes there.
    auto *outline = child<OutlineDock>(*s.window, "dockOutline");
    QTRY_VERIFY_WITH_TIMEOUT(outline->tree()->topLevelItemCount() > 0, 60000);
    QTreeWidgetItem *form = outline->tree()->topLevelItem(0);
    QStringList members;
    for (int i = 0; i < form->childCount(); ++i)
        members << form->child(i)->text(0).section(' ', 0, 0).section('(', 0, 0);
    QVERIFY2(form->text(0).startsWith("CalculatorForm"), qPrintable(form->text(0)));
    // clangd lists the Q_OBJECT macro among the members, where it is written.
    QCOMPARE(members, (QStringList{"Q_OBJECT", "CalculatorForm", "total", "on_inputSpinBox1_valueChanged",
                                   "on_inputSpinBox2_valueChanged", "sum"}));
    // What Q_OBJECT declares is folded under it.
    QVERIFY(form->isExpanded());
    QVERIFY(form->child(0)->childCount() > 0 && !form->child(0)->isExpanded());
    // At the start of a declaration's line, as inside its name, the caret is in it.
    putCaret(header, "    void on_inputSpinBox2_valueChanged");
    QVERIFY(outline->tree()->currentItem());
    QVERIFY2(outline->tree()->currentItem()->text(0).startsWith("on_inputSpinBox2_valueChanged"),
             qPrintable(outline->tree()->currentItem()->text(0)));
    QTreeWidget *tree = outline->tree();
    // Item 2 is total(), after Q_OBJECT and the constructor, as the list of members above has
    // shown.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(form->child(2)).center());
    QCOMPARE(header->textCursor().blockNumber() + 1, 10);
    // The text right of the caret shows that it went to the name itself and not to the start of
    // the declaration, where "int" stands.
    QCOMPARE(header->textCursor().block().text().mid(header->textCursor().positionInBlock()), QStringLiteral("total() const;"));

    // ":" the project's symbols; Return goes to the first.
    auto *popup = child<LocatePopup>(*s.window, "locatePopup");
    s.action("locateAct")->trigger();
    QTest::keyClicks(popup->field(), ":on_input");
    // At least the two slots; the answer comes from clangd in its own time.
    QTRY_VERIFY_WITH_TIMEOUT(popup->list()->count() >= 2, 60000);
    const QStringList symbols = listLines(popup->list());
    // Exactly one entry, though the slot is both declared in the header and defined in the source.
    QVERIFY2(symbols.filter("CalculatorForm::on_inputSpinBox1_valueChanged").size() == 1, qPrintable(symbols.join('\n')));
    QVERIFY2(symbols.first().startsWith("Method  CalculatorForm::on_input"), qPrintable(symbols.join('\n')));
    QTest::keyClick(popup->field(), Qt::Key_Return);
    QVERIFY(s.active()->textCursor().block().text().contains("on_inputSpinBox"));
    // The symbol may lie in either file; Back has to return to the header, from which the search
    // was started.
    s.action("backAct")->trigger();
    QCOMPARE(s.active(), header);

    // "@" the document's, the best match first.
    s.open(folder + "/calculatorform.cpp");
    s.action("locateAct")->trigger();
    QTest::keyClicks(popup->field(), "@tot");
    QTRY_VERIFY_WITH_TIMEOUT(popup->list()->count() >= 1, 60000);
    // Both spellings are accepted, with and without the class before the name.
    QVERIFY2(listLines(popup->list()).first().startsWith("Method  CalculatorForm::total  calculatorform.cpp")
                 || listLines(popup->list()).first().startsWith("Method  total  calculatorform.cpp"),
             qPrintable(listLines(popup->list()).join('\n')));
    QTest::keyClick(popup->field(), Qt::Key_Return);
    // In the source file "@" leads to the definition, not to the declaration in the header.
    QCOMPARE(s.active()->textCursor().block().text(), QStringLiteral("int CalculatorForm::total() const"));

    // Find References on total(): its declaration, its definition, its uses, written as Find in Files writes.
    TsEditeurChild *main = s.open(folder + "/main.cpp");
    // "form." is 5 characters long, so an offset of 6 puts the caret between the t and the o of
    // total, inside the name to look up.
    putCaret(main, "form.total()", 6);
    s.action("findReferencesAct")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(s.findLine("4 references in 3 files").isValid(), 60000);
    // File, line, column and the line's text without its indent; the columns still count the
    // indent, so "sum = value + total();" gives 19 and not 15.
    const QStringList expected{"calculatorform.cpp:5:21: int CalculatorForm::total() const",
                               "calculatorform.cpp:12:19: sum = value + total();",
                               "calculatorform.h:10:9: int total() const;",
                               "main.cpp:10:17: return form.total() + helper();"};
    QStringList lines = s.paragraphs();
    // Each paragraph ends in the name of its colour: blue for the title and the summary, black for
    // the references.
    const qsizetype title = lines.indexOf("Find References : \"total\" blue");
    QVERIFY2(title >= 0, qPrintable(lines.join('\n')));
    // Five lines from the one after the title: the four references in order of file and line, then
    // the summary.
    QCOMPARE(lines.mid(title + 1, 5), (QStringList{expected[0] + " black", expected[1] + " black", expected[2] + " black",
                                                   expected[3] + " black", "4 references in 3 files blue"}));
    // F6 steps through them, each at its line and column; a double-click goes there too.
    for (const QString &reference : expected) {
        s.action("nextMessageAct")->trigger();
        // Just the first three parts are used: "calculatorform.cpp:5:21: int
        // CalculatorForm::total() const" gives the file, 5 and 21, and the colons further on do no
        // harm.
        const QStringList place = reference.split(':');
        QCOMPARE(s.active()->displayName(), place[0]);
        QCOMPARE(s.active()->textCursor().blockNumber() + 1, place[1].toInt());
        QCOMPARE(s.active()->textCursor().positionInBlock() + 1, place[2].toInt());
    }
    // The steps above ended in main.cpp, so this has to change both the document and the caret.
    s.doubleClickLine(expected[2]);
    QCOMPARE(s.active()->displayName(), QStringLiteral("calculatorform.h"));
    QCOMPARE(s.active()->textCursor().blockNumber() + 1, 10);
    QCOMPARE(s.active()->textCursor().positionInBlock() + 1, 9);
}

// Starts a full QApplication, which the windows and docks need, unlike the tests that run without
// a display.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
