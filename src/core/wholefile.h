#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Reads an open file to its end, a large one into memory taken in large
// pages. False when the system reports an error, or when the file does not
// fit in memory; `errorString`, when given, then receives the reason.
bool readWholeFile(QFile &file, QByteArray *bytes, QString *errorString = nullptr);

// The reason given for a file that does not fit in memory.
QString notEnoughMemoryReason();

// The memory of the machine, in bytes; 0 when it cannot be told.
qint64 physicalMemory();

// Replaces the file whole, or leaves it as it was: the bytes go to a temporary
// file that takes the file's place only once everything is written. On failure
// `errorString`, when given, receives the reason.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *errorString = nullptr);
