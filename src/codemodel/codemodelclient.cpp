/*
 * Keeps one clangd process in step with the open documents and turns its answers into callbacks
 * and signals. The documents' texts and versions are held here, so a new process can be told of
 * them again without asking the editor. Outgoing messages pass through send(), which holds them
 * back until the server has answered "initialize"; the handshake and the shutdown are written to
 * the process directly. Output is cut into messages by the framing and sorted by handle(), which
 * matches answers to the pending requests by id and drops those about a text that has changed.
 * Once the client has turned itself off, nothing here turns it on again.
 */
#include "codemodel/codemodelclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QThread>

// No process exists until start(); documents opened before that are kept and told to the server by
// launch(). The clock runs from here because both the age of requests and the flood count are
// measured on it.
CodeModelClient::CodeModelClient(Options options, QObject *parent) : QObject(parent), settings(std::move(options))
{
    clock.start();
    health.setInterval(1000);
    connect(&health, &QTimer::timeout, this, &CodeModelClient::checkHealth);
}

// The process is disconnected first, so that its end does not reach processEnded() while the
// client is being destroyed. It is a child object and is deleted with the client, hence the kill
// and the wait of at most one second for it to go.
CodeModelClient::~CodeModelClient()
{
    if (process) {
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
    }
}

// Does nothing for a server that is running normally or for a client that is off. While a stop is
// still under way it goes on to launch(), which kills the lingering process instead of waiting for
// it, so stop() followed at once by start() is a restart.
void CodeModelClient::start()
{
    if (off || (isRunning() && !stopping))
        return;
    stopping = false;
    launch();
}

