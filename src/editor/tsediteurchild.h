#pragma once

#include <QTextEdit>

class QCloseEvent;
class QKeyEvent;

// One document of the workspace: a plain-text editor bound to a file, or an
// untitled document that has never been saved.
class TsEditeurChild : public QTextEdit
{
    Q_OBJECT

public:
    explicit TsEditeurChild(const char *encodingName);

    void newDocument();
    bool loadDocument(const QString &fileName);
    bool saveDocument();
    bool saveDocumentAs();
    bool writeDocument(const QString &fileName);
    bool askToSave();
    QString displayName() const;
    QString documentFile() const;

    // The text as it goes to the file: one LF between lines.
    QString documentText() const;

    // Search and go-to-line; the state below belongs to this document alone.
    void runFindDialog();
    void runReplaceDialog();
    void searchAgain();
    void runGoToLineDialog();
    void moveToLine(int line);

signals:
    void insertKeyPressed();
    void enterKeyPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void documentWasModified();

private:
    void bindToFile(const QString &fileName);
    static QString fileNameOnly(const QString &path);

    const char *encodingName; // documents are always ISO 8859-1
    QString documentPath;
    bool untitled = true;
    bool crlf;                // line end written to the file

    QString findText;
    QString replaceText;      // empty: a search step only finds
    bool caseSensitive = false;
    int lastLine = 1;         // reached by the last moveToLine, proposed next time
};
