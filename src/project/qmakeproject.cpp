/*
 * Supplies the command lines a qmake project runs for its project file, Makefile, build and
 * translations, and works out what the generated project file needs beyond what qmake writes
 * itself. For that, the installed qmake tells where its Qt lies, QtModuleIndex maps that Qt's
 * headers to modules, scanProjectSources checks the project's includes against the index, and
 * projectFileArguments turns the result into arguments. All of this happens inside projectFileRun
 * before it returns, so its caller waits for qmake's answer and for the walk through the folder
 * tree.
 */
#include "project/qmakeproject.h"

#include "project/qtdetection.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Qt 5 and later leave the widgets module out of a generated project; Qt 4 had it.
bool needsWidgetsModule(const QString &qtVersion)
{
    // A version that is no number counts as a recent Qt: "4.8.7" gives major 4 and false, "6.5.1"
    // gives 6 and true, and an empty text gives true as well.
    bool isNumber = false;
    const int major = qtVersion.section(QLatin1Char('.'), 0, 0).trimmed().toInt(&isNumber);
    return !isNumber || major >= 5;
}

bool isSource(const QString &suffix)
{
    static const QStringList suffixes{QStringLiteral("cpp"), QStringLiteral("cxx"), QStringLiteral("cc"),
                                      QStringLiteral("c"),   QStringLiteral("h"),   QStringLiteral("hpp"),
                                      QStringLiteral("hxx"), QStringLiteral("hh")};
    return suffixes.contains(suffix, Qt::CaseInsensitive);
}

bool isHeader(const QString &suffix)
{
    // Meant for suffixes that isSource has already let through; by itself it would accept "html"
    // too.
    return suffix.startsWith(QLatin1Char('h'), Qt::CaseInsensitive);
}

// qmake reads a blank as the end of a value unless the value is quoted.
QString qmakeValue(const QString &value)
{
    return value.contains(QLatin1Char(' ')) ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

// The installation's folders, as qmake -query tells them.
QtModuleIndex indexOfInstalledQt(const ProjectContext &context)
{
    const QByteArray answer = queryQmake(context.platform.qtTool(context.qtBinDir, QStringLiteral("qmake")),
                                         {QStringLiteral("QT_INSTALL_HEADERS"), QStringLiteral("QT_HOST_DATA")},
                                         context.environment);
    QString headers;
    QString data;
    for (const QByteArray &line : answer.split('\n')) {
        // Splitting at LF leaves the CR of a Windows line end on the entry; trimming drops it, so
        // that it does not end up in the folder's path.
        const QString entry = QString::fromLocal8Bit(line.trimmed());
        // Section 1 runs from the first colon to the end, so "QT_INSTALL_HEADERS:C:/Qt/include"
        // keeps its drive letter and gives "C:/Qt/include".
        if (entry.startsWith(QLatin1String("QT_INSTALL_HEADERS:")))
            headers = entry.section(QLatin1Char(':'), 1);
        else if (entry.startsWith(QLatin1String("QT_HOST_DATA:")))
            data = entry.section(QLatin1Char(':'), 1);
    }
    // Without both folders the index stays empty. moduleOf then still answers
    // "QtNetwork/QTcpSocket" from the folder's name, but a bare "QTcpSocket" finds no module.
    if (headers.isEmpty() || data.isEmpty())
        return {};
    return QtModuleIndex(headers, data + QLatin1String("/mkspecs/modules"));
}

} // namespace

