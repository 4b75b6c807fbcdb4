/*
 * Makes the command lines that configure, build and translate a CMake project, and learns about
 * the project from the files CMake leaves in its build folder. Configuring first puts a file API
 * query there, which CMake answers with JSON files; readCMakeReply gathers those into a CMakeModel
 * that gives the program, the project's name and the targets. Nothing is kept between calls: the
 * disk is read again for every question, so answers follow the latest configuration. Without a
 * translation target, the text of CMakeLists.txt itself is split into arguments to find the .ts
 * files it names.
 */
#include "project/cmakeproject.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A file that cannot be opened or parsed gives an empty object. Looking up a key in that gives
// empty values in turn, so callers can follow a chain of keys and test only the string at its end.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Both paths begin with a slash because they are appended directly to the build folder's path.
const QString queryFolder = QStringLiteral("/.cmake/api/v1/query");
const QString replyFolder = QStringLiteral("/.cmake/api/v1/reply");

} // namespace

bool CMakeModel::hasTarget(const QString &name) const
{
    for (const Target &target : targets)
        if (target.name == name)
            return true;
    return false;
}

// A target counts only when the target it serves is there too: "app_autogen" is listed if "app"
// exists, while a lone "tools_autogen" is taken for the project's own target and left out.
QStringList CMakeModel::generatorTargets() const
{
    static const QString suffix = QStringLiteral("_autogen");
    QStringList names;
    for (const Target &target : targets)
        if (target.name.endsWith(suffix) && hasTarget(target.name.chopped(suffix.size())))
            names << target.name;
    return names;
}

// The program named like the project wins, else the first one listed. With "tool" and "app" in
// project "app", the result is the artifact of "app" and chosenAmong receives "tool, app". With
// one program or none, chosenAmong is left untouched, so the caller must pass an empty string to
// tell the cases apart.
QString CMakeModel::executable(QString *chosenAmong) const
{
    QList<Target> programs;
    for (const Target &target : targets)
        if (target.type == QLatin1String("EXECUTABLE") && !target.artifact.isEmpty())
            programs << target;
    if (programs.isEmpty())
        return {};
    // Points into the local list, which must not change until the artifact has been copied out by
    // the return.
    const Target *chosen = &programs.first();
    for (const Target &program : programs)
        if (program.name == projectName)
            chosen = &program;
    if (chosenAmong && programs.size() > 1) {
        QStringList names;
        for (const Target &program : programs)
            names << program.name;
        *chosenAmong = names.join(QLatin1String(", "));
    }
    return chosen->artifact;
}

// Follows the reply from file to file: the newest index names the codemodel file, which names one
// file for each target. When the index or the codemodel name is missing, the model comes back
// empty, and its empty buildFolder makes isReplyOf refuse it.
CMakeModel readCMakeReply(const QString &buildFolder)
{
    CMakeModel model;
    const QDir replies(buildFolder + replyFolder);
    // Index names hold their time of writing: the last in name order is the newest.
    const QStringList indexes = replies.entryList({QStringLiteral("index-*.json")}, QDir::Files, QDir::Name);
    if (indexes.isEmpty())
        return model;
    const QJsonObject index = readJson(replies.filePath(indexes.last()));
    const QString codemodelFile =
        index.value(QLatin1String("reply")).toObject().value(QLatin1String("codemodel-v2")).toObject().value(QLatin1String("jsonFile")).toString();
    if (codemodelFile.isEmpty())
        return model;
    const QJsonObject codemodel = readJson(replies.filePath(codemodelFile));
    model.buildFolder = codemodel.value(QLatin1String("paths")).toObject().value(QLatin1String("build")).toString();
    // Only the first configuration is read. On an empty array, first() gives an undefined value,
    // which ends as empty strings and no targets.
    const QJsonObject configuration = codemodel.value(QLatin1String("configurations")).toArray().first().toObject();
    model.projectName = configuration.value(QLatin1String("projects")).toArray().first().toObject().value(QLatin1String("name")).toString();
    for (const QJsonValue &entry : configuration.value(QLatin1String("targets")).toArray()) {
        const QJsonObject summary = entry.toObject();
        CMakeModel::Target target;
        target.name = summary.value(QLatin1String("name")).toString();
        const QJsonObject details = readJson(replies.filePath(summary.value(QLatin1String("jsonFile")).toString()));
        target.type = details.value(QLatin1String("type")).toString();
        // Targets that make no file have no artifacts; theirs stays empty, and
        // CMakeModel::executable passes over them.
        const QString artifact =
            details.value(QLatin1String("artifacts")).toArray().first().toObject().value(QLatin1String("path")).toString();
        // Artifacts are named from the top of the build folder unless absolute.
        if (!artifact.isEmpty())
            target.artifact = QDir::isAbsolutePath(artifact) ? artifact : buildFolder + QLatin1Char('/') + artifact;
        model.targets << target;
    }
    return model;
}

