#pragma once

#include "core/platform.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the Project menu needs to know to run a tool of one kind of project.
struct ProjectContext
{
    Platform platform;
    QString projectDir;  // as the window shows it, with the platform's separators
    QString projectName; // the folder's name
    QString qtVersion;
    QString qtDir;
    QString qtBinDir;
    QString comspec;
    QStringList environment; // the tools' NAME=value entries
    int jobs = 1;            // compiles at once

    QString path(const QString &name) const { return projectDir + platform.separator + name; }
    // A program found on the tools' own PATH; the name itself when none is there.
    QString program(const QString &name) const;
};

// One run of a tool on the Project menu's process.
struct ToolRun
{
    QString program;
    QStringList arguments;
    QString description; // follows "Starting : " in the messages window
};

// One kind of project: what its Project menu commands run. The window's slots
// ask this interface and hold no knowledge of qmake or CMake themselves.
class BuildSystem
{
public:
    virtual ~BuildSystem() = default;

    // "qmake" or "CMake", as the messages window names the kind of project.
    virtual QString kind() const = 0;

    // The file that describes the project: the .pro file, or CMakeLists.txt.
    virtual QString projectFile(const ProjectContext &context) const = 0;
    // Whether the Project file command writes one (qmake -project).
    virtual bool writesProjectFile() const = 0;
    virtual ToolRun projectFileRun(const ProjectContext &context) const = 0;

    // The Makefile command: qmake, or configuring the CMake build folder.
    virtual ToolRun configureRun(const ProjectContext &context) const = 0;
    virtual bool isConfigured(const ProjectContext &context) const = 0;
    // The folder of the user's own that configuring would write into, when
    // there is one: the user is asked first. Empty otherwise.
    virtual QString foreignFolder(const ProjectContext &) const { return QString(); }
    // Build configures first when it has to, instead of refusing.
    virtual bool configuresBeforeBuilding() const = 0;
    virtual ToolRun buildRun(const ProjectContext &context) const = 0;

    // The program a build makes, empty while it is not known yet; `note`
    // receives a line for the user when a choice among several was made.
    virtual QString executable(const ProjectContext &context, QString *note = nullptr) const = 0;
    // Where builds put what they make: the only place where Build removes an old program.
    virtual QString outputFolder(const ProjectContext &context) const = 0;
    // Where the program runs, so that it finds the files beside its sources.
    virtual QString runFolder(const ProjectContext &context) const = 0;
    // The project's own name once its tools have read it; empty until then.
    virtual QString reportedName(const ProjectContext &context) const = 0;

    // The Translations files command; an empty program with a description
    // means there is nothing to run, and the description says why.
    virtual ToolRun translationsRun(const ProjectContext &context) const = 0;
};

// The kind of the project in `context.projectDir`: CMake for a folder with a
// CMakeLists.txt and no <name>.pro, qmake otherwise.
std::unique_ptr<BuildSystem> buildSystemFor(const ProjectContext &context);
