#pragma once

#include <QString>

// The manual's start page for a locale such as fr_FR: the index.html of the
// language's folder (the name's first two characters) when that folder exists,
// else the English one, which is not checked.
QString helpStartPage(const QString &helpDir, const QString &localeName);
