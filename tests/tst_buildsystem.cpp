/*
 * Checks which build system a folder gets, what is read from a CMake reply, which Qt modules the
 * sources need, and which commands are put together for configuring and for translations. Each
 * test fills a temporary folder with just the files its case needs and compares the answer, mostly
 * against rows of a function ending in _data. writeReply plays the part of CMake, so the tests
 * themselves run no cmake; the commands under test are compared as text and not started. The two
 * tests that map headers of a real Qt need its headers and mkspecs at fixed paths under /usr.
 */
#include "fixtures.h"
#include "project/cmakeproject.h"
#include "project/qmakeproject.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

// What each kind of project runs, read from real CMake replies, the installed
// Qt and real source folders.

namespace {

// Serves twice: writeReply turns it into JSON, and cmakeReply looks it up again to know what the
// model must report, so a row states its targets once.
struct ReplyTarget
{
    QString name;
    QString type;
    QString artifact; // empty: none

    // QList::contains in cmakeReply needs this. All three fields count, so a target of the same
    // name but another type is not taken for the one sought.
    friend bool operator==(const ReplyTarget &a, const ReplyTarget &b)
    {
        return a.name == b.name && a.type == b.type && a.artifact == b.artifact;
    }
};

// A codemodel reply as CMake 3.25 writes it, cut down to what is read.
void writeReply(const QString &build, const QString &project, const QList<ReplyTarget> &targets)
{
    // The CMake file API leaves its replies at this path below the build folder, so a caller
    // passes the build folder and not the project's.
    const QString replies = build + "/.cmake/api/v1/reply";
    // A failing QVERIFY in a helper leaves only the helper: the failure is recorded, but the
    // calling test goes on without a reply.
    QVERIFY(QDir().mkpath(replies));
    // An older index that a newer one replaces.
    writeFile(replies + "/index-2026-01-01T00-00-00-0000.json", R"({"reply": {}})");
    // In the file API the index whose name sorts last is the current one, and 2026-12-16 sorts
    // after 2026-01-01. The older index has an empty reply, so a reader that took it would find no
    // codemodel at all.
    writeFile(replies + "/index-2026-12-16T07-01-12-0264.json",
              R"({"cmake": {"version": {"string": "3.25.1"}}, "objects": [],
                  "reply": {"codemodel-v2": {"jsonFile": "codemodel-v2-40e3cc8a63fe0631f7d9.json",
                                             "kind": "codemodel", "version": {"major": 2, "minor": 4}}}})");
    // Each target is described twice: a summary inside the codemodel, and a file of its own that
    // the summary names in jsonFile. Both must use the same file name, hence the one variable in
    // the loop.
    QStringList summaries;
    for (const ReplyTarget &target : targets) {
        const QString file = "target-" + target.name + "-Debug-8cd2c1e3418a944e2f31.json";
        // The arg call with two values fills all places in one pass, so both %1 become the name:
        // hello gives the id "hello::@6890427a1f51a3e7e1df".
        summaries << QString(R"({"directoryIndex": 0, "id": "%1::@6890427a1f51a3e7e1df", "jsonFile": "%2",
                                 "name": "%1", "projectIndex": 0})").arg(target.name, file);
        // The comma belongs to the fragment, so the JSON stays valid with or without it. A target
        // without an artifact has no "artifacts" key at all, rather than an empty list.
        const QString artifacts = target.artifact.isEmpty() ? QString()
                                                            : QString(R"("artifacts": [{"path": "%1"}],)").arg(target.artifact);
        writeFile(replies + "/" + file,
                  QString(R"({%1 "name": "%2", "type": "%3", "paths": {"build": ".", "source": "."}})")
                      .arg(artifacts, target.name, target.type)
                      .toUtf8());
    }
    // Written after the loop because it embeds the gathered summaries. The build path recorded
    // here matters too: cmakeConfigured relies on it to tell a reply of this folder from one
    // copied out of another.
    writeFile(replies + "/codemodel-v2-40e3cc8a63fe0631f7d9.json",
              QString(R"({"kind": "codemodel", "paths": {"build": "%1", "source": "/src"},
                          "configurations": [{"name": "Debug", "directories": [],
                                              "projects": [{"name": "%2", "directoryIndexes": [0]}],
                                              "targets": [%3]}],
                          "version": {"major": 2, "minor": 4}})")
                  .arg(build, project, summaries.join(", "))
                  .toUtf8());
}

} // namespace

