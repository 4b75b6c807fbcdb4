/*
 * Hands out one CodeModelClient per root folder and keeps the compilation database each one reads
 * up to date. clientFor() finds or creates the client and asks prepareDatabase() whether a
 * database must be made first. If not, clientFor() starts the server; if so, the start is taken
 * over, and for qmake it happens only after a child make has ended. A client that turned itself
 * off stays in the hash, which keeps it from being started again until its entry is removed.
 */
#include "codemodel/codemodel.h"

#include "codemodel/compilationdatabase.h"
#include "project/diagnostics.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

CodeModel::CodeModel(DiagnosticsStore *store, QObject *parent) : QObject(parent), store(store)
{
    logFile = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1String("/tessaly/clangd.log");
}

CodeModel::~CodeModel()
{
    if (make)
        make->kill();
    // Deletes the clients at once rather than through the event loop; each destructor kills its
    // own server.
    qDeleteAll(clients);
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
    // Stored before the early return, so a changed environment alone reaches the next make without
    // stopping the server.
    environment = variables;
    if (root == projectFolder && kind == projectKind)
        return;
    if (CodeModelClient *old = clients.take(projectFolder); old && !projectFolder.isEmpty()) {
        old->stop();
        old->deleteLater();
        store->clear(DiagnosticSource::CodeModel);
        emit reset();
    }
    projectFolder = root;
    projectKind = kind;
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
    // The added slash keeps sibling folders apart: with the project /home/a/app, the file
    // /home/a/app2/x.cpp has no root, while /home/a/app/x.cpp belongs to the project.
    return path.startsWith(projectFolder + QLatin1Char('/')) ? projectFolder : QString();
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
    // Nothing is put in the hash here, so the next call searches again and finds a clangd
    // installed in the meantime.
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
    if (!root.isEmpty() && projectKind == QLatin1String("CMake"))
        options.databaseFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                 + QLatin1String("/tessaly/compile-commands/")
                                 + QString::number(qHash(root), 16);
    auto *client = new CodeModelClient(options, this);
    // The entry must exist before prepareDatabase() runs: the end of make starts a client only if
    // the hash still holds it for that folder.
    clients.insert(root, client);
    connect(client, &CodeModelClient::diagnostics, this, [this](const QString &file, const QList<Diagnostic> &list) {
        store->replace(DiagnosticSource::CodeModel, file, list);
    });
    connect(client, &CodeModelClient::notice, this, &CodeModel::notice);
    connect(client, &CodeModelClient::missing, this, &CodeModel::hintOnce);

    // The client returned may not be running yet while make works. Documents opened on it
    // meanwhile are remembered and sent when it launches.
    if (root.isEmpty() || !prepareDatabase(client, false))
        client->start();
    return client;
}

bool CodeModel::prepareDatabase(CodeModelClient *client, bool restart)
{
    if (projectKind == QLatin1String("qmake")) {
        // A qmake project's database comes from its Makefile, made again when the Makefile is newer.
        const QFileInfo makefile(projectFolder + QLatin1String("/Makefile"));
        const QFileInfo database(projectFolder + QLatin1String("/compile_commands.json"));
        // False leaves the server as it is, even when a restart was asked for. A Makefile of 10:05
        // beside a database of 10:00 goes on to make; with equal times the database counts as
        // current.
        if (!makefile.exists() || (database.exists() && database.lastModified() >= makefile.lastModified()))
            return false;
        if (restart)
            client->stop();
        writeQmakeDatabase(client);
        return true;
    }
    // CMake's own, with the language standard made explicit, in a folder of ours.
    const QFileInfo exported(projectFolder + QLatin1String("/build/compile_commands.json"));
    const QFileInfo copy(client->options().databaseFolder + QLatin1String("/compile_commands.json"));
    if (!exported.exists() || (copy.exists() && copy.lastModified() >= exported.lastModified()))
        return false;
    QFile file(exported.filePath());
    // If the exported file can't be opened, the copy is skipped and the server is started all the
    // same.
    if (file.open(QIODevice::ReadOnly)) {
        QDir().mkpath(copy.absolutePath());
        CompilationDatabase::write(copy.filePath(), CompilationDatabase::withLanguageStandard(
                                                        QJsonDocument::fromJson(file.readAll()).array()));
    }
    if (restart)
        client->stop();
    // After stop() the old process may still be ending; start() accepts that and launches a new
    // one.
    client->start();
    return true;
}

void CodeModel::makefileWritten()
{
    if (projectFolder.isEmpty())
        return;
    CodeModelClient *client = clients.value(projectFolder);
    if (!client || client->isOff())
        return;
    // The server reads the new database when it starts again.
    prepareDatabase(client, true);
}

void CodeModel::writeQmakeDatabase(CodeModelClient *client)
{
    if (make)
        make->kill();
    auto *extra = new QTemporaryFile(QDir::tempPath() + QLatin1String("/tessaly-flags-XXXXXX.mk"));
    if (!extra->open()) {
        delete extra;
        client->start();
        return;
    }
    extra->write(CompilationDatabase::flagsMakefile().toUtf8());
    // make reads the file by name, so the text has to leave the buffer before the process starts.
    extra->flush();
    auto *process = new QProcess(this);
    make = process;
    // Owned by the process, the temporary file lasts as long as make may need it and is removed
    // together with it.
    extra->setParent(process);
    // A copy, because projectFolder may name another project by the time make ends.
    const QString folder = projectFolder;
    process->setWorkingDirectory(folder);
    if (!environment.isEmpty())
        process->setEnvironment(environment);
    process->setStandardErrorFile(QProcess::nullDevice());
    // The client may be deleted while make runs; the guarded pointer then turns null.
    QPointer<CodeModelClient> target = client;
    auto done = [this, process, folder, target](bool ok) {
        if (ok) {
            const QJsonArray entries = CompilationDatabase::entriesFromMakeOutput(
                QString::fromLocal8Bit(process->readAllStandardOutput()), folder);
            // No entries means the output held nothing usable, and a database already there is
            // kept rather than emptied.
            if (!entries.isEmpty())
                CompilationDatabase::write(folder + QLatin1String("/compile_commands.json"), entries);
        }
        // This runs inside a signal of the process itself, so its deletion has to wait for the
        // event loop.
        process->deleteLater();
        // Without a database the server still runs, on its fallback flags.
        if (target && clients.value(folder) == target)
            target->start();
    };
    connect(process, &QProcess::finished, this, [done](int code, QProcess::ExitStatus status) {
        done(status == QProcess::NormalExit && code == 0);
    });
    // A process that failed to start never emits finished, so this is the only way on for that
    // case. Other errors are ignored here because a crash also emits finished, and done would run
    // twice.
    connect(process, &QProcess::errorOccurred, this, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(false);
    });
    process->start(QStringLiteral("make"), CompilationDatabase::makeArguments(extra->fileName()));
}