// Works in two passes, because the folders to list in the second are the keys that the module
// definitions give in the first.
QtModuleIndex::QtModuleIndex(const QString &headersFolder, const QString &moduleDefinitionsFolder)
{
    // QT.network.includes = $$QT_MODULE_INCLUDE_BASE $$QT_MODULE_INCLUDE_BASE/QtNetwork
    static const QRegularExpression includes(QStringLiteral("^QT\\.(\\w+)\\.includes\\s*=.*/(Qt\\w+)\\s*$"),
                                             QRegularExpression::MultilineOption);
    const QDir definitions(moduleDefinitionsFolder);
    for (const QString &name : definitions.entryList({QStringLiteral("qt_lib_*.pri")}, QDir::Files)) {
        // A private definition that names its public module's folder could replace the public name
        // in the hash, which holds one module per folder.
        if (name.endsWith(QLatin1String("_private.pri")))
            continue;
        QFile file(definitions.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The greedy match takes the last folder on the line, so the sample line above enters
        // QtNetwork with the module network. A definition without such a line adds nothing.
        const QRegularExpressionMatch match = includes.match(QString::fromUtf8(file.readAll()));
        if (match.hasMatch())
            moduleOfFolder.insert(match.captured(2), match.captured(1));
    }
    for (auto it = moduleOfFolder.cbegin(); it != moduleOfFolder.cend(); ++it) {
        const QDir folder(headersFolder + QLatin1Char('/') + it.key());
        // Names without a dot are the class headers, such as QTcpSocket. Files like qtcpsocket.h
        // are left out, so including that name without its folder finds no module.
        for (const QString &header : folder.entryList(QDir::Files))
            if (!header.contains(QLatin1Char('.')))
                folderOfHeader.insert(header, it.key());
    }
}

QString QtModuleIndex::moduleOf(const QString &included) const
{
    const bool inFolder = included.contains(QLatin1Char('/'));
    // A name with a slash gives its folder directly, a bare "QtSql" is itself a folder, and a bare
    // "QTcpSocket" is looked up to give QtNetwork.
    const QString folder = inFolder                            ? included.section(QLatin1Char('/'), 0, 0)
                           : moduleOfFolder.contains(included) ? included
                                                               : folderOfHeader.value(included);
    // A bare name ends here, found or not: without a folder there is nothing to derive a module
    // from, so "vector" or "mainwindow.h" answers empty.
    if (const QString module = moduleOfFolder.value(folder); !module.isEmpty() || !inFolder)
        return module;
    // A module this Qt does not have installed (Debian ships QtOpenGL's
    // headers in a package of their own) is still named by its folder, as Qt
    // names them: QtOpenGL/QOpenGLPaintDevice is opengl's, for qmake to say
    // that the module is missing rather than the compiler a file. Only a
    // Qt-like header ("Q..." or "q...") in a Qt-like folder counts.
    static const QRegularExpression qtFolder(QStringLiteral("^Qt([A-Z0-9]\\w*)$"));
    const QRegularExpressionMatch match = qtFolder.match(folder);
    // Everything after the first slash counts as the header, so a name that goes on with
    // "private/" fails the test for a leading Q.
    const QString header = included.section(QLatin1Char('/'), 1);
    if (!match.hasMatch() || !header.startsWith(QLatin1Char('Q'), Qt::CaseInsensitive))
        return QString();
    // Modules whose qmake name is not their folder's name in lower case: QtTest gives testlib,
    // while QtOpenGL is not listed and gives opengl.
    static const QHash<QString, QString> otherwiseNamed{{QStringLiteral("Test"), QStringLiteral("testlib")},
                                                        {QStringLiteral("QuickTest"), QStringLiteral("qmltest")}};
    const QString name = match.captured(1);
    return otherwiseNamed.value(name, name.toLower());
}

// Matches text without preprocessing, so an include in an untaken #if branch counts too, while one
// behind // does not, as only blanks may stand before the #. Repeated names stay in the list;
// scanProjectSources drops the duplicates.
QStringList includedNames(const QString &source)
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"),
                                            QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch &match : include.globalMatch(source))
        names << match.captured(1);
    return names;
}

ProjectAdditions scanProjectSources(const QString &projectDir, const QtModuleIndex &index)
{
    // The widgets module is left to projectFileArguments, which decides on it by the Qt version;
    // collected here as well, it would appear twice in the QT line.
    static const QStringList alreadyThere{QStringLiteral("core"), QStringLiteral("gui"), QStringLiteral("widgets")};
    ProjectAdditions additions;
    const QDir top(projectDir);
    // Hidden folders and what builds leave are no sources of the project.
    QDirIterator it(projectDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // Files directly in the project folder give ".", which has to be exempted from the test
        // that drops folders with a leading dot, such as ".git".
        const QString relative = top.relativeFilePath(file.absolutePath());
        if (relative.startsWith(QLatin1Char('.')) && relative != QLatin1String("."))
            continue;
        // Each source is read into memory whole, so anything above 4 MiB is passed over, and a
        // header of that size does not add its folder either.
        if (!isSource(file.suffix()) || file.size() > 4 * 1024 * 1024)
            continue;
        // With src/a.h and src/b.h, "src" is added once. The project folder itself is never added.
        if (isHeader(file.suffix()) && relative != QLatin1String(".") && !additions.includeFolders.contains(relative))
            additions.includeFolders << relative;
        QFile source(file.filePath());
        if (!source.open(QIODevice::ReadOnly))
            continue;
        // Latin-1 gives every byte a character, so no source fails to decode whatever its
        // encoding, and ASCII include names come out unchanged.
        for (const QString &name : includedNames(QString::fromLatin1(source.readAll()))) {
            const QString module = index.moduleOf(name);
            if (!module.isEmpty() && !alreadyThere.contains(module) && !additions.modules.contains(module))
                additions.modules << module;
        }
    }
    // The walk follows no fixed order; sorting gives the same arguments for the same sources each
    // time.
    additions.modules.sort();
    additions.includeFolders.sort();
    return additions;
}

