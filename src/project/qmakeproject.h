#pragma once

#include "project/buildsystem.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A project built with qmake: Project file writes <name>.pro with qmake -project,
// Makefile runs qmake, Build runs make (make.bat through COMSPEC on Windows).
class QmakeProject : public BuildSystem
{
public:
    QString kind() const override;
    QString projectFile(const ProjectContext &context) const override;
    bool writesProjectFile() const override { return true; }
    ToolRun projectFileRun(const ProjectContext &context) const override;
    ToolRun configureRun(const ProjectContext &context) const override;
    bool isConfigured(const ProjectContext &context) const override;
    bool configuresBeforeBuilding() const override { return false; }
    ToolRun buildRun(const ProjectContext &context) const override;
    QString executable(const ProjectContext &context, QString *note = nullptr) const override;
    QString outputFolder(const ProjectContext &context) const override { return context.projectDir; }
    QString runFolder(const ProjectContext &context) const override;
    QString reportedName(const ProjectContext &) const override { return {}; }
    ToolRun translationsRun(const ProjectContext &context) const override;
};

// Which Qt module each header of an installed Qt belongs to, read from the
// installation itself: its module definitions (mkspecs/modules/qt_lib_*.pri)
// name each module's header folder, and the folders list the headers.
class QtModuleIndex
{
public:
    QtModuleIndex() = default;
    QtModuleIndex(const QString &headersFolder, const QString &moduleDefinitionsFolder);

    // The qmake module of an included name, "QNetworkAccessManager" or
    // "QtNetwork/QTcpSocket" or "QtSql"; empty when no module has it. A name
    // in the folder of a module not installed ("QtOpenGL/QOpenGLWindow")
    // gives the module its folder names.
    QString moduleOf(const QString &included) const;

private:
    QHash<QString, QString> moduleOfFolder; // QtNetwork -> network
    QHash<QString, QString> folderOfHeader; // QTcpSocket -> QtNetwork
};

// The names a C++ source includes, "QTcpSocket" for #include <QTcpSocket>.
QStringList includedNames(const QString &source);

// What Project file adds to the generated project: the Qt modules beyond
// core, gui and widgets that the sources include, and the folders below the
// project folder that hold headers, relative to it.
struct ProjectAdditions
{
    QStringList modules;
    QStringList includeFolders;
};
ProjectAdditions scanProjectSources(const QString &projectDir, const QtModuleIndex &index);

// The arguments of qmake -project for these additions and this Qt version: the
// widgets module (which Qt 5 and later no longer add), the modules found, the folders.
QStringList projectFileArguments(const QString &qtVersion, const ProjectAdditions &additions);
