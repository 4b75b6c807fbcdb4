#include "project/compilermessage.h"

#include "project/platform.h"

#include <QRegularExpression>

namespace {

bool startsWithDrive(const QString &text)
{
    return text.size() >= 3 && text.at(0).isLetter() && text.at(0).unicode() < 128 && text.at(1) == QLatin1Char(':')
           && (text.at(2) == QLatin1Char('/') || text.at(2) == QLatin1Char('\\'));
}

} // namespace

bool parseMessageLine(const QString &text, MessageLocation *location)
{
    // CMake's own: "CMake Error at CMakeLists.txt:12 (qt_add_executable):",
    // "CMake Warning (dev) at cmake/extra.cmake:3 (message):".
    static const QRegularExpression cmake(QStringLiteral("^CMake [A-Za-z ]+(?:\\(dev\\) )?at (.+):(\\d+) \\("));
    const QRegularExpressionMatch match = cmake.match(text);
    if (match.hasMatch()) {
        location->fileName = match.captured(1);
        location->line = match.captured(2).toInt();
        return location->line > 0;
    }

    const qsizetype colon = text.indexOf(QLatin1Char(':'), startsWithDrive(text) ? 2 : 0);
    if (colon <= 0)
        return false;
    qsizetype end = colon + 1;
    while (end < text.size() && text.at(end) >= QLatin1Char('0') && text.at(end) <= QLatin1Char('9'))
        ++end;
    if (end == colon + 1 || end >= text.size() || text.at(end) != QLatin1Char(':'))
        return false;
    bool isNumber = false;
    const int line = QStringView(text).mid(colon + 1, end - colon - 1).toInt(&isNumber);
    if (!isNumber || line < 1)
        return false;
    location->fileName = text.left(colon);
    location->line = line;
    // "file:line:column:", as compilers and Find in Files give it.
    qsizetype columnEnd = end + 1;
    while (columnEnd < text.size() && text.at(columnEnd) >= QLatin1Char('0') && text.at(columnEnd) <= QLatin1Char('9'))
        ++columnEnd;
    location->column = 0;
    if (columnEnd > end + 1 && columnEnd < text.size() && text.at(columnEnd) == QLatin1Char(':'))
        location->column = QStringView(text).mid(end + 1, columnEnd - end - 1).toInt();
    return true;
}

QString messageFilePath(const Platform &platform, const QString &projectDir, const QString &fileName)
{
    if (platform.isAbsolute(fileName))
        return fileName;
    return projectDir + platform.separator + fileName;
}
