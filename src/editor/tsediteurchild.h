#pragma once

#include "editor/documentformat.h"
#include "editor/documentbreakpoints.h"
#include "editor/documentmarks.h"
#include "editor/textdocument.h"

#include "core/platform.h"

#include <QTextEdit>

#include <optional>

class CodeAssist;
class FileChangedBar;
class QResizeEvent;
class QCloseEvent;
class QKeyEvent;
class QWheelEvent;
class QMimeData;
class LineLayout;
class LineNumberGutter;

// One document of the workspace: a plain-text editor bound to a file, or an
// untitled document that has never been saved. The file side (the path, the
// encoding and line ends, loading and saving) is its TextDocument; the editor
// is its view, with the search state, the line numbers, the marks and the
// typing aids of its own.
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
    // The document this editor shows, and its file.
    TextDocument *textDocument() const { return file; }

    // A large file is put into the editor a piece at a time from the event
    // loop, after its first screenful; meanwhile the document cannot be edited.
    bool isLoading() const { return file->isLoading(); }
    // Puts the rest of the file in at once; false when the rest could not be
    // read, and the document is closed.
    bool finishLoading() { return file->finishLoading(); }
    // The longest piece put in at a time, in characters, for tests; returns
    // the length it replaces.
    static qsizetype setLoadPieceLength(qsizetype characters) { return TextDocument::setLoadPieceLength(characters); }

    // The text as it goes to the file: one LF between lines.
    QString documentText() const { return file->plainText(); }
    const DocumentFormat &documentFormat() const { return file->format(); }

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
    int lineCount() const { return file->lineCount(); }
    // Shows the caret with the lines around it: about a third from the top of
    // the view, or where it is when it is well inside the view already.
    void jumpTo(const QTextCursor &cursor);

    // Unsaved edits kept for recovery (the document's; see TextDocument).
    void setRecoveryEnabled(bool enabled) { file->setRecoveryEnabled(enabled); }
    QString recoveryFile() const { return file->recoveryFile(); }
    void flushRecovery() { file->flushRecovery(); }
    void setRecoveredText(const QString &text);
    // The bar shown while the file on disk is not what the document read.
    FileChangedBar *fileChangedBar() const { return changedBar; }
    // Shows how the document differs from its file on disk.
    void showDifferences();
    // The debugger's breakpoints in this document, and the line where the
    // debugged program stands (0: none), drawn by the gutter; the line is
    // highlighted across the text too.
    const DocumentBreakpoints &breakpoints() const { return documentBreakpoints; }
    DocumentBreakpoints &breakpoints() { return documentBreakpoints; }
    // Draws the breakpoints again after a change through breakpoints().
    void updateBreakpoints();
    void setExecutionLine(int line);
    int executionLine() const { return executionAt; }
    // Asks for a breakpoint on the line (from 1) to be set or cleared.
    void toggleBreakpoint(int line) { emit breakpointToggled(line); }

signals:
    // A breakpoint asked for on a line (from 1), or the one there taken away.
    void breakpointToggled(int line);
    // Edits moved breakpoints to other lines.
    void breakpointsMoved();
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
    void resizeEvent(QResizeEvent *event) override;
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
    // The title and the modified marker of a document bound to a file or
    // given a new name.
    void showBinding();
    // The text was replaced from its start, or more of it came in.
    void takeReplacedText();
    void takeAddedText(bool finished);
    // The rest of the file could not be read: the document's window closes.
    void closeUnread();
    static QString fileNameOnly(const QString &path);
    // The viewport leaves room for the line numbers and the bar.
    void updateMargins();
    void showChangedBar(bool removed);
    void hideChangedBar();
    void reloadAsked();
    // The layout the document's text is laid out by.
    LineLayout *lineLayout() const;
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

    TextDocument *const file;

    QString findText;
    QString replaceText;
    bool replacing = false;   // a search step replaces, with replaceText even when empty
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool searchBackwards = false;
    bool inSelection = false; // Replace All keeps to the selection
    int lastLine = 1;         // reached by the last moveToLine, proposed next time

    int awaitedLine = 0;      // a move to a line not in yet, made when it is
    int awaitedColumn = 0;
    // Where the caret was when the text is shown again from its start: its
    // line, and its position when the positions stay the same.
    int lineShownAgain = 0;
    std::optional<int> positionShownAgain;
    DocumentMarks documentMarks;
    DocumentBreakpoints documentBreakpoints;
    int executionAt = 0;
    QString distinguishingFolder; // see setDistinguishingFolder
    int zoom = 0;                 // points added to the font's size
    int baseFontSize = 10;        // the size zoom 0 shows
    int wheelAngle = 0;           // of a Ctrl+wheel turn not yet a whole step

    LineNumberGutter *gutter = nullptr;
    CodeAssist *assist = nullptr;
    FileChangedBar *changedBar = nullptr;
    // The caret and the scroll while the file is read again.
    int lineReadAgain = 0;
    int columnReadAgain = 0;
    int topReadAgain = 0;
    int leftReadAgain = 0;
    bool readOnlyFile = false; // see setReadOnlyFile
};