// QTest runs the private slots in the order declared and calls a slot once for each row of its
// _data partner. Every test makes its own folder, so rows and tests do not see each other's files.
class TestBuildSystem : public QObject
{
    Q_OBJECT

private slots:
    void cmakeReply_data();
    void cmakeReply();
    void kindOfFolder_data();
    void kindOfFolder();
    void qtModules_data();
    void qtModules();
    void projectFileAdditions();
    void modulesNamedButNotInstalled_data();
    void modulesNamedButNotInstalled();
    void translationFiles_data();
    void translationFiles();
    void cmakeConfigured();
    void cmakeKeepsTheUsersChoices_data();
    void cmakeKeepsTheUsersChoices();
    void cmakeTranslations_data();
    void cmakeTranslations();
};

// The project is named hello in all rows. One executable is taken without question and leaves
// "among" empty; with several, the one named like the project wins, or else the first, and "among"
// lists the names to choose from.
void TestBuildSystem::cmakeReply_data()
{
    QTest::addColumn<QList<ReplyTarget>>("targets");
    QTest::addColumn<QString>("program"); // relative to the build folder; empty: none
    QTest::addColumn<QString>("among");

    // A UTILITY target is nothing to run, so adding it to a row must not turn one executable into
    // several.
    const ReplyTarget autogen{"hello_autogen", "UTILITY", ""};
    QTest::newRow("one executable") << QList<ReplyTarget>{{"hello", "EXECUTABLE", "hello"}, autogen} << "hello" << "";
    // tool comes first in the reply, so "hello" can only be the result of the match by name, not
    // of the order.
    QTest::newRow("several, one named like the project")
        << QList<ReplyTarget>{{"tool", "EXECUTABLE", "tools/tool"}, {"hello", "EXECUTABLE", "hello"}}
        << "hello" << "tool, hello";
    // The program is the artifact's path, bin/first, while "among" holds target names, first and
    // second.
    QTest::newRow("several, none named like the project")
        << QList<ReplyTarget>{{"first", "EXECUTABLE", "bin/first"}, {"second", "EXECUTABLE", "bin/second"}}
        << "bin/first" << "first, second";
    QTest::newRow("absolute artifact")
        << QList<ReplyTarget>{{"hello", "EXECUTABLE", "/opt/out/hello"}} << "/opt/out/hello" << "";
    // The library does have an artifact, so it is the type that must keep libutil.a from being
    // offered as a program.
    QTest::newRow("a library only") << QList<ReplyTarget>{{"util", "STATIC_LIBRARY", "libutil.a"}, autogen} << ""
                                    << "";
    QTest::newRow("no target") << QList<ReplyTarget>{} << "" << "";
}

void TestBuildSystem::cmakeReply()
{
    QFETCH(QList<ReplyTarget>, targets);
    QFETCH(QString, program);
    QTemporaryDir dir;
    const QString build = dir.filePath("build");
    writeReply(build, "hello", targets);

    const CMakeModel model = readCMakeReply(build);
    QCOMPARE(model.projectName, "hello");
    QCOMPARE(model.targets.size(), targets.size());
    // Only filled when there was a choice to make; for the other rows it has to stay the empty
    // string it starts as.
    QString among;
    // Artifacts are relative to the build folder: "bin/first" is expected as <build>/bin/first. An
    // empty program and an absolute one such as /opt/out/hello are compared as they stand.
    const QString expected = program.isEmpty() || program.startsWith('/') ? program : build + "/" + program;
    QCOMPARE(model.executable(&among), expected);
    QTEST(among, "among");
    // Tested in both directions: rows with the autogen target must report it, and rows without
    // must not.
    QVERIFY(model.hasTarget("hello_autogen") == targets.contains(ReplyTarget{"hello_autogen", "UTILITY", ""}));
}

