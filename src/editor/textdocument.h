#pragma once

#include "editor/documentfile.h"
#include "editor/documentformat.h"

#include "core/platform.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class DiskWatch;
class EditJournal;
class LineLayout;
class QTextCursor;
class QTextDocument;
class QWidget;

// One document and its file: the text (a QTextDocument laid out by a
// LineLayout and coloured by the highlighter), the file it is bound to or the
// name of an untitled one, the file's encoding and line ends, the reading of
// a large file a piece at a time, and the writing back. The editors are its
// views: they show and edit the text, and are told through signals when it
// is replaced, comes in or goes to another file.
class TextDocument : public QObject
{
    Q_OBJECT

public:
    // `encodingName` ("UTF-8" or "ISO 8859-1") is the encoding of a new
    // document; `platform` decides how files are read and written. The
    // boxes that report failures and ask questions are parented to
    // `dialogParent`.
    TextDocument(const char *encodingName, const Platform &platform, QWidget *dialogParent);

    QTextDocument *textDocument() const { return text; }
    LineLayout *lineLayout() const;

    // Untitled, with the next "document%1.txt" name.
    void newDocument();
    // The file's encoding is found from its bytes unless one is given. False,
    // after a box, when it cannot be read; the document is then unchanged.
    bool load(const QString &fileName, std::optional<QStringConverter::Encoding> encoding = std::nullopt);
    // Writes the text to the file, after the questions an encoding that
    // cannot hold it raises, and binds the document to it; false when it was
    // not written (a box has said why, or the user cancelled).
    bool write(const QString &fileName);

    // While untitled, the generated name; else the file's canonical path.
    QString filePath() const { return path; }
    bool isUntitled() const { return untitled; }
    bool isModified() const;
    QString displayName() const;
    const DocumentFormat &format() const { return fileFormat; }
    // The encoding an untitled document will be written in.
    void setEncoding(QStringConverter::Encoding encoding) { fileFormat.encoding = encoding; }
    // The line of the first byte of the file last read that is not UTF-8;
    // 0 when all of it decoded.
    int firstUndecodedLine() const { return undecodedLine; }

    // The text as it goes to the file: one LF between lines, the characters
    // stood in for turned back into them.
    QString plainText() const;
    // The bytes the text would be written as (for a comparison with the file).
    QByteArray fileBytes() const;
    // Turns the stand-ins of `text`, read from the document's position
    // `from` on, back into the characters they stand for.
    void restoreKeptCharacters(QString &text, qsizetype from) const;
    // Inserts plain text at the cursor, its characters that the document
    // cannot hold stood in for and marked.
    static void insertKeepingCharacters(QTextCursor &cursor, QString text);

    // A large file is put in a piece at a time from the event loop, after
    // its first screenful; meanwhile it cannot be edited.
    bool isLoading() const { return loadTimer.isActive(); }
    // Puts the rest of the file in at once; false when the rest could not be
    // read, and the views are told to close (readFailed).
    bool finishLoading();
    // The first screen is drawn: the rest of the file comes in now.
    void firstScreenShown();
    // A key that would edit the text came while it is loading.
    void refuseTyping();
    // The load is dropped with the last view.
    void stopLoading();
    // How many lines the document has; while a file comes in, the whole file.
    int lineCount() const;
    // The longest piece put in at a time, in characters, for tests; returns
    // the length it replaces.
    static qsizetype setLoadPieceLength(qsizetype characters);

    // Unsaved edits kept for recovery after a crash (on unless switched off),
    // and the journal they are kept in (empty while there are none).
    void setRecoveryEnabled(bool enabled);
    QString recoveryFile() const;
    // Writes the edits noted for recovery now.
    void flushRecovery();
    // When the last edits handed to it reached the disk (ms since the epoch).
    qint64 recoveryWrittenAt() const;
    // The edits are dropped (a close answered without saving).
    void discardRecovery();
    // The document holds `text` in place of its own, as one edit that can
    // be undone: a recovered text, marked modified until saved.
    void setRecoveredText(const QString &text);

