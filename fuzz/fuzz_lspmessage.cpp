// What a language server writes: framed messages whose JSON answers are read
// into diagnostics, completions, places and hover texts; and the flags make
// prints for the compilation database.

#include "codemodel/compilationdatabase.h"
#include "codemodel/lspmessage.h"
#include "check.h"

#include <QJsonArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);

    // The same stream, whole or cut in two anywhere, gives the same messages.
    LspFraming whole;
    whole.feed(bytes);
    QList<QJsonObject> messages;
    while (auto message = whole.next())
        messages << *message;
    LspFraming cut;
    const qsizetype half = bytes.isEmpty() ? 0 : qsizetype(uint8_t(bytes.at(0))) % (bytes.size() + 1);
    cut.feed(bytes.left(half));
    QList<QJsonObject> again;
    while (auto message = cut.next())
        again << *message;
    cut.feed(bytes.mid(half));
    while (auto message = cut.next())
        again << *message;
    FUZZ_CHECK(again == messages);
    FUZZ_CHECK(whole.failed() == cut.failed());

    for (const QJsonObject &message : std::as_const(messages)) {
        QString file;
        for (const Diagnostic &diagnostic : Lsp::diagnostics(message.value(QLatin1String("params")).toObject(), &file)) {
            FUZZ_CHECK(diagnostic.line >= 1 && diagnostic.column >= 1);
            FUZZ_CHECK(!diagnostic.text.isEmpty());
        }
        const QJsonValue result = message.value(QLatin1String("result"));
        for (const LspCompletion &completion : Lsp::completions(result))
            FUZZ_CHECK(!completion.label.isEmpty());
        for (const LspLocation &location : Lsp::locations(result))
            FUZZ_CHECK(location.position.line >= 0 && location.position.character >= 0 && !location.file.isEmpty());
        (void)Lsp::hoverText(result);
    }

    // The make output read as flags: every entry ends with its file.
    const QString text = QString::fromUtf8(bytes);
    for (const QJsonValue &value : CompilationDatabase::entriesFromMakeOutput(text, QStringLiteral("/p"))) {
        const QJsonArray arguments = value.toObject().value(QLatin1String("arguments")).toArray();
        FUZZ_CHECK(!arguments.isEmpty() && arguments.last() == value.toObject().value(QLatin1String("file")));
    }
    (void)CompilationDatabase::splitCommandLine(text);
    return 0;
}
