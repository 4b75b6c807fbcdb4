/*
 * Filters the events of an editor, its viewport and the completion popup, turns keys and mouse
 * gestures into request signals, and displays the answers handed back through showCompletions,
 * showSignatures, showHover and offerFix. A ToolTip event records hoverPoint and markTexts, and
 * later hover and fix answers are checked against them, so an answer for a place the mouse has
 * left is dropped. completionStart fixes where the completed word begins: followCaret filters the
 * popup by the text from there to the caret, and insertChoice replaces it. markedLine remembers
 * what the status bar was last told, so moving within a line does not send its text again.
 */
#include "editor/codeassist.h"

#include "editor/searchpattern.h"
#include "editor/tsediteurchild.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCoreApplication>
#include <QCompleter>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

namespace {

// A label that looks like a tooltip and stays until it is hidden.
QLabel *newTip(QWidget *parent, const char *name)
{
    // The tip must not take the focus: the editor losing it would hide the signature tip in
    // eventFilter.
    auto *tip = new QLabel(parent, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
    tip->setObjectName(QLatin1String(name));
    // The text is read as markup, so callers must escape whatever is plain text.
    tip->setTextFormat(Qt::RichText);
    tip->setForegroundRole(QPalette::ToolTipText);
    tip->setBackgroundRole(QPalette::ToolTipBase);
    tip->setAutoFillBackground(true);
    tip->setMargin(3);
    tip->setFrameStyle(QFrame::Box | QFrame::Plain);
    return tip;
}

// An entry's visible text may carry its detail too, so the text to insert and the text to match
// are kept under roles of their own.
constexpr int insertRole = Qt::UserRole + 1;
constexpr int labelRole = Qt::UserRole + 2;

} // namespace

CodeAssist::CodeAssist(TsEditeurChild *editor) : QObject(editor), editor(editor), viewport(editor->viewport())
{
    // Keys and focus changes arrive at the editor, mouse and tooltip events at its viewport;
    // eventFilter tells them apart by the watched object.
    editor->installEventFilter(this);
    viewport->installEventFilter(this);
    connect(editor, &TsEditeurChild::marksChanged, this, &CodeAssist::showMarks);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &CodeAssist::followCaret);
}

void CodeAssist::showMarks()
{
    QList<QTextEdit::ExtraSelection> underlines;
    for (const DocumentMarks::Mark &mark : editor->marks()) {
        // Notes get no underline, but their text still reaches the tooltip and the status bar.
        if (mark.diagnostic.kind == DiagnosticKind::Note)
            continue;
        QTextEdit::ExtraSelection selection;
        selection.cursor = mark.start;
        if (mark.end.position() > mark.start.position()) {
            selection.cursor.setPosition(mark.end.position(), QTextCursor::KeepAnchor);
        } else {
            // A place alone: the word there, or the character.
            selection.cursor.select(QTextCursor::WordUnderCursor);
            // Between blanks there is no word to select, so one character is underlined instead.
            if (!selection.cursor.hasSelection())
                selection.cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        }
        selection.format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        selection.format.setUnderlineColor(diagnosticColour(mark.diagnostic.kind));
        underlines << selection;
    }
    // This replaces the editor's whole list of extra selections, which is how the underlines of
    // vanished marks go.
    editor->setExtraSelections(underlines);
    // A text shown is said again, or taken away when its mark went.
    if (markedLine != 0)
        markedLine = -1;
    // With markedLine at -1 no line number equals it, so a text is sent even if the caret has not
    // moved, and a line without marks clears the bar.
    showCaretLineMark();
}

bool CodeAssist::isActiveDocument() const
{
    // An editor whose parent is no MDI frame stands alone and counts as active.
    const auto *frame = qobject_cast<const QMdiSubWindow *>(editor->parentWidget());
    if (!frame || !frame->mdiArea())
        return true;
    return frame->mdiArea()->activeSubWindow() == frame;
}

