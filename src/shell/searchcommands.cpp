/*
 * Turns the answers of a modal dialog into a FileSearchRequest and reports what the search brings
 * back. findInFiles() fills the dialog from the selection and from the last search, which it keeps
 * in members of the window, then starts a FileSearch object that later searches reuse. From there
 * that object's signals drive the rest: results and errors are appended as they come, and
 * showFileSearchEnd() closes with the counts. The dialog checks its fields in done(), so
 * findInFiles() builds the request without testing them again.
 */
#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"
#include "project/messageswindow.h"
#include "search/filesearch.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCursor>

// Find in Files: a dialog, then grep through the folder, its results streamed
// into the messages window as "path:line:column: text", where selecting one
// opens the file there.

namespace {

// Refuses a pattern that does not compile and a folder that does not exist,
// staying open with the reason.
class FileSearchDialog : public QDialog
{
public:
    // The widgets are created without a parent; the grid layout of the constructor gives them to
    // the dialog, which deletes them. They are public so that findInFiles() can fill them before
    // exec() and read them after it.
    QLineEdit *text = new QLineEdit;
    QCheckBox *caseSensitive = new QCheckBox(TessalyWindow::tr("Case sensitive"));
    QCheckBox *wholeWords = new QCheckBox(TessalyWindow::tr("Whole words"));
    QCheckBox *regularExpression = new QCheckBox(TessalyWindow::tr("Regular expression"));
    QLineEdit *folder = new QLineEdit;
    QPushButton *browse = new QPushButton(TessalyWindow::tr("Browse..."));
    QLineEdit *filters = new QLineEdit;
    QLabel *error = new QLabel;

