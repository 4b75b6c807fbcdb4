#pragma once

class QString;

// Installs the interface translation for the system's locale: Qt's own texts
// (standard buttons, file dialogs) and Tessaly's, found in `appDir`. The
// translators live as long as the application.
void installTranslations(const QString &appDir);
