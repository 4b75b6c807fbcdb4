#pragma once

#include "project/buildsystem.h"
#include "project/diagnostics.h"
#include "core/platform.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Settings;

// The project being worked on: its folder and name, its build system, the one
// process its tools run on, and the steps that follow one another (Project
// file, then Makefile; configuring, then Build; Build, then Run).
//
// A command returns at once; its tool runs on and reports through signals.
// Where the user has to be told that a command cannot run, `refused` says why,
// and questions go to the `ask` callback.
class ProjectSession : public QObject
{
    Q_OBJECT

public:
    enum class Step
    {
        ProjectFile,
        Configure, // qmake, or configuring the CMake build folder
        Build,
        Run,
        Translations,
        Debug, // the program built, handed to the debugger
    };

    enum class MessageKind
    {
        Note,    // the session's own lines: blue
        Failure, // a step that could not be done: red
    };

    enum class Refusal
    {
        NoProject,     // no project folder chosen
        NoProjectFile, // path: the project file to make first
        NoMakefile,    // path: the Makefile to make first
        NoProgram,     // path: the program that Run looked for
    };

    enum class Question
    {
        ReplaceProjectFile, // path: the .pro file that Project file would replace
        UseForeignFolder,   // path: a folder of the user's that configuring would write into
    };

    ProjectSession(const Platform &platform, Settings *settings, DiagnosticsStore *diagnostics,
                   QObject *parent = nullptr);
    // Ends the running tool and what it started.
    ~ProjectSession() override;

    // Answers a question; no callback answers no.
    void setAsk(std::function<bool(Question, const QString &path)> ask);
    // Saves the modified documents before a build, answering the first file
    // that could not be saved (empty when all were, or none needed it).
    void setSaveDocuments(std::function<QString()> save);

    // The tools' environment of the settings, assembled anew, for the tools started from now on.
    void refreshEnvironment();

    // The project in `folder`, chosen by the user.
    void openFolder(const QString &folder);
    // The project of the last session, when its folder is still there.
    bool reopenLastFolder();
    // Keeps the folder for the next start; losing it costs the user nothing.
    void rememberFolder();

    bool hasProject() const { return !projectDir.isEmpty(); }
    QString folder() const { return projectDir; }
    QString name() const { return projectName; }
    // "qmake" or "CMake"; empty without a project.
    QString kind() const;

    // The Project menu's commands.
    void createProjectFile();
    void createMakefiles();
    void build(bool thenRun = false);
    void run();
    void updateTranslations();
    // Builds, then gives the program to debug through programToDebug.
    void debug();
    // Asks the running tool and all it started to end; returns at once.
    void stop();
    // Ends the running tool and waits for it, for a window that closes.
    void stopAndWait();

    // A tool runs, or a stopped one's processes are not all gone yet.
    bool isBusy() const;
    bool canStop() const;
    // The running or last tool was ended by Stop.
    bool wasStopped() const { return stoppedByUser; }
    // The step of the running tool, still known while toolFinished is emitted.
    std::optional<Step> runningStep() const { return running; }

    // The steps that were to follow the running tool, taken away while the
    // user is asked something they must not run during; resumeSteps() gives them back.
    QList<Step> takeSteps();
    void resumeSteps(const QList<Step> &steps);

    ProjectContext context() const;

signals:
    void message(const QString &text, ProjectSession::MessageKind kind);
    // A tool is about to start: toolStarted follows, or toolFailed.
    void toolStarting();
    void toolStarted(const QString &description);
    void standardOutput(const QByteArray &piece);
    void standardError(const QByteArray &piece);
    // Before the steps that follow start.
    void toolFinished(int exitCode, QProcess::ExitStatus exitStatus);
    // The program could not be started; what was to follow is dropped.
    void toolFailed(const QString &program, const QString &reason);
    void refused(ProjectSession::Refusal why, const QString &path);
    // isBusy() or canStop() may have changed.
    void stateChanged();
    // The folder, the name or the build system changed.
    void projectChanged();
    // The program Debug built, and the folder it runs in.
    void programToDebug(const QString &program, const QString &folder);

private:
    void start(const QList<Step> &sequence);
    bool refuseWhileBusy();
    // Says so when no project folder is chosen.
    bool requireProject();
    bool hasProjectFile();
    void runSteps();
    void startStep(Step step);
    void startBuild();
    void startConfigure();
    void runProgram();
    void startTool(Step step, const ToolRun &run);
    void takeReportedName();
    void readOutput(QProcess::ProcessChannel channel);
    void toolEnded(int exitCode, QProcess::ExitStatus exitStatus);
    void startFailed(QProcess::ProcessError error);
    void endGrace(qint64 group);

    const Platform platform;
    Settings *settings;
    DiagnosticsStore *diagnostics;
    std::function<bool(Question, const QString &)> ask;
    std::function<QString()> saveDocuments;

    QString projectDir;
    QString projectName;
    std::unique_ptr<BuildSystem> buildSystem;

    QProcess *process = nullptr;
    struct Ended
    {
        Step step;
        bool failed;
    };
    std::optional<Step> running; // the step of the running tool
    QList<Step> steps;           // what follows it
    std::optional<Ended> ended;  // the step whose tool ended last, until another starts
    QString commandText;
    QString startedProgram; // as given to the process, which may not have taken it
    std::optional<BuildOutputReader> reader;
    bool stoppedByUser = false; // the running tool was asked to end by Stop
    qint64 stoppedGroup = 0;    // its process group, until the grace is over
};
