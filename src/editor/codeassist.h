#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

class QCompleter;
class QKeyEvent;
class QLabel;
class QModelIndex;
class QStandardItemModel;
class TsEditeurChild;

// What the code model offers to complete at a place.
struct CompletionChoice
{
    QString label;  // shown
    QString name;   // matched against what is typed
    QString insert; // put into the text
    QString detail; // shown beside the label: a signature or a type
};

// The editor's side of the code model: the wavy underlines of its marks, the
// tooltips and status-bar text they give, the completion popup, and the
// requests the user makes with keys and the mouse, which the window answers.
class CodeAssist : public QObject
{
    Q_OBJECT

public:
    explicit CodeAssist(TsEditeurChild *editor);

    // Shows the choices in a popup, completing the word that begins at
    // `start` (a position in the document) and ends at the caret.
    void showCompletions(const QList<CompletionChoice> &choices, int start);
    bool isCompleting() const;
    QCompleter *completer() const { return popupCompleter; }
    // The signatures of the call the caret is in (rich text, from
    // Lsp::signatureText) in a tip above the caret; empty: the tip goes.
    void showSignatures(const QString &text);
    bool isShowingSignatures() const;
    QString signaturesShown() const;
    // A tooltip for a place the mouse rested on, if it still rests there.
    void showHover(const QString &text, const QPoint &globalPos);
    // The fix the code model offers for the marks under the mouse, named in
    // their tooltip, whose link applies it; the tip stays until the mouse
    // rests elsewhere or a key is typed.
    void offerFix(const QString &title, const QPoint &globalPos);
    bool isOfferingFix() const;
    QString fixOffered() const;
    // The offered fix is taken (Ctrl+. while it is shown): fixChosen.
    void chooseOfferedFix();
    // Return, Enter and Tab choose in the open popup, Escape closes it: true
    // when the key was one of them.
    bool takePopupKey(const QKeyEvent *event);

    // The document's marks as wavy underlines, and the caret's line's text in
    // the status bar while the document is the active one.
    void showMarks();
    // The caret's line's text in the status bar afresh, or none, whatever the
    // status bar shows meanwhile: after a jump, which lands on a line that
    // another document or another message may have had its say about.
    void showCaretLineMarkAgain();
    // The document became the active one, or stopped being it: its caret
    // line's diagnostic is shown, or taken away.
    void setActiveDocument(bool active);

signals:
    // Ctrl+Space, or a member access just typed: "." "->" "::".
    void completionRequested();
    // Ctrl+click: the definition of what was clicked, where the caret now is.
    void definitionRequested();
    // "(" "," or ")" typed: the call's signatures are wanted again.
    void signaturesRequested();
    // The mouse rested on a place with no mark.
    void hoverRequested(int position, const QPoint &globalPos);
    // The mouse rested on marks of the line (0-based): their fix is wanted.
    void marksHovered(int line, const QPoint &globalPos);
    // The fix offered in the marks' tooltip was clicked or taken with Ctrl+.
    void fixChosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insertChoice(const QString &text);
    void followCaret();
    void showCaretLineMark();
    // The document is the workspace's active one (or stands alone).
    bool isActiveDocument() const;
    // Tells assistive technology which entry of the popup is current.
    void tellCurrentChoice(const QModelIndex &current);

    TsEditeurChild *editor;
    // Kept apart: the viewport still sends events while the editor is being
    // destroyed, when the editor can no longer be asked for it.
    QWidget *viewport;
    QCompleter *popupCompleter = nullptr;
    QStandardItemModel *choices = nullptr;
    int completionStart = -1;
    QPoint hoverPoint;
    int markedLine = 0; // the caret's line whose text the status bar shows; 0: none; -1: unknown
    QLabel *signatureTip = nullptr;
    QLabel *fixTip = nullptr;
    QString markTexts; // the texts of the marks the mouse last rested on
    QString offeredFix;
    void hideFixTip();
    int signatureLine = -1; // the line the tip was shown for
};
