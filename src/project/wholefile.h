#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reads an open file to its end, a large one into memory taken in large
// pages. False when the system reports an error, which the file then holds.
bool readWholeFile(QFile &file, QByteArray *bytes);

// Replaces the file whole, or leaves it as it was: the bytes go to a temporary
// file that takes the file's place only once everything is written. On failure
// `errorString`, when given, receives the reason.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);
