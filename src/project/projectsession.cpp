#include "project/projectsession.h"

#include "project/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

// How long a tool asked to end may take before it is killed.
constexpr int stopGraceMilliseconds = 2000;

// Asks a running tool and all it started to end. Where tools lead a process
// group of their own, the group gets SIGTERM, and the answer is the group, for
// what is left of it to be killed after the grace (killGroup). Elsewhere the
// tool alone is killed at once, and the answer is 0.
qint64 askToEnd(QProcess *process, const Platform &platform)
{
#ifdef Q_OS_UNIX
    const pid_t group = pid_t(process->processId());
    if (platform.toolGroups && group > 0) {
        // The tool alone when it has not made its group yet.
        if (::kill(-group, SIGTERM) != 0)
            ::kill(group, SIGTERM);
        return group;
    }
#else
    Q_UNUSED(platform);
#endif
    process->kill();
    return 0;
}

// The group outlives its leader while anything of it runs, so this also
// reaches the grandchildren that ignored the request.
void killGroup(qint64 group)
{
#ifdef Q_OS_UNIX
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
#else
    Q_UNUSED(group);
#endif
}

// Once the last process of a group is gone its number may be given to a new
// process, which a late SIGKILL must not reach.
bool groupGone(qint64 group)
{
#ifdef Q_OS_UNIX
    return ::kill(-pid_t(group), 0) != 0 && errno == ESRCH;
#else
    Q_UNUSED(group);
    return true;
#endif
}

// The steps whose tools build the project, and whose messages are its diagnostics.
bool buildsTheProject(ProjectSession::Step step)
{
    return step != ProjectSession::Step::Translations && step != ProjectSession::Step::Run
        && step != ProjectSession::Step::Debug;
}

} // namespace

ProjectSession::ProjectSession(const Platform &platformOfTools, Settings *settingsInUse,
                               DiagnosticsStore *diagnosticsStore, QObject *parent)
    : QObject(parent), platform(platformOfTools), settings(settingsInUse), diagnostics(diagnosticsStore)
{
    process = new QProcess(this);
    connect(process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(QProcess::StandardOutput); });
    connect(process, &QProcess::readyReadStandardError, this, [this] { readOutput(QProcess::StandardError); });
    connect(process, &QProcess::started, this, [this] { emit toolStarted(commandText); });
    connect(process, &QProcess::finished, this, &ProjectSession::toolEnded);
    connect(process, &QProcess::errorOccurred, this, &ProjectSession::startFailed);
    connect(process, &QProcess::stateChanged, this, &ProjectSession::stateChanged);
#ifdef Q_OS_UNIX
    // A group of its own, so that ending the tool also ends the make and the
    // compilers it started.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    refreshEnvironment();
}

void ProjectSession::refreshEnvironment()
{
    process->setEnvironment(settings->environment());
}

ProjectSession::~ProjectSession()
{
    stopAndWait();
}

void ProjectSession::setAsk(std::function<bool(Question, const QString &)> question)
{
    ask = std::move(question);
}

void ProjectSession::setSaveDocuments(std::function<QString()> save)
{
    saveDocuments = std::move(save);
}

ProjectContext ProjectSession::context() const
{
    const Configuration &configuration = settings->configuration();
    return {platform,
            projectDir,
            projectName,
            configuration.qtVersion,
            configuration.qtDir,
            settings->qtBinDir(),
            settings->comspec(),
            settings->environment(),
            QThread::idealThreadCount()};
}

QString ProjectSession::kind() const
{
    return buildSystem ? buildSystem->kind() : QString();
}

void ProjectSession::openFolder(const QString &chosen)
{
    projectDir = platform.nativeFolder(chosen);
    process->setWorkingDirectory(projectDir);
    projectName = QDir(chosen).dirName();
    buildSystem = buildSystemFor(context());
    takeReportedName();
    emit projectChanged();
}

bool ProjectSession::reopenLastFolder()
{
    const QString last = settings->preferences.lastProjectDir;
    if (last.isEmpty() || !platform.isAbsolute(last) || !QFileInfo(last).isDir())
        return false;
    openFolder(last);
    return true;
}

void ProjectSession::rememberFolder()
{
    settings->preferences.lastProjectDir = projectDir;
    (void)settings->writePreferences();
}

// A CMake project is called what its project() says, once CMake has read it.
void ProjectSession::takeReportedName()
{
    const QString name = buildSystem->reportedName(context());
    if (name.isEmpty() || name == projectName)
        return;
    projectName = name;
    emit projectChanged();
}

bool ProjectSession::isBusy() const
{
    return process->state() != QProcess::NotRunning || stoppedGroup != 0;
}

bool ProjectSession::canStop() const
{
    return process->state() != QProcess::NotRunning && !stoppedByUser;
}

// One tool at a time: a command given meanwhile would start nothing, so it
// touches nothing either (no document saved, no program removed).
bool ProjectSession::refuseWhileBusy()
{
    if (!isBusy())
        return false;
    emit message(tr("A tool is still running: the command was not started."), MessageKind::Failure);
    return true;
}

