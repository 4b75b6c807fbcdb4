#include "codemodel/codemodel.h"

#include "codemodel/compilationdatabase.h"
#include "codemodel/makefilerecord.h"
#include "project/diagnostics.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// The file of a project's cache folder that names the project, for the
// folder to be removed once the project is gone.
const QString projectNameFile = QStringLiteral("project");

// Ends a process that leads a group of its own, and everything in the group.
void endGroup(QProcess *process)
{
#ifdef Q_OS_UNIX
    if (const qint64 group = process->processId(); group > 0)
        ::kill(-pid_t(group), SIGKILL);
#endif
    process->kill();
}

// Deletes the process once it has gone, without waiting for it.
void reapLater(QProcess *process)
{
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

} // namespace

CodeModel::CodeModel(DiagnosticsStore *store, QObject *parent) : QObject(parent), store(store)
{
    logFile = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/tessaly/clangd.log");
}

CodeModel::~CodeModel()
{
    endTools();
    qDeleteAll(clients);
}

void CodeModel::endTools()
{
    if (!make)
        return;
    make->disconnect(this);
    endGroup(make);
    reapLater(make);
    make = nullptr;
}

QString CodeModel::cacheFolderOf(const QString &folder)
{
    const QByteArray path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()).toUtf8();
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QLatin1String("/tessaly/compile-commands/")
           + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

QString CodeModel::projectCache(const QString &root)
{
    // The database, the index clangd keeps beside it and the Makefile's
    // record, out of the user's folders.
    removeStaleCaches();
    const QString folder = cacheFolderOf(root);
    QDir().mkpath(folder);
    QFile name(folder + QLatin1Char('/') + projectNameFile);
    if (name.open(QIODevice::WriteOnly))
        name.write(root.toUtf8());
    return folder;
}

void CodeModel::removeStaleCaches()
{
    if (cachesCleaned)
        return;
    cachesCleaned = true;
    const QDir caches(QFileInfo(cacheFolderOf(QStringLiteral("/"))).absolutePath());
    for (const QFileInfo &entry : caches.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFile name(entry.filePath() + QLatin1Char('/') + projectNameFile);
        const QString project = name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.read(65536)) : QString();
        if (project.isEmpty() || !QFileInfo(project).isDir() || cacheFolderOf(project) != entry.filePath())
            QDir(entry.filePath()).removeRecursively();
    }
}

bool CodeModel::isCodeFile(const QString &file)
{
    static const QStringList suffixes{QStringLiteral("c"),   QStringLiteral("cpp"), QStringLiteral("cxx"),
                                      QStringLiteral("cc"),  QStringLiteral("c++"), QStringLiteral("h"),
                                      QStringLiteral("hpp"), QStringLiteral("hxx"), QStringLiteral("hh")};
    return suffixes.contains(QFileInfo(file).suffix().toLower());
}

void CodeModel::setProgram(bool use, const QString &path)
{
    // The same choice again must not stop servers that are working.
    if (use == enabled && path == program)
        return;
    enabled = use;
    program = path;
    // Another program may be missing too, so the hint may be given once more.
    hinted = false;
    stopAll();
}

void CodeModel::setProject(const QString &folder, const QString &kind, const QStringList &variables)
{
    const QString root = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    environment = variables;
    if (root == projectFolder && kind == projectKind)
        return;
    endTools();
    projectFolder = root;
    projectKind = kind;
    reached.clear();
    // Every server goes, the one of files outside a project too: a document
    // opened before its project was chosen moves to the project's server,
    // and each document is told again to the server of its new root.
    if (!clients.isEmpty())
        stopAll();
}

void CodeModel::stopAll()
{
    for (CodeModelClient *client : std::as_const(clients)) {
        client->stop();
        client->deleteLater();
    }
    clients.clear();
    store->clear(DiagnosticSource::CodeModel);
    emit reset();
}

