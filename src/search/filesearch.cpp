#include "search/filesearch.h"

#include "editor/documentformat.h"

#include <QFile>
#include <QHash>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>

namespace {

// Every character that a search in any case takes for `c`: those of the same
// case folding, as QString compares them, and their other cases, as PCRE does.
QList<char32_t> caseVariants(char32_t c)
{
    static const QHash<char32_t, QList<char32_t>> sameFolding = [] {
        QHash<char32_t, QList<char32_t>> table;
        for (char32_t x = 0; x <= 0x10FFFF; ++x) {
            if (x >= 0xD800 && x < 0xE000)
                continue;
            const char32_t folded = QChar::toCaseFolded(x);
            if (folded != x)
                table[folded] << x;
        }
        return table;
    }();
    QList<char32_t> variants{c};
    auto add = [&variants](char32_t x) {
        if (!variants.contains(x))
            variants << x;
    };
    const char32_t folded = QChar::toCaseFolded(c);
    add(folded);
    for (char32_t x : sameFolding.value(folded))
        add(x);
    for (qsizetype i = 0, found = variants.size(); i < found; ++i) {
        add(QChar::toLower(variants.at(i)));
        add(QChar::toUpper(variants.at(i)));
        add(QChar::toTitleCase(variants.at(i)));
    }
    return variants;
}

QString byteEscape(uint byte)
{
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

// The bytes grep is to find for one character: in UTF-8 and, where it has
// one, in ISO 8859-1, as a PCRE alternation in grep's byte mode; in any case,
// for each of its variants (grep's -i takes care of ASCII's own).
void appendCharacter(QString &pattern, char32_t c, bool caseSensitive)
{
    QStringList alternatives;
    for (char32_t variant : caseSensitive ? QList<char32_t>{c} : caseVariants(c)) {
        if (variant < 128) {
            const QChar ascii(variant);
            alternatives << (ascii.isLetterOrNumber() ? QString(ascii) : byteEscape(variant));
            continue;
        }
        QString bytes;
        for (char byte : QString::fromUcs4(&variant, 1).toUtf8())
            bytes += byteEscape(quint8(byte));
        alternatives << bytes;
        if (variant < 256)
            alternatives << byteEscape(variant);
    }
    if (alternatives.size() == 1)
        pattern += alternatives.first();
    else
        pattern += QStringLiteral("(?:") + alternatives.join(QLatin1Char('|')) + QLatin1Char(')');
}

// Whether grep finds the text as it is (-F, with -i for any case): ASCII,
// with no other character taken for one of it in any case (the Kelvin sign
// for a k).
bool isPlainBytes(const QString &text, bool caseSensitive)
{
    for (char32_t c : text.toUcs4()) {
        if (c >= 128)
            return false;
        if (!caseSensitive)
            for (char32_t variant : caseVariants(c))
                if (variant >= 128)
                    return false;
    }
    return true;
}

// The end of the character class that starts at `at` (its ']'), or -1.
qsizetype classEnd(QStringView expression, qsizetype at)
{
    qsizetype i = at + 1;
    if (i < expression.size() && expression.at(i) == QLatin1Char('^'))
        ++i;
    if (i < expression.size() && expression.at(i) == QLatin1Char(']'))
        ++i; // a ']' first stands for itself
    while (i < expression.size()) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < expression.size() && expression.at(i + 1) == QLatin1Char('Q'))
                return -1;
            i += 2;
        } else if (c == QLatin1Char('[') && i + 1 < expression.size() && expression.at(i + 1) == QLatin1Char(':')) {
            const qsizetype end = expression.indexOf(QLatin1String(":]"), i + 2);
            i = end < 0 ? i + 1 : end + 2;
        } else if (c == QLatin1Char(']')) {
            return i;
        } else {
            ++i;
        }
    }
    return -1;
}