// The context's project name is app, so only app.pro counts as the project's own file. A folder
// with neither kind of file falls to qmake.
void TestBuildSystem::kindOfFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("kind");
    QTest::newRow("sources only") << QStringList{"main.cpp"} << "qmake";
    QTest::newRow("CMakeLists.txt") << QStringList{"main.cpp", "CMakeLists.txt"} << "CMake";
    QTest::newRow("both: the .pro wins") << QStringList{"CMakeLists.txt", "app.pro"} << "qmake";
    QTest::newRow("another .pro") << QStringList{"CMakeLists.txt", "other.pro"} << "CMake";
}

void TestBuildSystem::kindOfFolder()
{
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    // The files are empty: the rows expect the choice to follow from the names present and not
    // from what is in them.
    for (const QString &file : files)
        writeFile(dir.filePath(file), "");
    ProjectContext context;
    context.platform = Platform::posix();
    context.projectDir = dir.path();
    context.projectName = "app";
    QTEST(buildSystemFor(context)->kind(), "kind");
}

// "included" is what stands between the brackets or quotes of an #include, and "module" is the
// name that QT += takes. An empty module means that the header asks for nothing to be added.
void TestBuildSystem::qtModules_data()
{
    QTest::addColumn<QString>("included");
    QTest::addColumn<QString>("module");
    QTest::newRow("class header") << "QNetworkAccessManager" << "network";
    QTest::newRow("module/header") << "QtNetwork/QTcpSocket" << "network";
    QTest::newRow("module header") << "QtSql" << "sql";
    // In Qt 6 QOpenGLWidget has a module of its own, while QOpenGLWindow and the other classes
    // below belong to opengl. The shared prefix QOpenGL therefore decides nothing, and these rows
    // would catch a guess by prefix.
    QTest::newRow("OpenGL widget") << "QOpenGLWidget" << "openglwidgets";
    QTest::newRow("OpenGL paint device, module/header") << "QtOpenGL/QOpenGLPaintDevice" << "opengl";
    QTest::newRow("OpenGL window") << "QOpenGLWindow" << "opengl";
    QTest::newRow("OpenGL framebuffer object") << "QOpenGLFramebufferObject" << "opengl";
    QTest::newRow("OpenGL widgets module header") << "QtOpenGLWidgets/QOpenGLWidget" << "openglwidgets";
    QTest::newRow("printer") << "QPrinter" << "printsupport";
    QTest::newRow("QtTest is testlib") << "QtTest/QTest" << "testlib";
    QTest::newRow("widgets") << "QLabel" << "widgets";
    QTest::newRow("standard header") << "vector" << "";
    QTest::newRow("own header") << "greeter.h" << "";
}

// The installed Qt tells which module holds a header.
void TestBuildSystem::qtModules()
{
    QFETCH(QString, included);
    // The first folder holds the headers, one subfolder a module, and the second the module
    // descriptions that qmake reads. Both are the places Debian uses on x86-64; elsewhere the
    // index finds nothing there.
    const QtModuleIndex index("/usr/include/x86_64-linux-gnu/qt6", "/usr/lib/x86_64-linux-gnu/qt6/mkspecs/modules");
    QTEST(index.moduleOf(included), "module");
}

