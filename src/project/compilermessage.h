#pragma once

#include <QString>

struct Platform;

// Where a compiler message points: the file name as the line gives it and the
// line number (0 when the text after the file name is not a number).
struct MessageLocation
{
    QString fileName;
    int line = 0;
};

// Reads "file:line: ..." from one line of the messages window. The file name is
// the text before the first colon, except that a drive letter's colon ("C:/",
// "C:\") belongs to the name. A line without a colon, or one that starts with
// the colon, points nowhere.
bool parseMessageLine(const QString &text, MessageLocation *location);

// The file a message names: an absolute name as it stands, a relative one in
// the project folder.
QString messageFilePath(const Platform &platform, const QString &projectDir, const QString &fileName);