bool ProjectSession::requireProject()
{
    if (!hasProject())
        emit refused(Refusal::NoProject, QString());
    return hasProject();
}

bool ProjectSession::hasProjectFile()
{
    if (!requireProject())
        return false;
    const QString projectFile = buildSystem->projectFile(context());
    if (QFile::exists(projectFile))
        return true;
    emit refused(Refusal::NoProjectFile, projectFile);
    return false;
}

void ProjectSession::createProjectFile()
{
    if (refuseWhileBusy() || !requireProject())
        return;
    if (!buildSystem->writesProjectFile()) {
        emit message(tr("A CMake project needs no project file: CMakeLists.txt describes it."), MessageKind::Note);
        return;
    }
    const QString projectFile = buildSystem->projectFile(context());
    if (QFile::exists(projectFile) && !(ask && ask(Question::ReplaceProjectFile, projectFile)))
        return;
    start({Step::ProjectFile, Step::Configure});
}

void ProjectSession::createMakefiles()
{
    if (refuseWhileBusy() || !hasProjectFile())
        return;
    start({Step::Configure});
}

void ProjectSession::build(bool thenRun)
{
    if (refuseWhileBusy() || !requireProject())
        return;
    start(thenRun ? QList<Step>{Step::Build, Step::Run} : QList<Step>{Step::Build});
}

// The program is started by no tool of the session, so Run given while one
// runs comes after the steps that were to follow it, never in their place. A
// stopped tool leaves nothing to follow it: Run waits for no such tool.
void ProjectSession::run()
{
    if (canStop()) {
        if (!steps.contains(Step::Run))
            steps.append(Step::Run);
        emit message(tr("Run will follow when the running tool has finished."), MessageKind::Note);
        return;
    }
    if (refuseWhileBusy())
        return;
    start({Step::Run});
}

void ProjectSession::debug()
{
    if (refuseWhileBusy() || !requireProject())
        return;
    start({Step::Build, Step::Debug});
}

void ProjectSession::updateTranslations()
{
    if (refuseWhileBusy() || !hasProjectFile())
        return;
    start({Step::Translations});
}

void ProjectSession::start(const QList<Step> &sequence)
{
    if (std::any_of(sequence.begin(), sequence.end(), buildsTheProject))
        diagnostics->clear(DiagnosticSource::Build);
    steps = sequence;
    ended.reset();
    runSteps();
}

QList<ProjectSession::Step> ProjectSession::takeSteps()
{
    return std::exchange(steps, {});
}

void ProjectSession::resumeSteps(const QList<Step> &taken)
{
    steps = taken;
    runSteps();
}

// Starts the steps in turn until one leaves a tool running; the rest waits for its end.
void ProjectSession::runSteps()
{
    if (process->state() != QProcess::NotRunning)
        return;
    // Build goes on only from a configuration that worked.
    if (ended && ended->step == Step::Configure && ended->failed && steps.value(0) == Step::Build) {
        steps.clear();
        emit message(tr("The configuration failed: the project is not built."), MessageKind::Failure);
    }
    while (!steps.isEmpty() && process->state() == QProcess::NotRunning)
        startStep(steps.takeFirst());
    emit stateChanged();
}

void ProjectSession::startStep(Step step)
{
    switch (step) {
    case Step::ProjectFile:
        startTool(step, buildSystem->projectFileRun(context()));
        break;
    case Step::Configure:
        startConfigure();
        break;
    case Step::Build:
        startBuild();
        break;
    case Step::Run:
        runProgram();
        break;
    case Step::Debug: {
        // Only after a build that went through.
        if (ended && ended->failed)
            break;
        const ProjectContext projectContext = context();
        const QString executable = buildSystem->executable(projectContext);
        if (!executable.isEmpty() && QFile::exists(executable))
            emit programToDebug(executable, buildSystem->runFolder(projectContext));
        else
            emit refused(Refusal::NoProgram, executable.isEmpty() ? buildSystem->runFolder(projectContext) : executable);
        break;
    }
    case Step::Translations: {
        const ToolRun run = buildSystem->translationsRun(context());
        // No program: there is nothing to run, and the description says why.
        if (run.program.isEmpty())
            emit message(run.description, MessageKind::Failure);
        else
            startTool(step, run);
        break;
    }
    }
}