void CodeAssist::setActiveDocument(bool active)
{
    // Starting from 0 makes the caret line's text go out if it has one, and sends no clearing
    // message if it has none. On the way out the message is cleared here, since showCaretLineMark
    // does nothing for an inactive document.
    if (active) {
        markedLine = 0;
        showCaretLineMark();
    } else if (markedLine != 0) {
        markedLine = 0;
        emit editor->statusMessage(QString(), 1);
    }
}

void CodeAssist::showCaretLineMark()
{
    // Another document's diagnostic would pass for the active one's.
    if (!isActiveDocument())
        return;
    // Block numbers start at 0 and mark lines at 1; counting from 1 also leaves 0 free to mean
    // that nothing is shown.
    const int line = editor->textCursor().blockNumber() + 1;
    QStringList texts;
    for (const DocumentMarks::Mark &mark : editor->marks())
        if (mark.line() == line)
            texts << mark.diagnostic.text;
    if (!texts.isEmpty()) {
        if (markedLine != line)
            emit editor->statusMessage(texts.join(QStringLiteral(" · ")), 0);
        markedLine = line;
    } else if (markedLine != 0) {
        // The clearing message goes out once; further moves over lines without marks stay silent
        // and leave other messages in the bar alone.
        markedLine = 0;
        emit editor->statusMessage(QString(), 1);
    }
}

void CodeAssist::showCaretLineMarkAgain()
{
    markedLine = -1;
    showCaretLineMark();
}

void CodeAssist::showSignatures(const QString &text)
{
    // An answer can arrive after the editor was hidden, and the tip, a window of its own, would
    // then float without it.
    if (text.isEmpty() || !editor->isVisible()) {
        if (signatureTip)
            signatureTip->hide();
        return;
    }
    if (!signatureTip) {
        // A tip of its own: Qt's tooltip goes at the first key, and this one stays while the call is typed.
        signatureTip = newTip(editor, "signatureTip");
    }
    signatureTip->setText(QLatin1String("<span style=\"white-space:pre\">") + text + QLatin1String("</span>"));
    // The size must be settled before the move, because the height places the tip: a caret top at
    // 100 and a height of 40 put the tip's top at 58, two pixels clear of the line.
    signatureTip->adjustSize();
    const QRect caret = editor->cursorRect();
    signatureTip->move(viewport->mapToGlobal(QPoint(caret.left(), caret.top() - signatureTip->height() - 2)));
    signatureLine = editor->textCursor().blockNumber();
    signatureTip->show();
}

bool CodeAssist::isShowingSignatures() const
{
    return signatureTip && signatureTip->isVisible();
}

QString CodeAssist::signaturesShown() const
{
    // This is the label's markup, with the span that showSignatures wrapped around the text.
    return isShowingSignatures() ? signatureTip->text() : QString();
}

void CodeAssist::followCaret()
{
    showCaretLineMark();
    // The tip belongs to the line it was asked for.
    if (isShowingSignatures() && editor->textCursor().blockNumber() != signatureLine)
        signatureTip->hide();
    if (!isCompleting())
        return;
    const QTextCursor caret = editor->textCursor();
    const int position = caret.position();
    const QString line = caret.block().text();
    const int blockStart = caret.block().position();
    // The caret went back before the word, or on to a later block, so there is no longer a word to
    // complete.
    if (position < completionStart || completionStart < blockStart) {
        popupCompleter->popup()->hide();
        return;
    }
    // Positions count from the document's start, offsets from the block's: with a block at 100,
    // completionStart 105 and the caret at 108, this is mid(5, 3).
    const QString typed = line.mid(completionStart - blockStart, position - completionStart);
    for (QChar c : typed) {
        if (!SearchPattern::isWordCharacter(c.unicode())) {
            popupCompleter->popup()->hide();
            return;
        }
    }
    popupCompleter->setCompletionPrefix(typed);
    if (popupCompleter->completionCount() == 0) {
        popupCompleter->popup()->hide();
        return;
    }
    // The first match is made current after each filtering, so that Return and Tab have an entry
    // to insert.
    popupCompleter->popup()->setCurrentIndex(popupCompleter->completionModel()->index(0, 0));
}

