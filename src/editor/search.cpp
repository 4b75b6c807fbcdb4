#include "editor/tsediteurchild.h"

#include "ui_DlgCherche.h"
#include "ui_DlgGoToLine.h"
#include "ui_DlgRemplace.h"

#include "editor/codeassist.h"
#include "editor/searchpattern.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>

#include <limits>

namespace {

// A Find or Replace dialog that refuses a regular expression that does not
// compile: it stays open and says why, with the place in the pattern.
class SearchDialog : public QDialog
{
public:
    QLineEdit *pattern = nullptr;
    QCheckBox *regularExpression = nullptr;
    QLabel *error = nullptr;

    void done(int result) override
    {
        if (result != Rejected && regularExpression->isChecked()) {
            const QRegularExpression expression(pattern->text());
            if (!expression.isValid()) {
                error->setText(TsEditeurChild::tr("Invalid regular expression: %1 at offset %2")
                                   .arg(expression.errorString())
                                   .arg(expression.patternErrorOffset()));
                error->show();
                makeRoomForError();
                pattern->setFocus(Qt::OtherFocusReason);
                pattern->setCursorPosition(int(expression.patternErrorOffset()));
                return;
            }
        }
        QDialog::done(result);
    }

private:
    // The reason takes as many lines as it needs: what is below it goes down
    // and the dialog grows.
    void makeRoomForError()
    {
        error->setWordWrap(true);
        const int extra = error->heightForWidth(error->width()) - error->height();
        if (extra <= 0)
            return;
        const int below = error->geometry().bottom();
        for (QWidget *widget : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (widget->y() > below)
                widget->move(widget->x(), widget->y() + extra);
        error->resize(error->width(), error->height() + extra);
        setMinimumHeight(height() + extra);
        setMaximumHeight(height() + extra);
        resize(width(), height() + extra);
    }
};

constexpr int replaceAllResult = 2;

QPalette errorPalette(QPalette palette)
{
    palette.setColor(QPalette::WindowText, Qt::red);
    return palette;
}

} // namespace

// The dialogs are built for each command, without a parent, and a rejected
// dialog leaves the search state and the cursor as they were.

void TsEditeurChild::runFindDialog()
{
    SearchDialog dialog;
    Ui::DlgCherche form;
    form.setupUi(&dialog);
    dialog.pattern = form.lineEditCherche;
    dialog.regularExpression = form.cbRegExp;
    dialog.error = form.labelErreur;
    form.labelErreur->setPalette(errorPalette(form.labelErreur->palette()));
    form.labelErreur->hide();
    form.lineEditCherche->setText(findText);
    form.lineEditCherche->selectAll(); // typing replaces the last search
    form.cbCasse->setChecked(caseSensitive);
    form.cbMotsEntiers->setChecked(wholeWords);
    form.cbRegExp->setChecked(regularExpression);
    form.cbArriere->setChecked(searchBackwards);

    if (dialog.exec() != QDialog::Accepted)
        return;

    findText = form.lineEditCherche->text();
    caseSensitive = form.cbCasse->isChecked();
    wholeWords = form.cbMotsEntiers->isChecked();
    regularExpression = form.cbRegExp->isChecked();
    searchBackwards = form.cbArriere->isChecked();
    replaceText.clear();
    replacing = false; // later repeats only find
    if (!findText.isEmpty())
        searchAgain();
}

void TsEditeurChild::runReplaceDialog()
{
    SearchDialog dialog;
    Ui::DlgRemplace form;
    form.setupUi(&dialog);
    dialog.pattern = form.lineEditCherche;
    dialog.regularExpression = form.cbRegExp;
    dialog.error = form.labelErreur;
    form.labelErreur->setPalette(errorPalette(form.labelErreur->palette()));
    form.labelErreur->hide();
    connect(form.buttonReplaceAll, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(replaceAllResult); });
    form.lineEditCherche->setText(findText);
    form.lineEditCherche->selectAll();
    form.lineEditRemplace->setText(replaceText);
    form.cbCasse->setChecked(caseSensitive);
    form.cbMotsEntiers->setChecked(wholeWords);
    form.cbRegExp->setChecked(regularExpression);
    form.cbArriere->setChecked(searchBackwards);
    form.cbSelection->setChecked(inSelection);

    const int result = dialog.exec();
    if (result != QDialog::Accepted && result != replaceAllResult)
        return;

    findText = form.lineEditCherche->text();
    caseSensitive = form.cbCasse->isChecked();
    wholeWords = form.cbMotsEntiers->isChecked();
    regularExpression = form.cbRegExp->isChecked();
    searchBackwards = form.cbArriere->isChecked();
    inSelection = form.cbSelection->isChecked();
    replaceText = form.lineEditRemplace->text();
    replacing = true; // an empty replacement deletes what is found
    if (findText.isEmpty())
        return;
    if (result == replaceAllResult)
        replaceAll();
    else
        searchAgain();
}

