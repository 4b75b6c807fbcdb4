#pragma once

#include "debugger/debuggerbackend.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QPointer>

#include <memory>
#include <vector>

// The locals of a frame as a tree: name, value and type. The children of a
// structure, a pointer or a container are asked of the debugger only when
// the view expands it (canFetchMore / fetchMore). A value that differs from
// the last stop's, at the same place, is drawn in red.
class ValuesModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ValuesModel(QObject *parent = nullptr);
    ~ValuesModel() override;

    void setBackend(DebuggerBackend *backend) { debugger = backend; }
    // The values of a new stop in place of the last ones; `scope` (the
    // frame's function) tells them from values of the same name elsewhere.
    void setValues(const QList<DebugValue> &values, const QString &scope = QString());
    // Nothing to show: the program runs or ended. The last values stay known
    // for telling what changed.
    void clear();
    // A new debugging run: nothing of an earlier run counts as changed.
    void forget();

    // Whether the value at this index changed since the last stop.
    bool changed(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Node
    {
        DebugValue value;
        QString path; // names from the top, for telling what changed
        Node *parent = nullptr;
        int row = 0;
        bool fetching = false;
        bool fetched = false;
        bool changed = false;
        std::vector<std::unique_ptr<Node>> children;
    };
    Node *nodeOf(const QModelIndex &index) const;
    void addChildren(Node *node, const QList<DebugValue> &values);

    QPointer<DebuggerBackend> debugger;
    Node root;
    quint64 generation = 0; // of the values shown: an answer for older ones is dropped
    QHash<QString, QString> previous; // path -> value at the last stop
    QHash<QString, QString> seen;     // path -> value at this stop
};
