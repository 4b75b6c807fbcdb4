#include "project/compilermessage.h"

#include "project/platform.h"

namespace {

bool startsWithDrive(const QString &text)
{
    return text.size() >= 3 && text.at(0).isLetter() && text.at(0).unicode() < 128 && text.at(1) == QLatin1Char(':')
           && (text.at(2) == QLatin1Char('/') || text.at(2) == QLatin1Char('\\'));
}

} // namespace

bool parseMessageLine(const QString &text, MessageLocation *location)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'), startsWithDrive(text) ? 2 : 0);
    if (colon <= 0)
        return false;
    location->fileName = text.left(colon);
    const qsizetype next = text.indexOf(QLatin1Char(':'), colon + 1);
    const QString number = text.mid(colon + 1, next < 0 ? -1 : next - colon - 1);
    location->line = number.toInt(); // 0 when it is not a number
    return true;
}

QString messageFilePath(const Platform &platform, const QString &projectDir, const QString &fileName)
{
    if (platform.isAbsolute(fileName))
        return fileName;
    return projectDir + platform.separator + fileName;
}
