/*
 * Gets the compile command of each source out of a qmake Makefile and turns it into entries for
 * compile_commands.json. A small extra makefile has make print its variables on marked lines; the
 * parser picks those lines out of make's output, splits the values into words as a shell would and
 * builds one entry per source. The entries pass through the step that names a C++ standard before
 * they are returned, and can then be written to disk. The functions keep no state between calls:
 * the printing and the parsing share only the variable names and the line prefix.
 */
#include "codemodel/compilationdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace CompilationDatabase {

namespace {
// The parser looks these up by the same names, so a variable it needs must be listed here, or its
// value is read as empty.
const QStringList printedVariables{QStringLiteral("CC"),      QStringLiteral("CXX"),     QStringLiteral("CFLAGS"),
                                   QStringLiteral("CXXFLAGS"), QStringLiteral("DEFINES"), QStringLiteral("INCPATH"),
                                   QStringLiteral("SOURCES")};
// Tells the printed variables from whatever else make and uic write to the same output.
const QString prefix = QStringLiteral("tessaly-flags ");
} // namespace

QString flagsTarget()
{
    return QStringLiteral("tessaly-compile-flags");
}

QString flagsMakefile()
{
    QString text = flagsTarget() + QLatin1String(":\n");
    // For CC the recipe line is "$(info tessaly-flags CC=$(CC))". Recipes are expanded only when
    // their target is made, after all makefiles are read, so the values are the final ones.
    for (const QString &name : printedVariables)
        text += QLatin1String("\t$(info ") + prefix + name + QLatin1String("=$(") + name + QLatin1String("))\n");
    text += QLatin1String("\t@:\n");
    // The forms' target, for a Makefile without forms to have one too: a rule
    // without a recipe adds nothing to the Makefile's own.
    text += QLatin1String("compiler_uic_make_all:\n");
    return text;
}

QStringList makeArguments(const QString &extraMakefile)
{
    // -o Makefile: the Makefile is not made again first, even when the project file is newer.
    return {QStringLiteral("-s"), QStringLiteral("--no-print-directory"), QStringLiteral("-o"), QStringLiteral("Makefile"),
            QStringLiteral("-f"), QStringLiteral("Makefile"), QStringLiteral("-f"), extraMakefile, flagsTarget(),
            // The forms' headers, which sources include: uic alone, nothing compiled.
            QStringLiteral("compiler_uic_make_all")};
}

QStringList splitCommandLine(const QString &line)
{
    QStringList words;
    QString word;
    // Kept apart from the word's text, so that a quoted empty string ('') still counts as a word.
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            // Between double quotes a backslash escapes only the four characters listed and
            // otherwise stays in the word; between single quotes it is always literal. A quote
            // left open takes in the rest of the line.
            if (c == quote)
                quote = QChar();
            else if (c == QLatin1Char('\\') && quote == QLatin1Char('"') && i + 1 < line.size()
                     && QStringLiteral("\"\\$`").contains(line.at(i + 1)))
                word += line.at(++i);
            else
                word += c;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            inWord = true;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            word += line.at(++i);
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

QJsonArray entriesFromMakeOutput(const QString &output, const QString &folder)
{
    QHash<QString, QString> values;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        const QString assignment = line.mid(prefix.size());
        // Only the first equals sign separates: "DEFINES=-DA=1" gives the name DEFINES and the
        // value "-DA=1".
        const qsizetype equals = assignment.indexOf(QLatin1Char('='));
        if (equals > 0)
            values.insert(assignment.left(equals), assignment.mid(equals + 1).trimmed());
    }
    QJsonArray entries;
    const QStringList cxx = splitCommandLine(values.value(QStringLiteral("CXX")));
    // Without a C++ compiler there is no command to build, so the result is an empty array.
    if (cxx.isEmpty())
        return entries;
    QStringList cc = splitCommandLine(values.value(QStringLiteral("CC")));
    if (cc.isEmpty())
        cc = cxx;
    const QStringList common = splitCommandLine(values.value(QStringLiteral("DEFINES")))
                               + splitCommandLine(values.value(QStringLiteral("INCPATH")));
    const QStringList cxxFlags = splitCommandLine(values.value(QStringLiteral("CXXFLAGS")));
    const QStringList cFlags = splitCommandLine(values.value(QStringLiteral("CFLAGS")));
    const QDir dir(folder);
    for (const QString &source : splitCommandLine(values.value(QStringLiteral("SOURCES")))) {
        // Sources are relative to the Makefile's folder: "../src/a.cpp" in /p/build becomes
        // /p/src/a.cpp, while an absolute path keeps its place.
        const QString file = QDir::cleanPath(dir.absoluteFilePath(source));
        const bool isC = QFileInfo(file).suffix() == QLatin1String("c");
        QStringList arguments = (isC ? cc : cxx) + (isC ? cFlags : cxxFlags) + common;
        arguments << QStringLiteral("-c") << file;
        QJsonObject entry;
        entry.insert(QLatin1String("directory"), QDir::cleanPath(dir.absolutePath()));
        entry.insert(QLatin1String("file"), file);
        entry.insert(QLatin1String("arguments"), QJsonArray::fromStringList(arguments));
        entries.append(entry);
    }
    return withLanguageStandard(entries);
}

