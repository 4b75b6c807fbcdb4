#include "codemodel/codemodel.h"

#include "codemodel/compilationdatabase.h"
#include "project/diagnostics.h"

#include <QDir>
#include <QFileInfo>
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
    if (use == enabled && path == program)
        return;
    enabled = use;
    program = path;
    hinted = false;
    stopAll();
}

void CodeModel::setProject(const QString &folder, const QString &kind, const QStringList &variables)
{
    const QString root = folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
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
    if (clients.isEmpty())
        return;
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
    return path.startsWith(projectFolder + QLatin1Char('/')) ? projectFolder : QString();
}

QString CodeModel::programPath() const
{
    const QString name = program.isEmpty() ? QStringLiteral("clangd") : program;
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
    auto *client = new CodeModelClient(options, this);
    clients.insert(root, client);
    connect(client, &CodeModelClient::diagnostics, this, [this](const QString &file, const QList<Diagnostic> &list) {
        store->replace(DiagnosticSource::CodeModel, file, list);
    });
    connect(client, &CodeModelClient::notice, this, &CodeModel::notice);
    connect(client, &CodeModelClient::missing, this, &CodeModel::hintOnce);

    // A qmake project's database comes from its Makefile, made again when the Makefile is newer.
    const QFileInfo makefile(root + QLatin1String("/Makefile"));
    const QFileInfo database(root + QLatin1String("/compile_commands.json"));
    if (!root.isEmpty() && projectKind == QLatin1String("qmake") && makefile.exists()
        && (!database.exists() || database.lastModified() < makefile.lastModified()))
        writeQmakeDatabase(client);
    else
        client->start();
    return client;
}

void CodeModel::makefileWritten()
{
    if (projectFolder.isEmpty() || projectKind != QLatin1String("qmake"))
        return;
    CodeModelClient *client = clients.value(projectFolder);
    if (!client || client->isOff())
        return;
    // The server reads the new database when it starts again.
    client->stop();
    writeQmakeDatabase(client);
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
    extra->flush();
    auto *process = new QProcess(this);
    make = process;
    extra->setParent(process);
    const QString folder = projectFolder;
    process->setWorkingDirectory(folder);
    if (!environment.isEmpty())
        process->setEnvironment(environment);
    process->setStandardErrorFile(QProcess::nullDevice());
    QPointer<CodeModelClient> target = client;
    auto done = [this, process, folder, target](bool ok) {
        if (ok) {
            const QJsonArray entries = CompilationDatabase::entriesFromMakeOutput(
                QString::fromLocal8Bit(process->readAllStandardOutput()), folder);
            if (!entries.isEmpty())
                CompilationDatabase::write(folder + QLatin1String("/compile_commands.json"), entries);
        }
        process->deleteLater();
        // Without a database the server still runs, on its fallback flags.
        if (target && clients.value(folder) == target)
            target->start();
    };
    connect(process, &QProcess::finished, this, [done](int code, QProcess::ExitStatus status) {
        done(status == QProcess::NormalExit && code == 0);
    });
    connect(process, &QProcess::errorOccurred, this, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(false);
    });
    process->start(QStringLiteral("make"), CompilationDatabase::makeArguments(extra->fileName()));
}
