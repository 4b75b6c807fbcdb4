/*
 * Finds out which files make up a project and puts each into a group such as sources, headers or
 * forms. readProjectFiles() asks the build system first: the reply CMake left in the build folder,
 * or the qmake project file, read by a small interpreter of qmake's language. Either gives an
 * empty list when its input cannot be read, and that emptiness is the signal to walk the project
 * folder instead. All three ways end in sortedOnce(), so the order in which files are appended
 * decides the group of a path found twice. Includes, subprojects and subfolders are followed
 * recursively, each under a depth limit.
 */
#include "project/projectfiles.h"

#include "project/cmakeproject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// Judges by the path's text alone; the file need not exist. Either the name has the mark of moc,
// uic or rcc, or a folder above it ends in "_autogen": "out/app_autogen/include/x.h" is generated
// by its second folder.
bool isGeneratedFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1String("moc_")) || name.startsWith(QLatin1String("ui_"))
        || name.startsWith(QLatin1String("qrc_")) || name.endsWith(QLatin1String(".moc")))
        return true;
    const QStringList folders = QFileInfo(path).path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return std::any_of(folders.cbegin(), folders.cend(),
                       [](const QString &folder) { return folder.endsWith(QLatin1String("_autogen")); });
}

// Only the text after the last dot counts, in lower case: "view.test.CPP" gives "cpp" and so
// Sources. A name without a suffix, such as "Makefile", falls through to Other.
ProjectFile::Group groupOfFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    static const QSet<QString> sources{QStringLiteral("cpp"), QStringLiteral("cc"), QStringLiteral("cxx"),
                                       QStringLiteral("c"),   QStringLiteral("c++"), QStringLiteral("mm"),
                                       QStringLiteral("m")};
    static const QSet<QString> headers{QStringLiteral("h"),   QStringLiteral("hh"), QStringLiteral("hpp"),
                                       QStringLiteral("hxx"), QStringLiteral("h++"), QStringLiteral("inl")};
    if (sources.contains(suffix))
        return ProjectFile::Sources;
    if (headers.contains(suffix))
        return ProjectFile::Headers;
    if (suffix == QLatin1String("ui"))
        return ProjectFile::Forms;
    if (suffix == QLatin1String("qrc"))
        return ProjectFile::Resources;
    if (suffix == QLatin1String("ts"))
        return ProjectFile::Translations;
    return ProjectFile::Other;
}

namespace {

// Sorted by path, each path once: the first group given to it stays.
QList<ProjectFile> sortedOnce(QList<ProjectFile> files)
{
    // The sort must be stable: std::unique keeps the first of equal neighbours, which is then the
    // first one appended. A file named in both SOURCES and DISTFILES stays in Sources because
    // SOURCES is read earlier.
    std::stable_sort(files.begin(), files.end(),
                     [](const ProjectFile &a, const ProjectFile &b) { return a.path < b.path; });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const ProjectFile &a, const ProjectFile &b) { return a.path == b.path; }),
                files.end());
    return files;
}

// Reads qmake's language far enough to know the values of its variables.
class QmakeReader
{
public:
    // One table for the project file and all its includes, so an included file sees and changes
    // what was set before it.
    QHash<QString, QStringList> variables;
    QStringList filesRead; // the project file and the files it included
    // Has to be set before read(), since builtIn() answers _PRO_FILE_ and _PRO_FILE_PWD_ from it.
    QString proFile;

