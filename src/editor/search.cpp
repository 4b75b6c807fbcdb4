#include "editor/tsediteurchild.h"

#include "ui_DlgCherche.h"
#include "ui_DlgGoToLine.h"
#include "ui_DlgRemplace.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QTextBlock>

#include <limits>

// The dialogs are built for each command, without a parent, and a rejected
// dialog leaves the search state and the cursor as they were.

void TsEditeurChild::runFindDialog()
{
    QDialog dialog;
    Ui::DlgCherche form;
    form.setupUi(&dialog);
    form.lineEditCherche->setText(findText);
    form.lineEditCherche->selectAll(); // typing replaces the last search
    form.cbCasse->setChecked(caseSensitive);

    if (dialog.exec() != QDialog::Accepted)
        return;

    findText = form.lineEditCherche->text();
    caseSensitive = form.cbCasse->isChecked();
    replaceText.clear(); // later repeats only find
    if (!findText.isEmpty())
        searchAgain();
}

void TsEditeurChild::runReplaceDialog()
{
    QDialog dialog;
    Ui::DlgRemplace form;
    form.setupUi(&dialog);
    form.lineEditCherche->setText(findText);
    form.lineEditCherche->selectAll();
    form.lineEditRemplace->setText(replaceText);
    form.cbCasse->setChecked(caseSensitive);

    if (dialog.exec() != QDialog::Accepted)
        return;

    findText = form.lineEditCherche->text();
    caseSensitive = form.cbCasse->isChecked();
    replaceText = form.lineEditRemplace->text();
    if (!findText.isEmpty())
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

} // namespace

// One step: the next occurrence after the selection (or the cursor), up to the
// end of the document, is selected, or replaced when a replacement is set.
// An empty search text never matches.
void TsEditeurChild::searchAgain()
{
    finishLoading(); // the search goes to the end of the whole file
    const QTextDocument::FindFlags flags =
        caseSensitive ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags();
    if (!find(findText, flags)) {
        QMessageBox box(QMessageBox::Information, tr("Find/Replace"), QLatin1Char('"') + findText + tr("\" not find"),
                        QMessageBox::Ok, this);
        widenForTitle(box);
        box.exec();
        return;
    }
    if (!replaceText.isEmpty())
        insertPlainText(replaceText);
    jumpTo(textCursor()); // with the lines around it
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
    const qsizetype lines = isLoading() ? loadText.count(QLatin1Char('\n')) + 1 : document()->blockCount();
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
        jumpTo(form.spinBox->value());
}

// Lines count from 1, one per block; 1 or less is the first line and a line
// past the end is the last one. While a file comes in, a line that is not
// in yet is reached as soon as it is.
void TsEditeurChild::moveToLine(int line)
{
    if (isLoading() && line >= document()->blockCount()) {
        awaitedLine = qMax(line, 1);
        return;
    }
    QTextBlock block = document()->firstBlock();
    int reached = 1;
    while (reached < line && block.next().isValid()) {
        block = block.next();
        ++reached;
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(block.position());
    lastLine = reached;
    jumpTo(cursor);
    setFocus(Qt::OtherFocusReason);
}