// Cache entries are written NAME:TYPE=value. For CMAKE_BUILD_TYPE, 16 characters long, the line
// "CMAKE_BUILD_TYPE:STRING=Debug" has its colon at 16 and its equals sign at 23, and gives
// "Debug". A missing entry and an empty one both give an empty string.
QString cacheValue(const QByteArray &cache, const QString &name)
{
    const QByteArray key = name.toUtf8();
    for (const QByteArray &line : cache.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const qsizetype equals = line.indexOf('=');
        // The colon must stand right after the name, so that a longer name with the same beginning
        // does not match.
        if (colon == key.size() && line.startsWith(key) && equals > colon)
            return QString::fromUtf8(line.mid(equals + 1).trimmed());
    }
    return QString();
}

// A build folder that was copied or moved still holds the reply written for its old place.
// Canonical paths are compared so that symbolic links do not matter; they are empty for a folder
// that does not exist, and two such folders must not pass as equal.
bool isReplyOf(const CMakeModel &model, const QString &buildFolder)
{
    const QString written = QFileInfo(model.buildFolder).canonicalFilePath();
    return !written.isEmpty() && written == QFileInfo(buildFolder).canonicalFilePath();
}

namespace {

// The length of the bracket that opens at `at` ("[[", "[=[", "[==[" ...), or 0.
qsizetype bracketOpening(const QString &text, qsizetype at)
{
    if (at >= text.size() || text.at(at) != QLatin1Char('['))
        return 0;
    qsizetype end = at + 1;
    while (end < text.size() && text.at(end) == QLatin1Char('='))
        ++end;
    // For "[==[" at 0, end stops at 3 and the length is 4. A "[" or "[=" with no second bracket
    // gives 0 and is read as ordinary text.
    return end < text.size() && text.at(end) == QLatin1Char('[') ? end + 1 - at : 0;
}

// Where the text of a bracket that opened with `length` characters ends: the
// index of its closing bracket, or the end of the text.
qsizetype bracketClosing(const QString &text, qsizetype from, qsizetype length)
{
    // The opening's length less its two brackets is the number of equals signs: 4 gives "]==]".
    // The closing is thus as long as the opening, and callers skip it by adding that same length.
    const QString closing = QLatin1Char(']') + QString(length - 2, QLatin1Char('=')) + QLatin1Char(']');
    const qsizetype at = text.indexOf(closing, from);
    return at < 0 ? text.size() : at;
}

// The arguments of a CMakeLists.txt as CMake separates them, without its
// comments: a quoted or bracketed argument is one, blanks and all. Escapes
// are kept as written, which leaves a backslash in the argument.
QStringList cmakeArguments(const QString &text)
{
    QStringList arguments;
    QString argument;
    bool inArgument = false;
    // The flag, not the text, says whether there is an argument, so that an empty "" still counts
    // as one.
    auto finish = [&] {
        if (inArgument)
            arguments << argument;
        argument.clear();
        inArgument = false;
    };
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')')) {
            finish();
            ++i;
        } else if (c == QLatin1Char('#')) {
            finish();
            const qsizetype bracket = bracketOpening(text, i + 1);
            if (bracket > 0) {
                const qsizetype close = bracketClosing(text, i + 1 + bracket, bracket);
                // When the bracket is never closed, this lands beyond the end of the text, which
                // simply ends the loop.
                i = close + bracket;
            } else {
                const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), i);
                i = lineEnd < 0 ? text.size() : lineEnd;
            }
        } else if (!inArgument && c == QLatin1Char('"')) {
            inArgument = true;
            ++i;
            while (i < text.size() && text.at(i) != QLatin1Char('"')) {
                // The backslash is copied together with the character after it, so that an escaped
                // quote does not end the argument.
                if (text.at(i) == QLatin1Char('\\') && i + 1 < text.size())
                    argument += text.at(i++);
                argument += text.at(i++);
            }
            ++i;
            finish();
        } else if (!inArgument && bracketOpening(text, i) > 0) {
            const qsizetype bracket = bracketOpening(text, i);
            const qsizetype close = bracketClosing(text, i + bracket, bracket);
            argument = text.mid(i + bracket, close - i - bracket);
            inArgument = true;
            i = close + bracket;
            finish();
        } else {
            // Quotes and brackets open an argument only at its start; inside an unquoted one they
            // are plain characters.
            argument += c;
            inArgument = true;
            ++i;
        }
    }
    finish();
    return arguments;
}

} // namespace

