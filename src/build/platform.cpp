/*
 * Builds the Windows and POSIX variants as plain values; native() picks one at compile time and
 * keeps it in a static, so the reference it returns stays valid.
 */
#include "build/platform.h"

Platform Platform::windows()
{
    Platform p;
    p.separator = QStringLiteral("\\");
    p.documentsCrLf = true;
    return p;
}

Platform Platform::posix()
{
    Platform p;
    p.separator = QStringLiteral("/");
    return p;
}

const Platform &Platform::native()
{
#ifdef Q_OS_WIN
    static const Platform p = windows();
#else
    static const Platform p = posix();
#endif
    return p;
}

QString Platform::nativeFolder(const QString &folder) const
{
    QString f = folder;
    if (separator != QLatin1String("/"))
        f.replace(QLatin1Char('/'), separator);
    return f;
}
