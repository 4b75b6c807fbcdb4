#pragma once

#include "codemodel/lspmessage.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>

// One clangd and the documents it is told of: the language server protocol
// over the process's stdin and stdout. Nothing here waits: requests are
// answered through callbacks, and an answer about a document that changed
// since it was asked is dropped.
class CodeModelClient : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString program;           // clangd, or a path to it
        QString root;              // the project folder; empty for lone files
        QStringList fallbackFlags; // for files no compilation database knows
        QString logFile;           // where the server's own log goes
        QString databaseFolder;    // where compile_commands.json is; empty: clangd looks for it
        QStringList environment;   // empty: the program's own
        int answerTimeout = 60000; // ms before an unanswered server is taken for hung
        qint64 floodBytes = 256LL * 1024 * 1024; // more in a second than this: flooding
    };

    using Reply = std::function<void(const QJsonValue &result)>;

    explicit CodeModelClient(Options options, QObject *parent = nullptr);
    // Stops the server without waiting for it to say goodbye.
    ~CodeModelClient() override;

    // Starts the server; it is started once more if it ends by itself.
    void start();
    // Asks the server to end; the process is killed if it lingers.
    void stop();
    bool isRunning() const { return process && process->state() != QProcess::NotRunning; }
    // Ended for good: failed to start, crashed twice, hung or talked nonsense.
    bool isOff() const { return off; }
    const Options &options() const { return settings; }
    qint64 processId() const { return process ? process->processId() : 0; }

    // The documents, by file path; text with "\n" line ends.
    void openDocument(const QString &file, const QString &text);
    // `removed` characters at `position` (in the text as it was) gave way to `added`.
    void changeDocument(const QString &file, int position, int removed, const QString &added);
    void saveDocument(const QString &file);
    // Every document checked again from scratch, its preamble too (clangd's
    // forceRebuild): headers a build made or changed are read anew.
    void recheckDocuments();
    void closeDocument(const QString &file);
    bool hasDocument(const QString &file) const { return documents.contains(file); }
    int version(const QString &file) const { return documents.value(file).version; }
    QString text(const QString &file) const { return documents.value(file).text; }

    // A request about a place in a document (a position in its text), with
    // `params` beside the document and the position: the reply comes only if
    // the document is still at the same version then.
    void request(const QString &method, const QString &file, int position, Reply reply, QJsonObject params = {});
    // textDocument/codeAction for the line (from 0) of a document, with the
    // diagnostics the server published on it: their fixes, and other changes.
    void codeActions(const QString &file, int line, Reply reply);
    // textDocument/prepareRename, then textDocument/rename to `newName` (empty:
    // prepareRename alone) of the name at `position`: the reply has the
    // changes (a WorkspaceEdit), `failed` the server's reason for refusing.
    void rename(const QString &file, int position, const QString &newName, Reply reply,
                std::function<void(const QString &reason)> failed);
    // textDocument/switchSourceHeader: the other file, or an empty string.
    void switchSourceHeader(const QString &file, std::function<void(const QString &)> reply);

    // The navigation's requests. textDocument/documentSymbol: the document's
    // symbols, nested; workspace/symbol: the project's symbols named like
    // `query`, whatever the documents open; textDocument/references: the
    // places the name at `position` is used, its declaration included.
    void documentSymbols(const QString &file, Reply reply);
    void workspaceSymbols(const QString &query, Reply reply);
    void references(const QString &file, int position, Reply reply);

    // clangd's arguments: its workers a share of the `cores` (half, at most
    // four), its preambles on disk, its memory given back as it goes.
    static QStringList serverArguments(int cores, const QString &databaseFolder);
    // The protocol's place of a position in `text`, and back.
    static LspPosition positionIn(const QString &text, int position);
    static int offsetIn(const QString &text, LspPosition position);

signals:
    void diagnostics(const QString &file, const QList<Diagnostic> &list);
    // A line for the user: the server restarted, or was stopped.
    void notice(const QString &text);
    // The program could not be started at all.
    void missing();
    // A message went out or came in, for the log of timings.
    void traffic(const QString &method, bool outgoing);

private:
    struct Document
    {
        QString text;
        int version = 0;
        QJsonArray published; // the diagnostics the server last sent
    };
    struct Pending
    {
        QString method;
        QString file;
        int version = 0;
        Reply reply;
        qint64 sentAt = 0;
        std::function<void(const QString &message)> failed; // the server answered with an error
    };

    void launch();
    void send(const QJsonObject &message);
    void notify(const QString &method, const QJsonObject &params);
    int call(const QString &method, const QJsonObject &params, Pending pending);
    void readOutput();
    void handle(const QJsonObject &message);
    void processEnded();
    void startFailed(QProcess::ProcessError error);
    void checkHealth();
    void giveUp(const QString &why);
    void sendOpen(const QString &file);
    QJsonObject documentId(const QString &file) const;

    Options settings;
    QProcess *process = nullptr;
    LspFraming framing;
    bool initialized = false;
    bool stopping = false;
    bool off = false;
    int restarts = 0;
    int nextId = 1;
    QList<QByteArray> queued; // until the server answered initialize
    QHash<QString, Document> documents;
    QHash<int, Pending> pending;
    QTimer health;
    QElapsedTimer clock;
    qint64 bytesThisSecond = 0;
    qint64 secondStart = 0;
};