// Sources in subfolders include each other's headers by their bare names and
// use modules beyond widgets: the generated project gets both.
void TestBuildSystem::projectFileAdditions()
{
    QTemporaryDir dir;
    // The folders cover a nested one, one with a blank in its name and a hidden one that must be
    // left out of the scan.
    QDir(dir.path()).mkpath("shared/net");
    QDir(dir.path()).mkpath("my widgets");
    QDir(dir.path()).mkpath(".git");
    // "# include" with a blank after the hash is valid C++ and has to be seen too. QApplication
    // leads to widgets, which is not listed as an addition because projectFileArguments names it
    // anyway.
    writeFile(dir.filePath("main.cpp"), "#include \"greeter.h\"\n# include <QApplication>\n#include <QtSql>\n");
    writeFile(dir.filePath("shared/greeter.h"), "#include <QString>\n");
    // This file and client.h both lead to network, once by a bare class header and once by module
    // and header; the module may appear only once.
    writeFile(dir.filePath("shared/net/client.cpp"), "#include <QNetworkAccessManager>\n#include \"client.h\"\n");
    writeFile(dir.filePath("shared/net/client.h"), "#pragma once\n#include <QtNetwork/QTcpSocket>\n");
    writeFile(dir.filePath("my widgets/view.h"), "#include <QOpenGLWidget>\n");
    // Reading this header would add printsupport to the modules and .git to the folders, so both
    // comparisons below would fail.
    writeFile(dir.filePath(".git/junk.h"), "#include <QPrinter>\n");
    const QtModuleIndex index("/usr/include/x86_64-linux-gnu/qt6", "/usr/lib/x86_64-linux-gnu/qt6/mkspecs/modules");

    const ProjectAdditions additions = scanProjectSources(dir.path(), index);
    // The modules are sorted and free of duplicates. QString belongs to core, which qmake projects
    // have by default, so it adds nothing.
    QCOMPARE(additions.modules, (QStringList{"network", "openglwidgets", "sql"}));
    // Folders are relative to the project and sorted, and the project folder itself is not among
    // them.
    QCOMPARE(additions.includeFolders, (QStringList{"my widgets", "shared", "shared/net"}));
    // Only the folder with a blank is quoted; without the quotes qmake would read "my widgets" as
    // two folders.
    QCOMPARE(projectFileArguments("6.4.2", additions),
             (QStringList{"-project", "QT += widgets network openglwidgets sql",
                          "INCLUDEPATH += \"my widgets\" shared shared/net"}));
    // In Qt 4 the widget classes were part of gui and there was no widgets module, so nothing may
    // be added for 4.3.3.
    QCOMPARE(projectFileArguments("4.3.3", ProjectAdditions{}), QStringList{"-project"});
    QCOMPARE(projectFileArguments("6.4.2", ProjectAdditions{}), (QStringList{"-project", "QT += widgets"}));
}

// With no headers to look into, only the folder part of the path can tell the module:
// QtOpenGLWidgets loses its Qt and is put in lower case. A bare class name gives no such hint and
// stays without a module.
void TestBuildSystem::modulesNamedButNotInstalled_data()
{
    QTest::addColumn<QString>("included");
    QTest::addColumn<QString>("module");
    QTest::newRow("module/header") << "QtOpenGL/QOpenGLPaintDevice" << "opengl";
    QTest::newRow("module/lower-case header") << "QtOpenGL/qopenglwindow.h" << "opengl";
    QTest::newRow("two words") << "QtOpenGLWidgets/QOpenGLWidget" << "openglwidgets";
    QTest::newRow("QtTest is testlib") << "QtTest/QSignalSpy" << "testlib";
    QTest::newRow("a digit first") << "Qt3DCore/QEntity" << "3dcore";
    QTest::newRow("class header alone") << "QOpenGLWindow" << "";
    QTest::newRow("a header of QtCore, not a module") << "QtGlobal" << "";
    // The folder looks like a module here, but the header does not start with q in either case,
    // unlike those of the rows above that do get a module.
    QTest::newRow("own folder") << "QtHelpers/helpers.h" << "";
    QTest::newRow("own lower-case folder") << "qtstuff/QThing" << "";
}

// A Qt whose module is not installed (Debian's QtOpenGL headers come in a
// package of their own) still has a module named in a path: the project says
// QT += opengl, and qmake names the missing module instead of the compiler
// stopping on a missing file.
void TestBuildSystem::modulesNamedButNotInstalled()
{
    QFETCH(QString, included);
    QTemporaryDir empty;
    // The same empty folder serves as headers and as module descriptions, so no answer can come
    // from an installed Qt.
    const QtModuleIndex index(empty.path(), empty.path());
    QTEST(index.moduleOf(included), "module");
}

