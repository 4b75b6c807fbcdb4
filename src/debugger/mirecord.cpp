/*
 * Turns the bytes gdb prints into records, and texts back into C strings for its commands.
 * MiReader::next cuts a line out of its buffer and passes it to Mi::parseLine, which reads the
 * token, the sign and the class name and leaves the fields to Parser, a recursive descent over the
 * same bytes. A line that does not fit the grammar to its last byte comes back whole as an Other
 * record, so bad input costs no more than itself. Lookups in the resulting MiValue tree answer a
 * miss with one shared Absent value.
 */
#include "debugger/mirecord.h"

#include <limits>

namespace {

// Lookups return references, so a miss needs an object that outlives the call. It has no items, so
// looking a field up in it gives the same object again.
const MiValue &absent()
{
    static const MiValue none;
    return none;
}

// Deeper than this, a line is taken for garbage rather than read by recursion
// that could run out of stack.
constexpr int maximumDepth = 200;

// Plain ASCII ranges keep the answer independent of the locale and of the sign of char.
bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// A cursor over one line. A method that returns true leaves pos just past what it read; after
// false, pos and the output may be half done and the caller has to give the line up. The bytes are
// only viewed and must outlive the parser.
struct Parser
{
    QByteArrayView s;
    qsizetype pos = 0;
    int depth = 0;

    bool atEnd() const { return pos >= s.size(); }
    // The zero at the end matches none of the characters the callers compare with, so they need no
    // end check of their own.
    char peek() const { return atEnd() ? '\0' : s.at(pos); }

    QString name()
    {
        const qsizetype from = pos;
        while (!atEnd() && isNameCharacter(s.at(pos)))
            ++pos;
        return QString::fromLatin1(s.sliced(from, pos - from));
    }

    bool value(MiValue *out)
    {
        // A failure ends the whole parse, so depth need not be lowered on this way out.
        if (++depth > maximumDepth)
            return false;
        bool ok = false;
        switch (peek()) {
        case '"': {
            qsizetype end = 0;
            const std::optional<QString> text = Mi::parseCString(s.sliced(pos), &end);
            if (text) {
                // parseCString counts from the start of the slice: for "ab" with its quotes it
                // gives 4, which is added to pos.
                pos += end;
                *out = MiValue::string(*text);
                ok = true;
            }
            break;
        }
        case '{':
            ok = tuple(out);
            break;
        case '[':
            ok = list(out);
            break;
        default:
            break;
        }
        --depth;
        return ok;
    }

    bool result(MiValue *into)
    {
        const QString field = name();
        if (field.isEmpty() || peek() != '=')
            return false;
        ++pos;
        MiValue item;
        if (!value(&item))
            return false;
        // Fields are appended without a search for the same name; both of a repeated pair stay, in
        // order.
        into->append(field, std::move(item));
        return true;
    }

    bool tuple(MiValue *out)
    {
        ++pos; // {
        *out = MiValue::tuple();
        // The loop below demands a result at each turn, so the empty tuple is settled first. For
        // the same reason {a="1",} fails: a comma must be followed by another result.
        if (peek() == '}') {
            ++pos;
            return true;
        }
        for (;;) {
            if (!result(out))
                return false;
            if (peek() == '}') {
                ++pos;
                return true;
            }
            if (peek() != ',')
                return false;
            ++pos;
        }
    }

    bool list(MiValue *out)
    {
        ++pos; // [
        *out = MiValue::list();
        if (peek() == ']') {
            ++pos;
            return true;
        }
        // A list holds either bare values or results (frame={...},frame={...}).
        const bool ofResults = peek() != '"' && peek() != '{' && peek() != '[';
        // The first byte decides for the whole list; one that mixes both forms, as ["1",a="2"],
        // fails.
        for (;;) {
            if (ofResults) {
                if (!result(out))
                    return false;
            } else {
                MiValue item;
                if (!value(&item))
                    return false;
                // Bare values get an empty name, which tells toMi to write no equals sign.
                out->append(QString(), std::move(item));
            }
            if (peek() == ']') {
                ++pos;
                return true;
            }
            if (peek() != ',')
                return false;
            ++pos;
        }
    }
};

// The token stays -1 here even if the line began with digits, so such a line is not matched to a
// command by its token.
MiRecord other(QByteArrayView line)
{
    MiRecord record;
    record.type = MiRecord::Type::Other;
    record.text = QString::fromUtf8(line);
    return record;
}

} // namespace

