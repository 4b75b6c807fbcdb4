/*
 * Cuts the byte stream of a language server into JSON messages, and turns the JSON of its answers
 * into plain lists and texts. LspFraming keeps what feed() brought until next() finds a whole
 * message in it; several may be waiting, so next() is to be called until it returns nothing. The
 * functions in Lsp keep no protocol state between calls. They rely on Qt's JSON types giving empty
 * values for missing keys and wrong types, so that a malformed item is left out or gets a default.
 * URIs go through fileOfUri(), whose empty result stands for "not a local file".
 */
#include "codemodel/lspmessage.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

QByteArray LspFraming::encode(const QJsonObject &message)
{
    // The length sent counts the UTF-8 bytes, so it is taken from the finished body and not from a
    // QString: an "é" counts as two.
    const QByteArray body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    return "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

void LspFraming::feed(const QByteArray &bytes)
{
    // After a failure nobody knows where the next message starts, so further bytes are dropped and
    // the buffer stops growing.
    if (!broken)
        buffer += bytes;
}

std::optional<QJsonObject> LspFraming::next()
{
    // Goes round again only after a body that was no JSON object, so that it does not hold up a
    // good message already waiting behind it.
    while (!broken) {
        // A header is a few dozen bytes; kilobytes without its end are no header.
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        // A header of 4096 bytes is still accepted. Up to three bytes of its four-byte end may be
        // in as well without a match, so 4099 bytes are not yet an error.
        if (headerEnd > 4096 || (headerEnd < 0 && buffer.size() > 4096 + 3)) {
            broken = true;
            return std::nullopt;
        }
        if (headerEnd < 0)
            return std::nullopt;
        // Stays -1 when no readable Content-Length turns up, which the range check below takes for
        // a failure.
        qsizetype length = -1;
        // Splitting at "\n" leaves a "\r" on the lines, which trimmed() takes off before the
        // number is read. Other fields, such as Content-Type, are passed over.
        for (const QByteArray &line : buffer.left(headerEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                length = line.mid(colon + 1).trimmed().toLongLong(&ok);
                if (!ok)
                    length = -1;
            }
        }
        // Zero passes: its empty body is no object and is skipped like other such bodies.
        if (length < 0 || length > maximumLength) {
            broken = true;
            return std::nullopt;
        }
        const qsizetype bodyStart = headerEnd + 4;
        // Nothing has been taken from the buffer yet, so the next call reads the same header again
        // with more bytes behind it.
        if (buffer.size() - bodyStart < length)
            return std::nullopt;
        const QJsonDocument document = QJsonDocument::fromJson(buffer.mid(bodyStart, length));
        // Removed before the body is judged, or a body that does not parse would come up again for
        // ever. With "Content-Length: 2" and the body "{}", headerEnd is 17, bodyStart 21, and 23
        // bytes go.
        buffer.remove(0, bodyStart + length);
        if (document.isObject())
            return document.object();
    }
    return std::nullopt;
}

namespace Lsp {

// Undoes the percent-encoding as well. Another scheme, or no URI at all, gives an empty string,
// which callers test for.
QString fileOfUri(const QString &uri)
{
    const QUrl url(uri);
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString uriOfFile(const QString &file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

QString plainSnippet(const QString &snippet)
{
    static const QRegularExpression placeholder(QStringLiteral("\\$\\{\\d+:([^}]*)\\}"));
    static const QRegularExpression tabstop(QStringLiteral("\\$\\{?\\d+\\}?"));
    QString text = snippet;
    // Placeholders must go first: the tabstop pattern would also match the "${1" of "${1:name}"
    // and leave ":name}" behind. In this order "f(${1:int a})$0" becomes "f(int a)$0" and then
    // "f(int a)".
    text.replace(placeholder, QStringLiteral("\\1"));
    text.remove(tabstop);
    return text;
}

namespace {

std::optional<LspPosition> position(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue line = object.value(QLatin1String("line"));
    const QJsonValue character = object.value(QLatin1String("character"));
    if (!line.isDouble() || !character.isDouble() || line.toInt(-1) < 0 || character.toInt(-1) < 0)
        return std::nullopt;
    return LspPosition{line.toInt(), character.toInt()};
}

// The protocol's 3 (information) and 4 (hint) become notes, and so does a number it does not
// define.
DiagnosticKind kindOfSeverity(int severity)
{
    switch (severity) {
    case 1:
        return DiagnosticKind::Error;
    case 2:
        return DiagnosticKind::Warning;
    default:
        return DiagnosticKind::Note;
    }
}

} // namespace

// `file` must not be null and is set in each case. An empty list with a file set means that the
// server has nothing to report on that file; with an empty file the answer was of no use.
QList<Diagnostic> diagnostics(const QJsonObject &params, QString *file)
{
    QList<Diagnostic> list;
    *file = fileOfUri(params.value(QLatin1String("uri")).toString());
    if (file->isEmpty())
        return list;
    for (const QJsonValue &value : params.value(QLatin1String("diagnostics")).toArray()) {
        const QJsonObject item = value.toObject();
        const QJsonObject range = item.value(QLatin1String("range")).toObject();
        const auto start = position(range.value(QLatin1String("start")));
        const auto end = position(range.value(QLatin1String("end")));
        const QString text = item.value(QLatin1String("message")).toString();
        // Without a start there is no place to show the message, while a missing end only leaves
        // the end fields at their defaults.
        if (!start || text.isEmpty())
            continue;
        Diagnostic diagnostic;
        diagnostic.file = *file;
        diagnostic.line = start->line + 1;
        diagnostic.column = start->character + 1;
        if (end) {
            diagnostic.endLine = end->line + 1;
            diagnostic.endColumn = end->character + 1;
        }
        // A diagnostic that names no severity is taken for an error.
        diagnostic.kind = kindOfSeverity(item.value(QLatin1String("severity")).toInt(1));
        diagnostic.text = text;
        diagnostic.source = DiagnosticSource::CodeModel;
        list << diagnostic;
    }
    return list;
}

QList<LspCompletion> completions(const QJsonValue &result)
{
    // Either a list of items or a CompletionList holding them.
    const QJsonArray items = result.isArray() ? result.toArray() : result.toObject().value(QLatin1String("items")).toArray();
    QList<LspCompletion> list;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        LspCompletion completion;
        completion.label = item.value(QLatin1String("label")).toString().trimmed();
        if (completion.label.isEmpty())
            continue;
        // The text to insert is looked for in textEdit, then insertText, then the label; a missing
        // key reads as an empty string and so leads on to the next. The range of the textEdit is
        // not kept.
        QString insert = item.value(QLatin1String("textEdit")).toObject().value(QLatin1String("newText")).toString();
        if (insert.isEmpty())
            insert = item.value(QLatin1String("insertText")).toString();
        if (insert.isEmpty())
            insert = completion.label;
        // Format 2 is the protocol's Snippet. Other text is left alone, since a "$1" in it is
        // meant literally.
        completion.insert = item.value(QLatin1String("insertTextFormat")).toInt() == 2 ? plainSnippet(insert) : insert;
        completion.detail = item.value(QLatin1String("detail")).toString();
        completion.name = item.value(QLatin1String("filterText")).toString().trimmed();
        // Without a filterText the label up to its first "(" serves: "push_back(const T &x)" gives
        // "push_back".
        if (completion.name.isEmpty())
            completion.name = completion.label.section(QLatin1Char('('), 0, 0).trimmed();
        list << completion;
    }
    return list;
}

QList<LspLocation> locations(const QJsonValue &result)
{
    // One Location, a list of them, or a list of LocationLinks.
    QJsonArray items;
    // A null answer, meaning that nothing was found, is neither array nor object and leaves the
    // list empty.
    if (result.isArray())
        items = result.toArray();
    else if (result.isObject())
        items.append(result);
    QList<LspLocation> list;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        // A LocationLink names its fields differently. Its targetSelectionRange is used because
        // that covers the name, where targetRange spans the whole declaration.
        const bool link = item.contains(QLatin1String("targetUri"));
        const QString file = fileOfUri(item.value(QLatin1String(link ? "targetUri" : "uri")).toString());
        const auto start = position(item.value(QLatin1String(link ? "targetSelectionRange" : "range"))
                                        .toObject()
                                        .value(QLatin1String("start")));
        if (!file.isEmpty() && start)
            list << LspLocation{file, *start};
    }
    return list;
}

QString hoverText(const QJsonValue &result)
{
    const QJsonValue contents = result.toObject().value(QLatin1String("contents"));
    // The protocol allows a bare string or an object with the text under "value", alone or in an
    // array; anything else reads as empty.
    auto textOf = [](const QJsonValue &value) {
        return value.isString() ? value.toString() : value.toObject().value(QLatin1String("value")).toString();
    };
    QStringList parts;
    if (contents.isArray()) {
        for (const QJsonValue &value : contents.toArray())
            parts << textOf(value);
    } else {
        parts << textOf(contents);
    }
    // Empty parts would otherwise show as blank lines in the joined text.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n')).trimmed();
}

// Calls itself for the children, so the result nests as the answer does; a symbol without children
// ends the descent with an empty array.
QList<LspSymbol> symbols(const QJsonValue &result)
{
    QList<LspSymbol> list;
    for (const QJsonValue &value : result.toArray()) {
        const QJsonObject item = value.toObject();
        LspSymbol symbol;
        symbol.name = item.value(QLatin1String("name")).toString();
        symbol.kind = item.value(QLatin1String("kind")).toInt();
        symbol.detail = item.value(QLatin1String("detail")).toString();
        symbol.container = item.value(QLatin1String("containerName")).toString();
        // A DocumentSymbol has a range of its own; SymbolInformation and WorkspaceSymbol a location.
        const bool located = item.contains(QLatin1String("location"));
        const QJsonObject location = item.value(QLatin1String("location")).toObject();
        const QJsonObject range = (located ? location.value(QLatin1String("range")) : item.value(QLatin1String("range"))).toObject();
        const auto start = position(range.value(QLatin1String("start")));
        // A WorkspaceSymbol may give a location without a range, so it is kept with its start at
        // 0, 0. A DocumentSymbol without a start is dropped together with its children.
        if (symbol.name.isEmpty() || (!start && !located))
            continue;
        if (located)
            symbol.file = fileOfUri(location.value(QLatin1String("uri")).toString());
        if (start)
            symbol.start = *start;
        // Whatever is missing falls back to the start, so start has to be set before end and
        // position.
        symbol.end = position(range.value(QLatin1String("end"))).value_or(symbol.start);
        symbol.position = position(item.value(QLatin1String("selectionRange")).toObject().value(QLatin1String("start")))
                              .value_or(symbol.start);
        symbol.children = symbols(item.value(QLatin1String("children")));
        list << symbol;
    }
    return list;
}

QString signatureText(const QJsonValue &result)
{
    const QJsonObject help = result.toObject();
    const QJsonArray signatures = help.value(QLatin1String("signatures")).toArray();
    if (signatures.isEmpty())
        return {};
    // Keeps a wrong index from the server in range: 7 among three signatures becomes 2. The return
    // above is needed first, as the upper bound would be -1 for an empty array.
    const int active = std::clamp(help.value(QLatin1String("activeSignature")).toInt(0), 0, int(signatures.size()) - 1);
    // The active signature leads and the others follow in the server's order, eight at most. With
    // 2 active among three the order is 2, 0, 1.
    QList<int> order{active};
    for (int i = 0; i < signatures.size() && order.size() < 8; ++i)
        if (i != active)
            order << i;
    QStringList lines;
    for (int i : order) {
        const QJsonObject signature = signatures.at(i).toObject();
        const QString label = signature.value(QLatin1String("label")).toString();
        // A signature's own activeParameter goes before the one given for the whole answer. With
        // neither it is -1, for which at() yields an undefined value, and nothing is set in bold.
        const int current = signature.value(QLatin1String("activeParameter"))
                                .toInt(help.value(QLatin1String("activeParameter")).toInt(-1));
        const QJsonValue parameter = signature.value(QLatin1String("parameters")).toArray().at(current);
        // A parameter is named by its place in the label, or by its text.
        qsizetype start = -1;
        qsizetype end = -1;
        const QJsonValue place = parameter.toObject().value(QLatin1String("label"));
        // The pair holds offsets into the label, the end not included: in "f(int a, int b)" the
        // pair 9, 14 is "int b".
        if (place.isArray()) {
            start = place.toArray().at(0).toInt(-1);
            end = place.toArray().at(1).toInt(-1);
        } else if (place.isString() && !place.toString().isEmpty()) {
            start = label.indexOf(place.toString());
            end = start < 0 ? -1 : start + place.toString().size();
        }
        // Offsets outside the label fall through to the plain line. The pieces are escaped one by
        // one, after cutting, because escaping lengthens the text and would shift the offsets; it
        // also keeps the "<" of a template from being read as a tag.
        if (start >= 0 && end > start && end <= label.size())
            lines << label.left(start).toHtmlEscaped() + QLatin1String("<b>") + label.mid(start, end - start).toHtmlEscaped()
                         + QLatin1String("</b>") + label.mid(end).toHtmlEscaped();
        else
            lines << label.toHtmlEscaped();
    }
    return lines.join(QLatin1String("<br>"));
}

QHash<QString, QList<LspTextEdit>> workspaceEdits(const QJsonObject &edit)
{
    // Hides the position() above: here a missing number becomes -1, so that both ends can be put
    // into the edit first and checked together.
    auto position = [](const QJsonValue &value) {
        const QJsonObject place = value.toObject();
        return LspPosition{place.value(QLatin1String("line")).toInt(-1), place.value(QLatin1String("character")).toInt(-1)};
    };
    QHash<QString, QJsonArray> byFile;
    const QJsonObject changes = edit.value(QLatin1String("changes")).toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        byFile[fileOfUri(it.key())] = it.value().toArray();
    for (const QJsonValue &change : edit.value(QLatin1String("documentChanges")).toArray()) {
        const QJsonObject document = change.toObject();
        // Replaces what "changes" gave for the same file, so an edit sent in both forms is not
        // applied twice.
        byFile[fileOfUri(document.value(QLatin1String("textDocument")).toObject().value(QLatin1String("uri")).toString())] =
            document.value(QLatin1String("edits")).toArray();
    }
    QHash<QString, QList<LspTextEdit>> edits;
    for (auto it = byFile.cbegin(); it != byFile.cend(); ++it) {
        // URIs that are no local file all end up under the empty key.
        if (it.key().isEmpty())
            continue;
        for (const QJsonValue &value : it.value()) {
            const QJsonObject range = value.toObject().value(QLatin1String("range")).toObject();
            const LspTextEdit change{position(range.value(QLatin1String("start"))), position(range.value(QLatin1String("end"))),
                                     value.toObject().value(QLatin1String("newText")).toString()};
            // The entry for a file is made only here, so a file without a usable edit does not
            // count in codeActions().
            if (change.start.line >= 0 && change.start.character >= 0 && change.end.line >= 0 && change.end.character >= 0)
                edits[it.key()] << change;
        }
    }
    return edits;
}

QList<LspCodeAction> codeActions(const QJsonValue &result, const QString &file)
{
    QList<LspCodeAction> actions;
    for (const QJsonValue &value : result.toArray()) {
        const QJsonObject action = value.toObject();
        // clangd's fix given as a command holds the same change.
        const QJsonObject edit = action.value(QLatin1String("command")).toString() == QLatin1String("clangd.applyFix")
                                     ? action.value(QLatin1String("arguments")).toArray().at(0).toObject()
                                     : action.value(QLatin1String("edit")).toObject();
        const QHash<QString, QList<LspTextEdit>> byFile = workspaceEdits(edit);
        // Commands, and changes to other files, are not offered.
        if (byFile.size() != 1 || !byFile.contains(file))
            continue;
        const LspCodeAction offered{action.value(QLatin1String("title")).toString(), byFile.value(file),
                                    action.value(QLatin1String("kind")).toString() == QLatin1String("quickfix")
                                        || action.value(QLatin1String("command")).toString() == QLatin1String("clangd.applyFix")};
        if (!offered.title.isEmpty())
            actions << offered;
    }
    return actions;
}

} // namespace Lsp
