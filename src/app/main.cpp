#include "build/platform.h"
#include "shell/tessalywindow.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/tessaly.png")));

    // The folder of the executable itself, not of argv[0]: started from PATH,
    // argv[0] is a bare name and its folder would be the current one.
    const QString appDir = Platform::native().nativeFolder(QCoreApplication::applicationDirPath());
    const QString locale = QLocale::system().name();

    // Qt's own texts (standard buttons, file dialogs) in the same language.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLatin1String("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);

    QTranslator translator;
    (void)translator.load(appDir + Platform::native().separator + QLatin1String("tessaly_") + locale);
    app.installTranslator(&translator);

    const QString fileName = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    auto *window = new TessalyWindow(appDir, fileName);
    window->showMaximized();
    return app.exec();
}