// Replaces whatever process there was with a fresh one, sends the handshake and then tells it of
// the open documents. It serves the first start, a restart asked for through start() and the one
// after an unexpected end.
void CodeModelClient::launch()
{
    // Without the disconnect, the end of the old process would be taken by processEnded() for the
    // end of the new one.
    if (process) {
        process->disconnect(this);
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
        } else {
            // Reaped when it has gone, without waiting for it.
            process->kill();
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
        }
    }
    // Nothing of the old conversation may leak into the new one: half a message left in the
    // framing would spoil the first answer, and queued messages would repeat the documents sent
    // again below. Callbacks of requests still pending are dropped without being called. The ids
    // go on counting, so a new request does not reuse an old one's id.
    initialized = false;
    framing = LspFraming();
    queued.clear();
    pending.clear();
    process = new QProcess(this);
    if (!settings.environment.isEmpty())
        process->setEnvironment(settings.environment);
    if (!settings.logFile.isEmpty()) {
        QDir().mkpath(QFileInfo(settings.logFile).absolutePath());
        // The log holds what every server of this run of the program said: it
        // is emptied when the first one starts, and the others and the
        // restarts add to it.
        static QSet<QString> started;
        const bool first = !started.contains(settings.logFile);
        started.insert(settings.logFile);
        process->setStandardErrorFile(settings.logFile, first ? QIODevice::Truncate : QIODevice::Append);
    }
    if (!settings.root.isEmpty())
        process->setWorkingDirectory(settings.root);
    connect(process, &QProcess::readyReadStandardOutput, this, &CodeModelClient::readOutput);
    connect(process, &QProcess::finished, this, &CodeModelClient::processEnded);
    connect(process, &QProcess::errorOccurred, this, &CodeModelClient::startFailed);
    process->start(settings.program, serverArguments(QThread::idealThreadCount(), settings.databaseFolder));

    QJsonObject capabilities{
        {QStringLiteral("textDocument"),
         QJsonObject{
             {QStringLiteral("synchronization"), QJsonObject{{QStringLiteral("didSave"), true}}},
             {QStringLiteral("completion"),
              QJsonObject{{QStringLiteral("completionItem"), QJsonObject{{QStringLiteral("snippetSupport"), false}}}}},
             {QStringLiteral("hover"), QJsonObject{{QStringLiteral("contentFormat"), QJsonArray{QStringLiteral("plaintext")}}}},
             // A name is asked about before a new one is typed.
             {QStringLiteral("rename"), QJsonObject{{QStringLiteral("prepareSupport"), true}}},
             // Fixes as changes to make, not as commands for the server to run.
             {QStringLiteral("codeAction"),
              QJsonObject{{QStringLiteral("codeActionLiteralSupport"),
                           QJsonObject{{QStringLiteral("codeActionKind"),
                                        QJsonObject{{QStringLiteral("valueSet"),
                                                     QJsonArray{QStringLiteral("quickfix"), QStringLiteral("refactor"),
                                                                QStringLiteral("source")}}}}}}}},
             // The current parameter named by its place in the signature's label.
             {QStringLiteral("signatureHelp"),
              QJsonObject{{QStringLiteral("signatureInformation"),
                           QJsonObject{{QStringLiteral("parameterInformation"),
                                        QJsonObject{{QStringLiteral("labelOffsetSupport"), true}}}}}}},
             {QStringLiteral("publishDiagnostics"), QJsonObject{{QStringLiteral("relatedInformation"), false}}},
             {QStringLiteral("documentSymbol"), QJsonObject{{QStringLiteral("hierarchicalDocumentSymbolSupport"), true}}},
         }}};
    QJsonObject params{{QStringLiteral("processId"), QCoreApplication::applicationPid()},
                       {QStringLiteral("capabilities"), capabilities},
                       {QStringLiteral("initializationOptions"),
                        QJsonObject{{QStringLiteral("fallbackFlags"), QJsonArray::fromStringList(settings.fallbackFlags)}}}};
    // A default QJsonValue is null, which is how the protocol says that no folder is open.
    params.insert(QStringLiteral("rootUri"), settings.root.isEmpty() ? QJsonValue() : QJsonValue(Lsp::uriOfFile(settings.root)));
    // This request has no file, so handle() does not test its answer against a document's version.
    Pending init;
    init.method = QStringLiteral("initialize");
    init.sentAt = clock.elapsed();
    // Runs when the server has answered "initialize". The "initialized" notification has to go out
    // before the messages held back, which then follow in the order they were queued.
    init.reply = [this](const QJsonValue &) {
        initialized = true;
        send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
              {QStringLiteral("method"), QStringLiteral("initialized")},
              {QStringLiteral("params"), QJsonObject()}});
        for (const QByteArray &message : std::exchange(queued, {}))
            process->write(message);
    };
    // Written straight to the process: through send() it would land in the queue that its own
    // answer is meant to release. It is entered in pending all the same, so the time limit covers
    // the handshake too.
    const int id = nextId++;
    pending.insert(id, init);
    process->write(LspFraming::encode({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                       {QStringLiteral("id"), id},
                                       {QStringLiteral("method"), init.method},
                                       {QStringLiteral("params"), params}}));
    // The documents open before a restart are told again.
    for (auto it = documents.cbegin(); it != documents.cend(); ++it)
        sendOpen(it.key());
    health.start();
}

// The number of jobs is half the cores, kept between 1 and 4: 1 core gives 0 and so 1, 6 cores
// give 3, and 16 cores give 8 and so 4.
QStringList CodeModelClient::serverArguments(int cores, const QString &databaseFolder)
{
    // The index is built by as many workers as answers are: all the cores
    // would take the machine over for minutes and hold a preamble each.
    const int jobs = std::clamp(cores / 2, 1, 4);
    QStringList arguments{QStringLiteral("--background-index"),
                          QStringLiteral("-j=%1").arg(jobs),
                          QStringLiteral("--pch-storage=disk"),
                          QStringLiteral("--malloc-trim"),
                          QStringLiteral("--header-insertion=never"),
                          QStringLiteral("--log=info")};
    // The index goes beside the database: in the cache folder, not the user's.
    if (!databaseFolder.isEmpty())
        arguments << QStringLiteral("--compile-commands-dir=") + databaseFolder;
    return arguments;
}