// The end of the group that starts at `at` (its ')'), or -1.
qsizetype groupEnd(QStringView expression, qsizetype at)
{
    int depth = 0;
    for (qsizetype i = at; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < expression.size() && expression.at(i + 1) == QLatin1Char('Q')) {
                const qsizetype end = expression.indexOf(QLatin1String("\\E"), i + 2);
                if (end < 0)
                    return -1;
                i = end + 1;
            } else {
                ++i;
            }
        } else if (c == QLatin1Char('[')) {
            i = classEnd(expression, i);
            if (i < 0)
                return -1;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The end of the counted repetition ("{2}", "{1,3}", "{2,}") that starts at
// `at` (its '}'), or -1. Blanks are let in, and "{,3}": taking a '{' for a
// repetition only costs a shorter required text.
qsizetype repetitionEnd(QStringView expression, qsizetype at)
{
    bool digits = false;
    bool comma = false;
    for (qsizetype i = at + 1; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9')
            digits = true;
        else if (c == QLatin1Char(',') && !comma)
            comma = true;
        else if (c == QLatin1Char('}'))
            return digits ? i : -1;
        else if (c != QLatin1Char(' '))
            return -1;
    }
    return -1;
}

// What a result shows of `line` for a match at `start`: the line without the
// blanks around it (`from` to `to`), or, when that is too long, a piece of it
// around the match with "..." where it is cut.
QString shownText(QStringView line, qsizetype from, qsizetype to, qsizetype start)
{
    constexpr qsizetype longest = GrepLines::longestShownText;
    if (to - from <= longest)
        return line.sliced(from, to - from).toString();
    qsizetype first = qMax(from, start - longest / 4);
    const qsizetype last = qMin(to, first + longest);
    first = qMax(from, last - longest);
    qsizetype pieceStart = first, pieceEnd = last;
    // A pair of surrogates is never cut in two.
    if (pieceStart > from && line.at(pieceStart).isLowSurrogate())
        ++pieceStart;
    if (pieceEnd < to && line.at(pieceEnd - 1).isHighSurrogate())
        --pieceEnd;
    QString shown;
    if (pieceStart > from)
        shown += QStringLiteral("...");
    shown += line.sliced(pieceStart, pieceEnd - pieceStart);
    if (pieceEnd < to)
        shown += QStringLiteral("...");
    return shown;
}

QString decodedLine(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end of the line count as an error. A single
    // invalid byte is enough to have the whole line read as ISO 8859-1.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

QStringList defaultNameFilters()
{
    return {QStringLiteral("*.cpp"),   QStringLiteral("*.h"),   QStringLiteral("*.hpp"),   QStringLiteral("*.c"),
            QStringLiteral("*.cc"),    QStringLiteral("*.cxx"), QStringLiteral("*.ui"),    QStringLiteral("*.pro"),
            QStringLiteral("*.pri"),   QStringLiteral("*.qrc"), QStringLiteral("*.txt"),   QStringLiteral("*.cmake"),
            QStringLiteral("CMakeLists.txt")};
}

QStringList requiredTexts(const QString &expression)
{
    QStringList texts;
    QString longest; // of the alternative read
    QString run;     // the literal characters read last, one after the other
    bool lastIsLiteral = false; // the run's last character is the last thing read
    auto endRun = [&] {
        if (run.size() > longest.size())
            longest = run;
        run.clear();
        lastIsLiteral = false;
    };
    // A repetition that may take none of the character before it.
    auto dropLast = [&] {
        if (lastIsLiteral && !run.isEmpty())
            run.chop(run.size() >= 2 && run.back().isLowSurrogate() ? 2 : 1);
        endRun();
    };
    auto literal = [&](QStringView characters) {
        run += characters;
        lastIsLiteral = true;
    };
    const QStringView pattern(expression);
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        // A pair of surrogates is one character.
        const qsizetype length = c.isHighSurrogate() && i + 1 < n && pattern.at(i + 1).isLowSurrogate() ? 2 : 1;
        switch (c.unicode()) {
        case '\\': {
            if (i + 1 >= n)
                return {};
            const QChar escaped = pattern.at(i + 1);
            if (escaped == QLatin1Char('Q')) {
                qsizetype end = pattern.indexOf(QLatin1String("\\E"), i + 2);
                if (end < 0)
                    end = n;
                if (end > i + 2)
                    literal(pattern.sliced(i + 2, end - i - 2));
                i = qMin(n, end + 2);
                continue;
            }
            if (escaped.unicode() < 128 && escaped.isLetterOrNumber()) {
                // A class of characters or an assertion, which ends the run;
                // any other escape (a character by its code, a reference...)
                // is not worth reading here.
                if (!QStringLiteral("dDwWsShHvVRXbBAZzGKE").contains(escaped))
                    return {};
                endRun();
                i += 2;
                continue;
            }
            // Any other character escaped stands for itself.
            const qsizetype escapedLength =
                escaped.isHighSurrogate() && i + 2 < n && pattern.at(i + 2).isLowSurrogate() ? 2 : 1;
            literal(pattern.sliced(i + 1, escapedLength));
            i += 1 + escapedLength;
            continue;
        }
        case '[': {
            const qsizetype end = classEnd(pattern, i);
            if (end < 0)
                return {};
            endRun();
            i = end + 1;
            continue;
        }
        case '(': {
            // A group is passed over whole; only those that change nothing
            // outside themselves are.
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('*'))
                return {};
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char('?')) {
                const QChar kind = i + 2 < n ? pattern.at(i + 2) : QChar();
                const QChar after = i + 3 < n ? pattern.at(i + 3) : QChar();
                const bool known = QStringLiteral(":=!>|'").contains(kind)
                                   || (kind == QLatin1Char('<') && !after.isNull())
                                   || (kind == QLatin1Char('P') && after == QLatin1Char('<'));
                if (!known)
                    return {};
            }
            const qsizetype end = groupEnd(pattern, i);
            if (end < 0)
                return {};
            endRun();
            i = end + 1;
            continue;
        }
        case ')':
            return {};
        case '|':
            endRun();
            if (longest.isEmpty())
                return {};
            texts << longest;
            longest.clear();
            ++i;
            continue;
        case '?':
        case '*':
            dropLast();
            ++i;
            continue;
        case '{': {
            const qsizetype end = repetitionEnd(pattern, i);
            if (end < 0)
                return {};
            dropLast();
            i = end + 1;
            continue;
        }
        case '+':
        case '.':
        case '^':
        case '$':
            endRun();
            ++i;
            continue;
        default:
            literal(pattern.sliced(i, length));
            i += length;
        }
    }
    endRun();
    if (longest.isEmpty())
        return {};
    texts << longest;
    return texts;
}