    // The file on disk, watched for changes by other programs. Looks at it
    // now, as when the window comes back to the front.
    void checkFileOnDisk();
    // The user keeps the document's text: a save writes over the change.
    void keepOverDisk();
    // Reads the file again in its encoding, or shows `file` when it is read
    // already; the views keep their places.
    bool readAgain(std::optional<DocumentFile> file = std::nullopt);

signals:
    // The file of a modified document changed on disk, or went away.
    void changedOnDisk(bool removed);
    // The file is about to be read again, and was: the views keep the caret
    // and the scroll where they were.
    void aboutToReadAgain();
    void readAgainDone();
    // The whole text is about to be shown again: the views keep their place
    // (the line; the position too when `samePositions`).
    void aboutToShowAgain(bool samePositions);
    // The text was replaced from its start (a load, or the same file shown
    // again); it may still be coming in.
    void textReplaced();
    // More of the file is in; `finished`: all of it, and it can be edited.
    void textAdded(bool finished);
    // The whole file is in, after coming in a piece at a time.
    void loadFinished();
    // The rest of the file could not be read: the document is untitled and
    // empty of a file, and its views close.
    void readFailed();
    // Bound to a file by a load or a save, or given a new untitled name.
    void bound();
    // Bound to another file than before.
    void fileChanged();
    // The document went to its file in another encoding than before.
    void formatChanged();
    // For the status bar, shown `timeout` ms (0: until replaced).
    void statusMessage(const QString &text, int timeout);

private:
    void bindToFile(const QString &fileName);
    // The file on disk is no longer the one the document read or wrote.
    void fileChangedOnDisk();
    // Before a save over the file: false when it changed on disk since it
    // was read and the user does not want it written over.
    bool askBeforeWritingOver(const QString &fileName);
    void showReadFailure(const QString &fileName, const DocumentFile &file);
    // Puts a file in: the read ahead of its first lines and the rest, or the
    // whole file read; then binds the document to it.
    void putIn(const QString &fileName, std::optional<ReadAhead> ahead, std::optional<DocumentFile> file,
               QString firstLines);
    // Takes a file read whole as the text to put in.
    void takeFile(DocumentFile &&file);
    // Puts the first screen of the text in, and the rest from the event loop.
    void startPuttingIn();
    // Takes the rest of the file whose first lines are going in; false when
    // it could not be read.
    bool takeWholeRead();
    // The length of the file's text, or of what it is expected to be while
    // its first lines go in.
    qsizetype loadLength() const;
    void loadNextPiece();
    void releaseLoadedText();
    void showLoadProgress();
    void markOtherLineEnds();
    void markKeptCharacters();
    void markUndecodedBytes();
    QList<OtherLineEnd> otherLineEnds() const;
    // Where the text, as plainText() gives it, holds a U+FFFD that stands
    // for a byte of the file that is not UTF-8; -1 when it holds none.
    qsizetype firstUndecodedByte(const QString &text) const;
    // Turns each such U+FFFD back into the ISO 8859-1 character of its byte.
    void restoreUndecodedBytes(QString &text) const;
    // Before a save that would write U+FFFD in place of bytes that are not
    // UTF-8: false when the user cancels; `keepBytes` tells whether the file
    // keeps its encoding, ISO 8859-1, with those bytes.
    bool askBeforeReplacingBytes(const QString &fileName, const QString &text, bool *keepBytes);
    // Before the save of a document whose encoding cannot hold a character:
    // true when the user chooses UTF-8.
    bool askToSaveAsUtf8(const QString &fileName, const QString &text, qsizetype bad);

    QTextDocument *text;
    QPointer<QWidget> dialogParent;
    const char *encodingName; // of new documents
    const Platform platform;
    QString path;
    bool untitled = true;
    DocumentFormat fileFormat; // how the text goes to the file

    // The file being read in: its text from `loadOffset` on (the text before
    // it is in the document), how much of it is in the document, its lines
    // with other ends and how many of them are marked. While the file is read
    // ahead, its first lines and the read of the rest.
    QString loadText;
    qsizetype loadOffset = 0;
    qsizetype loadedLength = 0;
    std::optional<ReadAhead> pendingRead;
    QList<OtherLineEnd> loadEnds;
    qsizetype markedEnds = 0;
    QList<KeptCharacter> loadKept; // and the characters stood in for
    qsizetype markedKept = 0;
    QList<UndecodedByte> loadUndecoded; // and the bytes that are not UTF-8
    qsizetype markedUndecoded = 0;
    int undecodedLine = 0;             // see firstUndecodedLine()
    bool replacementsAccepted = false; // the user chose to write U+FFFD for them
    bool typingRefused = false;
    QTimer loadTimer;
    mutable int loadLines = 0; // of the file coming in, once counted

    EditJournal *journal = nullptr;
    DiskWatch *watch = nullptr;
};
