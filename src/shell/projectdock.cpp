/*
 * Turns a list of project files into a tree of standard items, seen through a proxy that filters
 * by file name. setFiles() rebuilds the source model and the map from path to item; selectFile()
 * goes from that map through the proxy to the view. Double-click and Return both end in
 * openIndex(), which emits the path. The view's indexes belong to the proxy, so an item's own
 * index must be mapped before the view can use it.
 */
#include "shell/projectdock.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Holds a file item's full path. Groups and folders have none, and an empty value here is how the
// code tells them from files.
constexpr int pathRole = Qt::UserRole + 1;

// Only files match the filter; groups and folders show while one of their files does.
class FileFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        if (filterRegularExpression().pattern().isEmpty())
            return true;
        if (index.data(pathRole).toString().isEmpty())
            return false; // shown through recursive filtering when a file below matches
        // setFilterFixedString() escapes what was typed, so a dot matches just a dot; "DOCK" finds
        // projectdock.h because the proxy ignores case.
        return index.data(Qt::DisplayRole).toString().contains(filterRegularExpression());
    }
};

// Return opens the current file, as a double-click does.
class FileTree : public QTreeView
{
public:
    // Must be set before a key can reach the tree: calling an empty std::function throws.
    std::function<void(const QModelIndex &)> open;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // On a group or a folder, which has no path, Return goes on to QTreeView as usual.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()
            && !currentIndex().data(pathRole).toString().isEmpty()) {
            open(currentIndex());
            return;
        }
        QTreeView::keyPressEvent(event);
    }
};

} // namespace

ProjectDock::ProjectDock(QWidget *parent) : QDockWidget(tr("Project"), parent)
{
    setObjectName(QStringLiteral("dockProject"));
    auto *content = new QWidget;
    filter = new QLineEdit;
    filter->setObjectName(QStringLiteral("projectFilter"));
    filter->setPlaceholderText(tr("Filter"));
    filter->setClearButtonEnabled(true);
    auto *tree = new FileTree;
    view = tree;
    view->setObjectName(QStringLiteral("projectTree"));
    view->setHeaderHidden(true);
    view->setUniformRowHeights(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model = new QStandardItemModel(this);
    proxy = new FileFilter(this);
    proxy->setRecursiveFilteringEnabled(true);
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy->setSourceModel(model);
    view->setModel(proxy);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(filter);
    layout->addWidget(view);
    setWidget(content);

    tree->open = [this](const QModelIndex &index) { openIndex(index); };
    connect(view, &QTreeView::doubleClicked, this, &ProjectDock::openIndex);
    connect(filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        proxy->setFilterFixedString(text.trimmed());
        // Rows that the filter had taken out come back collapsed, which would hide the matches
        // below them.
        view->expandAll();
    });
}

QString ProjectDock::groupName(ProjectFile::Group group)
{
    switch (group) {
    case ProjectFile::Sources:
        return tr("Sources");
    case ProjectFile::Headers:
        return tr("Headers");
    case ProjectFile::Forms:
        return tr("Forms");
    case ProjectFile::Resources:
        return tr("Resources");
    case ProjectFile::Translations:
        return tr("Translations");
    case ProjectFile::Other:
        break;
    }
    return tr("Other");
}

void ProjectDock::clear()
{
    // This deletes the items, so the pointers in the map are dead until it is emptied as well.
    model->clear();
    items.clear();
    paths.clear();
}

void ProjectDock::setFiles(const ProjectFiles &files, const QString &folder)
{
    // Read before clear(), which destroys the current index; the path outlasts the rebuild.
    const QString selected = view->currentIndex().data(pathRole).toString();
    clear();
    const QDir top(folder);
    // Indexed by the enumerator's value, so Other must stay the last one.
    QList<QList<const ProjectFile *>> groups(ProjectFile::Other + 1);
    for (const ProjectFile &file : files.files)
        groups[file.group] << &file;
    paths.reserve(files.files.size());
    for (int group = 0; group <= ProjectFile::Other; ++group) {
        if (groups[group].isEmpty())
            continue;
        auto *groupItem = new QStandardItem(groupName(ProjectFile::Group(group)));
        groupItem->setEditable(false);
        // Folders only when the group's files are spread over more than one.
        QHash<QString, QStandardItem *> folders;
        QString firstFolder;
        // With main.cpp (folder ".") and src/a.cpp (folder "src") the group is spread: the first
        // goes straight under the group, the second under a src item. With both in src there is no
        // folder item.
        bool spread = false;
        for (const ProjectFile *file : std::as_const(groups[group])) {
            const QString relative = QFileInfo(top.relativeFilePath(file->path)).path();
            if (firstFolder.isNull())
                firstFolder = relative;
            else if (relative != firstFolder)
                spread = true;
        }
        for (const ProjectFile *file : std::as_const(groups[group])) {
            const QString relative = top.relativeFilePath(file->path);
            auto *item = new QStandardItem(QFileInfo(file->path).fileName());
            item->setEditable(false);
            item->setData(file->path, pathRole);
            item->setToolTip(QDir::toNativeSeparators(file->path));
            QStandardItem *parent = groupItem;
            const QString subfolder = QFileInfo(relative).path();
            if (spread && subfolder != QLatin1String(".")) {
                // A new subfolder gets a null pointer from operator[], and the reference lets the
                // item made below take its place. A path such as src/shell makes one item, not two
                // nested ones.
                QStandardItem *&folderItem = folders[subfolder];
                if (!folderItem) {
                    folderItem = new QStandardItem(QDir::toNativeSeparators(subfolder));
                    folderItem->setEditable(false);
                    groupItem->appendRow(folderItem);
                }
                parent = folderItem;
            }
            parent->appendRow(item);
            items.insert(file->path, item);
            paths << file->path;
        }
        model->appendRow(groupItem);
    }
    view->expandAll();
    if (!selected.isEmpty())
        selectFile(selected);
}

void ProjectDock::selectFile(const QString &path)
{
    // The keys are the paths as setFiles() got them, so a file is found when its stored path is
    // already clean.
    QStandardItem *item = items.value(QDir::cleanPath(path));
    if (!item)
        return;
    // Invalid while the filter hides the file; the current selection then stays as it is.
    const QModelIndex index = proxy->mapFromSource(item->index());
    if (!index.isValid())
        return;
    view->setCurrentIndex(index);
    view->scrollTo(index);
}

void ProjectDock::openIndex(const QModelIndex &index)
{
    const QString path = index.data(pathRole).toString();
    if (!path.isEmpty())
        emit openRequested(path);
}