QStringList grepArguments(const FileSearchRequest &request)
{
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("-n"), QStringLiteral("-I"), QStringLiteral("-Z"),
                          QStringLiteral("-s"), QStringLiteral("--exclude-dir=build"),
                          QStringLiteral("--exclude-dir=.git")};
    for (const QString &filter : request.nameFilters)
        arguments << QStringLiteral("--include=") + filter;
    const SearchOptions &options = request.options;
    const QStringList texts = options.regularExpression ? requiredTexts(request.text) : QStringList{request.text};
    if (texts.isEmpty()) {
        // Nothing that every match holds: every line, matched here.
        arguments << QStringLiteral("-e") << QString() << QStringLiteral(".");
        return arguments;
    }
    if (!options.caseSensitive)
        arguments << QStringLiteral("-i");
    // grep's word characters (ASCII letters, digits and '_' in bytes) are
    // fewer than the editor's: it lets through every line the editor accepts.
    // A text required by an expression need not be a whole word itself.
    if (options.wholeWords && !options.regularExpression)
        arguments << QStringLiteral("-w");
    const bool plain = std::all_of(texts.cbegin(), texts.cend(), [&options](const QString &text) {
        return isPlainBytes(text, options.caseSensitive);
    });
    if (plain) {
        arguments << QStringLiteral("-F");
        for (const QString &text : texts)
            arguments << QStringLiteral("-e") << text;
    } else {
        QStringList alternatives;
        for (const QString &text : texts) {
            QString bytes;
            for (char32_t c : text.toUcs4())
                appendCharacter(bytes, c, options.caseSensitive);
            alternatives << bytes;
        }
        arguments << QStringLiteral("-P") << QStringLiteral("-e") << alternatives.join(QLatin1Char('|'));
    }
    arguments << QStringLiteral(".");
    return arguments;
}

GrepLines::GrepLines(const FileSearchRequest &request)
    : pattern(request.text, request.options), shownFolder(request.shownFolder)
{
}

QStringList GrepLines::take(const QByteArray &piece)
{
    QStringList results;
    if (full)
        return results;
    unfinished += piece;
    // A record is the path up to a zero byte, which may hold line ends of its
    // own, then the line number and the line up to a line end: grep's -I
    // leaves out every file holding a zero byte.
    qsizetype start = 0;
    while (!full) {
        const qsizetype zero = unfinished.indexOf('\0', start);
        if (zero < 0)
            break;
        const qsizetype end = unfinished.indexOf('\n', qMax(zero + 1, searched));
        if (end < 0) {
            searched = unfinished.size();
            break;
        }
        const QByteArrayView record(unfinished);
        read(record.sliced(start, zero - start), record.sliced(zero + 1, end - zero - 1), &results);
        start = end + 1;
        searched = start;
    }
    unfinished.remove(0, start);
    searched = qMax<qsizetype>(0, searched - start);
    return results;
}

QStringList GrepLines::finish()
{
    QStringList results;
    const qsizetype zero = unfinished.indexOf('\0');
    if (zero >= 0 && !full)
        read(QByteArrayView(unfinished).first(zero), QByteArrayView(unfinished).sliced(zero + 1), &results);
    unfinished.clear();
    searched = 0;
    return results;
}

QString GrepLines::shownPath(QByteArrayView path)
{
    if (path.startsWith("./"))
        path = path.sliced(2);
    const QString name = shownFolder + QFile::decodeName(path.toByteArray());
    // A control character would cut the result's line or hide what it is:
    // it is shown as its picture (U+2400 and on), and the name it stands for kept.
    QString shown = name;
    for (QChar &c : shown) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    if (shown != name)
        hidden.insert(shown, name);
    return shown;
}

