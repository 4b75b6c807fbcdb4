/*
 * Keeps a tree of nodes for a Qt view and fills it level by level. setValues replaces the top
 * level and fetchMore asks the debugger for one node's children; both insert through addChildren,
 * which compares each value with the one remembered under the same path. Indexes carry raw Node
 * pointers, so nodes are dropped only inside a model reset, and generation rises with it to make
 * late answers recognisable.
 */
#include "debugger/valuesmodel.h"

#include <QColor>

ValuesModel::ValuesModel(QObject *parent) : QAbstractItemModel(parent) {}

ValuesModel::~ValuesModel() = default;

void ValuesModel::clear()
{
    if (root.children.empty())
        return;
    beginResetModel();
    root.children.clear();
    ++generation;
    endResetModel();
}

void ValuesModel::forget()
{
    clear();
    previous.clear();
    seen.clear();
}

void ValuesModel::setValues(const QList<DebugValue> &values, const QString &scope)
{
    beginResetModel();
    root.children.clear();
    root.path = scope;
    ++generation;
    // Merging overwrites the paths seen at the last stop and keeps older ones, so a function not
    // shown for a few stops is still compared with its last known values. It has to precede
    // addChildren, which reads previous and fills seen anew.
    previous.insert(seen);
    seen.clear();
    endResetModel();
    addChildren(&root, values);
}

void ValuesModel::addChildren(Node *node, const QList<DebugValue> &values)
{
    if (values.isEmpty())
        return;
    const QModelIndex parent = node == &root ? QModelIndex() : createIndex(node->row, 0, node);
    // Qt wants the last row inclusive: 3 values added to 2 children are rows 2 to 4. No values
    // would give a reversed range, hence the early return.
    beginInsertRows(parent, int(node->children.size()), int(node->children.size() + values.size() - 1));
    for (const DebugValue &value : values) {
        auto child = std::make_unique<Node>();
        child->value = value;
        // With scope main, field x of p has the path main/p/x.
        child->path = node->path + QLatin1Char('/') + value.name;
        child->parent = node;
        child->row = int(node->children.size());
        const auto before = previous.constFind(child->path);
        // A path not met before does not count as changed.
        child->changed = before != previous.constEnd() && before.value() != value.value;
        seen.insert(child->path, value.value);
        node->children.push_back(std::move(child));
    }
    endInsertRows();
}

ValuesModel::Node *ValuesModel::nodeOf(const QModelIndex &index) const
{
    // The invalid index stands for the root, which has no index of its own.
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : const_cast<Node *>(&root);
}

bool ValuesModel::changed(const QModelIndex &index) const
{
    return index.isValid() && nodeOf(index)->changed;
}

QModelIndex ValuesModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (row < 0 || row >= int(node->children.size()) || column < 0 || column >= 3)
        return QModelIndex();
    // Children are held by unique_ptr, so this pointer stays good when the vector grows.
    return createIndex(row, column, node->children.at(size_t(row)).get());
}

QModelIndex ValuesModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return QModelIndex();
    const Node *parent = nodeOf(child)->parent;
    if (!parent || parent == &root)
        return QModelIndex();
    return createIndex(parent->row, 0, const_cast<Node *>(parent));
}

int ValuesModel::rowCount(const QModelIndex &parent) const
{
    // Only the first column carries children, as Qt's tree views expect.
    if (parent.column() > 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int ValuesModel::columnCount(const QModelIndex &) const
{
    return 3;
}

QVariant ValuesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Node *node = nodeOf(index);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case 0: return node->value.name;
        case 1: return node->value.value;
        case 2: return node->value.type;
        default: return QVariant();
        }
    }
    if (role == Qt::ForegroundRole && node->changed && index.column() == 1)
        return QColor(Qt::red);
    return QVariant();
}

QVariant ValuesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0: return tr("Name");
    case 1: return tr("Value");
    case 2: return tr("Type");
    default: return QVariant();
    }
}

bool ValuesModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    if (node == &root)
        return !root.children.empty();
    if (parent.column() > 0)
        return false;
    // A handle not yet asked about counts as having children, so that the view offers to expand
    // it. If the answer is empty, fetched turns this to false.
    return !node->children.empty() || (!node->fetched && !node->value.handle.isEmpty());
}

bool ValuesModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    // fetching holds back a second request while the first is unanswered; its children would be
    // inserted twice.
    return node != &root && !node->fetched && !node->fetching && !node->value.handle.isEmpty();
}

void ValuesModel::fetchMore(const QModelIndex &parent)
{
    Node *node = nodeOf(parent);
    if (!canFetchMore(parent) || !debugger)
        return;
    // Set before the request, so that a callback run at once is not overwritten afterwards.
    node->fetching = true;
    const quint64 asked = generation;
    // The model may be deleted before the answer comes, so the callback tests self first, then the
    // generation, and only then touches node.
    QPointer<ValuesModel> self(this);
    debugger->requestChildren(node->value.handle, [self, asked, node](const QList<DebugValue> &children) {
        // The node is gone once the values were replaced.
        if (!self || self->generation != asked)
            return;
        node->fetching = false;
        node->fetched = true;
        self->addChildren(node, children);
    });
}
