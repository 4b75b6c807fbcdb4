#pragma once

#include "project/buildsystem.h"

#include <QList>
#include <QString>
#include <QStringList>

// A project built with CMake: Makefile configures the build folder "build" in
// the project, Build builds it, and the program to run is found through
// CMake's file API.
class CMakeProject : public BuildSystem
{
public:
    QString kind() const override;
    QString projectFile(const ProjectContext &context) const override;
    bool writesProjectFile() const override { return false; }
    ToolRun projectFileRun(const ProjectContext &) const override { return {}; }
    ToolRun configureRun(const ProjectContext &context) const override;
    bool isConfigured(const ProjectContext &context) const override;
    QString foreignFolder(const ProjectContext &context) const override;
    bool configuresBeforeBuilding() const override { return true; }
    ToolRun buildRun(const ProjectContext &context) const override;
    QString executable(const ProjectContext &context, QString *note = nullptr) const override;
    QString outputFolder(const ProjectContext &context) const override { return buildFolder(context); }
    QString runFolder(const ProjectContext &context) const override;
    QString reportedName(const ProjectContext &context) const override;
    ToolRun translationsRun(const ProjectContext &context) const override;

    static QString buildFolder(const ProjectContext &context);
};

// What the codemodel reply of CMake's file API says about a build folder.
struct CMakeModel
{
    struct Target
    {
        QString name;
        QString type;     // EXECUTABLE, STATIC_LIBRARY, UTILITY...
        QString artifact; // the first artifact, absolute; empty for targets that make none
    };
    QString projectName;
    QString buildFolder; // the folder CMake configured, as its reply says
    QList<Target> targets;

    bool hasTarget(const QString &name) const;
    // The targets that generate a target's sources (moc's, uic's: <target>_autogen).
    QStringList generatorTargets() const;
    // The program to run: the only executable, else the one named like the
    // project, else the first; empty when there is none.
    QString executable(QString *chosenAmong = nullptr) const;
};

// The newest reply in `buildFolder`/.cmake/api/v1/reply; empty when there is
// none. Artifacts are taken in `buildFolder`, where they are built.
CMakeModel readCMakeReply(const QString &buildFolder);
// A reply that CMake wrote for this folder, not one copied along with it from
// another tree, whose programs are that tree's.
bool isReplyOf(const CMakeModel &model, const QString &buildFolder);

// The value of a CMakeCache.txt entry ("NAME:TYPE=value"); null when the cache has none.
QString cacheValue(const QByteArray &cache, const QString &name);

// The translation files a CMakeLists.txt in `folder` names for certain (*.ts),
// relative to that folder: written out whole, outside comments, with no
// variable, pattern or escape, and either there or in a folder that is.
QStringList translationFilesNamed(const QString &cmakeLists, const QString &folder);
