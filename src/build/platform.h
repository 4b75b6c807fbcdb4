#pragma once

#include <QString>

// What differs between Windows and the Unix systems Tessaly runs on. The running
// program asks Platform::native(); tests build either instance to check both.
struct Platform
{
    QString separator; // joins the executable's folder and the project folder to file names
    // Documents are always written with CR LF; otherwise a loaded file keeps the
    // line end it had and a new document gets LF.
    bool documentsCrLf = false;

    static Platform windows();
    static Platform posix();
    static const Platform &native();

    // The executable's folder as the program shows and joins it: native separators.
    QString nativeFolder(const QString &folder) const;
};