// Names are returned as written, relative to the folder, each once and in the order of their first
// mention. Command names and keywords also come out of cmakeArguments, but the .ts ending filters
// them out.
QStringList translationFilesNamed(const QString &cmakeLists, const QString &folder)
{
    QStringList files;
    const QDir top(folder);
    for (const QString &argument : cmakeArguments(cmakeLists)) {
        // A list in one argument ("a.ts;b.ts") names each of its elements.
        for (const QString &name : argument.split(QLatin1Char(';'))) {
            if (!name.endsWith(QLatin1String(".ts")) || name == QLatin1String(".ts") || files.contains(name))
                continue;
            // A variable, a pattern or an escape stands for names lupdate
            // would take literally; an absolute name is not the project's.
            static const QRegularExpression uncertain(QStringLiteral("[$*?\\[\\]\\\\]"));
            if (name.contains(uncertain) || QDir::isAbsolutePath(name))
                continue;
            // The file is there, or lupdate would make it in a folder that is.
            const QFileInfo file(top.filePath(name));
            // A folder that happens to be called something.ts is refused, and so is
            // "i18n/app_fr.ts" while there is no i18n folder.
            if (file.isFile() || (!file.exists() && QFileInfo(file.absolutePath()).isDir()))
                files << name;
        }
    }
    return files;
}

QString CMakeProject::kind() const
{
    return QStringLiteral("CMake");
}

QString CMakeProject::buildFolder(const ProjectContext &context)
{
    return context.path(QStringLiteral("build"));
}

QString CMakeProject::projectFile(const ProjectContext &context) const
{
    return context.path(QStringLiteral("CMakeLists.txt"));
}

// This does more than compose a command: it creates the build folder and the query in it, so the
// user must have agreed about a foreignFolder before it is called.
ToolRun CMakeProject::configureRun(const ProjectContext &context) const
{
    const QString build = buildFolder(context);
    // Asking CMake's file API for the code model, before configuring, makes it
    // write down the targets and the programs they make.
    QDir().mkpath(build + queryFolder);
    // The query is an empty file whose name alone is the request; opening it for writing creates
    // it.
    QFile query(build + queryFolder + QLatin1String("/codemodel-v2"));
    (void)query.open(QIODevice::WriteOnly);

    QStringList arguments{QStringLiteral("-S"), context.projectDir, QStringLiteral("-B"), build};
    // A folder configured before keeps its generator: CMake refuses another.
    if (!QFile::exists(build + QLatin1String("/CMakeCache.txt"))) {
        // program() returns the bare name when nothing is found on the tools' PATH, so an absolute
        // path means that ninja is there.
        const QString ninja = context.program(QStringLiteral("ninja"));
        arguments << QStringLiteral("-G")
                  << (QFileInfo(ninja).isAbsolute() ? QStringLiteral("Ninja") : QStringLiteral("Unix Makefiles"));
    }
    // A folder the user configured keeps the build type and the Qt chosen there.
    QFile cacheFile(build + QLatin1String("/CMakeCache.txt"));
    const QByteArray cache = cacheFile.open(QIODevice::ReadOnly) ? cacheFile.readAll() : QByteArray();
    // A -D option would replace the cached value, so it is passed only where the cache has none. A
    // new folder has no cache and gets both options.
    if (cacheValue(cache, QStringLiteral("CMAKE_BUILD_TYPE")).isEmpty())
        arguments << QStringLiteral("-DCMAKE_BUILD_TYPE=Debug");
    if (cacheValue(cache, QStringLiteral("CMAKE_PREFIX_PATH")).isEmpty())
        arguments << QStringLiteral("-DCMAKE_PREFIX_PATH=") + context.qtDir;
    // The compilation database, for the code model.
    arguments << QStringLiteral("-DCMAKE_EXPORT_COMPILE_COMMANDS=ON");
    return {context.program(QStringLiteral("cmake")), arguments, QCoreApplication::translate("TessalyWindow", "Configuration of the build folder ") + build};
}

