#include "editor/documentfile.h"
#include "core/allocation.h"
#include "core/platform.h"
#include "shell/tessalywindow.h"
#include "shell/translations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    mapLargeBuffers();
    // The first file named is read while the application and its window are built.
    const QString ahead = fileToReadAhead(argc, argv);
    if (!ahead.isEmpty())
        readAhead(ahead, Platform::native());

    QApplication app(argc, argv);
    // Qt has taken out its own options ("-style Fusion", "-reverse", a session
    // manager's "-session <id>"): what is left names the files.
    const QStringList fileNames = commandLineFiles(QCoreApplication::arguments());
    // Names the user's configuration folder (~/.config/tessaly), whatever the executable is called.
    QApplication::setApplicationName(QStringLiteral("tessaly"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/tessaly.png")));

    // The folder of the executable itself, not of argv[0]: started from PATH,
    // argv[0] is a bare name and its folder would be the current one.
    const QString appDir = Platform::native().nativeFolder(QCoreApplication::applicationDirPath());
    installTranslations(appDir);

    auto *window = new TessalyWindow(appDir, fileNames);
    window->showMaximized();
    return app.exec();
}
