#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One value of gdb's machine interface: a C string, a tuple {name=value,...}
// or a list [value,...] / [name=value,...]. A value that is not there (a
// missing field, an index past the end) is Absent, so that lookups chain:
// record.results["frame"]["line"].
class MiValue
{
public:
    enum class Kind
    {
        Absent,
        String,
        Tuple,
        List,
    };

    MiValue() = default;
    static MiValue string(const QString &text);
    static MiValue tuple() { return MiValue(Kind::Tuple); }
    static MiValue list() { return MiValue(Kind::List); }

    Kind kind() const { return type; }
    bool isAbsent() const { return type == Kind::Absent; }
    bool isString() const { return type == Kind::String; }
    bool isTuple() const { return type == Kind::Tuple; }
    bool isList() const { return type == Kind::List; }

    // The text of a string; empty for anything else.
    QString text() const { return type == Kind::String ? textValue : QString(); }
    // A string read as a number, `fallback` when it is none. gdb writes exit
    // codes in octal ("03"), hence the base.
    int toInt(int fallback = -1, int base = 10) const;

    // The first field of that name in a tuple, or in a list of results.
    const MiValue &operator[](QLatin1StringView name) const;
    const MiValue &operator[](const char *name) const { return (*this)[QLatin1StringView(name)]; }
    // The children of a tuple or a list, in order.
    qsizetype size() const { return items.size(); }
    const MiValue &at(qsizetype index) const;
    QString nameAt(qsizetype index) const;

    void append(const QString &name, MiValue value) { items.append({name, std::move(value)}); }

    bool operator==(const MiValue &other) const
    {
        return type == other.type && textValue == other.textValue && items == other.items;
    }
    bool operator!=(const MiValue &other) const { return !(*this == other); }

    // The value written back in gdb's own notation, for test failures and logs.
    QString toMi() const;

private:
    explicit MiValue(Kind kind) : type(kind) {}

    Kind type = Kind::Absent;
    QString textValue;
    QList<std::pair<QString, MiValue>> items;
};

// One line of gdb's output.
struct MiRecord
{
    enum class Type
    {
        Result,       // ^done, ^running, ^connected, ^error, ^exit
        Exec,         // *running, *stopped
        Status,       // +download...
        Notify,       // =breakpoint-created, =thread-group-exited...
        Console,      // ~"text": gdb's answer to a console command
        Target,       // @"text": the program's output when it has no terminal of its own
        Log,          // &"text": gdb's own messages
        Prompt,       // (gdb)
        Other,        // a line that is none of these: kept whole in `text`
    };

    Type type = Type::Other;
    // The command's token for a result or an async record; -1 when there is none.
    qint64 token = -1;
    // "done", "error", "stopped", "breakpoint-created"...
    QString className;
    // The record's fields as one tuple.
    MiValue results = MiValue::tuple();
    // The text of a stream record, its escapes read; the whole line of Other.
    QString text;

    bool operator==(const MiRecord &other) const
    {
        return type == other.type && token == other.token && className == other.className
            && results == other.results && text == other.text;
    }
};

namespace Mi {
// One line without its line end.
MiRecord parseLine(QByteArrayView line);
// A C string as gdb writes one, from its opening quote; `end` receives the
// index just past the closing quote. Octal escapes are bytes, read as UTF-8
// with the rest. nullopt when the string does not close.
std::optional<QString> parseCString(QByteArrayView text, qsizetype *end = nullptr);
// A text as a C string for a command's argument: quotes, backslashes and
// control characters escaped.
QByteArray quoted(const QString &text);
} // namespace Mi

// Splits gdb's output into lines as it comes, in pieces of any size.
class MiReader
{
public:
    // A line longer than this is cut there: a gdb gone wrong must not fill
    // the window's memory.
    static constexpr qsizetype maximumLine = 16 * 1024 * 1024;

    void feed(QByteArrayView bytes) { buffer.append(bytes.data(), bytes.size()); }
    std::optional<MiRecord> next();
    qsizetype pending() const { return buffer.size() - start; }

private:
    QByteArray buffer;
    qsizetype start = 0;
};