// Asks the server to end by the protocol, "shutdown" and then "exit", and returns without waiting.
// The documents are kept, so a later start() tells them again.
void CodeModelClient::stop()
{
    health.stop();
    if (!isRunning())
        return;
    // Tells processEnded() that the coming end is wanted, and start() that a new process may be
    // launched already. The messages below bypass send(), which would only queue them if the
    // handshake were not over. The id of "shutdown" is not entered in pending, so handle() ignores
    // its answer.
    stopping = true;
    process->write(LspFraming::encode({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                       {QStringLiteral("id"), nextId++},
                                       {QStringLiteral("method"), QStringLiteral("shutdown")}}));
    process->write(LspFraming::encode(
        {{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("method"), QStringLiteral("exit")}}));
    process->closeWriteChannel();
    // A server that has not ended after two seconds is killed. The guarded pointer is needed
    // because launch() may have replaced and deleted this process by then; the member would
    // already point to the new one.
    QPointer<QProcess> lingering = process;
    QTimer::singleShot(2000, this, [lingering] {
        if (lingering && lingering->state() != QProcess::NotRunning)
            lingering->kill();
    });
}

// Messages are dropped while there is no process or the client is off, and queued while the
// handshake is open. The traffic signal is emitted for a queued message at once, not when it is
// written; its flag is true for messages to the server and false for those from it.
void CodeModelClient::send(const QJsonObject &message)
{
    if (!process || off)
        return;
    const QByteArray bytes = LspFraming::encode(message);
    if (initialized || message.value(QLatin1String("method")).toString() == QLatin1String("initialized"))
        process->write(bytes);
    else
        queued << bytes;
    emit traffic(message.value(QLatin1String("method")).toString(), true);
}

void CodeModelClient::notify(const QString &method, const QJsonObject &params)
{
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
          {QStringLiteral("method"), method},
          {QStringLiteral("params"), params}});
}

// Gives the request its id and enters it in pending before sending. The time limit counts from
// here, so time spent in the queue counts as waiting for the answer.
int CodeModelClient::call(const QString &method, const QJsonObject &params, Pending request)
{
    const int id = nextId++;
    request.method = method;
    request.sentAt = clock.elapsed();
    pending.insert(id, std::move(request));
    send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
          {QStringLiteral("id"), id},
          {QStringLiteral("method"), method},
          {QStringLiteral("params"), params}});
    return id;
}

QJsonObject CodeModelClient::documentId(const QString &file) const
{
    return {{QStringLiteral("uri"), Lsp::uriOfFile(file)}};
}

// The document must be in the table already. Only the suffix "c" is announced as C; headers, "h"
// included, go as C++.
void CodeModelClient::sendOpen(const QString &file)
{
    const Document &document = documents[file];
    const QString suffix = QFileInfo(file).suffix().toLower();
    notify(QStringLiteral("textDocument/didOpen"),
           {{QStringLiteral("textDocument"),
             QJsonObject{{QStringLiteral("uri"), Lsp::uriOfFile(file)},
                         {QStringLiteral("languageId"), suffix == QLatin1String("c") ? QStringLiteral("c") : QStringLiteral("cpp")},
                         {QStringLiteral("version"), document.version},
                         {QStringLiteral("text"), document.text}}}});
}

// A document opened again is closed first, since the protocol does not allow a second didOpen
// without a didClose between. Its version starts again at 1. Without a process it is just stored,
// and launch() sends it.
void CodeModelClient::openDocument(const QString &file, const QString &text)
{
    if (documents.contains(file))
        closeDocument(file);
    documents.insert(file, {text, 1, {}});
    if (process && !off)
        sendOpen(file);
}

LspPosition CodeModelClient::positionIn(const QString &text, int position)
{
    position = std::clamp(position, 0, int(text.size()));
    const QStringView before = QStringView(text).left(position);
    const qsizetype lastBreak = before.lastIndexOf(QLatin1Char('\n'));
    return {int(before.count(QLatin1Char('\n'))), int(position - (lastBreak + 1))};
}

int CodeModelClient::offsetIn(const QString &text, LspPosition position)
{
    qsizetype start = 0;
    for (int line = 0; line < position.line; ++line) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            return int(text.size());
        start = end + 1;
    }
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = text.size();
    return int(std::min(start + position.character, end));
}