void GrepLines::read(QByteArrayView path, QByteArrayView rest, QStringList *results)
{
    const qsizetype colon = rest.indexOf(':');
    if (colon < 0)
        return;
    bool isNumber = false;
    const int lineNumber = rest.first(colon).toInt(&isNumber);
    if (!isNumber || lineNumber < 1)
        return;
    QByteArrayView bytes = rest.sliced(colon + 1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (lineNumber == 1 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = decodedLine(bytes);

    // grep's line ends are LF alone; the editor's are CR too: a file whose
    // lines end in CR is one line to grep, many to the editor.
    int number = lineNumber;
    for (qsizetype start = 0; !full; ++number) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        const qsizetype end = cr < 0 ? text.size() : cr;
        readLine(QStringView(text).sliced(start, end - start), path, number, results);
        if (cr < 0)
            break;
        start = cr + 1;
    }
}

void GrepLines::readLine(QStringView text, QByteArrayView path, int lineNumber, QStringList *results)
{
    // The line without its blanks, found once: a result's column and text
    // never go through the whole line again.
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from).isSpace())
        ++from;
    while (to > from && text.at(to - 1).isSpace())
        --to;
    QString place;
    qsizetype counted = 0;
    int column = 1;
    int given = 0;
    for (SearchPattern::Match match = pattern.next(text, 0); match.found();) {
        if (given == mostResultsPerLine) {
            ++cutLineCount;
            break;
        }
        if (matchCount == mostResults) {
            full = true;
            break;
        }
        if (place.isEmpty()) {
            if (!hasLastPath || path != lastPath) {
                hasLastPath = true;
                lastPath = path.toByteArray();
                lastShownPath = shownPath(path);
                ++fileCount;
            }
            place = lastShownPath + QLatin1Char(':') + QString::number(lineNumber) + QLatin1Char(':');
        }
        column += characterCount(text.sliced(counted, match.start - counted));
        counted = match.start;
        *results << place + QString::number(column) + QStringLiteral(": ") + shownText(text, from, to, match.start);
        ++matchCount;
        ++given;
        const qsizetype next = match.length > 0 ? match.end() : match.start + 1;
        match = next <= text.size() ? pattern.next(text, next) : SearchPattern::Match{};
    }
}

FileSearch::FileSearch(QObject *parent) : QObject(parent)
{
}

FileSearch::~FileSearch()
{
    // Disconnected first, so that the wait cannot call end() on an object being destroyed.
    if (process) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
    }
    delete lines;
}

bool FileSearch::isRunning() const
{
    return process != nullptr;
}

int FileSearch::cutLines() const
{
    return lines ? lines->cutLines() : 0;
}

bool FileSearch::endedFull() const
{
    return lines && lines->isFull();
}

QString FileSearch::fileOf(const QString &shown) const
{
    return lines ? lines->hiddenNames().value(shown, shown) : shown;
}

void FileSearch::start(const FileSearchRequest &request)
{
    // The search replaced here emits no finished(), and its late output cannot reach the new
    // GrepLines.
    if (process) {
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        process->deleteLater();
        process = nullptr;
    }
    delete lines;
    lines = new GrepLines(request);
    stopping = false;

    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (grep.isEmpty()) {
        emit failed(tr("grep is not found on PATH"));
        return;
    }
    process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(request.folder);
    connect(process, &QProcess::readyReadStandardOutput, this, &FileSearch::readOutput);
    connect(process, &QProcess::readyReadStandardError, this, [this] {
        const QString text = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        if (!text.isEmpty())
            emit errorOutput(text);
    });
    connect(process, &QProcess::finished, this, &FileSearch::end);
    // When the launch fails, finished never comes, so the process is let go here. A crash, which
    // is how kill() shows up, is followed by finished and left to end().
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString reason = process->errorString();
        process->deleteLater();
        process = nullptr;
        emit failed(reason);
    });
    // Emitted before the launch, so that a launch failure is reported after it.
    emit started();
    process->start(grep, grepArguments(request));
}

void FileSearch::stop()
{
    if (!process)
        return;
    // Set before the kill so that end() sees it; isRunning() stays true until end() has run.
    stopping = true;
    process->kill();
}

void FileSearch::readOutput()
{
    const QStringList results = lines->take(process->readAllStandardOutput());
    if (!results.isEmpty())
        emit found(results.join(QLatin1Char('\n')));
    // Nothing more is shown: grep need not go on.
    if (lines->isFull() && process->state() == QProcess::Running)
        process->kill();
}

void FileSearch::end()
{
    // Reads what arrived just before the exit, ahead of finish(), which would otherwise take half
    // a line for the last one. A stopped search drops both.
    if (!stopping)
        readOutput();
    QStringList results = stopping ? QStringList() : lines->finish();
    if (!results.isEmpty())
        emit found(results.join(QLatin1Char('\n')));
    process->deleteLater();
    // Null before the signal, so that a slot sees no running search and may start another.
    process = nullptr;
    emit finished(lines->matches(), lines->files(), stopping);
}
