/*
 * Builds indentation from separate counts of a line's leading tabs and spaces.
 */
#include "editor/indentation.h"

QString copiedIndentation(const QString &previousLine)
{
    int tabs = 0;
    int spaces = 0;
    for (const QChar c : previousLine) {
        if (c == QLatin1Char('\t'))
            ++tabs;
        else if (c == QLatin1Char(' '))
            ++spaces;
        else
            break;
    }
    // Space, tab, space becomes tab, space, space; an empty line gives an empty string.
    return QString(tabs, QLatin1Char('\t')) + QString(spaces, QLatin1Char(' '));
}
