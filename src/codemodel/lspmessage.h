#pragma once

#include "project/diagnostics.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QHash>
#include <QString>

#include <optional>

// The language server protocol's framing: each message is a header block
// ("Content-Length: n", blank line) followed by n bytes of JSON.
class LspFraming
{
public:
    // A message longer than this is taken for a server gone wrong.
    static constexpr qsizetype maximumLength = 64 * 1024 * 1024;

    static QByteArray encode(const QJsonObject &message);

    // Bytes as they come from the server.
    void feed(const QByteArray &bytes);
    // The next whole message, when one is in; a body that is no JSON object
    // is skipped. Sets failed() when the stream can no longer be read.
    std::optional<QJsonObject> next();
    bool failed() const { return broken; }
    qsizetype pending() const { return buffer.size(); }

private:
    QByteArray buffer;
    bool broken = false;
};

// A place in a document as the protocol gives it: from 0, the character in
// UTF-16 code units, which is what a QString counts.
struct LspPosition
{
    int line = 0;
    int character = 0;
};

struct LspLocation
{
    QString file;
    LspPosition position;
};

struct LspCompletion
{
    QString label;  // as shown: the name, and a signature for a function
    QString name;   // what typing is matched against
    QString insert; // what goes into the text, snippet fields taken out
    QString detail; // a signature or a type, shown beside it
};

// A symbol of the code: a class, a function, an enum... From
// textDocument/documentSymbol, with what it holds; from workspace/symbol, flat.
struct LspSymbol
{
    QString name;
    QString detail;    // a signature or a type, when the server gives one
    QString container; // the class or namespace it is in, for workspace/symbol
    int kind = 0;      // the protocol's SymbolKind: 5 class, 6 method, 12 function...
    QString file;      // for workspace/symbol; empty for the symbols of a document
    LspPosition position; // where its name is
    LspPosition start;    // the range it spans
    LspPosition end;
    QList<LspSymbol> children;
};

// The readers of the server's answers: each takes what it understands and
// leaves out what it does not, never failing on a malformed answer.
// A change of a text: the range (start, end) given way to `text`.
struct LspTextEdit
{
    LspPosition start;
    LspPosition end;
    QString text;
};
struct LspCodeAction
{
    QString title;
    QList<LspTextEdit> edits; // all of them in the one file asked about
    bool fix = false;         // a fix of a diagnostic ("quickfix"), not a refactoring
};

namespace Lsp {
QString fileOfUri(const QString &uri);
QString uriOfFile(const QString &file);
// A snippet as plain text: "${1:name}" is "name", "$0" is nothing.
QString plainSnippet(const QString &snippet);
// publishDiagnostics' parameters: the file and its diagnostics, with lines
// and columns from 1 as the store keeps them.
QList<Diagnostic> diagnostics(const QJsonObject &params, QString *file);
QList<LspCompletion> completions(const QJsonValue &result);
QList<LspLocation> locations(const QJsonValue &result);
QString hoverText(const QJsonValue &result);
// textDocument/documentSymbol (nested DocumentSymbols or flat
// SymbolInformation) and workspace/symbol; in the order the server gives.
QList<LspSymbol> symbols(const QJsonValue &result);

// The changes of a WorkspaceEdit, by file.
QHash<QString, QList<LspTextEdit>> workspaceEdits(const QJsonObject &edit);
// The actions of a codeAction answer that change `file` alone, by edits.
QList<LspCodeAction> codeActions(const QJsonValue &result, const QString &file);

// A signatureHelp answer as rich text: one signature a line, the active one
// first, the current parameter in bold; empty when there is no call.
QString signatureText(const QJsonValue &result);
} // namespace Lsp
