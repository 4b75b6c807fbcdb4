/*
 * Finds programs on the tools' PATH, and chooses the object that stands for a project's kind from
 * the files in its folder.
 */
#include "project/buildsystem.h"

#include "project/cmakeproject.h"
#include "project/qmakeproject.h"

#include <QFile>
#include <QStandardPaths>

QString ProjectContext::program(const QString &name) const
{
    QStringList folders;
    // The value starts after the five characters "PATH=": with ':' as separator,
    // PATH=/usr/bin:/bin gives /usr/bin and /bin.
    for (const QString &entry : environment)
        if (platform.sameName(Platform::variableName(entry), QStringLiteral("PATH")))
            folders = entry.mid(5).split(platform.pathListSeparator, Qt::SkipEmptyParts);
    const QString found = QStandardPaths::findExecutable(name, folders);
    return found.isEmpty() ? name : found;
}

std::unique_ptr<BuildSystem> buildSystemFor(const ProjectContext &context)
{
    if (QFile::exists(context.path(QStringLiteral("CMakeLists.txt")))
        && !QFile::exists(context.path(context.projectName + QLatin1String(".pro"))))
        return std::make_unique<CMakeProject>();
    return std::make_unique<QmakeProject>();
}
