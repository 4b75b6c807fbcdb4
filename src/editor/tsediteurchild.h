#pragma once

#include "editor/documentformat.h"
#include "editor/documentmarks.h"

#include "project/platform.h"

#include <QTextEdit>
#include <QTimer>

#include <optional>

class CodeAssist;
class QCloseEvent;
class QKeyEvent;
class QMimeData;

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
    bool saveDocument();
    bool saveDocumentAs();
    bool writeDocument(const QString &fileName);
    bool askToSave();
    QString displayName() const;
    QString documentFile() const;

    // A large file is put into the editor a piece at a time from the event
    // loop, after its first screenful; meanwhile the document cannot be edited.
    bool isLoading() const { return loadTimer.isActive(); }
    // Puts the rest of the file in at once.
    void finishLoading();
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
    void runGoToLineDialog();
    void moveToLine(int line);

    // What the tools (a build, the code model) say of this document now.
    void setDiagnostics(const QList<Diagnostic> &diagnostics);
    const QList<DocumentMarks::Mark> &marks() const { return documentMarks.marks(); }
    // The underlines, tooltips and completion popup of the code model.
    CodeAssist *codeAssist() const { return assist; }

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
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
    void loadNextPiece();
    void showLoadProgress();
    QList<OtherLineEnd> otherLineEnds() const;

    const char *encodingName; // of new documents
    const Platform platform;
    QString documentPath;
    bool untitled = true;
    DocumentFormat format;    // how the text goes to the file

    QString findText;
    QString replaceText;      // empty: a search step only finds
    bool caseSensitive = false;
    int lastLine = 1;         // reached by the last moveToLine, proposed next time

    // The file being read in: its whole text, how much of it is in the
    // document, its lines with other ends and how many of them are marked.
    QString loadText;
    qsizetype loadedLength = 0;
    QList<OtherLineEnd> loadEnds;
    qsizetype markedEnds = 0;
    QList<KeptCharacter> loadKept; // and the characters stood in for
    qsizetype markedKept = 0;
    QList<UndecodedByte> loadUndecoded; // and the bytes that are not UTF-8
    qsizetype markedUndecoded = 0;
    int firstUndecodedLine = 0;   // of the file last read: 0 when all of it decoded
    bool replacementsAccepted = false; // the user chose to write U+FFFD for them
    int awaitedLine = 0;      // a move to a line not in yet, made when it is
    bool typingRefused = false;
    QTimer loadTimer;
    DocumentMarks documentMarks{document()};
    CodeAssist *assist = nullptr;
};
