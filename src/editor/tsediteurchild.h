#pragma once

#include "editor/documentfile.h"
#include "editor/documentformat.h"
#include "editor/documentmarks.h"

#include "core/platform.h"

#include <QTextEdit>
#include <QTimer>

#include <optional>

class CodeAssist;
class QCloseEvent;
class QKeyEvent;
class QWheelEvent;
class QMimeData;
class LineLayout;
class LineNumberGutter;

// One document of the workspace: a plain-text editor bound to a file, or an
// untitled document that has never been saved.
class TsEditeurChild : public QTextEdit
{
    Q_OBJECT

public:
    // `encodingName` ("UTF-8" or "ISO 8859-1") is the encoding of a new document.
    // `platform` decides how files are read and written.
    explicit TsEditeurChild(const char *encodingName, const Platform &platform = Platform::native());

    void newDocument();
    // The file's encoding is found from its bytes unless one is given.
    bool loadDocument(const QString &fileName, std::optional<QStringConverter::Encoding> encoding = std::nullopt);
    // Reads the file again in the given encoding, once its changes are saved or
    // dropped; an untitled document is only written in that encoding from now
    // on. False when the user cancelled or the file could not be read.
    bool reopenAs(QStringConverter::Encoding encoding);
    // Refused, with a line saying so, for a document open read-only.
    bool saveDocument();
    bool saveDocumentAs();
    bool writeDocument(const QString &fileName);
    bool askToSave();
    QString displayName() const;
    QString documentFile() const;

    // A large file is put into the editor a piece at a time from the event
    // loop, after its first screenful; meanwhile the document cannot be edited.
    bool isLoading() const { return loadTimer.isActive(); }
    // Puts the rest of the file in at once; false when the rest could not be
    // read, and the document is closed.
    bool finishLoading();
    // The longest piece put in at a time, in characters, for tests; returns
    // the length it replaces.
    static qsizetype setLoadPieceLength(qsizetype characters);

    // The text as it goes to the file: one LF between lines.
    QString documentText() const;
    const DocumentFormat &documentFormat() const { return format; }

    // Search and go-to-line; the state below belongs to this document alone.
    void runFindDialog();
    void runReplaceDialog();
    void searchAgain();
    // Every match in the document, or in the selection when "In selection" is
    // remembered and there is one, replaced as one step of undo.
    void replaceAll();
    void runGoToLineDialog();
    // `column` (from 1, a character outside the Basic Multilingual Plane
    // counting as one) puts the cursor that far into the line; 0 its start.
    // Puts the caret on the line at the column (both from 1; column 0: the
    // start of the line), shown as jumpTo() shows it, and gives the editor
    // the focus. A line of a file still coming in is reached once it is in.
    void moveToLine(int line, int column = 0);

    // What the tools (a build, the code model) say of this document now.
    void setDiagnostics(const QList<Diagnostic> &diagnostics);
    const QList<DocumentMarks::Mark> &marks() const { return documentMarks.marks(); }
    // The underlines, tooltips and completion popup of the code model.
    CodeAssist *codeAssist() const { return assist; }

    // Names and zoom. The end of the folder that tells this document from
    // others of the same file name; empty when its name is unique. It follows
    // the name in the title and the Window menu, and the save question then
    // names the whole path.
    void setDistinguishingFolder(const QString &folder);
    // The file name, and the distinguishing folder when there is one.
    QString titleName() const;
    // A file that is not the user's own (a system header reached by a jump):
    // it cannot be edited or saved over, and its title says so.
    void setReadOnlyFile(bool readOnly);
    bool isReadOnlyFile() const { return readOnlyFile; }
    // The text larger or smaller by `steps` points, and back to its size.
    void zoomBy(int steps);
    void zoomReset();
    // The line numbers on the left of the text, with the marks of what the
    // tools said; shown unless switched off.
    void setLineNumbersShown(bool shown);
    bool lineNumbersShown() const;
    // How many lines the document has; while a file comes in, the whole file.
    int lineCount() const;
    // Shows the caret with the lines around it: about a third from the top of
    // the view, or where it is when it is well inside the view already.
    void jumpTo(const QTextCursor &cursor);

signals:
    void insertKeyPressed();
    void enterKeyPressed();
    // The whole file is in.
    void loadFinished();
    // For the status bar, shown `timeout` ms (0: until replaced).
    void statusMessage(const QString &text, int timeout);
    // The document went to its file in another encoding than before.
    void formatChanged();
    // The diagnostics marked in the document changed.
    void marksChanged();
    // The document is bound to another file (a load, a Save As).
    void fileChanged();
    // The window accepted its close, with the caret on `line`.
    void closing(const QString &path, int line);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private slots:
    void documentWasModified();

private:
    void bindToFile(const QString &fileName);
    static QString fileNameOnly(const QString &path);
    void markOtherLineEnds();
    void markKeptCharacters();
    void markUndecodedBytes();
    // Where the text, as documentText() gives it, holds a U+FFFD that stands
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
    // The text from the document's position `from` with the characters that
    // stand in for kept ones turned back into them.
    void restoreKeptCharacters(QString &text, qsizetype from) const;
    void showReadFailure(const QString &fileName, const DocumentFile &file);
    // Takes a file read whole as the text to put in.
    void takeFile(DocumentFile &&file);
    // Puts the first screen of the text in, and the rest from the event loop.
    void startPuttingIn();
    // Takes the rest of the file whose first lines are going in; false when
    // it could not be read, and the document is closed.
    bool takeWholeRead();
    // The length of the file's text, or of what it is expected to be while
    // its first lines go in.
    qsizetype loadLength() const;
    // The layout the constructor gave the document.
    LineLayout *lineLayout() const;
    void loadNextPiece();
    void releaseLoadedText();
    void showLoadProgress();
    QList<OtherLineEnd> otherLineEnds() const;
    // The next match of the remembered search after `from` (before it,
    // backwards), going on from the other end of the document when there is
    // none: document positions, or start -1. `skipEmptyAt`: an empty match
    // there does not count, so that a repeat moves on.
    struct Found
    {
        int start = -1;
        int end = -1;
        QString replacement;
        bool wrapped = false;
    };
    Found findMatch(int from, bool backwards, bool skipEmptyAt) const;
    void showNotFound();

    const char *encodingName; // of new documents
    const Platform platform;
    QString documentPath;
    bool untitled = true;
    DocumentFormat format;    // how the text goes to the file

    QString findText;
    QString replaceText;
    bool replacing = false;   // a search step replaces, with replaceText even when empty
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool searchBackwards = false;
    bool inSelection = false; // Replace All keeps to the selection
    int lastLine = 1;         // reached by the last moveToLine, proposed next time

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
    int firstUndecodedLine = 0;   // of the file last read: 0 when all of it decoded
    bool replacementsAccepted = false; // the user chose to write U+FFFD for them
    int awaitedLine = 0;      // a move to a line not in yet, made when it is
    int awaitedColumn = 0;
    bool typingRefused = false;
    QTimer loadTimer;
    DocumentMarks documentMarks{document()};
    QString distinguishingFolder; // see setDistinguishingFolder
    int zoom = 0;                 // points added to the font's size
    int baseFontSize = 10;        // the size zoom 0 shows
    int wheelAngle = 0;           // of a Ctrl+wheel turn not yet a whole step

    LineNumberGutter *gutter = nullptr;
    mutable int loadLines = 0; // of the file coming in, once counted
    CodeAssist *assist = nullptr;
    bool readOnlyFile = false; // see setReadOnlyFile
};
