/*
 * Picks the manual's index page by language, so fr_FR opens fr/index.html when the fr folder
 * exists.
 */
#include "help/helppage.h"

#include <QFileInfo>

QString helpStartPage(const QString &helpDir, const QString &localeName)
{
    const QString candidate = helpDir + QLatin1Char('/') + localeName.left(2);
    if (QFileInfo(candidate).isDir())
        return candidate + QLatin1String("/index.html");
    return helpDir + QLatin1String("/en/index.html");
}