// Each assignment is a single argument despite its blanks. Qt 6 with the modules network and sql
// and the folders "my headers" and src gives -project, then QT += widgets network sql, then
// INCLUDEPATH += "my headers" src. For Qt 4 with nothing found, -project stands alone.
QStringList projectFileArguments(const QString &qtVersion, const ProjectAdditions &additions)
{
    QStringList arguments{QStringLiteral("-project")};
    QStringList modules = additions.modules;
    if (needsWidgetsModule(qtVersion))
        modules.prepend(QStringLiteral("widgets"));
    if (!modules.isEmpty())
        arguments << QStringLiteral("QT += ") + modules.join(QLatin1Char(' '));
    if (!additions.includeFolders.isEmpty()) {
        QStringList folders;
        for (const QString &folder : additions.includeFolders)
            folders << qmakeValue(folder);
        arguments << QStringLiteral("INCLUDEPATH += ") + folders.join(QLatin1Char(' '));
    }
    return arguments;
}

QString QmakeProject::kind() const
{
    return QStringLiteral("qmake");
}

QString QmakeProject::projectFile(const ProjectContext &context) const
{
    return context.path(context.projectName + QLatin1String(".pro"));
}

ToolRun QmakeProject::projectFileRun(const ProjectContext &context) const
{
    const ProjectAdditions additions = scanProjectSources(context.projectDir, indexOfInstalledQt(context));
    // The run uses the same qmake that was asked for the index, so the modules match the Qt that
    // generates the project. The translation is looked up by the context and the exact text,
    // trailing blank included; changing either loses it.
    return {context.platform.qtTool(context.qtBinDir, QStringLiteral("qmake")),
            projectFileArguments(context.qtVersion, additions),
            QCoreApplication::translate("TessalyWindow", "Creation of the project file ") + projectFile(context)};
}

// Every build carries debug information, as a CMake project's Debug builds do,
// so that Debug stops at a breakpoint on the first try; given on qmake's
// command line, which its Makefile keeps for the runs it makes itself, and
// not written into the user's project file.
ToolRun QmakeProject::configureRun(const ProjectContext &context) const
{
    return {context.platform.qtTool(context.qtBinDir, QStringLiteral("qmake")), {QStringLiteral("CONFIG+=debug")},
            QCoreApplication::translate("TessalyWindow", "Creation of the file ") + context.path(QStringLiteral("Makefile"))};
}

bool QmakeProject::isConfigured(const ProjectContext &context) const
{
    // Only the file's presence counts: a Makefile older than the project file still answers true.
    return QFile::exists(context.path(QStringLiteral("Makefile")));
}

ToolRun QmakeProject::buildRun(const ProjectContext &context) const
{
    return {context.platform.buildProgram(context.comspec), context.platform.buildArguments(context.qtBinDir),
            QCoreApplication::translate("TessalyWindow", "Building the project ") + context.projectName + QCoreApplication::translate("TessalyWindow", " - Creating the project exe file ")
                + executable(context)};
}

// The note pointer is ignored, so a caller's string keeps what it held.
QString QmakeProject::executable(const ProjectContext &context, QString *) const
{
    return context.platform.executable(context.projectDir, context.projectName);
}

QString QmakeProject::runFolder(const ProjectContext &context) const
{
    return context.projectDir;
}

ToolRun QmakeProject::translationsRun(const ProjectContext &context) const
{
    // lupdate learns from the project file which sources to read and which .ts files to update, so
    // that file has to exist before this run.
    return {context.platform.qtTool(context.qtBinDir, QStringLiteral("lupdate")),
            {QStringLiteral("-verbose"), projectFile(context)},
            QCoreApplication::translate("TessalyWindow", "Generating or Updating translation files for ") + context.projectName};
}