    FileSearchDialog()
    {
        setWindowTitle(TessalyWindow::tr("Tessaly - Find in Files"));
        text->setObjectName(QStringLiteral("lineEditCherche"));
        // Holds for setText() too: a longer selection put in by findInFiles() is cut to its first
        // 250 characters.
        text->setMaxLength(250);
        caseSensitive->setObjectName(QStringLiteral("cbCasse"));
        wholeWords->setObjectName(QStringLiteral("cbMotsEntiers"));
        regularExpression->setObjectName(QStringLiteral("cbRegExp"));
        folder->setObjectName(QStringLiteral("lineEditDossier"));
        browse->setObjectName(QStringLiteral("buttonParcourir"));
        // Push buttons in a dialog are auto-default otherwise, and Return pressed with the focus
        // on this one would open the folder chooser.
        browse->setAutoDefault(false);
        filters->setObjectName(QStringLiteral("lineEditFiltres"));
        error->setObjectName(QStringLiteral("labelErreur"));
        QPalette palette = error->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        error->setPalette(palette);
        error->setWordWrap(true);
        error->hide();

        auto *buttons = new QDialogButtonBox;
        QPushButton *ok = buttons->addButton(TessalyWindow::tr("&OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("buttonOk"));
        ok->setDefault(true);
        QPushButton *cancel = buttons->addButton(TessalyWindow::tr("Cancel"), QDialogButtonBox::RejectRole);
        cancel->setObjectName(QStringLiteral("buttonCancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        connect(browse, &QPushButton::clicked, this, [this] {
            const QString chosen = QFileDialog::getExistingDirectory(this, TessalyWindow::tr("Find in Files"),
                                                                     folder->text(), QFileDialog::ShowDirsOnly);
            // Empty when the user cancels the chooser; the folder typed before then stays.
            if (!chosen.isEmpty())
                folder->setText(QDir::toNativeSeparators(chosen));
        });

        auto *grid = new QGridLayout(this);
        grid->addWidget(new QLabel(TessalyWindow::tr("Text to find :")), 0, 0, 1, 3);
        grid->addWidget(text, 1, 0, 1, 3);
        grid->addWidget(caseSensitive, 2, 0);
        grid->addWidget(wholeWords, 2, 1);
        grid->addWidget(regularExpression, 3, 0);
        grid->addWidget(new QLabel(TessalyWindow::tr("In the folder :")), 4, 0, 1, 3);
        auto *folderRow = new QHBoxLayout;
        folderRow->addWidget(folder, 1);
        folderRow->addWidget(browse);
        grid->addLayout(folderRow, 5, 0, 1, 3);
        grid->addWidget(new QLabel(TessalyWindow::tr("File names :")), 6, 0, 1, 3);
        grid->addWidget(filters, 7, 0, 1, 3);
        grid->addWidget(error, 8, 0, 1, 3);
        grid->addWidget(buttons, 9, 0, 1, 3);
        setMinimumWidth(540);
    }

    // Both accept() and reject() come through here. Returning without calling QDialog::done()
    // keeps exec() running, which is how a refused dialog stays open; Cancel skips the checks and
    // closes whatever the fields hold. Only the first reason that applies is shown, and an empty
    // folder field is refused like a folder that does not exist.
    void done(int result) override
    {
        if (result == Accepted) {
            QString reason;
            // Built from plain text as well, but its validity counts only with the box checked:
            // "a(" is a fine text to find and an invalid expression.
            const QRegularExpression expression(text->text());
            if (text->text().isEmpty())
                reason = TessalyWindow::tr("Give a text to find.");
            else if (regularExpression->isChecked() && !expression.isValid())
                reason = TessalyWindow::tr("Invalid regular expression: %1 at offset %2")
                             .arg(expression.errorString())
                             .arg(expression.patternErrorOffset());
            else if (!QFileInfo(folder->text()).isDir())
                reason = TessalyWindow::tr("The folder %1 does not exist.").arg(folder->text());
            if (!reason.isEmpty()) {
                error->setText(reason);
                error->show();
                return;
            }
        }
        QDialog::done(result);
    }
};

} // namespace

void TessalyWindow::findInFiles()
{
    FileSearchDialog dialog;
    TsEditeurChild *child = activeMdiChild();
    // A word selected in the document is the likeliest thing to look for.
    const QString selected = child ? child->textCursor().selectedText() : QString();
    // selectedText() separates paragraphs with U+2029, not with a newline, so this is the
    // character that tells a selection over several lines. Such a selection, like an empty one,
    // gives way to the text of the last search.
    const bool oneLine = !selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator);
    dialog.text->setText(oneLine ? selected : fileSearchText);
    dialog.text->selectAll();
    dialog.caseSensitive->setChecked(fileSearchCase);
    dialog.wholeWords->setChecked(fileSearchWords);
    dialog.regularExpression->setChecked(fileSearchPattern);
    // The project folder comes first, then that of the active document. With neither, the field
    // stays empty and done() insists on a folder.
    QString folder = session->folder();
    if (folder.isEmpty() && child && !child->documentFile().isEmpty())
        folder = QFileInfo(child->documentFile()).absolutePath();
    dialog.folder->setText(folder);
    // A list left blank the last time brings the default filters back.
    dialog.filters->setText(fileSearchFilters.isEmpty() ? defaultNameFilters().join(QLatin1Char(' '))
                                                        : fileSearchFilters);
    // Shows a long list from its start; setText() leaves the cursor at the end.
    dialog.filters->setCursorPosition(0);
    if (dialog.exec() != QDialog::Accepted)
        return;

    // Kept only once the dialog is accepted, so that a cancelled one leaves the last search as it
    // was.
    fileSearchText = dialog.text->text();
    fileSearchCase = dialog.caseSensitive->isChecked();
    fileSearchWords = dialog.wholeWords->isChecked();
    fileSearchPattern = dialog.regularExpression->isChecked();
    fileSearchFilters = dialog.filters->text();

