#include "editor/codeformat.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace CodeFormat {

QString builtInStyle()
{
    return QStringLiteral("{BasedOnStyle: WebKit, Standard: c++17, ColumnLimit: 100, PointerAlignment: Right, "
                          "BreakBeforeBraces: Custom, BraceWrapping: {AfterClass: true, AfterFunction: true, "
                          "AfterStruct: true, AfterUnion: true, AfterEnum: false, AfterNamespace: false, "
                          "AfterControlStatement: Never, BeforeElse: false, SplitEmptyFunction: false}, "
                          "NamespaceIndentation: None, BreakConstructorInitializers: BeforeColon, "
                          "AllowShortFunctionsOnASingleLine: Inline, SpaceAfterTemplateKeyword: false, "
                          "AlwaysBreakTemplateDeclarations: Yes, FixNamespaceComments: true, SortIncludes: Never, "
                          "IndentPPDirectives: None, Cpp11BracedListStyle: true}");
}

QString styleFileFor(const QString &file)
{
    QDir folder = QFileInfo(file).absoluteDir();
    while (true) {
        for (const char *name : {".clang-format", "_clang-format"})
            if (QFileInfo(folder.filePath(QLatin1String(name))).isFile())
                return folder.filePath(QLatin1String(name));
        // Going up fails at the root, which ends the search.
        if (!folder.cdUp())
            return {};
    }
}

QStringList arguments(const QString &file, int firstLine, int lastLine, int cursorByte)
{
    // The file's name tells the language, and where to look for a style.
    const QString name = QFileInfo(file).isAbsolute() ? file : QDir::current().filePath(QStringLiteral("untitled.cpp"));
    QStringList list{QStringLiteral("--assume-filename=") + name,
                     QStringLiteral("--style=") + (styleFileFor(name).isEmpty() ? builtInStyle() : QStringLiteral("file")),
                     QStringLiteral("--cursor=%1").arg(std::max(0, cursorByte))};
    // A last line before the first is raised to it, so 7 and 3 give "7:7".
    if (firstLine > 0)
        list << QStringLiteral("--lines=%1:%2").arg(firstLine).arg(std::max(firstLine, lastLine));
    return list;
}

Result parse(const QByteArray &output)
{
    Result result;
    const qsizetype lineEnd = output.indexOf('\n');
    if (lineEnd < 0)
        return result;
    const QJsonDocument header = QJsonDocument::fromJson(output.left(lineEnd));
    if (!header.isObject())
        return result;
    const QByteArray body = output.mid(lineEnd + 1);
    // A header that is a JSON object is enough for success; without a usable "Cursor" the caret
    // stays at -1.
    result.ok = true;
    result.text = QString::fromUtf8(body);
    const int byte = header.object().value(QLatin1String("Cursor")).toInt(-1);
    // The bytes before the caret are decoded and counted: in "é;" byte 3 is character 2, as "é"
    // takes two bytes.
    if (byte >= 0 && byte <= body.size())
        result.cursor = int(QString::fromUtf8(body.left(byte)).size());
    return result;
}

QStringList toggleLineComments(const QStringList &lines)
{
    qsizetype indent = -1;
    bool allCommented = true;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        qsizetype leading = 0;
        while (leading < line.size() && line.at(leading).isSpace())
            ++leading;
        indent = indent < 0 ? leading : std::min(indent, leading);
        allCommented = allCommented && trimmed.startsWith(QLatin1String("//"));
    }
    if (indent < 0)
        return lines; // nothing but blanks
    QStringList changed;
    for (QString line : lines) {
        if (line.trimmed().isEmpty()) {
            changed << line;
            continue;
        }
        // The blank after the slashes goes only if there is one.
        if (allCommented) {
            const qsizetype at = line.indexOf(QLatin1String("//"));
            line.remove(at, line.mid(at, 3) == QLatin1String("// ") ? 3 : 2);
        } else {
            // Each marker goes in at the same column: lines indented by 4 and 8 both get it at 4.
            // A line already commented gets a second marker, so toggling again restores it.
            line.insert(indent, QLatin1String("// "));
        }
        changed << line;
    }
    return changed;
}

} // namespace CodeFormat