void ProjectSession::startBuild()
{
    if (saveDocuments) {
        const QString unsaved = saveDocuments();
        if (!unsaved.isEmpty()) {
            steps.clear();
            emit message(tr("Build cancelled: %1 could not be saved").arg(unsaved), MessageKind::Failure);
            return;
        }
    }

    const ProjectContext projectContext = context();
    if (!buildSystem->isConfigured(projectContext)) {
        // A configuration that went through and still left the folder
        // unconfigured would only be run again and again.
        if (ended && ended->step == Step::Configure) {
            steps.clear();
            emit message(tr("The configuration failed: the project is not built."), MessageKind::Failure);
            return;
        }
        if (buildSystem->configuresBeforeBuilding() && hasProjectFile()) {
            steps.prepend(Step::Build);
            startConfigure();
            return;
        }
        steps.clear();
        emit refused(Refusal::NoMakefile, projectDir + platform.separator);
        return;
    }

    // Gone before the build starts, so that a failed build leaves nothing old
    // to run; only a program that a build made where this project's builds
    // put them, never a file of the user's that happens to bear its name.
    const QString executable = buildSystem->executable(projectContext);
    if (!executable.isEmpty() && platform.isInside(executable, buildSystem->outputFolder(projectContext))
        && platform.isBuiltProgram(executable))
        QFile::remove(executable);

    ToolRun run = buildSystem->buildRun(projectContext);
    if (!settings->launcherText().isEmpty())
        run.description += QLatin1String(" (") + settings->launcherText() + QLatin1Char(')');
    startTool(Step::Build, run);
}

void ProjectSession::startConfigure()
{
    const ProjectContext projectContext = context();
    const QString foreign = buildSystem->foreignFolder(projectContext);
    if (!foreign.isEmpty() && !(ask && ask(Question::UseForeignFolder, foreign))) {
        steps.clear();
        return;
    }
    startTool(Step::Configure, buildSystem->configureRun(projectContext));
}

void ProjectSession::runProgram()
{
    if (!requireProject())
        return;
    const ProjectContext projectContext = context();
    QString note;
    const QString executable = buildSystem->executable(projectContext, &note);
    if (!note.isEmpty())
        emit message(note, MessageKind::Note);
    // The program runs in its project, where it finds the files beside its sources.
    if (!executable.isEmpty() && QFile::exists(executable))
        QProcess::startDetached(executable, {}, buildSystem->runFolder(projectContext));
    else
        emit refused(Refusal::NoProgram, executable.isEmpty() ? buildSystem->runFolder(projectContext) : executable);
}

void ProjectSession::startTool(Step step, const ToolRun &run)
{
    running = step;
    ended.reset();
    commandText = run.description;
    startedProgram = run.program;
    stoppedByUser = false;
    if (buildsTheProject(step))
        reader.emplace(diagnostics, platform, projectDir, platform.toolOutput);
    else
        reader.reset();
    emit toolStarting();
    process->start(run.program, run.arguments, QIODevice::ReadWrite);
}

void ProjectSession::readOutput(QProcess::ProcessChannel channel)
{
    const QByteArray piece =
        channel == QProcess::StandardError ? process->readAllStandardError() : process->readAllStandardOutput();
    if (reader)
        reader->add(channel, piece);
    if (channel == QProcess::StandardError)
        emit standardError(piece);
    else
        emit standardOutput(piece);
}

void ProjectSession::toolEnded(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (reader) {
        reader->finish();
        reader.reset();
    }
    if (stoppedByUser && stoppedGroup != 0 && groupGone(stoppedGroup))
        stoppedGroup = 0;
    emit toolFinished(exitCode, exitStatus);
    if (buildSystem)
        takeReportedName();
    if (running)
        ended = Ended{*running, exitStatus != QProcess::NormalExit || exitCode != 0};
    running.reset();
    // A stopped tool leaves nothing to follow it.
    if (stoppedByUser)
        steps.clear();
    runSteps();
}

// A tool that cannot start says so, and the steps that were to follow it are dropped.
void ProjectSession::startFailed(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    steps.clear();
    running.reset();
    reader.reset();
    // With no program at all (no COMSPEC), QProcess still names the one it ran before.
    const QString program =
        startedProgram.isEmpty() && platform.isWindows ? QStringLiteral("%COMSPEC%") : startedProgram;
    emit toolFailed(program, process->errorString());
    emit stateChanged();
}

// The steps that were to follow are dropped; the tool's end is shown as usual.
void ProjectSession::stop()
{
    if (process->state() == QProcess::NotRunning || stoppedByUser)
        return;
    stoppedByUser = true;
    steps.clear();
    // The grace runs on a timer, so that the window goes on repainting and
    // answering while a stubborn tool ends.
    const qint64 group = askToEnd(process, platform);
    if (group != 0) {
        stoppedGroup = group;
        QTimer::singleShot(stopGraceMilliseconds, this, [this, group] { endGrace(group); });
    }
    emit stateChanged();
}

// Only the group this grace was started for, and only while it is still there.
void ProjectSession::endGrace(qint64 group)
{
    if (stoppedGroup != group)
        return;
    if (!groupGone(group))
        killGroup(group);
    stoppedGroup = 0;
    emit stateChanged();
}

void ProjectSession::stopAndWait()
{
    steps.clear();
    if (process->state() != QProcess::NotRunning) {
        const qint64 group = askToEnd(process, platform);
        process->waitForFinished(stopGraceMilliseconds);
        killGroup(group);
        process->waitForFinished(stopGraceMilliseconds);
    }
    // What a Stop left to its grace goes too.
    if (const qint64 group = std::exchange(stoppedGroup, 0); group != 0 && !groupGone(group))
        killGroup(group);
}