    FileSearchRequest request;
    request.text = fileSearchText;
    request.options = {fileSearchCase, fileSearchWords, fileSearchPattern};
    request.folder = dialog.folder->text();
    // Runs of spaces count as one separator: "*.cpp  *.h" gives two filters. A filter cannot hold
    // a space itself.
    request.nameFilters = fileSearchFilters.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Paths inside the project folder are shown from it, as the compiler's
    // are; others in full.
    const QString searched = QFileInfo(request.folder).absoluteFilePath();
    const QString project = session->folder().isEmpty() ? QString() : QFileInfo(session->folder()).absoluteFilePath();
    // The slash keeps a sibling with the same beginning out: for the project /p/calc, /p/calc2 is
    // not inside and is shown as "/p/calc2/". For /p/calc/src, mid(8) gives "src" and the prefix
    // becomes "src/"; for the project folder itself it is empty, and no slash is added.
    if (!project.isEmpty() && (searched == project || searched.startsWith(project + QLatin1Char('/')))) {
        request.shownFolder = searched.mid(project.size() + 1);
        if (!request.shownFolder.isEmpty())
            request.shownFolder += QLatin1Char('/');
    } else {
        request.shownFolder = searched + QLatin1Char('/');
    }

    // Created and connected once; connecting again for each search would append every result
    // several times.
    if (!fileSearch) {
        fileSearch = new FileSearch(this);
        connect(fileSearch, &FileSearch::found, this, [this](const QString &results) {
            // One signal may carry several lines. Each is remembered by its hash alone, not by its
            // text.
            for (QStringView line : QStringView(results).split(QLatin1Char('\n')))
                fileSearchResults.insert(qHash(line));
            appendMessage(results, Qt::black);
        });
        connect(fileSearch, &FileSearch::errorOutput, this, [this](const QString &text) {
            appendMessage(text, Qt::red);
        });
        connect(fileSearch, &FileSearch::finished, this, &TessalyWindow::showFileSearchEnd);
        // Brings the project commands up to date itself, as showFileSearchEnd() does for a search
        // that ran.
        connect(fileSearch, &FileSearch::failed, this, [this](const QString &reason) {
            appendMessage(tr("Cannot start %1: %2").arg(QStringLiteral("grep"), reason), Qt::red);
            updateProjectCommands();
        });
    }
    // Before start(), so that the set holds the lines of the new search and none of the one
    // before.
    fileSearchResults.clear();
    showMessagesWindow();
    textMessages->appendCommandStart(
        tr("\nFind in Files : \"%1\" in %2").arg(fileSearchText, QDir::toNativeSeparators(searched)), Qt::blue);
    fileSearch->start(request);
    updateProjectCommands();
}

// Reports a stopped search too, with the matches counted up to then. The singular is for exactly
// one: 1 and 3 give "1 match in 3 files", 0 and 0 give "0 matches in 0 files".
void TessalyWindow::showFileSearchEnd(int matches, int files, bool stopped)
{
    if (stopped)
        appendMessage(tr("Search stopped by the user"), Qt::blue);
    const QString matchText = matches == 1 ? tr("1 match") : tr("%1 matches").arg(matches);
    const QString fileText = files == 1 ? tr("1 file") : tr("%1 files").arg(files);
    QString count = tr("%1 in %2").arg(matchText, fileText);
    // The results left out, so that the count is not taken for all there are.
    const QString perLine = QString::number(GrepLines::mostResultsPerLine);
    // With no line cut, neither branch adds anything. The limit stands twice in each text, and
    // arg() fills every place that has the same number.
    if (const int cut = fileSearch->cutLines(); cut == 1)
        count += tr("; one line had more than %1 matches, only its first %1 are shown").arg(perLine);
    else if (cut > 1)
        count += tr("; %1 lines had more than %2 matches, only their first %2 are shown")
                     .arg(QString::number(cut), perLine);
    // Independent of the cut lines: both remarks can follow the same count.
    if (fileSearch->endedFull())
        count += tr("; the search stopped at %1 matches").arg(GrepLines::mostResults);
    appendMessage(count, Qt::blue);
    updateProjectCommands();
}