void CodeAssist::showCompletions(const QList<CompletionChoice> &list, int start)
{
    // An empty answer leaves a popup that is already open as it is.
    if (list.isEmpty())
        return;
    if (!popupCompleter) {
        // The model and completer are built at the first use and then kept; later calls only
        // refill the model.
        choices = new QStandardItemModel(this);
        popupCompleter = new QCompleter(choices, this);
        popupCompleter->setWidget(editor);
        popupCompleter->setCompletionMode(QCompleter::PopupCompletion);
        popupCompleter->setCaseSensitivity(Qt::CaseInsensitive);
        // Matching goes by this role and not by the visible text, which may have a signature or
        // type appended.
        popupCompleter->setCompletionRole(labelRole);
        popupCompleter->setMaxVisibleItems(12);
        // This serves entries chosen with the mouse; Return and Tab are handled by takePopupKey,
        // which calls insertChoice itself.
        connect(popupCompleter, qOverload<const QModelIndex &>(&QCompleter::activated), this,
                [this](const QModelIndex &index) { insertChoice(index.data(insertRole).toString()); });
        // Ahead of the completer's own filter, which closes the popup when the
        // editor has not the focus: the typed keys go to the editor from here.
        popupCompleter->popup()->installEventFilter(this);
        // A list as Qt's list views are to assistive technology: named, and its
        // current entry told as the one with the focus, though the keyboard's
        // focus stays with the editor.
        QAbstractItemView *view = popupCompleter->popup();
        view->setAccessibleName(tr("Completions"));
        view->setAccessibleDescription(tr("Up and Down choose, Return inserts, Escape closes"));
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &current) { tellCurrentChoice(current); });
    }
    choices->clear();
    for (const CompletionChoice &choice : list) {
        auto *item = new QStandardItem(choice.detail.isEmpty() ? choice.label
                                                               : choice.label + QLatin1String("    ") + choice.detail);
        // A choice without a name is matched by its label.
        item->setData(choice.name.isEmpty() ? choice.label : choice.name, labelRole);
        item->setData(choice.insert, insertRole);
        item->setEditable(false);
        choices->appendRow(item);
    }
    completionStart = start;
    const QTextCursor caret = editor->textCursor();
    // More may have been typed since the request, so the filter takes the text up to where the
    // caret is now.
    const QString typed = caret.block().text().mid(start - caret.block().position(), caret.position() - start);
    popupCompleter->setCompletionPrefix(typed);
    if (popupCompleter->completionCount() == 0)
        return;
    QRect rect = editor->cursorRect();
    QAbstractItemView *view = popupCompleter->popup();
    // The list is as wide as its longest entry plus the scroll bar, but no wider than the
    // viewport.
    rect.setWidth(std::min(viewport->width(),
                           view->sizeHintForColumn(0) + view->verticalScrollBar()->sizeHint().width() + 8));
    // The popup is opened before its entry is made current, since tellCurrentChoice says nothing
    // of a hidden list.
    popupCompleter->complete(rect);
    view->setCurrentIndex(popupCompleter->completionModel()->index(0, 0));
    // The change of current entry may have been told before the list itself was announced, so it
    // is told again after the show event.
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(view, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
        tellCurrentChoice(view->currentIndex());
    }
}

void CodeAssist::tellCurrentChoice(const QModelIndex &current)
{
    QAbstractItemView *view = popupCompleter->popup();
    // The current entry also changes while the list is hidden, for instance when it is refilled,
    // and that is not worth telling.
    if (!QAccessible::isActive() || !current.isValid() || !view->isVisible())
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
    if (!list || !list->tableInterface())
        return;
    // The list's children are its cells, after a header when one is shown.
    QAccessibleInterface *cell = list->tableInterface()->cellAt(current.row(), current.column());
    const int child = cell ? list->indexOfChild(cell) : -1;
    // Without a child index the events would speak of the list as a whole, so none is sent.
    if (child < 0)
        return;
    QAccessibleEvent focus(view, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selection(view, QAccessible::Selection);
    selection.setChild(child);
    QAccessible::updateAccessibility(&selection);
}

bool CodeAssist::isCompleting() const
{
    return popupCompleter && popupCompleter->popup()->isVisible();
}

bool CodeAssist::takePopupKey(const QKeyEvent *event)
{
    if (!isCompleting())
        return false;
    QAbstractItemView *view = popupCompleter->popup();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        const QModelIndex index = view->currentIndex();
        // The popup is hidden before the insertion, so that the caret move this causes finds
        // isCompleting false and followCaret does not filter again. With no current entry the key
        // is still used up and only closes the popup.
        view->hide();
        if (index.isValid())
            insertChoice(index.data(insertRole).toString());
        return true;
    }
    case Qt::Key_Escape:
    case Qt::Key_Backtab:
        view->hide();
        return true;
    default:
        return false;
    }
}