MiValue MiValue::string(const QString &text)
{
    MiValue value(Kind::String);
    value.textValue = text;
    return value;
}

int MiValue::toInt(int fallback, int base) const
{
    bool ok = false;
    // With base 8, "03" gives 3 and "010" gives 8; with base 10, "010" gives 10. An empty text or
    // one with other characters in it leaves ok false.
    const int number = textValue.toInt(&ok, base);
    return type == Kind::String && ok ? number : fallback;
}

const MiValue &MiValue::operator[](QLatin1StringView name) const
{
    for (const auto &item : items) {
        if (item.first == name)
            return item.second;
    }
    return absent();
}

const MiValue &MiValue::at(qsizetype index) const
{
    return index >= 0 && index < items.size() ? items.at(index).second : absent();
}

QString MiValue::nameAt(qsizetype index) const
{
    return index >= 0 && index < items.size() ? items.at(index).first : QString();
}

QString MiValue::toMi() const
{
    switch (type) {
    case Kind::Absent:
        return QStringLiteral("<absent>");
    case Kind::String:
        return QString::fromUtf8(Mi::quoted(textValue));
    case Kind::Tuple:
    case Kind::List: {
        QString text(type == Kind::Tuple ? QLatin1Char('{') : QLatin1Char('['));
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            if (!items.at(i).first.isEmpty())
                text += items.at(i).first + QLatin1Char('=');
            text += items.at(i).second.toMi();
        }
        return text + (type == Kind::Tuple ? QLatin1Char('}') : QLatin1Char(']'));
    }
    }
    return QString();
}

// Collects raw bytes and decodes them once at the closing quote, because one character may be
// spread over several escapes: \303\251 gives the bytes C3 A9, which only together read as é.
std::optional<QString> Mi::parseCString(QByteArrayView text, qsizetype *end)
{
    if (text.isEmpty() || text.at(0) != '"')
        return std::nullopt;
    QByteArray bytes;
    qsizetype i = 1;
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '"') {
            if (end)
                *end = i + 1;
            return QString::fromUtf8(bytes);
        }
        if (c != '\\') {
            bytes += c;
            ++i;
            continue;
        }
        // A backslash as the last byte leaves the string unclosed, hence nullopt.
        if (++i >= text.size())
            break;
        const char escaped = text.at(i);
        if (escaped >= '0' && escaped <= '7') {
            int code = 0;
            int digits = 0;
            // Three digits at most: \1234 is the byte 0123 (83, 'S') followed by the character 4.
            // Three digits can exceed a byte, so the code is masked below.
            while (digits < 3 && i < text.size() && text.at(i) >= '0' && text.at(i) <= '7') {
                code = code * 8 + (text.at(i) - '0');
                ++i;
                ++digits;
            }
            bytes += char(code & 0xff);
            // i already stands past the digits; falling through to the increment after the switch
            // would swallow the next character.
            continue;
        }
        switch (escaped) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'r': bytes += '\r'; break;
        case 'a': bytes += '\a'; break;
        case 'b': bytes += '\b'; break;
        case 'f': bytes += '\f'; break;
        case 'v': bytes += '\v'; break;
        case 'e': bytes += '\033'; break;
        default: bytes += escaped; break; // \" \\ \' and anything unknown: the character itself
        }
        ++i;
    }
    return std::nullopt;
}