    // Joins physical lines into statements and runs each in file order. `folder` is that of the
    // file being read and becomes $$PWD; `depth` counts the includes above it. The lines "SOURCES
    // = a.cpp \" and "b.cpp" become one statement with both names.
    void read(const QString &text, const QString &folder, int depth)
    {
        QString statement;
        bool continuing = false;
        for (const QString &physical : text.split(QLatin1Char('\n'))) {
            QString line = withoutComment(physical);
            // Tells a line holding just a comment from a blank one. The comment is skipped inside
            // a continued statement, while a blank line has no backslash and so ends it.
            const bool commentOnly = line.trimmed().isEmpty() && physical.contains(QLatin1Char('#'));
            // A comment inside a continued statement leaves it going on.
            if (continuing && commentOnly)
                continue;
            // Trimming comes before the test for the backslash, so blanks or a carriage return
            // after it do not hide the continuation.
            line = line.trimmed();
            continuing = line.endsWith(QLatin1Char('\\'));
            if (continuing)
                line.chop(1);
            statement += line + QLatin1Char(' ');
            if (continuing)
                continue;
            run(statement, folder, depth);
            statement.clear();
        }
        // Runs what is left when the last line of the text ends in a backslash; otherwise the
        // statement is empty here and nothing happens.
        run(statement, folder, depth);
    }

private:
    // A "#" between double quotes is part of the value, so quotes are counted up to it.
    static QString withoutComment(const QString &line)
    {
        bool quoted = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) == QLatin1Char('"'))
                quoted = !quoted;
            else if (line.at(i) == QLatin1Char('#') && !quoted)
                return line.left(i);
        }
        return line;
    }

    // A statement may hold scopes' braces: each piece between them is a statement of its own.
    void run(const QString &statement, const QString &folder, int depth)
    {
        // For "win32 { SOURCES += a.cpp }" the pieces are "win32", "SOURCES += a.cpp" and an empty
        // one. The condition has no "=" and is passed over, so scopes are not evaluated: the
        // assignments of every branch are carried out, in the order written. This is also why a
        // scope spread over several lines needs no state kept between statements.
        QString piece;
        bool quoted = false;
        bool reference = false; // inside $${NAME}
        for (const QChar c : statement) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            // The braces of $${NAME} belong to the word and stay in the piece; without this test
            // they would split the statement in the middle of a name.
            if (c == QLatin1Char('{') && piece.endsWith(QLatin1String("$$")))
                reference = true;
            else if (c == QLatin1Char('}') && reference)
                reference = false;
            else if (!quoted && (c == QLatin1Char('{') || c == QLatin1Char('}'))) {
                runOne(piece.trimmed(), folder, depth);
                piece.clear();
                continue;
            }
            piece += c;
        }
        runOne(piece.trimmed(), folder, depth);
    }

    // Carries out one assignment or one include(); any other statement, such as a bare condition
    // or a function call, has no effect.
    void runOne(const QString &statement, const QString &folder, int depth)
    {
        if (statement.isEmpty())
            return;
        static const QRegularExpression include(QStringLiteral("(?:^|[:\\s])include\\s*\\(([^)]*)\\)"));
        const qsizetype equals = statement.indexOf(QLatin1Char('='));
        if (equals < 0) {
            const QRegularExpressionMatch match = include.match(statement);
            // The depth limit bounds chains of includes, and filesRead below stops a file from
            // being read twice, which also breaks circles.
            if (match.hasMatch() && depth < 8) {
                const QStringList names = values(match.captured(1), folder);
                if (names.isEmpty())
                    return;
                // A relative include is looked up from the folder of the file that holds it, not
                // from the project file's. The cleaned path is what filesRead compares, so
                // "sub/../a.pri" and "a.pri" count as one file.
                const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(names.first()));
                QFile file(path);
                if (filesRead.contains(path) || !file.open(QIODevice::ReadOnly))
                    return;
                filesRead << path;
                read(QString::fromUtf8(file.readAll()), QFileInfo(path).absolutePath(), depth + 1);
            }
            return;
        }
        QString op = QStringLiteral("=");
        qsizetype nameEnd = equals;
        // In "SOURCES += a.cpp" the "=" is at 9 and the "+" at 8, so the operator is the two
        // characters from 8 and the name ends before them. "~=" is recognised too, to keep the "~"
        // out of the name, but changes no value below.
        if (equals > 0 && QStringLiteral("+-*~").contains(statement.at(equals - 1))) {
            op = statement.mid(equals - 1, 2);
            nameEnd = equals - 1;
        }
        // "unix:SOURCES" or "contains(A, b):SOURCES": the variable follows the last colon.
        QString name = statement.left(nameEnd).trimmed();
        // Without a colon lastIndexOf() gives -1, and mid(0) keeps the whole name.
        name = name.mid(name.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
        // Dots are allowed because subprojectFiles() looks up names such as "app.file". An "="
        // inside a function call, as in "contains(A, b=c)", leaves a name that fails here, and the
        // statement is dropped.
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
        if (!identifier.match(name).hasMatch())
            return;
        // Evaluated before the variable is touched, so "A = $$A b" still sees the old value of A.
        const QStringList given = values(statement.mid(equals + 1), folder);
        QStringList &list = variables[name];
        if (op == QLatin1String("=")) {
            list = given;
        } else if (op == QLatin1String("+=")) {
            list += given;
        } else if (op == QLatin1String("*=")) {
            for (const QString &value : given)
                if (!list.contains(value))
                    list << value;
        } else if (op == QLatin1String("-=")) {
            for (const QString &value : given)
                list.removeAll(value);
        }
    }

    // The words of a value, quotes taken off, variables put in.
    QStringList values(const QString &text, const QString &folder) const
    {
        // Splits at blanks outside quotes: "my file.cpp" in quotes followed by b.cpp gives two
        // words. A quote alone starts a word, so a pair of quotes with nothing between them yields
        // an empty word, not none.
        QStringList words;
        QString word;
        bool quoted = false;
        bool inWord = false;
        auto finish = [&] {
            // expanded() may return several words or none, so the number of words can differ from
            // what was written.
            if (inWord)
                words += expanded(word, folder);
            word.clear();
            inWord = false;
        };
        for (const QChar c : text) {
            if (c == QLatin1Char('"')) {
                quoted = !quoted;
                inWord = true;
            } else if (c.isSpace() && !quoted) {
                finish();
            } else {
                word += c;
                inWord = true;
            }
        }
        finish();
        return words;
    }

    // Empty for a name that is not built in; the callers then look among the variables. In
    // /p/sub/x.pri included from /p/app.pro, PWD is /p/sub while _PRO_FILE_PWD_ is /p.
    QString builtIn(const QString &name, const QString &folder) const
    {
        if (name == QLatin1String("PWD") || name == QLatin1String("OUT_PWD"))
            return folder;
        if (name == QLatin1String("_PRO_FILE_PWD_"))
            return QFileInfo(proFile).absolutePath();
        if (name == QLatin1String("_PRO_FILE_"))
            return proFile;
        return QString();
    }

    // $$NAME and $${NAME}; a word that is only a variable of several values is
    // that many words. What is not a plain variable ($$[QT_...], $$(ENV),
    // $$function()) stays as written.
    QStringList expanded(const QString &word, const QString &folder) const
    {
        // The lookahead refuses a name followed by "(" and also any shortened match of it: without
        // the name characters in it, "$$files(" would match as "$$file". Dots belong to a name, so
        // a suffix after a variable needs the braced form, "$${NAME}.cpp".
        static const QRegularExpression reference(QStringLiteral("\\$\\$(?:\\{([A-Za-z_][A-Za-z0-9_.]*)\\}|([A-Za-z_][A-Za-z0-9_.]*)(?![A-Za-z0-9_.(]))"));
        const QRegularExpressionMatch whole = reference.match(word);
        // An unset variable standing alone gives no word at all, so it adds no empty file name to
        // a list.
        if (whole.hasMatch() && whole.capturedStart() == 0 && whole.capturedLength() == word.size()) {
            const QString name = whole.captured(1).isEmpty() ? whole.captured(2) : whole.captured(1);
            const QString value = builtIn(name, folder);
            return value.isEmpty() ? variables.value(name) : QStringList{value};
        }
        // Within a longer word the values are joined by spaces and the result stays one word: with
        // PWD being /p, "$$PWD/main.cpp" becomes "/p/main.cpp".
        QString result;
        qsizetype at = 0;
        QRegularExpressionMatchIterator it = reference.globalMatch(word);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            result += QStringView(word).mid(at, match.capturedStart() - at);
            const QString name = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            const QString value = builtIn(name, folder);
            result += value.isEmpty() ? variables.value(name).join(QLatin1Char(' ')) : value;
            at = match.capturedEnd();
        }
        result += QStringView(word).mid(at);
        return {result};
    }
};

