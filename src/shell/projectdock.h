#pragma once

#include "project/projectfiles.h"

#include <QDockWidget>
#include <QHash>

class QLineEdit;
class QModelIndex;
class QSortFilterProxyModel;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// The Project dock: the project's files in their groups (Sources, Headers,
// Forms, Resources, Translations, Other), in folders below a group when its
// files are in more than one, and a filter field that narrows the tree.
class ProjectDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit ProjectDock(QWidget *parent = nullptr);

    // The files of the project in `folder`, which the folders are named from.
    void setFiles(const ProjectFiles &files, const QString &folder);
    void clear();
    // The file shown in the workspace is selected, when the project has it.
    void selectFile(const QString &path);
    QStringList filePaths() const { return paths; }
    QTreeView *tree() const { return view; }
    QLineEdit *filterField() const { return filter; }
    static QString groupName(ProjectFile::Group group);

signals:
    // A double-click or Return on a file.
    void openRequested(const QString &path);

private:
    void openIndex(const QModelIndex &index);

    QLineEdit *filter = nullptr;
    QTreeView *view = nullptr;
    QStandardItemModel *model = nullptr;
    QSortFilterProxyModel *proxy = nullptr;
    QHash<QString, QStandardItem *> items; // by path
    QStringList paths;
};