// "lists" is the text of a CMakeLists.txt, and "named" is what may be handed to lupdate, in the
// order of first mention.
void TestBuildSystem::translationFiles_data()
{
    QTest::addColumn<QByteArray>("lists");
    QTest::addColumn<QStringList>("present"); // files ("x.ts") and folders ("x/") of the project
    QTest::addColumn<QStringList>("named");

    // A .ts file need not exist yet, but its folder must: i18n/ is made beforehand, so
    // i18n/app_de.ts is accepted.
    QTest::newRow("listed, new in existing folders")
        << QByteArray("qt_add_translations(app TS_FILES app_fr.ts i18n/app_de.ts)\n") << QStringList{"i18n/"}
        << QStringList{"app_fr.ts", "i18n/app_de.ts"};
    QTest::newRow("existing file") << QByteArray("set(TS translations/app_fr.ts)\n")
                                   << QStringList{"translations/app_fr.ts"} << QStringList{"translations/app_fr.ts"};
    QTest::newRow("folder missing") << QByteArray("set(TS lang/app_fr.ts)\n") << QStringList() << QStringList();
    // Variables are not expanded, so the name is passed over even though the file it means exists.
    QTest::newRow("source folder variable")
        << QByteArray("set(TS ${CMAKE_CURRENT_SOURCE_DIR}/app_fr.ts)\n") << QStringList{"app_fr.ts"} << QStringList();
    // Covers a comment on its own line, one after a command and a bracket comment that runs over
    // two lines.
    QTest::newRow("comments") << QByteArray("# app_fr.ts\nproject(app) # then app_de.ts\n#[[ app_es.ts\n]]\n")
                              << QStringList() << QStringList();
    QTest::newRow("quoted name with a blank")
        << QByteArray("set(TS \"my app_fr.ts\")\n") << QStringList() << QStringList{"my app_fr.ts"};
    // CMake separates list items by semicolons inside quotes as well, so one string yields two
    // names; the second mention of app_fr.ts adds none.
    QTest::newRow("quoted list, named twice")
        << QByteArray("set(TS \"app_fr.ts;app_de.ts\")\nset(MORE app_fr.ts)\n") << QStringList()
        << QStringList{"app_fr.ts", "app_de.ts"};
    QTest::newRow("glob") << QByteArray("file(GLOB TS_FILES i18n/*.ts)\n") << QStringList{"i18n/", "i18n/app_fr.ts"}
                          << QStringList();
    QTest::newRow("one-character pattern")
        << QByteArray("set(TS app_??.ts app_[a-z].ts)\n") << QStringList() << QStringList();
    QTest::newRow("absolute") << QByteArray("set(TS /tmp/app_fr.ts)\n") << QStringList() << QStringList();
    QTest::newRow("none") << QByteArray("project(app)\nqt_add_executable(app main.cpp)\n") << QStringList()
                          << QStringList();
}

// Only names that lupdate would take as the files meant: anything else would
// have it create stray files (a file literally named "*.ts", say).
void TestBuildSystem::translationFiles()
{
    QFETCH(QByteArray, lists);
    QFETCH(QStringList, present);
    QFETCH(QStringList, named);
    QTemporaryDir dir;
    for (const QString &entry : present) {
        // For "i18n/" path() is that folder itself, for "i18n/app_fr.ts" it is the folder around
        // the file. Either way the needed folder is made, and making it twice does no harm.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(entry)).path()));
        if (!entry.endsWith('/'))
            writeFile(dir.filePath(entry), "<TS version=\"2.1\"/>\n");
    }
    QCOMPARE(translationFilesNamed(QString::fromUtf8(lists), dir.path()), named);
}