// Applies one edit to the stored text and sends just that edit. The stored text has to stay equal
// to the editor's, because the positions of later edits and requests are worked out from it. An
// edit of a file that is not open is ignored.
void CodeModelClient::changeDocument(const QString &file, int position, int removed, const QString &added)
{
    auto it = documents.find(file);
    if (it == documents.end())
        return;
    Document &document = *it;
    const LspPosition start = positionIn(document.text, position);
    const LspPosition end = positionIn(document.text, position + removed);
    document.text.replace(position, removed, added);
    // The new version also makes handle() drop answers to questions asked about the text before
    // this edit.
    ++document.version;
    auto place = [](LspPosition p) {
        return QJsonObject{{QStringLiteral("line"), p.line}, {QStringLiteral("character"), p.character}};
    };
    notify(QStringLiteral("textDocument/didChange"),
           {{QStringLiteral("textDocument"),
             QJsonObject{{QStringLiteral("uri"), Lsp::uriOfFile(file)}, {QStringLiteral("version"), document.version}}},
            {QStringLiteral("contentChanges"),
             QJsonArray{QJsonObject{
                 {QStringLiteral("range"), QJsonObject{{QStringLiteral("start"), place(start)}, {QStringLiteral("end"), place(end)}}},
                 {QStringLiteral("text"), added}}}}});
}

// Has the server look at the open documents anew although their text is the same, for instance
// after a build made headers they include.
void CodeModelClient::recheckDocuments()
{
    if (!process || off)
        return;
    for (auto it = documents.begin(); it != documents.end(); ++it) {
        // A change without a range replaces the whole text. The version still goes up, so requests
        // now in flight are dropped as stale. "forceRebuild" is clangd's own addition: without it,
        // unchanged text could be answered from what it already has.
        ++it->version;
        notify(QStringLiteral("textDocument/didChange"),
               {{QStringLiteral("textDocument"),
                 QJsonObject{{QStringLiteral("uri"), Lsp::uriOfFile(it.key())}, {QStringLiteral("version"), it->version}}},
                {QStringLiteral("contentChanges"), QJsonArray{QJsonObject{{QStringLiteral("text"), it->text}}}},
                {QStringLiteral("forceRebuild"), true}});
    }
}

void CodeModelClient::saveDocument(const QString &file)
{
    if (documents.contains(file))
        notify(QStringLiteral("textDocument/didSave"), {{QStringLiteral("textDocument"), documentId(file)}});
}

// The document leaves the table first, so answers still to come about it are dropped by handle().
// A file that is not open sends nothing.
void CodeModelClient::closeDocument(const QString &file)
{
    if (documents.remove(file) == 0)
        return;
    notify(QStringLiteral("textDocument/didClose"), {{QStringLiteral("textDocument"), documentId(file)}});
}

// The common path of requests about a place in a document. The file and position are added to the
// parameters the caller gave, and the version is noted for handle() to compare. When the file is
// not open, or there is no server, it returns without calling the reply; callers must not count on
// an answer.
void CodeModelClient::request(const QString &method, const QString &file, int position, Reply reply,
                              QJsonObject params)
{
    if (!documents.contains(file) || off || !process)
        return;
    const LspPosition place = positionIn(documents.value(file).text, position);
    Pending request;
    request.file = file;
    request.version = documents.value(file).version;
    request.reply = std::move(reply);
    params.insert(QStringLiteral("textDocument"), documentId(file));
    params.insert(QStringLiteral("position"),
                  QJsonObject{{QStringLiteral("line"), place.line}, {QStringLiteral("character"), place.character}});
    call(method, params, std::move(request));
}

// Asks for the fixes of one line, counted from 0. The server wants the diagnostics in question
// sent back with the request, so those touching the line are picked from what it last published.
void CodeModelClient::codeActions(const QString &file, int line, Reply reply)
{
    if (!documents.contains(file) || off || !process)
        return;
    const Document &document = documents[file];
    QJsonArray onLine;
    for (const QJsonValue &value : document.published) {
        const QJsonObject range = value.toObject().value(QLatin1String("range")).toObject();
        const int first = range.value(QLatin1String("start")).toObject().value(QLatin1String("line")).toInt(-1);
        const int last = range.value(QLatin1String("end")).toObject().value(QLatin1String("line")).toInt(first);
        if (first <= line && line <= std::max(first, last))
            onLine << value;
    }
    // The range runs from the start of the line to the start of the next, which takes in the whole
    // line without knowing its length.
    auto place = [](int l, int c) { return QJsonObject{{QStringLiteral("line"), l}, {QStringLiteral("character"), c}}; };
    Pending request;
    request.file = file;
    request.version = document.version;
    request.reply = std::move(reply);
    call(QStringLiteral("textDocument/codeAction"),
         {{QStringLiteral("textDocument"), documentId(file)},
          {QStringLiteral("range"), QJsonObject{{QStringLiteral("start"), place(line, 0)}, {QStringLiteral("end"), place(line + 1, 0)}}},
          {QStringLiteral("context"), QJsonObject{{QStringLiteral("diagnostics"), onLine}}}},
         std::move(request));
}

