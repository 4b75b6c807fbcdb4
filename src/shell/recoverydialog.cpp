/*
 * Lists the recovered documents, one row each, and passes the user's choice on as signals; it
 * touches no journal and opens no document itself. Row i of the tree and element i of `documents`
 * are the same document: addRow() fills the tree in that order, act() removes from both together,
 * and sorting the tree would break the match. For a document with a path, the number of differing
 * lines comes later, from a TextDiff that addRow() starts, so rows may be gone or have moved by
 * then.
 */
#include "shell/recoverydialog.h"

#include "editor/textdiff.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// In the order of the header labels set in the constructor; a column added here needs its label at
// the same place there.
enum Column { NameColumn, FolderColumn, TimeColumn, LinesColumn, NoteColumn };

} // namespace

RecoveryDialog::RecoveryDialog(const QList<RecoveredDocument> &recovered, QWidget *parent)
    : QDialog(parent), documents(recovered)
{
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(tr("Recover Unsaved Edits"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("Tessaly ended without saving these documents. Their edits can be recovered; "
                                "the files on disk are not touched until you save."),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("recoveryList"));
    list->setRootIsDecorated(false);
    list->setHeaderLabels({tr("Document"), tr("Folder"), tr("Last edit"), tr("Lines that differ"), tr("Note")});
    layout->addWidget(list);
    for (const RecoveredDocument &document : std::as_const(documents))
        addRow(document);
    list->setCurrentItem(list->topLevelItem(0));
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto *buttons = new QDialogButtonBox(this);
    // A button with ActionRole neither accepts nor rejects the dialog, which therefore stays open
    // for the other documents; act() closes it once the last one is gone.
    recoverButton = buttons->addButton(tr("Recover"), QDialogButtonBox::ActionRole);
    recoverButton->setObjectName(QStringLiteral("recoverButton"));
    differencesButton = buttons->addButton(tr("Show Differences"), QDialogButtonBox::ActionRole);
    differencesButton->setObjectName(QStringLiteral("showDifferencesButton"));
    discardButton = buttons->addButton(tr("Discard"), QDialogButtonBox::ActionRole);
    discardButton->setObjectName(QStringLiteral("discardButton"));
    recoverAllButton = buttons->addButton(tr("Recover All"), QDialogButtonBox::ActionRole);
    recoverAllButton->setObjectName(QStringLiteral("recoverAllButton"));
    discardAllButton = buttons->addButton(tr("Discard All"), QDialogButtonBox::ActionRole);
    discardAllButton->setObjectName(QStringLiteral("discardAllButton"));
    QPushButton *later = buttons->addButton(tr("Later"), QDialogButtonBox::RejectRole);
    later->setObjectName(QStringLiteral("laterButton"));
    later->setToolTip(tr("The documents are offered again at the next start."));
    recoverAllButton->setVisible(documents.size() > 1);
    discardAllButton->setVisible(documents.size() > 1);
    layout->addWidget(buttons);
    recoverButton->setDefault(true);

    connect(recoverButton, &QPushButton::clicked, this, [this] { act(true, false); });
    connect(discardButton, &QPushButton::clicked, this, [this] { act(false, false); });
    connect(recoverAllButton, &QPushButton::clicked, this, [this] { act(true, true); });
    connect(discardAllButton, &QPushButton::clicked, this, [this] { act(false, true); });
    connect(differencesButton, &QPushButton::clicked, this, [this] {
        const int index = currentIndex();
        if (index >= 0)
            emit showDifferences(documents.at(index));
    });
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 320);
}

void RecoveryDialog::addRow(const RecoveredDocument &document)
{
    const QString &path = document.header.path;
    auto *item = new QTreeWidgetItem(list);
    const QFileInfo info(path);
    item->setText(NameColumn, path.isEmpty() ? document.header.untitledName : info.fileName());
    item->setText(FolderColumn, path.isEmpty() ? tr("(untitled)") : QDir::toNativeSeparators(info.absolutePath()));
    item->setText(TimeColumn, QLocale().toString(document.lastEdit, QLocale::ShortFormat));
    // The journal is the key by which a late count finds its row. A row number would not do: with
    // rows 0, 1 and 2, discarding row 0 while row 2 is being counted makes that one row 1.
    item->setData(NameColumn, Qt::UserRole, document.journal);
    const DiskStamp now = path.isEmpty() ? DiskStamp() : diskStamp(path);
    // A base that did not exist gives no note about a change, there being no earlier state to
    // compare the present stamp with.
    if (!path.isEmpty() && !now.exists)
        item->setText(NoteColumn, tr("No longer on disk"));
    else if (!path.isEmpty() && document.base.exists && now != document.base)
        item->setText(NoteColumn, tr("Changed on disk since"));
    if (path.isEmpty()) {
        // Without a file to differ from, the whole text counts: "a\nb" holds one line end and
        // gives 2, an empty text gives 0.
        item->setText(LinesColumn, QString::number(document.text.isEmpty() ? 0 : document.text.count(QLatin1Char('\n')) + 1));
        return;
    }
    // Counted by diff, which may take a moment on a large file.
    item->setText(LinesColumn, QStringLiteral("…"));
    auto *diff = new TextDiff(this);
    const QString journal = document.journal;
    connect(diff, &TextDiff::finished, this, [this, diff, journal](const QString &unified) {
        diff->deleteLater();
        // A row taken out meanwhile matches no journal here, and its count is dropped.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(NameColumn, Qt::UserRole).toString() == journal)
                list->topLevelItem(i)->setText(LinesColumn, QString::number(differingLines(unified)));
    });
    // The row then keeps the ellipsis instead of a number.
    connect(diff, &TextDiff::failed, diff, &QObject::deleteLater);
    diff->start(path, encodeDocument(document.text, document.header.format), path, path);
}

int RecoveryDialog::currentIndex() const
{
    // -1 when no row is current; both callers test for it before they use the index.
    return list->indexOfTopLevelItem(list->currentItem());
}

// Takes the chosen documents out of the dialog first, then emits one signal for each, in the order
// of the list. With three documents and `all`, rows is {0, 1, 2}, the removal goes 2, 1, 0 and the
// signals go 0, 1, 2. Without `all` and without a current row, nothing is removed or emitted.
void RecoveryDialog::act(bool recovering, bool all)
{
    QList<int> rows;
    if (all) {
        for (int i = 0; i < documents.size(); ++i)
            rows.append(i);
    } else if (currentIndex() >= 0) {
        rows.append(currentIndex());
    }
    // Copies, since the signals pass references and `documents` no longer holds these when they
    // are emitted.
    QList<RecoveredDocument> chosen;
    for (int row : std::as_const(rows))
        chosen.append(documents.at(row));
    // From the last, so that the indices of the others hold.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        documents.removeAt(*it);
        delete list->takeTopLevelItem(*it);
    }
    for (const RecoveredDocument &document : std::as_const(chosen)) {
        if (recovering)
            emit recover(document);
        else
            emit discard(document);
    }
    if (documents.isEmpty())
        accept();
    else
        list->setCurrentItem(list->topLevelItem(0));
}
