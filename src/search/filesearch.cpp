#include "search/filesearch.h"

#include "editor/documentformat.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

// The bytes grep is to find for one character: in UTF-8 and, where it has
// one, in ISO 8859-1, as a PCRE alternation in grep's byte mode.
void appendCharacter(QString &pattern, char32_t c, bool caseSensitive)
{
    if (c < 128) {
        const QChar ascii(c);
        if (!ascii.isLetterOrNumber() && ascii != QLatin1Char('_'))
            pattern += QLatin1Char('\\');
        pattern += ascii;
        return;
    }
    QList<char32_t> variants{c};
    if (!caseSensitive) {
        for (char32_t other : {QChar::toLower(c), QChar::toUpper(c), QChar::toTitleCase(c)})
            if (!variants.contains(other))
                variants << other;
    }
    QStringList alternatives;
    for (char32_t variant : variants) {
        QString bytes;
        for (char byte : QString::fromUcs4(&variant, 1).toUtf8())
            bytes += QStringLiteral("\\x%1").arg(uint(quint8(byte)), 2, 16, QLatin1Char('0'));
        alternatives << bytes;
        if (variant < 256)
            alternatives << QStringLiteral("\\x%1").arg(uint(variant), 2, 16, QLatin1Char('0'));
    }
    pattern += QStringLiteral("(?:") + alternatives.join(QLatin1Char('|')) + QLatin1Char(')');
}

bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 128)
            return false;
    return true;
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

QStringList grepArguments(const FileSearchRequest &request)
{
    QStringList arguments{QStringLiteral("-r"), QStringLiteral("-n"), QStringLiteral("-I"), QStringLiteral("-Z"),
                          QStringLiteral("-s"), QStringLiteral("--exclude-dir=build"),
                          QStringLiteral("--exclude-dir=.git")};
    for (const QString &filter : request.nameFilters)
        arguments << QStringLiteral("--include=") + filter;
    const SearchOptions &options = request.options;
    if (!options.caseSensitive)
        arguments << QStringLiteral("-i");
    // grep's word characters (ASCII letters, digits and '_' in bytes) are
    // fewer than the editor's: it lets through every line the editor accepts.
    if (options.wholeWords)
        arguments << QStringLiteral("-w");
    QString pattern;
    if (options.regularExpression) {
        arguments << QStringLiteral("-P");
        pattern = request.text;
    } else if (isAscii(request.text)) {
        arguments << QStringLiteral("-F");
        pattern = request.text;
    } else {
        arguments << QStringLiteral("-P");
        for (char32_t c : request.text.toUcs4())
            appendCharacter(pattern, c, options.caseSensitive);
    }
    arguments << QStringLiteral("-e") << pattern << QStringLiteral(".");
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
    qsizetype start = 0;
    for (qsizetype end = unfinished.indexOf('\n'); end >= 0 && !full; end = unfinished.indexOf('\n', start)) {
        read(QByteArrayView(unfinished).sliced(start, end - start), &results);
        start = end + 1;
    }
    unfinished.remove(0, start);
    return results;
}

QStringList GrepLines::finish()
{
    QStringList results;
    if (!unfinished.isEmpty() && !full)
        read(unfinished, &results);
    unfinished.clear();
    return results;
}

void GrepLines::read(QByteArrayView line, QStringList *results)
{
    const qsizetype zero = line.indexOf('\0');
    if (zero < 0)
        return;
    QByteArrayView path = line.first(zero);
    const qsizetype colon = line.indexOf(':', zero + 1);
    if (colon < 0)
        return;
    bool isNumber = false;
    const int lineNumber = line.sliced(zero + 1, colon - zero - 1).toInt(&isNumber);
    if (!isNumber)
        return;
    QByteArrayView bytes = line.sliced(colon + 1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (lineNumber == 1 && bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const QString text = decodedLine(bytes);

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
            if (path.startsWith("./"))
                path = path.sliced(2);
            place = shownFolder + QFile::decodeName(path.toByteArray()) + QLatin1Char(':')
                    + QString::number(lineNumber) + QLatin1Char(':');
            if (path != lastPath) {
                lastPath = path.toByteArray();
                ++fileCount;
            }
        }
        column += characterCount(QStringView(text).sliced(counted, match.start - counted));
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

void FileSearch::start(const FileSearchRequest &request)
{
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
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString reason = process->errorString();
        process->deleteLater();
        process = nullptr;
        emit failed(reason);
    });
    emit started();
    process->start(grep, grepArguments(request));
}

void FileSearch::stop()
{
    if (!process)
        return;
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
    if (!stopping)
        readOutput();
    QStringList results = stopping ? QStringList() : lines->finish();
    if (!results.isEmpty())
        emit found(results.join(QLatin1Char('\n')));
    process->deleteLater();
    process = nullptr;
    emit finished(lines->matches(), lines->files(), stopping);
}