// An empty new name asks whether the name at the position can be changed at all, and a new name
// asks for the changes themselves. This is the one request that sets `failed`, so the server's
// refusal and its reason reach the caller; errors of the others end silently in handle().
void CodeModelClient::rename(const QString &file, int position, const QString &newName, Reply reply,
                             std::function<void(const QString &reason)> failed)
{
    if (!documents.contains(file) || off || !process)
        return;
    const LspPosition place = positionIn(documents.value(file).text, position);
    QJsonObject params{{QStringLiteral("textDocument"), documentId(file)},
                       {QStringLiteral("position"),
                        QJsonObject{{QStringLiteral("line"), place.line}, {QStringLiteral("character"), place.character}}}};
    if (!newName.isEmpty())
        params.insert(QStringLiteral("newName"), newName);
    Pending request;
    request.file = file;
    request.version = documents.value(file).version;
    request.reply = std::move(reply);
    request.failed = std::move(failed);
    call(newName.isEmpty() ? QStringLiteral("textDocument/prepareRename") : QStringLiteral("textDocument/rename"), params,
         std::move(request));
}

// The parameters are the document's identifier itself, not wrapped in "textDocument" as in the
// other requests.
void CodeModelClient::switchSourceHeader(const QString &file, std::function<void(const QString &)> reply)
{
    if (!documents.contains(file) || off || !process)
        return;
    Pending request;
    request.file = file;
    request.version = documents.value(file).version;
    request.reply = [reply = std::move(reply)](const QJsonValue &result) { reply(Lsp::fileOfUri(result.toString())); };
    // clangd's own request: the answer is the other file's URI, or null.
    call(QStringLiteral("textDocument/switchSourceHeader"), documentId(file), std::move(request));
}

// The answer describes places in the text as it is now, so it is tied to the version and lost if
// the document is edited before it comes.
void CodeModelClient::documentSymbols(const QString &file, Reply reply)
{
    if (!documents.contains(file) || off || !process)
        return;
    Pending request;
    request.file = file;
    request.version = documents.value(file).version;
    request.reply = std::move(reply);
    call(QStringLiteral("textDocument/documentSymbol"), {{QStringLiteral("textDocument"), documentId(file)}},
         std::move(request));
}

// The request names no file, so edits made meanwhile do not make its answer stale.
void CodeModelClient::workspaceSymbols(const QString &query, Reply reply)
{
    if (off || !process)
        return;
    Pending request;
    request.reply = std::move(reply);
    call(QStringLiteral("workspace/symbol"), {{QStringLiteral("query"), query}}, std::move(request));
}

void CodeModelClient::references(const QString &file, int position, Reply reply)
{
    request(QStringLiteral("textDocument/references"), file, position, std::move(reply),
            {{QStringLiteral("context"), QJsonObject{{QStringLiteral("includeDeclaration"), true}}}});
}

// Takes what the server wrote, checks its amount and hands on each complete message; an incomplete
// one stays in the framing until more arrives.
void CodeModelClient::readOutput()
{
    const QByteArray bytes = process->readAllStandardOutput();
    const qint64 now = clock.elapsed();
    // The count starts over with the first output at least 1000 ms after the count began. If it
    // began at 5000, output at 5900 is added to it and output at 6000 starts a new one.
    if (now - secondStart >= 1000) {
        secondStart = now;
        bytesThisSecond = 0;
    }
    bytesThisSecond += bytes.size();
    if (bytesThisSecond > settings.floodBytes) {
        giveUp(tr("clangd sent more than it could have to say and was stopped."));
        return;
    }
    framing.feed(bytes);
    while (auto message = framing.next()) {
        // Handling a message runs callbacks and signals, which may end in the client being off or
        // without a process, so both are looked at again before the next message.
        handle(*message);
        if (off || !process)
            return;
    }
    if (framing.failed())
        giveUp(tr("clangd answered what is not its protocol and was stopped."));
}

