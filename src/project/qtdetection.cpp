/*
 * Finds an installed Qt by running qmake and reading the NAME:value lines it prints. detectQt
 * locates the program, has queryQmake run it and passes the answer to parseQmakeQuery. The
 * caller's thread waits meanwhile, and a failure at any stage comes back as an empty result, not
 * as an error.
 */
#include "project/qtdetection.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

Configuration parseQmakeQuery(const QByteArray &output)
{
    Configuration configuration;
    const QList<QByteArray> lines = output.split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon);
        // Only the first colon separates, so "QT_HOST_BINS:C:/Qt/bin/" keeps its drive letter.
        // cleanPath then drops the final slash, without which path() would answer "C:/Qt/bin"
        // instead of "C:/Qt".
        const QString value = QString::fromLocal8Bit(line.mid(colon + 1));
        if (name == "QT_VERSION")
            configuration.qtVersion = value;
        else if (name == "QT_HOST_BINS" && !value.isEmpty())
            configuration.qtDir = QFileInfo(QDir::cleanPath(value)).path();
        else if (name == "QMAKE_XSPEC")
            configuration.qmakeSpec = value;
    }
    return configuration;
}

QByteArray queryQmake(const QString &qmake, const QStringList &names, const QStringList &environment)
{
    QProcess query;
    if (!environment.isEmpty())
        query.setEnvironment(environment);
    query.start(qmake, QStringList{QStringLiteral("-query")} + names);
    // qmake answers at once; one that hangs must not freeze the window for long.
    if (!query.waitForFinished(10000)) {
        // Also reached when qmake could not be started, where both calls have nothing to do.
        // Otherwise the second wait lets the killed process end before its QProcess is destroyed.
        query.kill();
        query.waitForFinished();
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return query.readAllStandardOutput();
}

Configuration detectQt(const QStringList &searchFolders)
{
    QString qmake = QStandardPaths::findExecutable(QStringLiteral("qmake6"), searchFolders);
    if (qmake.isEmpty())
        qmake = QStandardPaths::findExecutable(QStringLiteral("qmake"), searchFolders);
    if (qmake.isEmpty())
        return {};

    const QByteArray answer = queryQmake(
        qmake, {QStringLiteral("QT_VERSION"), QStringLiteral("QT_HOST_BINS"), QStringLiteral("QMAKE_XSPEC")});
    if (answer.isEmpty())
        return {};

    Configuration configuration = parseQmakeQuery(answer);
    configuration.qtDir = QDir::toNativeSeparators(configuration.qtDir);
    // "/mingw/bin/g++" gives "/mingw". Without g++ that field stays empty and the Qt found is
    // still returned.
    const QString compiler = QStandardPaths::findExecutable(QStringLiteral("g++"), searchFolders);
    if (!compiler.isEmpty())
        configuration.mingwDir = QDir::toNativeSeparators(QFileInfo(QFileInfo(compiler).absolutePath()).path());
    return configuration;
}
