#pragma once

#include "codemodel/codemodelclient.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>

#include <functional>

class DiagnosticsStore;

// The code model of the window: one clangd per project (and one for the files
// outside it), started when the first C or C++ document is opened, with the
// compilation database it needs, its diagnostics going to the store.
class CodeModel : public QObject
{
    Q_OBJECT

public:
    // Documents larger than this are not sent to the server.
    static constexpr qsizetype largestDocument = 2 * 1024 * 1024;

    explicit CodeModel(DiagnosticsStore *store, QObject *parent = nullptr);
    ~CodeModel() override;

    static bool isCodeFile(const QString &file);

    // The user's choice: whether to use clangd, and which program (empty: on PATH).
    // A change stops the servers running.
    void setProgram(bool enabled, const QString &program);
    bool isEnabled() const { return enabled; }
    // The project now worked on: its folder (empty: none), its kind ("qmake",
    // "CMake") and the tools' environment. Its server is stopped when it changes.
    void setProject(const QString &folder, const QString &kind, const QStringList &environment);
    // The Makefile command (qmake) wrote the project's Makefile: it is
    // remembered as Tessaly's own, and the compilation database is made again
    // from it. make runs on no other Makefile.
    void makefileWritten();
    // CMake configured the project's build folder: the database is read again,
    // and the `generators` targets (<target>_autogen) make the forms' headers
    // that sources include, before any build.
    void buildFolderConfigured(const QString &buildFolder, const QStringList &generators);
    // A tool of the project ended: a database it changed is read again.
    void projectToolFinished();
    // Ends the make that prints the compile flags, with all it started.
    void endTools();
    // The longest the make that prints the compile flags may take, in ms.
    void setMakeTimeLimit(int ms) { makeTimeLimit = ms; }
    // Where the code model keeps what it makes for the project in `folder`:
    // its compilation database, clangd's index beside it, the Makefile's record.
    static QString cacheFolderOf(const QString &folder);
    // Where the servers' logs go, and the time an unanswered request is given, for tests.
    void setLogFile(const QString &file) { logFile = file; }
    void setAnswerTimeout(int ms) { answerTimeout = ms; }

    // The server that handles the file, started if it was not; none when the
    // code model is off, clangd is missing or gave up.
    CodeModelClient *clientFor(const QString &file);
    // A file outside the project that a jump from the project's document
    // `from` reached: true when it is, and it is served by the project's
    // server from now on.
    bool takeReached(const QString &file, const QString &from);
    // The server already told of the document, if any.
    CodeModelClient *clientOf(const QString &file) const;
    // Stops every server.
    void stopAll();

signals:
    // A line for the messages window.
    void notice(const QString &text);
    // A hint for the status bar, given once: clangd is missing.
    void hint(const QString &text);
    // The servers were stopped: documents must be opened again to be followed.
    void reset();

private:
    QString rootOf(const QString &file) const;
    QString programPath() const;
    void writeQmakeDatabase(CodeModelClient *client);
    // Starts a tool of the code model's own in the project's folder: no input,
    // a group of its own, ended with a line (`overTime`, %1 the seconds) past
    // the time limit. `done` is called once, unless the tool is ended by endTools().
    QProcess *startTool(const QString &program, const QStringList &arguments, const QString &overTime,
                        std::function<void(QProcess *process, bool ok)> done);
    // Makes the project's database when it is missing or older than what it
    // comes from; true when it starts the server itself, after.
    bool prepareDatabase(CodeModelClient *client, bool restart);
    void hintOnce();
    // The project's cache folder, made and named after its project.
    QString projectCache(const QString &root);
    // Removes the cache folders of projects that are no longer there.
    void removeStaleCaches();

    DiagnosticsStore *store;
    bool enabled = true;
    QString program;
    QString projectFolder;
    QString projectKind;
    QStringList environment;
    QString logFile;
    int answerTimeout = 60000;
    bool hinted = false;
    QHash<QString, CodeModelClient *> clients; // by root folder; "" for lone files
    QPointer<QProcess> make;
    int makeTimeLimit = 30000;
    bool cachesCleaned = false;
    QString toldOfMakefile; // the project whose unknown Makefile was told of
    QHash<QString, QString> reached; // files outside the project served by its server, and that root
};