// Replaces the text from completionStart to the end of the word the caret is in. With a block at
// 100 holding "a.sizOld", completionStart 102 and the caret at 105, wordEnd runs from 5 to 8, and
// positions 102 to 108 give way to the choice.
void CodeAssist::insertChoice(const QString &text)
{
    QTextCursor cursor = editor->textCursor();
    const int end = cursor.position();
    // The rest of the word after the caret is replaced too.
    const QString line = cursor.block().text();
    int wordEnd = end - cursor.block().position();
    while (wordEnd < line.size() && SearchPattern::isWordCharacter(line.at(wordEnd).unicode()))
        ++wordEnd;
    cursor.setPosition(std::min(completionStart, end));
    // The block is asked for after the cursor has moved to the word's start, so start and caret
    // must share a block; followCaret closes the popup when the caret goes on to a later one.
    cursor.setPosition(cursor.block().position() + wordEnd, QTextCursor::KeepAnchor);
    // Inserting over the selection makes the replacement a single undo step.
    cursor.insertText(text);
    editor->setTextCursor(cursor);
    completionStart = -1;
}

void CodeAssist::showHover(const QString &text, const QPoint &globalPos)
{
    // The answer may come late: an offset of (3, 1) from the last hover still passes, one of (3,
    // 2) does not.
    if (text.isEmpty() || (globalPos - hoverPoint).manhattanLength() > 4)
        return;
    // Long declarations are cut: a tooltip is a glance.
    QString shown = text.left(2000);
    // The text is cut before it is escaped, so the cut cannot fall inside an HTML entity.
    QToolTip::showText(globalPos, shown.toHtmlEscaped().prepend(QLatin1String("<pre>")).append(QLatin1String("</pre>")),
                       viewport);
}

void CodeAssist::offerFix(const QString &title, const QPoint &globalPos)
{
    // The place must match exactly here, since marksHovered hands out the very point kept in
    // hoverPoint. Empty markTexts mean that the mouse last rested on no mark.
    if (title.isEmpty() || markTexts.isEmpty() || globalPos != hoverPoint || !editor->isVisible())
        return;
    if (!fixTip) {
        // A tip of its own, which a click reaches: Qt's tooltip goes at the first click.
        fixTip = newTip(editor, "fixTip");
        connect(fixTip, &QLabel::linkActivated, this, &CodeAssist::chooseOfferedFix);
    }
    offeredFix = title;
    QToolTip::hideText();
    // Escaping comes before line breaks become tags, or the tags would be escaped as well.
    fixTip->setText(markTexts.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
                    + QLatin1String("<br><a href=\"fix\">")
                    + tr("Fix: %1").arg(title.toHtmlEscaped()) + QLatin1String("</a> (")
                    + QKeySequence(Qt::CTRL | Qt::Key_Period).toString(QKeySequence::NativeText) + QLatin1Char(')'));
    fixTip->adjustSize();
    fixTip->move(globalPos + QPoint(2, 12));
    fixTip->show();
}

bool CodeAssist::isOfferingFix() const
{
    return fixTip && fixTip->isVisible();
}

QString CodeAssist::fixOffered() const
{
    return isOfferingFix() ? offeredFix : QString();
}

void CodeAssist::chooseOfferedFix()
{
    if (!isOfferingFix())
        return;
    // The tip is hidden before the signal, so a receiver that calls back in here finds no fix on
    // offer and cannot choose it twice.
    hideFixTip();
    emit fixChosen();
}