namespace {

// A box as wide as a title bar needs for its title beside the window's icon
// and buttons: a short text would leave the title cut.
void widenForTitle(QMessageBox &box)
{
    QFont bold = box.font();
    bold.setBold(true);
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 120, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

// The document's text, one character per position: blocks are separated by
// U+2029, which is no word character and which no search text holds.
QString positionedText(const QTextDocument *document)
{
    return document->toRawText();
}

} // namespace

void TsEditeurChild::showNotFound()
{
    QMessageBox box(QMessageBox::Information, tr("Find/Replace"), QLatin1Char('"') + findText + tr("\" not find"),
                    QMessageBox::Ok, this);
    widenForTitle(box);
    box.exec();
}

// Plain text is looked for in the whole text at once; a regular expression a
// line at a time, so that its matches, `^` and `$` keep to lines.
TsEditeurChild::Found TsEditeurChild::findMatch(int from, bool backwards, bool skipEmptyAt) const
{
    const SearchPattern pattern(findText, {caseSensitive, wholeWords, regularExpression});
    if (pattern.isEmpty() || !pattern.isValid())
        return {};
    auto found = [&](int offset, const SearchPattern::Match &match, bool wrapped) {
        return Found{offset + int(match.start), offset + int(match.end()),
                     replacing ? pattern.replacement(replaceText, match) : QString(), wrapped};
    };
    // An empty match where the last step left the cursor is passed over.
    auto usable = [&](int offset, const SearchPattern::Match &match) {
        return match.found() && !(skipEmptyAt && match.length == 0 && offset + match.start == from);
    };

    if (pattern.isPlain()) {
        const QString text = positionedText(document());
        if (!backwards) {
            SearchPattern::Match match = pattern.next(text, from);
            if (match.found())
                return found(0, match, false);
            match = pattern.next(text, 0);
            return match.found() ? found(0, match, true) : Found{};
        }
        SearchPattern::Match match = pattern.previous(text, from);
        if (match.found())
            return found(0, match, false);
        match = pattern.previous(text, text.size());
        return match.found() ? found(0, match, true) : Found{};
    }

    const QTextBlock start = document()->findBlock(from);
    const int startOffset = from - start.position();
    if (!backwards) {
        for (QTextBlock block = start; block.isValid(); block = block.next()) {
            const QString line = block.text();
            SearchPattern::Match match = pattern.next(line, block == start ? startOffset : 0);
            if (match.found() && !usable(block.position(), match))
                match = match.start < line.size() ? pattern.next(line, match.start + 1) : SearchPattern::Match{};
            if (match.found())
                return found(block.position(), match, false);
        }
        for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
            const SearchPattern::Match match = pattern.next(block.text(), 0);
            if (match.found())
                return found(block.position(), match, true);
            if (block == start)
                break;
        }
        return {};
    }
    for (QTextBlock block = start; block.isValid(); block = block.previous()) {
        const QString line = block.text();
        SearchPattern::Match match = pattern.previous(line, block == start ? startOffset : line.size());
        if (match.found() && !usable(block.position(), match))
            match = match.start > 0 ? pattern.previous(line, match.start - 1) : SearchPattern::Match{};
        if (match.found())
            return found(block.position(), match, false);
    }
    for (QTextBlock block = document()->lastBlock(); block.isValid(); block = block.previous()) {
        const QString line = block.text();
        const SearchPattern::Match match = pattern.previous(line, line.size());
        if (match.found())
            return found(block.position(), match, true);
        if (block == start)
            break;
    }
    return {};
}

