/*
 * Reads a fixed number of lines and pads with empty strings, so callers can index the result
 * without checking its size.
 */
#include "build/settingsfile.h"

#include <QIODevice>

QStringList readSettingsLines(QIODevice &device, int count)
{
    QStringList lines;
    lines.reserve(count);
    while (lines.size() < count) {
        QByteArray line = device.atEnd() ? QByteArray() : device.readLine();
        if (line.endsWith('\n'))
            line.chop(line.endsWith("\r\n") ? 2 : 1);
        lines.append(QString::fromLocal8Bit(line));
    }
    return lines;
}