// Only a configuration that went through counts: a failed one leaves a cache but no reply.
void TestBuildSystem::cmakeConfigured()
{
    QTemporaryDir dir;
    ProjectContext context;
    context.platform = Platform::posix();
    context.projectDir = dir.path();
    context.projectName = "app";
    const CMakeProject cmake;
    // The checks go up step by step: no build folder, a cache alone, then a cache together with a
    // reply. Only the last counts.
    QVERIFY(!cmake.isConfigured(context));
    QDir(dir.path()).mkpath("build");
    writeFile(dir.filePath("build/CMakeCache.txt"), "");
    QVERIFY(!cmake.isConfigured(context));
    // The reply has no targets: being configured does not depend on there being something to run.
    writeReply(dir.filePath("build"), "app", {});
    QVERIFY(cmake.isConfigured(context));
    // A reply that names another build folder came with a copy of another tree.
    QTemporaryDir other;
    // writeReply records other's path as the build folder, which is what gives the reply away once
    // it has been moved.
    writeReply(other.path(), "app", {{"app", "EXECUTABLE", "app"}});
    // The whole folder goes, the valid first reply with it; QDir::rename does not replace a folder
    // that is already there.
    QVERIFY(QDir(dir.path()).removeRecursively() && QDir().mkpath(dir.filePath("build")));
    QVERIFY(QDir().rename(other.filePath(".cmake"), dir.filePath("build/.cmake")));
    writeFile(dir.filePath("build/CMakeCache.txt"), "");
    QVERIFY(!cmake.isConfigured(context));
    // The moved reply does name an executable, but it belongs to the other tree and must not be
    // offered.
    QCOMPARE(cmake.executable(context), QString());
}

// "definitions" are the -D arguments joined by blanks, so their order counts as well. /qt is the
// Qt folder that the test sets in the context.
void TestBuildSystem::cmakeKeepsTheUsersChoices_data()
{
    QTest::addColumn<QByteArray>("cache"); // empty: none
    QTest::addColumn<QString>("definitions");
    QTest::newRow("no cache") << QByteArray() << "-DCMAKE_BUILD_TYPE=Debug -DCMAKE_PREFIX_PATH=/qt -DCMAKE_EXPORT_COMPILE_COMMANDS=ON";
    // CMake writes an empty build type into every cache of a single-configuration generator.
    QTest::newRow("empty build type") << QByteArray("# This is the CMakeCache file.\nCMAKE_BUILD_TYPE:STRING=\n")
                                      << "-DCMAKE_BUILD_TYPE=Debug -DCMAKE_PREFIX_PATH=/qt -DCMAKE_EXPORT_COMPILE_COMMANDS=ON";
    // The lines end in CR LF, and UNINITIALIZED is the type CMake gives to a -D entry passed
    // without one. Both values must be recognised, which leaves only the compile commands to ask
    // for.
    QTest::newRow("the user's own") << QByteArray("CMAKE_BUILD_TYPE:STRING=Release\r\n"
                                                  "CMAKE_PREFIX_PATH:UNINITIALIZED=/opt/Qt/6.8.0/gcc_64\r\n")
                                    << "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON";
    // A name must match in full: CMAKE_BUILD_TYPE_INIT starts like the build type but says nothing
    // about it.
    QTest::newRow("a longer name") << QByteArray("CMAKE_BUILD_TYPE_INIT:STRING=Release\n")
                                   << "-DCMAKE_BUILD_TYPE=Debug -DCMAKE_PREFIX_PATH=/qt -DCMAKE_EXPORT_COMPILE_COMMANDS=ON";
}

// Configuring again keeps the build type and the Qt that the folder's cache chose.
void TestBuildSystem::cmakeKeepsTheUsersChoices()
{
    QFETCH(QByteArray, cache);
    QTemporaryDir dir;
    if (!cache.isEmpty()) {
        QDir(dir.path()).mkpath("build");
        writeFile(dir.filePath("build/CMakeCache.txt"), cache);
    }
    ProjectContext context;
    context.platform = Platform::posix();
    context.projectDir = dir.path();
    context.qtDir = "/qt";
    const QStringList arguments = CMakeProject().configureRun(context).arguments;
    // Only the -D arguments are compared; whatever else the command line holds is left aside.
    QStringList definitions;
    for (const QString &argument : arguments)
        if (argument.startsWith("-D"))
            definitions << argument;
    QTEST(definitions.join(' '), "definitions");

    // A build folder of other files is the user's: configuring it asks first.
    QVERIFY(CMakeProject().foreignFolder(context).isEmpty());
    // A second project folder walks through the harmless cases, no build folder and an empty one,
    // before a file appears in it.
    QTemporaryDir other;
    context.projectDir = other.path();
    QVERIFY(CMakeProject().foreignFolder(context).isEmpty());
    QDir(other.path()).mkpath("build");
    QVERIFY(CMakeProject().foreignFolder(context).isEmpty());
    // A Makefile without a CMakeCache.txt shows that something other than CMake filled the folder,
    // and so its path is returned.
    writeFile(other.filePath("build/Makefile"), "all:\n");
    QCOMPARE(CMakeProject().foreignFolder(context), other.filePath("build"));
}