QJsonArray withLanguageStandard(const QJsonArray &entries)
{
    QJsonArray adjusted;
    for (const QJsonValue &value : entries) {
        QJsonObject entry = value.toObject();
        // An entry may hold its command as a list or as one string; both are brought to a list
        // here.
        QStringList arguments = entry.contains(QLatin1String("arguments"))
                                    ? entry.value(QLatin1String("arguments")).toVariant().toStringList()
                                    : splitCommandLine(entry.value(QLatin1String("command")).toString());
        const bool isC = QFileInfo(entry.value(QLatin1String("file")).toString()).suffix() == QLatin1String("c");
        const bool hasStandard = std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
            return argument.startsWith(QLatin1String("-std=")) || argument.startsWith(QLatin1String("/std:"));
        });
        if (!isC && !hasStandard && !arguments.isEmpty()) {
            // Goes right after the compiler at index 0: "g++ -c a.cpp" becomes "g++ -std=gnu++17
            // -c a.cpp". The check for an empty list above keeps index 1 in range.
            arguments.insert(1, QStringLiteral("-std=gnu++17"));
            // The old string lacks the new flag, so the list replaces it; entries that need no
            // flag keep the form they came in.
            entry.remove(QLatin1String("command"));
            entry.insert(QLatin1String("arguments"), QJsonArray::fromStringList(arguments));
        }
        adjusted.append(entry);
    }
    return adjusted;
}

bool write(const QString &file, const QJsonArray &entries)
{
    // The data goes to a temporary file that replaces the target only on commit, so a failed write
    // leaves the earlier database whole. A write error also makes commit return false.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QJsonDocument(entries).toJson());
    return out.commit();
}

QStringList fallbackFlags(const QString &qtHeaders)
{
    QStringList flags{QStringLiteral("-xc++"), QStringLiteral("-std=c++17"), QStringLiteral("-fPIC")};
    if (!qtHeaders.isEmpty()) {
        flags << QStringLiteral("-I") + qtHeaders;
        // The parent folder above serves includes such as <QtCore/QString>, the module folders the
        // short <QString>. Modules that are not installed are left out.
        for (const char *module : {"QtCore", "QtGui", "QtWidgets", "QtNetwork", "QtSql", "QtXml", "QtPrintSupport"})
            if (QFileInfo::exists(qtHeaders + QLatin1Char('/') + QLatin1String(module)))
                flags << QStringLiteral("-I") + qtHeaders + QLatin1Char('/') + QLatin1String(module);
    }
    return flags;
}

} // namespace CompilationDatabase
