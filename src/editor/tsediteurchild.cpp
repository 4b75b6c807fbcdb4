/*
 * Shows one TextDocument in a QTextEdit and keeps the window around it in step: title, margins,
 * caret, read-only state, marks and the bar for changes on disk. The text, its encoding and the
 * file's reading and writing stay with the document; requests go down to it as calls, and the
 * results come back as signals connected in the constructor. While a large file comes in, the view
 * is read-only, and code that edits or reports changes asks isLoading() first. Places to return to
 * are noted in fields before the text is replaced and used up once it is in.
 */
#include "editor/tsediteurchild.h"

#include "editor/codeassist.h"
#include "editor/diffview.h"
#include "editor/filechangedbar.h"
#include "editor/textdiff.h"
#include "editor/linelayout.h"
#include "editor/linenumbergutter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Whether the key changes the text, rather than moving, selecting or copying.
bool wouldEdit(const QKeyEvent *event)
{
    // These shortcuts carry a control character or no text at all, so the test of the text below
    // would miss them.
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    const QString text = event->text();
    // Backspace, Tab, Return and Delete are not printable and are listed by their characters. An
    // arrow key has no text, and Ctrl+C gives \x03, which is neither printable nor listed, so both
    // pass as harmless.
    return !text.isEmpty()
           && (text.front().isPrint() || QStringView(u"\b\t\r\x7f").contains(text.front()));
}

} // namespace

// The marks and breakpoints are built on the document's text, so `file` has to be declared before
// them in the class: members are initialized in the order of declaration, not of this list.
TsEditeurChild::TsEditeurChild(const char *encoding, const Platform &platformOfFiles)
    : file(new TextDocument(encoding, platformOfFiles, this)), documentMarks(file->textDocument()),
      documentBreakpoints(file->textDocument())
{
    // Has to come before the connections made on document() below, which would otherwise watch the
    // empty document QTextEdit creates for itself.
    setDocument(file->textDocument());
    QFont font(QStringLiteral("Courier"), 10);
    font.setFixedPitch(true);
    // Latin text in a fixed-pitch font has no ligatures or kerning to apply:
    // skipping the shaping makes laying out large files noticeably cheaper.
    // Scripts that cannot be read unshaped are still shaped.
    font.setStyleStrategy(QFont::PreferNoShaping);
    setFont(font);
    // Zooming is counted in points from this size, which zoomBy() uses for its limits and
    // zoomReset() goes back to.
    baseFontSize = font.pointSize();
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setAttribute(Qt::WA_DeleteOnClose);

    connect(file, &TextDocument::bound, this, &TsEditeurChild::showBinding);
    connect(file, &TextDocument::fileChanged, this, &TsEditeurChild::fileChanged);
    connect(file, &TextDocument::formatChanged, this, &TsEditeurChild::formatChanged);
    connect(file, &TextDocument::statusMessage, this, &TsEditeurChild::statusMessage);
    connect(file, &TextDocument::loadFinished, this, &TsEditeurChild::loadFinished);
    connect(file, &TextDocument::readFailed, this, &TsEditeurChild::closeUnread);
    // Notes the place that takeReplacedText() returns to. The line is counted from 1, so that 0
    // can mean that none is noted; the position is noted only when it will still fit the text.
    connect(file, &TextDocument::aboutToShowAgain, this, [this](bool samePositions) {
        lineShownAgain = textCursor().blockNumber() + 1;
        positionShownAgain = samePositions ? std::optional<int>(textCursor().position()) : std::nullopt;
    });
    connect(file, &TextDocument::textReplaced, this, &TsEditeurChild::takeReplacedText);
    connect(file, &TextDocument::textAdded, this, &TsEditeurChild::takeAddedText);
    connect(document(), &QTextDocument::contentsChanged, this, &TsEditeurChild::documentWasModified);

    gutter = new LineNumberGutter(this);
    connect(gutter, &LineNumberGutter::neededWidthChanged, this, &TsEditeurChild::updateMargins);
    assist = new CodeAssist(this);
    // Lines put in or taken out above a breakpoint move it.
    connect(document(), &QTextDocument::blockCountChanged, this, [this] {
        // Pieces of a file coming in change the line count too, but they are not edits that move a
        // breakpoint.
        if (!documentBreakpoints.breakpoints().isEmpty() && !isLoading())
            emit breakpointsMoved();
    });

    changedBar = new FileChangedBar(this);
    connect(file, &TextDocument::changedOnDisk, this, &TsEditeurChild::showChangedBar);
    // The text is replaced between this signal and readAgainDone, so the caret is kept as line and
    // column: a cursor into the old text would not survive with its place.
    connect(file, &TextDocument::aboutToReadAgain, this, [this] {
        const QTextCursor caret = textCursor();
        lineReadAgain = caret.blockNumber();
        columnReadAgain = caret.positionInBlock();
        topReadAgain = verticalScrollBar()->value();
        leftReadAgain = horizontalScrollBar()->value();
    });
    connect(file, &TextDocument::readAgainDone, this, [this] {
        QTextCursor cursor(document()->findBlockByNumber(std::min(lineReadAgain, document()->blockCount() - 1)));
        // length() counts the paragraph's end, hence the 1 taken off: a caret noted at column 30
        // of a line now 12 characters long moves 12 to the right, and not on into the next line.
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                            std::min(columnReadAgain, cursor.block().length() - 1));
        setTextCursor(cursor);
        // Set after the cursor, because setTextCursor() scrolls by itself to show the caret.
        verticalScrollBar()->setValue(topReadAgain);
        horizontalScrollBar()->setValue(leftReadAgain);
    });
    connect(changedBar, &FileChangedBar::reloadClicked, this, &TsEditeurChild::reloadAsked);
    connect(changedBar, &FileChangedBar::keepMineClicked, this, [this] {
        file->keepOverDisk();
        hideChangedBar();
    });
    connect(changedBar, &FileChangedBar::showDifferencesClicked, this, &TsEditeurChild::showDifferences);
    updateMargins();
}

