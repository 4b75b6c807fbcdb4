#pragma once

#include "editor/documentformat.h"

#include <QString>
#include <QStringList>

#include <future>
#include <memory>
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

// A read started by readAhead, taken over by the document that shows its file.
class ReadAhead
{
public:
    struct FirstLines
    {
        QString text;
        qint64 fileSize = 0;
    };
    // Once it has read the first lines of a large file, the reader waits
    // for the word to read the rest: a read beside the window's first
    // drawing slows it down.
    class Gate;

    ReadAhead(std::shared_future<FirstLines> first, std::future<DocumentFile> whole, std::shared_ptr<Gate> gate)
        : first(std::move(first)), whole(std::move(whole)), gate(std::move(gate))
    {
    }
    ReadAhead(ReadAhead &&) = default;
    // Replacing a read would wait for its reader, which may wait for its gate.
    ReadAhead &operator=(ReadAhead &&) = delete;
    ~ReadAhead();

    // The first lines of a file much larger than them, decoded as the whole
    // file is: as its text begins, unless the rest turns out to be in another
    // encoding. Empty when the file is small, or its first lines hold
    // characters the document stands in for. Waits for them only.
    QString firstLines() const { return first.get().text; }
    // The size of the file in bytes when its first lines were read; 0 when
    // they were not.
    qint64 fileSize() const { return first.get().fileSize; }
    // Lets the reader go on with the rest of the file.
    void readTheRest();
    // Whether the whole file is read.
    bool isRead() const;
    // The whole file, once it is read.
    DocumentFile take();

private:
    std::shared_future<FirstLines> first;
    std::future<DocumentFile> whole;
    std::shared_ptr<Gate> gate;
};

// The read started ahead for the path on a platform that reads files the same
// way; nothing when no such read was started. A read is taken once.
std::optional<ReadAhead> takeReadAhead(const QString &path, const Platform &platform);