// An unreadable file or invalid JSON gives an empty object, so callers see missing values and need
// no error path of their own.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

QHash<QString, QStringList> readQmakeVariables(const QString &text, const QString &folder, const QString &proFile)
{
    QmakeReader reader;
    // The made-up name only serves the _PRO_FILE_ variables; it is never opened.
    reader.proFile = proFile.isEmpty() ? folder + QLatin1String("/project.pro") : proFile;
    reader.read(text, folder, 0);
    return reader.variables;
}

namespace {

// Declared ahead because it and subprojectFiles() call each other.
QList<ProjectFile> qmakeFiles(const QString &proFile, int depth);

// The project files a subdirs project names: "app" is app/app.pro, "lib.pro" a
// file, "app.file = path" the file given.
QList<ProjectFile> subprojectFiles(const QHash<QString, QStringList> &variables, const QString &folder, int depth)
{
    QList<ProjectFile> files;
    // The depth limit ends the recursion when projects name each other in a circle; the repeated
    // files are removed by sortedOnce().
    if (depth >= 8 || !variables.value(QStringLiteral("TEMPLATE")).contains(QLatin1String("subdirs")))
        return files;
    const QDir top(folder);
    for (const QString &entry : variables.value(QStringLiteral("SUBDIRS"))) {
        QString path;
        const QStringList given = variables.value(entry + QLatin1String(".file"));
        const QStringList subdir = variables.value(entry + QLatin1String(".subdir"));
        if (!given.isEmpty())
            path = given.first();
        else if (entry.endsWith(QLatin1String(".pro")))
            path = entry;
        else {
            const QString dir = subdir.isEmpty() ? entry : subdir.first();
            // The project file bears the name of the last folder: "src/app" becomes
            // "src/app/app.pro".
            path = dir + QLatin1Char('/') + QFileInfo(dir).fileName() + QLatin1String(".pro");
        }
        files += qmakeFiles(QDir::cleanPath(top.absoluteFilePath(path)), depth + 1);
    }
    return files;
}

} // namespace