void TsEditeurChild::updateMargins()
{
    // The gutter is connected to this method before the bar is created, hence the test of the
    // pointer. isHidden() is asked because isVisible() is also false for a child whose window is
    // not shown yet.
    const int top = changedBar && !changedBar->isHidden() ? changedBar->sizeHint().height() : 0;
    setViewportMargins(gutter->isHidden() ? 0 : gutter->neededWidth(), top, 0, 0);
    if (changedBar) {
        const QRect area = contentsRect();
        // The bar lies in the strip that the top margin leaves free above the viewport, so its
        // height and that margin must be the same number.
        changedBar->setGeometry(area.left(), area.top(), area.width(), top);
    }
}

void TsEditeurChild::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    updateMargins();
}

void TsEditeurChild::showChangedBar(bool removed)
{
    changedBar->showFor(removed ? FileChangedBar::Kind::Removed : FileChangedBar::Kind::Changed);
    setWindowModified(document()->isModified());
    // The margin depends on whether the bar is hidden, so it is worked out after the bar is shown;
    // hideChangedBar() keeps the same order.
    updateMargins();
}

void TsEditeurChild::hideChangedBar()
{
    if (changedBar->isHidden())
        return;
    changedBar->hide();
    updateMargins();
}

void TsEditeurChild::setRecoveredText(const QString &text)
{
    file->setRecoveredText(text);
    setWindowModified(true);
    // Puts the caret at the start rather than where the replacement of the text left it.
    setTextCursor(QTextCursor(document()));
}