// One step: the next occurrence after the selection (or the cursor), or the
// one before it backwards, is selected, or replaced when the last command was
// Replace. Past the end (the start) the search goes on from the other end. An
// empty search text never matches.
void TsEditeurChild::searchAgain()
{
    finishLoading(); // the search goes through the whole file
    QTextCursor cursor = textCursor();
    const int from = searchBackwards ? cursor.selectionStart() : cursor.selectionEnd();
    const Found match = findMatch(from, searchBackwards, !cursor.hasSelection());
    if (match.start < 0) {
        showNotFound();
        return;
    }
    cursor.setPosition(match.start);
    cursor.setPosition(match.end, QTextCursor::KeepAnchor);
    jumpTo(cursor); // with the lines around it
    if (replacing) {
        if (match.replacement.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(match.replacement);
        // Backwards, the next step looks before what was put in.
        if (searchBackwards)
            cursor.setPosition(match.start);
        setTextCursor(cursor);
    }
    if (match.wrapped)
        emit statusMessage(tr("Search wrapped"), 2000);
}

void TsEditeurChild::replaceAll()
{
    finishLoading();
    const SearchPattern pattern(findText, {caseSensitive, wholeWords, regularExpression});
    if (pattern.isEmpty() || !pattern.isValid())
        return;
    const QTextCursor current = textCursor();
    const bool withinSelection = inSelection && current.hasSelection();
    const int rangeStart = withinSelection ? current.selectionStart() : 0;
    const int rangeEnd = withinSelection ? current.selectionEnd() : document()->characterCount() - 1;

    // Every match is found in the text as it is, then replaced from the last
    // to the first, so that the positions of those before stay right and a
    // replacement is never searched again.
    struct Edit
    {
        int start;
        int end;
        QString text;
    };
    QList<Edit> edits;
    auto collect = [&](const QString &line, int offset, qsizetype from, qsizetype to) {
        for (SearchPattern::Match match = pattern.next(line, from, to); match.found();) {
            edits.append({offset + int(match.start), offset + int(match.end()), pattern.replacement(replaceText, match)});
            const qsizetype next = match.length > 0 ? match.end() : match.start + 1;
            match = next <= to ? pattern.next(line, next, to) : SearchPattern::Match{};
        }
    };
    if (pattern.isPlain()) {
        collect(positionedText(document()), 0, rangeStart, rangeEnd);
    } else {
        const QTextBlock last = document()->findBlock(rangeEnd);
        for (QTextBlock block = document()->findBlock(rangeStart); block.isValid(); block = block.next()) {
            const QString line = block.text();
            const int position = block.position();
            collect(line, position, qMax(rangeStart - position, 0), qMin<qsizetype>(rangeEnd - position, line.size()));
            if (block == last)
                break;
        }
    }
    if (edits.isEmpty()) {
        showNotFound();
        return;
    }

    int growth = 0;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (qsizetype i = edits.size() - 1; i >= 0; --i) {
        const Edit &edit = edits.at(i);
        cursor.setPosition(edit.start);
        cursor.setPosition(edit.end, QTextCursor::KeepAnchor);
        if (edit.text.isEmpty())
            cursor.removeSelectedText();
        else
            cursor.insertText(edit.text);
        growth += int(edit.text.size()) - (edit.end - edit.start);
    }
    cursor.endEditBlock();

    if (withinSelection) {
        QTextCursor selection = textCursor();
        selection.setPosition(rangeStart);
        selection.setPosition(rangeEnd + growth, QTextCursor::KeepAnchor);
        setTextCursor(selection);
    }
    const qsizetype count = edits.size();
    emit statusMessage(count == 1 ? tr("1 replacement") : tr("%1 replacements").arg(count), 5000);
}

void TsEditeurChild::runGoToLineDialog()
{
    QDialog dialog;
    Ui::DlgGoToLine form;
    form.setupUi(&dialog);
    // A file longer than 10000 lines can be gone through to its last line.
    // While it comes in, any line can be asked for: one not in yet is reached
    // once it is, and one past the end is the last line. The box then grows to
    // the left, into the label's free room, until the number of the file's
    // last line fits as 10000 does.
    const qsizetype lines = lineCount();
    if (isLoading())
        form.spinBox->setMaximum(std::numeric_limits<int>::max());
    else if (lines > form.spinBox->maximum())
        form.spinBox->setMaximum(int(lines));
    if (lines > 10000) {
        const QFontMetrics metrics(form.spinBox->font());
        const QString lastLine = QString::number(lines);
        const int missing = metrics.horizontalAdvance(lastLine) - metrics.horizontalAdvance(QStringLiteral("10000"));
        const int labelEnd = form.labelNumLine->x()
                             + QFontMetrics(form.labelNumLine->font()).horizontalAdvance(form.labelNumLine->text());
        QRect geometry = form.spinBox->geometry();
        geometry.setLeft(qMax(geometry.left() - qMax(missing, 0), qMin(geometry.left(), labelEnd + 6)));
        form.spinBox->setGeometry(geometry);
    }
    form.spinBox->setValue(lastLine); // a line past the spin box's maximum shows as the maximum
    form.spinBox->selectAll();

    if (dialog.exec() == QDialog::Accepted)
        moveToLine(form.spinBox->value());
}

// Lines count from 1, one per block; 1 or less is the first line and a line
// past the end is the last one. A column past the line's end is its end.
// While a file comes in, a line that is not in yet is reached as soon as it is.
void TsEditeurChild::moveToLine(int line, int column)
{
    if (isLoading() && line >= document()->blockCount()) {
        awaitedLine = qMax(line, 1);
        awaitedColumn = column;
        return;
    }
    QTextBlock block = document()->firstBlock();
    int reached = 1;
    while (reached < line && block.next().isValid()) {
        block = block.next();
        ++reached;
    }
    // A character outside the Basic Multilingual Plane is one column.
    const QString text = block.text();
    qsizetype offset = 0;
    for (int i = 1; i < column && offset < text.size(); ++i)
        offset += text.at(offset).isHighSurrogate() && offset + 1 < text.size() ? 2 : 1;
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.position() + int(offset));
    lastLine = reached;
    jumpTo(cursor);
    assist->showCaretLineMarkAgain();
    setFocus(Qt::OtherFocusReason);
}