QByteArray Mi::quoted(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            // Without the cast, bytes of 0x80 and up would be negative where char is signed and
            // would be escaped as control characters.
            if (uchar(c) < 0x20) {
                // Writes all three digits, so that a digit following in the text is not taken into
                // the escape: byte 1 before a '2' becomes \0012. The final 0 ends the array as a C
                // string.
                const char octal[] = {'\\', char('0' + ((uchar(c) >> 6) & 7)), char('0' + ((uchar(c) >> 3) & 7)),
                                      char('0' + (uchar(c) & 7)), 0};
                out += octal;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

MiRecord Mi::parseLine(QByteArrayView line)
{
    if (line.endsWith('\r'))
        line.chop(1);
    // gdb puts a space after its prompt, so the comparison is made on the trimmed line; the rest
    // of the parsing uses the untrimmed one.
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed == "(gdb)") {
        MiRecord prompt;
        prompt.type = MiRecord::Type::Prompt;
        return prompt;
    }

    Parser parser{line};
    qint64 token = -1;
    while (!parser.atEnd() && parser.peek() >= '0' && parser.peek() <= '9') {
        // Tested before multiplying: up to this bound, token * 10 + 9 still fits a qint64. A
        // longer number makes the line Other instead of overflowing.
        if (token > (std::numeric_limits<qint64>::max() - 9) / 10)
            return other(line);
        token = (token < 0 ? 0 : token * 10) + (parser.peek() - '0');
        ++parser.pos;
    }

    MiRecord record;
    record.token = token;
    const char sign = parser.peek();
    switch (sign) {
    case '~':
    case '@':
    case '&': {
        // Stream records carry no token, so digits before one of these signs mean something else.
        // This also puts the sign at index 0 for the slice below.
        if (token >= 0)
            return other(line);
        qsizetype end = 0;
        const std::optional<QString> text = parseCString(line.sliced(1), &end);
        // end is counted from after the sign, hence the 1. For ~"a" it is 3, and 1 + 3 is the
        // line's size; anything after the closing quote makes the line Other.
        if (!text || 1 + end != line.size())
            return other(line);
        record.type = sign == '~' ? MiRecord::Type::Console
                    : sign == '@' ? MiRecord::Type::Target
                                  : MiRecord::Type::Log;
        record.text = *text;
        return record;
    }
    case '^': record.type = MiRecord::Type::Result; break;
    case '*': record.type = MiRecord::Type::Exec; break;
    case '+': record.type = MiRecord::Type::Status; break;
    case '=': record.type = MiRecord::Type::Notify; break;
    default: return other(line);
    }
    ++parser.pos;
    record.className = parser.name();
    if (record.className.isEmpty())
        return other(line);
    // Each field brings its own leading comma. 12^done,value="3" gives token 12, class done and
    // one field; a bare ^done skips the loop and keeps an empty tuple.
    while (!parser.atEnd()) {
        if (parser.peek() != ',')
            return other(line);
        ++parser.pos;
        if (!parser.result(&record.results))
            return other(line);
    }
    return record;
}

// Gives one record a call, so a caller repeats it after feed until nullopt, which means that the
// rest is an unfinished line. That rest stays in the buffer for the next feed.
std::optional<MiRecord> MiReader::next()
{
    const qsizetype newline = buffer.indexOf('\n', start);
    qsizetype end = newline;
    if (newline < 0) {
        if (buffer.size() - start < maximumLine)
            return std::nullopt;
        end = start + maximumLine;
    }
    // The record holds its own copies of the text, so the buffer may be shortened afterwards.
    const MiRecord record = Mi::parseLine(QByteArrayView(buffer).sliced(start, end - start));
    // A cut line has no newline to step over; its remainder is read as a line of its own.
    start = newline < 0 ? end : newline + 1;
    // What was read goes once it is most of the buffer, not at every line.
    if (start > 4096 && start * 2 > buffer.size()) {
        // Less is moved than dropped: with start at 5000 in 8000 bytes, 3000 move; in 12000 bytes
        // nothing is removed yet.
        buffer.remove(0, start);
        start = 0;
    }
    return record;
}