QList<ProjectFile> qmakeProjectFiles(const QString &proFile)
{
    return qmakeFiles(proFile, 0);
}

namespace {

QList<ProjectFile> qmakeFiles(const QString &proFile, int depth)
{
    QFile file(proFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString path = QDir::cleanPath(QFileInfo(proFile).absoluteFilePath());
    const QString folder = QFileInfo(path).absolutePath();
    QmakeReader reader;
    reader.proFile = path;
    // Entered before reading, so that an include of the project file itself is refused. It also
    // puts the file in the result: a project file that could be opened never gives an empty list.
    reader.filesRead << path;
    reader.read(QString::fromUtf8(file.readAll()), folder, 0);

    QList<ProjectFile> files;
    const QList<std::pair<const char *, ProjectFile::Group>> lists{
        {"SOURCES", ProjectFile::Sources},     {"HEADERS", ProjectFile::Headers},
        {"FORMS", ProjectFile::Forms},         {"RESOURCES", ProjectFile::Resources},
        {"TRANSLATIONS", ProjectFile::Translations}, {"OTHER_FILES", ProjectFile::Other},
        {"DISTFILES", ProjectFile::Other}};
    // qmake takes the relative names of every file it reads from the project file's folder.
    const QDir top(folder);
    // A value still holding "$$" could not be resolved and names no file; an empty one would
    // resolve to the folder itself. Whether the file exists is not checked.
    for (const auto &[name, group] : lists)
        for (const QString &value : reader.variables.value(QLatin1String(name)))
            if (!value.contains(QLatin1String("$$")) && !value.isEmpty())
                files << ProjectFile{QDir::cleanPath(top.absoluteFilePath(value)), group};
    for (const QString &read : std::as_const(reader.filesRead))
        files << ProjectFile{read, ProjectFile::Other};
    files += subprojectFiles(reader.variables, folder, depth);
    return sortedOnce(files);
}

} // namespace

// Follows the reply from its index to the codemodel and on to one JSON file per target. The result
// is empty when there is no index or codemodel, or when the reply was written for another build
// folder.
QList<ProjectFile> cmakeProjectFiles(const QString &buildFolder)
{
    const QDir replies(buildFolder + QLatin1String("/.cmake/api/v1/reply"));
    // Index names hold their time of writing: the last in name order is the newest.
    const QStringList indexes = replies.entryList({QStringLiteral("index-*.json")}, QDir::Files, QDir::Name);
    if (indexes.isEmpty())
        return {};
    const QJsonObject index = readJson(replies.filePath(indexes.last()));
    const QString codemodelFile = index.value(QLatin1String("reply")).toObject().value(QLatin1String("codemodel-v2"))
                                      .toObject().value(QLatin1String("jsonFile")).toString();
    if (codemodelFile.isEmpty())
        return {};
    const QJsonObject codemodel = readJson(replies.filePath(codemodelFile));
    const QJsonObject paths = codemodel.value(QLatin1String("paths")).toObject();
    // A reply copied along with another tree names that tree's files.
    const QString written = QFileInfo(paths.value(QLatin1String("build")).toString()).canonicalFilePath();
    const QString build = QFileInfo(buildFolder).canonicalFilePath();
    // canonicalFilePath() is empty for a folder that does not exist; without the first test two
    // missing folders would count as the same.
    if (written.isEmpty() || written != build)
        return {};
    const QDir source(paths.value(QLatin1String("source")).toString());
    // Only the first configuration is read, also where the generator wrote several. With none, the
    // object is empty and the loops below do nothing.
    const QJsonObject configuration = codemodel.value(QLatin1String("configurations")).toArray().first().toObject();

    QList<ProjectFile> files;
    for (const QJsonValue &directory : configuration.value(QLatin1String("directories")).toArray()) {
        // The directory is relative to the top source folder, or absolute when outside it, which
        // absoluteFilePath() leaves alone. With the top at /p, "." gives /p/CMakeLists.txt after
        // cleaning.
        const QString lists = QDir::cleanPath(
            source.absoluteFilePath(directory.toObject().value(QLatin1String("source")).toString() + QLatin1String("/CMakeLists.txt")));
        if (QFileInfo(lists).isFile())
            files << ProjectFile{lists, ProjectFile::Other};
    }
    for (const QJsonValue &entry : configuration.value(QLatin1String("targets")).toArray()) {
        const QJsonObject target = readJson(replies.filePath(entry.toObject().value(QLatin1String("jsonFile")).toString()));
        for (const QJsonValue &value : target.value(QLatin1String("sources")).toArray()) {
            const QJsonObject sourceFile = value.toObject();
            if (sourceFile.value(QLatin1String("isGenerated")).toBool())
                continue;
            const QString path = QDir::cleanPath(source.absoluteFilePath(sourceFile.value(QLatin1String("path")).toString()));
            // The build folder is tested both with links resolved and as given, since a path may
            // be spelled either way. The added slash keeps "/p/build2/a.cpp" from passing as part
            // of "/p/build".
            if (path.startsWith(build + QLatin1Char('/')) || path.startsWith(buildFolder + QLatin1Char('/')))
                continue;
            files << ProjectFile{path, groupOfFile(path)};
        }
    }
    // Translations are no target's sources: the top CMakeLists.txt names them.
    QFile top(source.filePath(QStringLiteral("CMakeLists.txt")));
    if (top.open(QIODevice::ReadOnly))
        for (const QString &name : translationFilesNamed(QString::fromUtf8(top.readAll()), source.path()))
            files << ProjectFile{QDir::cleanPath(source.absoluteFilePath(name)), ProjectFile::Translations};
    return sortedOnce(files);
}

namespace {

// Appends the files of `folder` and those below it. Files 32 levels down are still taken, but
// nothing deeper.
void addFolder(const QString &folder, QList<ProjectFile> &files, int depth)
{
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList subfolders;
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString name = entry.fileName();
        // Leaves out folders such as .git as well as files; the iterator's own filter does not do
        // so on Windows, where a leading dot hides nothing.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            // Builds and links to folders (which may loop) are not the project's sources.
            if (name != QLatin1String("build") && !entry.isSymLink())
                subfolders << entry.filePath();
        } else {
            files << ProjectFile{entry.filePath(), groupOfFile(name)};
        }
    }
    if (depth < 32)
        for (const QString &subfolder : std::as_const(subfolders))
            addFolder(subfolder, files, depth + 1);
}

} // namespace

QList<ProjectFile> folderFiles(const QString &folder)
{
    QList<ProjectFile> files;
    // Starting from an absolute, clean path makes every path found below it absolute too.
    addFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), files, 0);
    return sortedOnce(files);
}

// `origin` tells the caller where the list came from, and always matches the list returned.
ProjectFiles readProjectFiles(const QString &folder, const QString &kind, const QString &projectFile,
                              const QString &buildFolder)
{
    ProjectFiles result;
    if (kind == QLatin1String("CMake") && !buildFolder.isEmpty()) {
        result.files = cmakeProjectFiles(buildFolder);
        result.origin = ProjectFilesOrigin::CMakeReply;
    } else if (kind == QLatin1String("qmake") && QFileInfo(projectFile).isFile()) {
        result.files = qmakeProjectFiles(projectFile);
        result.origin = ProjectFilesOrigin::QmakeProject;
    }
    // Reached with an empty list for any other kind of project, for a CMake project without a
    // usable reply and for a qmake project file that cannot be opened. The origin set above is
    // then replaced.
    if (result.files.isEmpty()) {
        result.files = folderFiles(folder);
        result.origin = ProjectFilesOrigin::Folder;
    }
    return result;
}