void TsEditeurChild::reloadAsked()
{
    QMessageBox box(QMessageBox::Question, tr("MDI"),
                    tr("Read %1 again from the disk?\nThe changes made in the document are lost.").arg(documentFile()),
                    QMessageBox::Cancel, this);
    QPushButton *reload = box.addButton(tr("Reload"), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // The added button has no standard code for exec() to return, so the clicked button itself is
    // compared. Escape and Cancel leave the document as it is.
    if (box.clickedButton() == reload)
        file->readAgain();
}

void TsEditeurChild::showDifferences()
{
    auto *diff = new TextDiff(this);
    const QString name = displayName();
    // The name is copied now, since the document can be bound to another file before the
    // comparison ends. Both outcomes are connected before start(), so that one reported at once is
    // not lost. The comparison is removed with deleteLater() because its own signal is still being
    // delivered.
    connect(diff, &TextDiff::finished, this, [this, diff, name](const QString &unified) {
        diff->deleteLater();
        auto *view = new DiffView(name, unified, window());
        // Makes the view a window of its own instead of a child drawn inside this one; it has to
        // be set before show().
        view->setWindowFlag(Qt::Window);
        view->show();
    });
    connect(diff, &TextDiff::failed, this, [this, diff](const QString &reason) {
        diff->deleteLater();
        emit statusMessage(tr("The differences could not be shown: %1").arg(reason), 10000);
    });
    const QString path = documentFile();
    // An untitled document has no file to compare with, and /dev/null reads as an empty one. The
    // text is handed over as the bytes a save would write, so that encoding and line ends are
    // compared as well.
    diff->start(file->isUntitled() ? QStringLiteral("/dev/null") : path, file->fileBytes(),
                tr("%1 (on disk)").arg(path), tr("%1 (in Tessaly)").arg(path));
}

void TsEditeurChild::newDocument()
{
    file->newDocument();
}

bool TsEditeurChild::loadDocument(const QString &fileName, std::optional<QStringConverter::Encoding> encoding)
{
    return file->load(fileName, encoding);
}

void TsEditeurChild::takeReplacedText()
{
    // A jump still waiting for its line belonged to the old text, as did the marks and
    // breakpoints.
    awaitedLine = 0;
    documentMarks.reset();
    documentBreakpoints.reset();
    if (isLoading()) {
        setReadOnly(true);
        // setReadOnly() sets interaction flags of its own, so these must follow it; they let the
        // keyboard move and select during the load.
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    if (positionShownAgain) {
        QTextCursor cursor = textCursor();
        // characterCount() includes the end of the last paragraph, so the last valid position is
        // one less. For the text "abc" it is 4, and a noted position 10 becomes 3.
        cursor.setPosition(qMin(*positionShownAgain, document()->characterCount() - 1));
        setTextCursor(cursor);
    } else if (lineShownAgain > 0) {
        moveToLine(lineShownAgain);
    } else {
        // A new text is shown from its start; the caret would otherwise have
        // gone along with the text put in after it.
        setTextCursor(QTextCursor(document()));
    }
    // Both are used once; left set, they would send the next file loaded to this place instead of
    // its start.
    lineShownAgain = 0;
    positionShownAgain.reset();
}

void TsEditeurChild::takeAddedText(bool finished)
{
    // A file opened read-only is skipped here, because another setReadOnly(true) would take away
    // the keyboard selection set when the load began.
    if (finished && isReadOnly() != readOnlyFile)
        setReadOnly(readOnlyFile);
    if (awaitedLine > 0 && (finished || awaitedLine < document()->blockCount()))
        moveToLine(std::exchange(awaitedLine, 0), std::exchange(awaitedColumn, 0));
    // A caret sent to the end during the load (Ctrl+End) went along with the
    // text put in after it: the view goes to it too.
    else if (finished && textCursor().atEnd())
        ensureCursorVisible();
    if (documentMarks.anchor())
        emit marksChanged();
    if (documentBreakpoints.anchor())
        updateBreakpoints();
}

void TsEditeurChild::closeUnread()
{
    // Inside an MDI area the frame is closed, and it closes this widget in turn; closing the
    // widget alone would leave the frame to itself.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame)
        frame->close();
    else
        close();
}

void TsEditeurChild::updateBreakpoints()
{
    emit marksChanged();
}

void TsEditeurChild::setExecutionLine(int line)
{
    if (line == executionAt)
        return;
    // Only the band's old and new lines are drawn again.
    const auto bandOf = [this](int at) {
        // Lines are counted from 1 here and from 0 in the document; 0 stands for no execution
        // line. A line that does not exist gives an empty rectangle, which adds nothing to the
        // region redrawn.
        const QTextBlock block = at > 0 ? document()->findBlockByNumber(at - 1) : QTextBlock();
        if (!block.isValid())
            return QRect();
        const QRect rect = cursorRect(QTextCursor(block));
        return QRect(0, rect.top(), viewport()->width(), rect.height());
    };
    const QRect before = bandOf(executionAt);
    executionAt = line;
    emit marksChanged();
    viewport()->update(QRegion(before) + bandOf(line));
}

void TsEditeurChild::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    if (executionAt > 0) {
        // The line where the debugged program stands, under a light band.
        const QTextBlock block = document()->findBlockByNumber(executionAt - 1);
        if (block.isValid()) {
            const QRect line = cursorRect(QTextCursor(block));
            QPainter painter(viewport());
            // Painted after the text, so the colour must stay translucent for the line to be
            // readable through it.
            painter.fillRect(QRect(0, line.top(), viewport()->width(), line.height()), QColor(255, 220, 0, 70));
        }
    }
    // Comes after the painting above, so the rest of a large file starts coming in only once its
    // first lines have been drawn.
    file->firstScreenShown();
}

LineLayout *TsEditeurChild::lineLayout() const
{
    return file->lineLayout();
}

void TsEditeurChild::setDiagnostics(const QList<Diagnostic> &diagnostics)
{
    documentMarks.set(diagnostics);
    emit marksChanged();
    viewport()->update();
}

void TsEditeurChild::setLineNumbersShown(bool shown)
{
    gutter->setVisible(shown);
    updateMargins();
}

bool TsEditeurChild::lineNumbersShown() const
{
    return !gutter->isHidden();
}

void TsEditeurChild::jumpTo(const QTextCursor &cursor)
{
    // The scroll bar reaches the lines just put in.
    lineLayout()->flushSizeReport();
    setTextCursor(cursor); // scrolls as little as shows the caret
    const QRect caret = cursorRect();
    const int height = viewport()->height();
    // In a viewport 600 pixels high the margin is 120. A caret whose top is at 560 is outside it,
    // so the bar moves on by 560 - 200 = 360 and the caret ends up 200 pixels down, a third of the
    // height. The scroll bar itself stops at the ends of the text.
    const int margin = std::max(caret.height(), height / 5);
    if (caret.top() >= margin && caret.bottom() <= height - margin)
        return;
    QScrollBar *bar = verticalScrollBar();
    bar->setValue(bar->value() + caret.top() - height / 3);
}

QMimeData *TsEditeurChild::createMimeDataFromSelection() const
{
    // What is copied holds the kept characters, as the file does.
    const QTextCursor cursor = textCursor();
    QString text = cursor.selectedText();
    const QString shown = text;
    file->restoreKeptCharacters(text, cursor.selectionStart());
    if (text == shown)
        return QTextEdit::createMimeDataFromSelection();
    // selectedText() separates lines with U+2029, which other programs would not take for a line
    // end.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

void TsEditeurChild::insertFromMimeData(const QMimeData *source)
{
    if (readOnlyFile)
        return;
    const QString pasted = source->hasText() ? source->text() : QString();
    if (std::none_of(pasted.cbegin(), pasted.cend(), isKeptCharacter)) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Line and paragraph separators pasted break the line, as Return does;
    // the other kept characters are kept.
    QString text = pasted;
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    // The edit block makes the whole paste one step for undo. textCursor() gives a copy, so the
    // moved cursor is set back afterwards.
    cursor.beginEditBlock();
    TextDocument::insertKeepingCharacters(cursor, text);
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

bool TsEditeurChild::reopenAs(QStringConverter::Encoding encoding)
{
    if (file->isUntitled()) {
        file->setEncoding(encoding);
        return true;
    }
    // Reading the file again drops the edits, so they are offered for saving first. Cancel, a
    // failed save and a failed read all end here with the document not reopened.
    if (!askToSave() || !loadDocument(file->filePath(), encoding))
        return false;
    if (const int line = file->firstUndecodedLine(); line > 0) {
        emit statusMessage(tr("Bytes that are not UTF-8 show as \uFFFD, the first in line %1").arg(line), 10000);
        QMessageBox::warning(this, tr("MDI"),
                             tr("%1 holds bytes that are not UTF-8, the first in line %2; each of them shows as \uFFFD.\n"
                                "Saving the document as UTF-8 would write \uFFFD in their place.")
                                 .arg(file->filePath())
                                 .arg(line));
    }
    return true;
}

bool TsEditeurChild::writeDocument(const QString &fileName)
{
    return file->write(fileName);
}

bool TsEditeurChild::saveDocument()
{
    // Only saving in place is refused; saveDocumentAs() can still write the text to a file. False
    // also makes askToSave() fail, so a close that was answered with Yes does not go through.
    if (readOnlyFile && !file->isUntitled()) {
        emit statusMessage(tr("%1 is open read-only: it is not saved over.").arg(displayName()), 5000);
        return false;
    }
    if (file->isUntitled())
        return saveDocumentAs();
    return writeDocument(file->filePath());
}

bool TsEditeurChild::saveDocumentAs()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save As"), file->filePath());
    if (fileName.isEmpty())
        return false;
    return writeDocument(fileName);
}

void TsEditeurChild::showBinding()
{
    hideChangedBar();
    setWindowModified(false);
    // Qt replaces "[*]" with its modified marker while setWindowModified() is on and hides it
    // otherwise, so each title set here has to contain it.
    setWindowTitle(titleName() + QLatin1String("[*]"));
}

// True means the caller may go on: nothing was modified, the save succeeded, or the user answered
// No. Cancel and a save that failed or was called off give false.
bool TsEditeurChild::askToSave()
{
    if (!document()->isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("MDI"),
        tr("'%1' has been modified.\nDo you want to save your changes?")
            .arg(distinguishingFolder.isEmpty() ? displayName() : file->filePath()),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        return saveDocument();
    return answer == QMessageBox::No;
}

void TsEditeurChild::closeEvent(QCloseEvent *event)
{
    // The question comes first, because all that follows gives something up: the recovery edits
    // and the load.
    if (!askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
    // Saved, or its edits dropped by the user: nothing is left to recover.
    file->discardRecovery();
    // Reports the caret's line, counted from 1; an untitled document has no path to report it
    // under.
    if (!file->isUntitled())
        emit closing(file->filePath(), textCursor().blockNumber() + 1);
    file->stopLoading();
}

void TsEditeurChild::keyPressEvent(QKeyEvent *event)
{
    // Return, Tab and Escape choose in an open completion popup, or close it.
    if (assist->takePopupKey(event))
        return;
    // Stopped here rather than left to QTextEdit, so that the user is told why nothing happens.
    // This test precedes the one for loading, so a read-only file gives its own reason even while
    // it comes in.
    if (readOnlyFile && wouldEdit(event)) {
        emit statusMessage(tr("%1 is open read-only.").arg(displayName()), 3000);
        event->accept();
        return;
    }
    if (isLoading() && wouldEdit(event)) {
        file->refuseTyping();
        event->accept();
        return;
    }
    // A move to the end of the lines in so far reaches them on screen too.
    if (isLoading())
        lineLayout()->flushSizeReport();
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // Shift+Return breaks the line as Return does: a line break inside a
        // line would be a line on screen and none in the file's count.
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), event->count());
        QTextEdit::keyPressEvent(&plain);
        // QTextEdit saw only the copy, so its verdict is carried over to the event that Qt goes on
        // with.
        event->setAccepted(plain.isAccepted());
    } else {
        QTextEdit::keyPressEvent(event);
    }
    // Sent after the key was handled, so that receivers find the line already broken. A Return
    // taken by the completion popup has left the method above and sends nothing.
    if (event->key() == Qt::Key_Insert)
        emit insertKeyPressed();
    // Return and Shift+Return break the line; Ctrl+Return and the like insert nothing.
    else if (event->key() == Qt::Key_Return
             && (event->matches(QKeySequence::InsertParagraphSeparator)
                 || event->matches(QKeySequence::InsertLineSeparator)))
        emit enterKeyPressed();
}

void TsEditeurChild::documentWasModified()
{
    // The pieces of a file coming in change the text but not the file's.
    if (isLoading())
        return;
    setWindowModified(document()->isModified());
}

QString TsEditeurChild::displayName() const
{
    return fileNameOnly(file->filePath());
}

QString TsEditeurChild::documentFile() const
{
    return file->filePath();
}

QString TsEditeurChild::fileNameOnly(const QString &path)
{
    return QFileInfo(path).fileName();
}

void TsEditeurChild::setDistinguishingFolder(const QString &folder)
{
    if (folder == distinguishingFolder)
        return;
    distinguishingFolder = folder;
    setWindowTitle(titleName() + QLatin1String("[*]"));
}

QString TsEditeurChild::titleName() const
{
    // With the folder "src" set, a read-only notes.txt is titled "notes.txt — src (read-only)".
    const QString name =
        distinguishingFolder.isEmpty() ? displayName() : tr("%1 — %2").arg(displayName(), distinguishingFolder);
    return readOnlyFile ? tr("%1 (read-only)").arg(name) : name;
}

void TsEditeurChild::setReadOnlyFile(bool readOnly)
{
    // The field keeps what was asked for, while the parameter may be overruled below;
    // takeAddedText() applies the field when the load ends.
    readOnlyFile = readOnly;
    // A file still coming in stays read-only until it is all in.
    if (isLoading())
        readOnly = true;
    setReadOnly(readOnly);
    // Read-only hides the caret; the text can still be gone through and searched.
    setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                     : Qt::TextEditorInteraction);
    setWindowTitle(titleName() + QLatin1String("[*]"));
}

