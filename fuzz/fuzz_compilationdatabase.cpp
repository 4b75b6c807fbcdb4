// A compilation database as the code model reads CMake's, before giving it
// to clangd with the language standard made explicit; and the command lines
// of its entries.

#include "codemodel/compilationdatabase.h"
#include "check.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QJsonArray entries = QJsonDocument::fromJson(bytes).array();
    const QJsonArray adjusted = CompilationDatabase::withLanguageStandard(entries);

    // Each entry stays, in its place; a C++ one with a command names one
    // standard, and a second pass changes nothing.
    FUZZ_CHECK(adjusted.size() == entries.size());
    for (const QJsonValue &value : adjusted) {
        const QJsonObject entry = value.toObject();
        if (!entry.contains(QLatin1String("arguments")))
            continue;
        const QStringList arguments = entry.value(QLatin1String("arguments")).toVariant().toStringList();
        const bool isC = QFileInfo(entry.value(QLatin1String("file")).toString()).suffix() == QLatin1String("c");
        if (!isC && !arguments.isEmpty())
            FUZZ_CHECK(std::any_of(arguments.cbegin(), arguments.cend(), [](const QString &argument) {
                return argument.startsWith(QLatin1String("-std=")) || argument.startsWith(QLatin1String("/std:"));
            }));
    }
    FUZZ_CHECK(CompilationDatabase::withLanguageStandard(adjusted) == adjusted);

    // Words put back between single quotes split into the same words.
    const QStringList words = CompilationDatabase::splitCommandLine(QString::fromUtf8(bytes));
    QStringList quoted;
    for (QString word : words)
        quoted << QLatin1Char('\'') + word.replace(QLatin1Char('\''), QLatin1String("'\\''")) + QLatin1Char('\'');
    FUZZ_CHECK(CompilationDatabase::splitCommandLine(quoted.join(QLatin1Char(' '))) == words);
    return 0;
}
