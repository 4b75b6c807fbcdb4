#pragma once

#include "editor/documentformat.h"

#include <QString>
#include <QStringList>

#include <optional>

struct Platform;

// What reading a document's file gave: its text, or why it could not be read.
struct DocumentFile
{
    enum Status { Read, NotRegular, Failed };
    Status status = Failed;
    QString errorString; // the system's reason, when Failed
    LoadedText loaded;   // its kept characters stood in for
    QList<KeptCharacter> kept;
};

// Reads the whole file and decodes it, in the encoding its bytes are found to
// be in unless one is given. A named pipe or a device, which would block the
// read, and a folder are not opened.
DocumentFile readDocumentFile(const QString &path, const Platform &platform,
                              std::optional<QStringConverter::Encoding> encoding = std::nullopt);

// The file named on the command line, as far as it can be told before the
// application has taken out the options meant for Qt, some of which take a
// value ("-style Fusion"): a first argument that is not an option. Empty
// when there is none.
QString fileToReadAhead(int argc, const char *const argv[]);

// The files named on the command line, once the application has taken out the
// options meant for Qt: every argument left (QCoreApplication::arguments()).
QStringList commandLineFiles(const QStringList &arguments);

// Starts reading a file on a thread of its own, for the file named on the
// command line to be read while the application and its window are built.
void readAhead(const QString &path, const Platform &platform);

// What was read ahead for the path on a platform that reads files the same
// way, once the read is over; nothing when no such read was started. A read
// is taken once.
std::optional<DocumentFile> takeReadAhead(const QString &path, const Platform &platform);