QString CodeModel::rootOf(const QString &file) const
{
    if (projectFolder.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (path.startsWith(projectFolder + QLatin1Char('/')))
        return projectFolder;
    return reached.value(path);
}

bool CodeModel::takeReached(const QString &file, const QString &from)
{
    const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
    if (projectFolder.isEmpty() || rootOf(from) != projectFolder || path.startsWith(projectFolder + QLatin1Char('/')))
        return false;
    reached.insert(path, projectFolder);
    return true;
}

QString CodeModel::programPath() const
{
    const QString name = program.isEmpty() ? QStringLiteral("clangd") : program;
    // An absolute path is taken as it is or refused, with no second try on PATH; an empty result
    // means that no server can be started.
    if (QFileInfo(name).isAbsolute())
        return QFileInfo(name).isExecutable() ? name : QString();
    return QStandardPaths::findExecutable(name);
}

void CodeModel::hintOnce()
{
    if (hinted)
        return;
    hinted = true;
    // A program of the user's choosing is there to be mended, not installed.
    if (!program.isEmpty())
        emit hint(tr("The clangd program set in Preferences could not be started: %1").arg(program));
    else
        emit hint(tr("clangd would add live errors, completion and navigation: install the package clangd."));
}

CodeModelClient *CodeModel::clientOf(const QString &file) const
{
    // Looks for the document itself rather than its root, so the answer is the client that was
    // really told of it, even if the project has changed since.
    for (CodeModelClient *client : clients)
        if (client->hasDocument(file))
            return client->isOff() ? nullptr : client;
    return nullptr;
}

CodeModelClient *CodeModel::clientFor(const QString &file)
{
    if (!enabled || !isCodeFile(file))
        return nullptr;
    const QString root = rootOf(file);
    if (CodeModelClient *client = clients.value(root))
        return client->isOff() ? nullptr : client;
    const QString path = programPath();
    if (path.isEmpty()) {
        hintOnce();
        return nullptr;
    }
    CodeModelClient::Options options;
    options.program = path;
    options.root = root;
    options.fallbackFlags = CompilationDatabase::fallbackFlags(QLibraryInfo::path(QLibraryInfo::HeadersPath));
    options.logFile = logFile;
    options.answerTimeout = answerTimeout;
    if (!root.isEmpty())
        options.databaseFolder = projectCache(root);
    auto *client = new CodeModelClient(options, this);
    clients.insert(root, client);
    connect(client, &CodeModelClient::diagnostics, this, [this](const QString &file, const QList<Diagnostic> &list) {
        store->replace(DiagnosticSource::CodeModel, file, list);
    });
    connect(client, &CodeModelClient::notice, this, &CodeModel::notice);
    connect(client, &CodeModelClient::missing, this, &CodeModel::hintOnce);

    if (root.isEmpty() || !prepareDatabase(client, false))
        client->start();
    return client;
}

namespace {

QString makefileRecordOf(const QString &databaseFolder)
{
    return databaseFolder + QLatin1String("/makefile.json");
}

// The database at `from` copied to `to`, with the language standard made explicit.
void copyDatabase(const QString &from, const QString &to)
{
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QDir().mkpath(QFileInfo(to).absolutePath());
    CompilationDatabase::write(to, CompilationDatabase::withLanguageStandard(
                                       QJsonDocument::fromJson(file.readAll()).array()));
}

} // namespace

bool CodeModel::prepareDatabase(CodeModelClient *client, bool restart)
{
    const QString databaseFolder = client->options().databaseFolder;
    const QFileInfo copy(databaseFolder + QLatin1String("/compile_commands.json"));
    if (projectKind == QLatin1String("qmake")) {
        // A qmake project's database comes from its Makefile, made again when
        // the Makefile is newer, and only from a Makefile the Makefile command
        // wrote: make runs what a Makefile's recipes say.
        const QFileInfo makefile(projectFolder + QLatin1String("/Makefile"));
        if (makefile.exists() && !(copy.exists() && copy.lastModified() >= makefile.lastModified())) {
            if (MakefileRecord::matches(makefile.filePath(), makefileRecordOf(databaseFolder))) {
                if (restart)
                    client->stop();
                writeQmakeDatabase(client);
                return true;
            }
            if (toldOfMakefile != projectFolder) {
                toldOfMakefile = projectFolder;
                emit notice(tr("The Makefile was not written by the Makefile command: the code model reads the "
                               "compile flags once that command has run."));
            }
        }
        // A database of the user's own, made by another tool, is read as it is.
        const QFileInfo own(projectFolder + QLatin1String("/compile_commands.json"));
        if (!own.exists() || (copy.exists() && copy.lastModified() >= own.lastModified()))
            return false;
        copyDatabase(own.filePath(), copy.filePath());
        if (restart)
            client->stop();
        client->start();
        return true;
    }
    // CMake's own, with the language standard made explicit, in a folder of ours.
    const QFileInfo exported(projectFolder + QLatin1String("/build/compile_commands.json"));
    if (!exported.exists() || (copy.exists() && copy.lastModified() >= exported.lastModified()))
        return false;
    copyDatabase(exported.filePath(), copy.filePath());
    if (restart)
        client->stop();
    client->start();
    return true;
}

void CodeModel::makefileWritten()
{
    if (projectFolder.isEmpty() || projectKind != QLatin1String("qmake"))
        return;
    MakefileRecord::remember(projectFolder + QLatin1String("/Makefile"), makefileRecordOf(projectCache(projectFolder)));
    projectToolFinished();
}

void CodeModel::projectToolFinished()
{
    if (projectFolder.isEmpty())
        return;
    CodeModelClient *client = clients.value(projectFolder);
    if (!client || client->isOff())
        return;
    // The server reads the new database when it starts again; else what the
    // tool made or changed (headers of a build, forms' headers) is read anew.
    if (!prepareDatabase(client, true))
        client->recheckDocuments();
}

QProcess *CodeModel::startTool(const QString &program, const QStringList &arguments, const QString &overTime,
                               std::function<void(QProcess *process, bool ok)> done)
{
    endTools();
    auto *process = new QProcess(this);
    make = process;
    process->setWorkingDirectory(projectFolder);
    if (!environment.isEmpty())
        process->setEnvironment(environment);
    process->setStandardErrorFile(QProcess::nullDevice());
    // Nothing to read from the user, and a group of its own that ends with it.
    process->setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    auto finish = [this, process, done = std::move(done)](bool ok) {
        if (make != process)
            return;
        make = nullptr;
        done(process, ok);
        reapLater(process);
    };
    connect(process, &QProcess::finished, this, [finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit && code == 0);
    });
    connect(process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(false);
    });
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, this, [this, process, finish, overTime] {
        emit notice(overTime.arg(makeTimeLimit / 1000));
        process->disconnect(this);
        endGroup(process);
        finish(false);
    });
    process->start(program, arguments);
    limit->start(makeTimeLimit);
    return process;
}