// A message with a method is a notification or a request from the server; one without is an answer
// to a request of ours.
void CodeModelClient::handle(const QJsonObject &message)
{
    const QString method = message.value(QLatin1String("method")).toString();
    const QJsonValue id = message.value(QLatin1String("id"));
    if (!method.isEmpty()) {
        emit traffic(method, false);
        if (method == QLatin1String("textDocument/publishDiagnostics")) {
            QString file;
            const QList<Diagnostic> list = Lsp::diagnostics(message.value(QLatin1String("params")).toObject(), &file);
            // Diagnostics are taken when they carry no version, when the file is not open here, or
            // when the versions agree. With the document at version 3, a list for version 2 is
            // dropped and the earlier one stays.
            const QJsonValue version = message.value(QLatin1String("params")).toObject().value(QLatin1String("version"));
            // Diagnostics of an earlier text than the one now in the document are stale.
            if (!file.isEmpty() && (!version.isDouble() || !documents.contains(file)
                                    || version.toInt() == documents.value(file).version)) {
                // As the server sent them: a request for their fixes names them so.
                if (documents.contains(file))
                    documents[file].published =
                        message.value(QLatin1String("params")).toObject().value(QLatin1String("diagnostics")).toArray();
                emit diagnostics(file, list);
            }
        } else if (!id.isUndefined()) {
            // A request of the server's own (progress, configuration): answered with nothing.
            send({{QStringLiteral("jsonrpc"), QStringLiteral("2.0")}, {QStringLiteral("id"), id}, {QStringLiteral("result"), QJsonValue()}});
        }
        return;
    }
    if (!id.isDouble())
        return;
    // Taken out before the reply runs, so a reply is called at most once and may itself send new
    // requests. An unknown id yields an entry without a reply and is ignored.
    const Pending request = pending.take(id.toInt());
    if (!request.reply)
        return;
    emit traffic(request.method, false);
    if (!request.file.isEmpty()
        && (!documents.contains(request.file) || documents.value(request.file).version != request.version))
        return; // the document changed since the question
    // Errors are looked at after the test for staleness, so `failed` is not called for a document
    // that has changed either.
    if (message.contains(QLatin1String("error"))) {
        if (request.failed)
            request.failed(message.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString());
        return;
    }
    request.reply(message.value(QLatin1String("result")));
}

// An end that was asked for is only tidied up after. The first unexpected one launches the server
// again and the second turns the client off. start() does not reset the count, so the single
// restart is for the client's whole life.
void CodeModelClient::processEnded()
{
    health.stop();
    initialized = false;
    pending.clear();
    if (stopping || off)
        return;
    if (restarts == 0) {
        ++restarts;
        emit notice(tr("clangd ended unexpectedly and was started again."));
        launch();
        return;
    }
    off = true;
    emit notice(tr("clangd ended unexpectedly again: live errors, completion and navigation are off for this project."));
}

// QProcess reports crashes here too, but those also emit finished and are left to processEnded().
// A program that could not be started emits no finished, so the client is turned off here.
void CodeModelClient::startFailed(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    health.stop();
    off = true;
    emit missing();
}

// Runs once a second while the health timer is on. One request older than the limit condemns the
// whole server. The return after giveUp() matters, as that empties the table being looped over.
void CodeModelClient::checkHealth()
{
    const qint64 now = clock.elapsed();
    for (const Pending &request : std::as_const(pending)) {
        if (now - request.sentAt > settings.answerTimeout) {
            giveUp(tr("clangd did not answer and was stopped."));
            return;
        }
    }
}

// Ends the server for good. With the process disconnected before the kill, processEnded() does not
// take its end for a crash and launch it again. The notice comes last, when the client's state is
// settled for whoever receives it.
void CodeModelClient::giveUp(const QString &why)
{
    off = true;
    health.stop();
    pending.clear();
    if (process) {
        process->disconnect(this);
        process->kill();
        // Reaped when it has gone, without the window waiting for it.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process = nullptr;
    }
    emit notice(why);
}
