#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The files of a project as its build system lists them, each in the group
// the Project dock shows it under.
struct ProjectFile
{
    enum Group
    {
        Sources,
        Headers,
        Forms,
        Resources,
        Translations,
        Other,
    };
    QString path; // absolute, with "/"
    Group group = Other;

    bool operator==(const ProjectFile &other) const { return path == other.path && group == other.group; }
};

// Where the list came from.
enum class ProjectFilesOrigin
{
    QmakeProject, // the .pro file
    CMakeReply,   // the file API's codemodel reply of the build folder
    Folder,       // the folder's files, before either exists
};

struct ProjectFiles
{
    ProjectFilesOrigin origin = ProjectFilesOrigin::Folder;
    QList<ProjectFile> files; // sorted by path, each once
};

// The group of a file by its suffix: .cpp is a source, .ui a form...
ProjectFile::Group groupOfFile(const QString &path);

// Whether a file is one the build writes from the project's own: moc's,
// uic's and rcc's output (moc_*.cpp, *.moc, ui_*.h, qrc_*.cpp), and whatever
// lies in a CMake target's _autogen folder. The next build writes it again.
bool isGeneratedFile(const QString &path);

// The variables of a qmake project file as qmake assigns them: continuation
// lines, comments, =, +=, -=, *=, quoted values, $$PWD and $$VAR, include()
// of another file; scopes are read as if their condition held. `folder` is
// the file's own folder, what $$PWD stands for.
QHash<QString, QStringList> readQmakeVariables(const QString &text, const QString &folder,
                                               const QString &proFile = QString());

// The files a .pro lists in SOURCES, HEADERS, FORMS, RESOURCES, TRANSLATIONS,
// OTHER_FILES and DISTFILES, and the project files read (the .pro, its .pri);
// a subdirs project's, those of the projects in its SUBDIRS.
QList<ProjectFile> qmakeProjectFiles(const QString &proFile);

// The targets' sources of the newest codemodel reply in `buildFolder`, without
// the generated ones, and the CMakeLists.txt of each source folder; empty
// when there is no reply.
QList<ProjectFile> cmakeProjectFiles(const QString &buildFolder);

// The files of the folder and its subfolders, without build/ and hidden ones.
QList<ProjectFile> folderFiles(const QString &folder);

// The project's files: from the .pro of a qmake project (kind "qmake"), from
// CMake's reply for a CMake project, else the folder's. Reads files: run it
// away from the window's thread when the project can be large.
ProjectFiles readProjectFiles(const QString &folder, const QString &kind, const QString &projectFile,
                              const QString &buildFolder);