void CodeModel::writeQmakeDatabase(CodeModelClient *client)
{
    auto *extra = new QTemporaryFile(QDir::tempPath() + QLatin1String("/tessaly-flags-XXXXXX.mk"));
    if (!extra->open()) {
        delete extra;
        client->start();
        return;
    }
    extra->write(CompilationDatabase::flagsMakefile().toUtf8());
    extra->flush();
    QPointer<CodeModelClient> target = client;
    const QString folder = projectFolder;
    const QString database = client->options().databaseFolder + QLatin1String("/compile_commands.json");
    QProcess *process = startTool(
        QStringLiteral("make"), CompilationDatabase::makeArguments(extra->fileName()),
        tr("make did not print the compile flags within %1 s and was stopped: the code model goes on without them."),
        [this, folder, target, database](QProcess *process, bool ok) {
            if (ok) {
                const QJsonArray entries = CompilationDatabase::entriesFromMakeOutput(
                    QString::fromLocal8Bit(process->readAllStandardOutput()), folder);
                if (!entries.isEmpty())
                    CompilationDatabase::write(database, entries);
            }
            // Without a database the server still runs, on its fallback flags.
            if (target && clients.value(folder) == target)
                target->start();
        });
    extra->setParent(process);
}

void CodeModel::buildFolderConfigured(const QString &buildFolder, const QStringList &generators)
{
    projectToolFinished();
    if (projectFolder.isEmpty() || generators.isEmpty())
        return;
    // What the build would generate first (the forms' headers, moc's files),
    // for sources to find it before any build.
    QStringList arguments{QStringLiteral("--build"), buildFolder, QStringLiteral("--target")};
    arguments += generators;
    startTool(QStringLiteral("cmake"), arguments,
              tr("Generating the forms' headers took longer than %1 s and was stopped."),
              [this](QProcess *, bool) { projectToolFinished(); });
}