void CodeAssist::hideFixTip()
{
    if (fixTip)
        fixTip->hide();
}

bool CodeAssist::eventFilter(QObject *watched, QEvent *event)
{
    if (popupCompleter && watched == popupCompleter->popup() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return false; // the list moves
        default:
            // Other keys are sent on to the editor and pass through this filter a second time as
            // the editor's own; the caret move that follows makes followCaret narrow the list.
            // Returning true keeps the key from the completer's filter.
            if (!takePopupKey(key))
                QCoreApplication::sendEvent(editor, event);
            return true;
        }
    }
    if (watched == editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl held down for Ctrl+. keeps the fix it is to take.
        const int pressed = key->key();
        if (pressed != Qt::Key_Control && pressed != Qt::Key_Shift && pressed != Qt::Key_Alt && pressed != Qt::Key_Meta)
            hideFixTip();
        // The event ends here, so that no blank is typed.
        if (key->key() == Qt::Key_Space && (key->modifiers() & Qt::ControlModifier)) {
            emit completionRequested();
            return true;
        }
        const QString text = key->text();
        // With popup and tip both open, the first Escape closes the popup and the next one the
        // tip.
        if (key->key() == Qt::Key_Escape && isShowingSignatures() && !isCompleting()) {
            signatureTip->hide();
            return true;
        }
        if (text == QLatin1String("(") || text == QLatin1String(",") || text == QLatin1String(")")) {
            // Asked once the character is in, of the text with it.
            QTimer::singleShot(0, this, [this] { emit signaturesRequested(); });
        }
        // ">" and ":" are only candidates: "p->" and "A::" ask for completions, "a >" and "x ? y
        // :" do not.
        if (text == QLatin1String(".") || text == QLatin1String(">") || text == QLatin1String(":")) {
            // Once the character is in: then the text before the caret tells.
            QTimer::singleShot(0, this, [this] {
                const QTextCursor caret = editor->textCursor();
                const QString before = caret.block().text().left(caret.positionInBlock());
                if (before.endsWith(QLatin1Char('.')) || before.endsWith(QLatin1String("->"))
                    || before.endsWith(QLatin1String("::")))
                    emit completionRequested();
            });
        }
    } else if (watched == editor && event->type() == QEvent::FocusOut && isShowingSignatures()) {
        signatureTip->hide();
    } else if (watched == viewport && event->type() == QEvent::MouseButtonPress) {
        hideFixTip();
    } else if (watched == viewport && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The press has already moved the caret to the clicked place; a selection means the mouse
        // was dragged, which is no request.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)
            && !editor->textCursor().hasSelection())
            emit definitionRequested();
    } else if (watched == viewport && event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int position = editor->cursorForPosition(help->pos()).position();
        QStringList texts;
        int line = -1;
        for (const DocumentMarks::Mark &mark : editor->marks()) {
            const int start = mark.start.position();
            int end = mark.end.position();
            // A mark without a length answers from its start on through its line, further than the
            // word that showMarks underlines: a block at 100 of length 20 gives 120 as the end.
            if (end <= start)
                end = mark.start.block().position() + mark.start.block().length();
            if (position >= start && position <= end) {
                texts << mark.diagnostic.text;
                line = mark.start.blockNumber();
            }
        }
        // hoverPoint, and markTexts below, must be set before the signals go out, because a
        // receiver may answer at once and its answer is checked against them.
        hoverPoint = help->globalPos();
        const QString joined = texts.join(QLatin1Char('\n'));
        if (isOfferingFix() && joined == markTexts)
            return true; // the same marks: their tip with its fix stays
        hideFixTip();
        markTexts = joined;
        if (!texts.isEmpty()) {
            // The plain tooltip comes first; offerFix replaces it with a clickable one if a fix is
            // found.
            QToolTip::showText(help->globalPos(), joined, viewport);
            emit marksHovered(line, help->globalPos());
        } else {
            QToolTip::hideText();
            emit hoverRequested(position, help->globalPos());
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}
