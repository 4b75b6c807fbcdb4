/*
 * Loads two catalogues named after the system locale; the QCoreApplication must already exist, as
 * it owns both translators.
 */
#include "shell/translations.h"

#include "core/platform.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installTranslations(const QString &appDir)
{
    const QString locale = QLocale::system().name();

    auto *qtTranslator = new QTranslator(QCoreApplication::instance());
    if (qtTranslator->load(QLatin1String("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);

    auto *translator = new QTranslator(QCoreApplication::instance());
    (void)translator->load(appDir + Platform::native().separator + QLatin1String("tessaly_") + locale);
    // Installed last, so searched before Qt's catalogue; after a failed load it is empty and the
    // source texts show.
    QCoreApplication::installTranslator(translator);
}