QString CMakeProject::foreignFolder(const ProjectContext &context) const
{
    const QString build = buildFolder(context);
    if (QFile::exists(build + QLatin1String("/CMakeCache.txt")))
        return QString();
    // The file API query that configuring writes first is no file of the user's.
    QStringList entries = QDir(build).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    // Any other entry, hidden ones included, makes the folder the user's. A missing or empty
    // folder has no entries and needs no question.
    entries.removeOne(QStringLiteral(".cmake"));
    return entries.isEmpty() ? QString() : build;
}

// CMake answers the file API's query only when it has configured and generated
// the build folder; a cache alone may be what a failed configuration left.
bool CMakeProject::isConfigured(const ProjectContext &context) const
{
    const QString build = buildFolder(context);
    // Both tests are needed, since the reply files stay behind when only the cache is deleted.
    return QFile::exists(build + QLatin1String("/CMakeCache.txt")) && isReplyOf(readCMakeReply(build), build);
}

ToolRun CMakeProject::buildRun(const ProjectContext &context) const
{
    // Going through cmake --build leaves the choice of make or ninja to the generator the folder
    // was configured with.
    const QString build = buildFolder(context);
    return {context.program(QStringLiteral("cmake")),
            {QStringLiteral("--build"), build, QStringLiteral("--parallel"), QString::number(context.jobs)},
            QCoreApplication::translate("TessalyWindow", "Building the project ") + context.projectName + QCoreApplication::translate("TessalyWindow", " in ") + build};
}

QString CMakeProject::executable(const ProjectContext &context, QString *note) const
{
    const QString build = buildFolder(context);
    const CMakeModel model = readCMakeReply(build);
    // Artifacts are joined to the folder asked about, not to the one the reply names, so a reply
    // from elsewhere could point at a program that was never built here.
    if (!isReplyOf(model, build))
        return QString();
    QString among;
    const QString program = model.executable(&among);
    if (note && !among.isEmpty())
        *note = QCoreApplication::translate("TessalyWindow", "Several programs (%1): running %2").arg(among, QFileInfo(program).fileName());
    return program;
}

QString CMakeProject::runFolder(const ProjectContext &context) const
{
    return buildFolder(context);
}

QString CMakeProject::reportedName(const ProjectContext &context) const
{
    return readCMakeReply(buildFolder(context)).projectName;
}

ToolRun CMakeProject::translationsRun(const ProjectContext &context) const
{
    const QString build = buildFolder(context);
    // Qt's own CMake commands for translations define a target of this name; it knows the
    // project's sources and .ts files better than the search below.
    if (readCMakeReply(build).hasTarget(QStringLiteral("update_translations")))
        return {context.program(QStringLiteral("cmake")),
                {QStringLiteral("--build"), build, QStringLiteral("--target"), QStringLiteral("update_translations")},
                QCoreApplication::translate("TessalyWindow", "Generating or Updating translation files for ") + context.projectName};

    QFile lists(projectFile(context));
    // An unreadable CMakeLists.txt counts as an empty one and ends in the same message as a file
    // that names no translations.
    const QStringList files =
        translationFilesNamed(lists.open(QIODevice::ReadOnly) ? QString::fromUtf8(lists.readAll()) : QString(),
                              context.projectDir);
    if (files.isEmpty())
        return {QString(), {}, QCoreApplication::translate("TessalyWindow", "CMakeLists.txt names no translation file (.ts)")};
    // The sources of the project, not what the builds generated in the build folder.
    QStringList arguments;
    const QDir top(context.projectDir);
    QDirIterator it(context.projectDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui"),
                                         QStringLiteral("*.qml"), QStringLiteral("*.js")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = top.relativeFilePath(file);
        // The slash matters: "build/moc_a.cpp" is left out, but "builder/a.cpp" is kept. The dot
        // leaves out hidden files and folders at the top of the project.
        if (!relative.startsWith(QLatin1String("build/")) && !relative.startsWith(QLatin1Char('.')))
            arguments << file;
    }
    // The iterator promises no order, so sorting keeps the command the same from run to run. It
    // has to come before -ts is added, because lupdate takes the names after that option as the
    // files to write.
    arguments.sort();
    arguments << QStringLiteral("-ts");
    for (const QString &file : files)
        arguments << context.path(file);
    return {context.platform.qtTool(context.qtBinDir, QStringLiteral("lupdate")), arguments,
            QCoreApplication::translate("TessalyWindow", "Generating or Updating translation files for ") + context.projectName};
}