void TsEditeurChild::zoomBy(int steps)
{
    // From 4 to 72 points: smaller cannot be read, larger holds a few letters.
    const int wanted = qBound(4 - baseFontSize, zoom + steps, 72 - baseFontSize);
    if (wanted == zoom)
        return;
    zoom = wanted;
    // The line at the top stays there: the view follows the text, not the pixels.
    const QTextBlock top = cursorForPosition(QPoint(0, 0)).block();
    QFont larger = font();
    larger.setPointSize(baseFontSize + zoom);
    setFont(larger);
    verticalScrollBar()->setValue(int(document()->documentLayout()->blockBoundingRect(top).top()));
}

void TsEditeurChild::zoomReset()
{
    zoomBy(-zoom);
}

void TsEditeurChild::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QTextEdit::wheelEvent(event);
        return;
    }
    // A touchpad turns in small angles: they add up to whole steps.
    wheelAngle += event->angleDelta().y();
    // A step is 120 units. Three turns of 50 add up to 150, which gives one step and leaves 30 for
    // the next turn. Division truncates towards zero, so -150 likewise gives -1 and leaves -30.
    const int steps = wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    zoomBy(steps);
    event->accept();
}

// The tab distance is in pixels and does not follow the font by itself; setFont(), called by the
// constructor and by zoomBy(), leads here.
void TsEditeurChild::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    // A tab stop every three characters of the font, whatever its size.
    if (event->type() == QEvent::FontChange)
        setTabStopDistance(3 * QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' ')));
}