// In "run" an @ stands for the project folder and @qt for the Qt folder; the test puts the real
// paths in place. An empty run means that there is nothing to start.
void TestBuildSystem::cmakeTranslations_data()
{
    QTest::addColumn<QByteArray>("lists");
    QTest::addColumn<bool>("target"); // the project has update_translations
    QTest::addColumn<QString>("run");

    // The list names app_fr.ts too, so this row also shows that the project's target goes before a
    // run of lupdate.
    QTest::newRow("qt_add_translations") << QByteArray("qt_add_translations(app TS_FILES app_fr.ts)\n") << true
                                         << "cmake --build @/build --target update_translations";
    QTest::newRow("named .ts files")
        << QByteArray("set(TS_FILES app_fr.ts sub/app_de.ts)\n") << false
        << "@qt/bin/lupdate @/main.cpp @/sub/view.ui -ts @/app_fr.ts @/sub/app_de.ts";
    QTest::newRow("none named") << QByteArray("qt_add_executable(app main.cpp)\n") << false << "";
    QTest::newRow("only a pattern") << QByteArray("file(GLOB TS_FILES i18n/*.ts)\n") << false << "";
}

// Translations files builds the project's own target when it has one, and
// runs lupdate over the sources otherwise, never over the build folder.
void TestBuildSystem::cmakeTranslations()
{
    QFETCH(QByteArray, lists);
    QFETCH(bool, target);
    QFETCH(QString, run);
    QTemporaryDir dir;
    writeFile(dir.filePath("CMakeLists.txt"), lists);
    writeFile(dir.filePath("main.cpp"), "");
    QDir(dir.path()).mkpath("sub");
    writeFile(dir.filePath("sub/view.ui"), "");
    QDir(dir.path()).mkpath("build/app_autogen");
    // A source below the build folder: were that folder scanned, this file would turn up among
    // lupdate's arguments.
    writeFile(dir.filePath("build/app_autogen/moc_view.cpp"), "");
    writeReply(dir.filePath("build"), "app",
               target ? QList<ReplyTarget>{{"update_translations", "UTILITY", ""}} : QList<ReplyTarget>{});
    ProjectContext context;
    context.platform = Platform::posix();
    context.projectDir = dir.path();
    context.projectName = "app";
    context.qtBinDir = "/qt/bin";

    const ToolRun tool = CMakeProject().translationsRun(context);
    // cmake may come with the path where it was found on this machine, so only its file name is
    // compared. lupdate keeps its full path, because it has to be the one of the project's Qt.
    QString shown = QFileInfo(tool.program).fileName() == "cmake" ? QStringLiteral("cmake") : tool.program;
    if (!tool.arguments.isEmpty())
        shown += ' ' + tool.arguments.join(' ');
    // The temporary folder has another name in every run, so it is shortened to the @ of the rows.
    shown.replace(dir.path(), "@");
    QCOMPARE(tool.program.isEmpty() ? QString() : shown, run.replace("@qt", "/qt"));
    // Holds for the rows without a program too, so there is always something to tell the user.
    QVERIFY(!tool.description.isEmpty());
}

// The class has Q_OBJECT and is defined in a source file, so moc's output has to be included here,
// after the class.
QTEST_MAIN(TestBuildSystem)
#include "tst_buildsystem.moc"
