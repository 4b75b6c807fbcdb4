/*
 * Shows the symbols of one document as a tree and selects the one that holds the caret.
 * setSymbols() sorts them, builds the items and folds some; setNote() empties the tree, puts a
 * message over it and forgets the file. Each item carries its position and its range as data, and
 * selectAt() searches by those ranges without keeping the symbols. Positions count from 0 inside
 * and from 1 in placeChosen().
 */
#include "shell/outlinedock.h"

#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int lineRole = Qt::UserRole + 1;
constexpr int columnRole = Qt::UserRole + 2;
constexpr int startRole = Qt::UserRole + 3; // line * 100000 + column, the range it spans
constexpr int endRole = Qt::UserRole + 4;

int key(LspPosition position)
{
    return position.line * 100000 + std::min(position.character, 99999);
}

} // namespace

OutlineDock::OutlineDock(QWidget *parent) : QDockWidget(tr("Outline"), parent)
{
    setObjectName(QStringLiteral("dockOutline"));
    auto *content = new QWidget;
    view = new QTreeWidget;
    view->setObjectName(QStringLiteral("outlineTree"));
    view->setHeaderHidden(true);
    view->setColumnCount(1);
    view->setUniformRowHeights(true);
    noteLabel = new QLabel;
    noteLabel->setObjectName(QStringLiteral("outlineNote"));
    noteLabel->setWordWrap(true);
    noteLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    noteLabel->hide();
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(noteLabel);
    layout->addWidget(view);
    setWidget(content);
    auto go = [this](QTreeWidgetItem *item) {
        // Silent while selectAt() moves the selection: following the caret must not send it
        // elsewhere.
        if (item && !selecting)
            emit placeChosen(item->data(0, lineRole).toInt() + 1, item->data(0, columnRole).toInt() + 1);
    };
    connect(view, &QTreeWidget::itemClicked, this, go);
    connect(view, &QTreeWidget::itemActivated, this, go);
}

QString OutlineDock::kindName(int kind)
{
    // The numbers are the symbol kinds of the Language Server Protocol. The result is never empty,
    // and Locate relies on that to tell symbols from files.
    switch (kind) {
    case 2: return tr("Module");
    case 3: return tr("Namespace");
    case 5: return tr("Class");
    case 6: return tr("Method");
    case 7: return tr("Property");
    case 8: return tr("Field");
    case 9: return tr("Constructor");
    case 10: return tr("Enum");
    case 11: return tr("Interface");
    case 12: return tr("Function");
    case 13: return tr("Variable");
    case 14: return tr("Constant");
    case 22: return tr("Enumerator");
    case 23: return tr("Struct");
    case 26: return tr("Type parameter");
    default: return tr("Symbol");
    }
}

void OutlineDock::add(QTreeWidgetItem *parent, const QList<LspSymbol> &symbols)
{
    for (const LspSymbol &symbol : symbols) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(view);
        // A detail of more than 80 characters is left out, and the name stands alone.
        item->setText(0, symbol.detail.isEmpty() || symbol.detail.size() > 80 ? symbol.name : symbol.name + QLatin1Char(' ') + symbol.detail);
        item->setToolTip(0, kindName(symbol.kind) + QLatin1Char(' ') + symbol.name);
        item->setData(0, lineRole, symbol.position.line);
        item->setData(0, columnRole, symbol.position.character);
        item->setData(0, startRole, key(symbol.start));
        item->setData(0, endRole, key(symbol.end));
        add(item, symbol.children);
    }
}

void OutlineDock::setSymbols(const QString &file, const QList<LspSymbol> &symbols)
{
    shownFile = file;
    view->setUpdatesEnabled(false);
    view->clear();
    // The file's order, whatever order the server answered in.
    QList<LspSymbol> ordered = symbols;
    // A std::function, so that the lambda can call itself for the children. The stable sort keeps
    // the server's order for symbols at the same position.
    std::function<void(QList<LspSymbol> &)> sort = [&sort](QList<LspSymbol> &list) {
        std::stable_sort(list.begin(), list.end(), [](const LspSymbol &a, const LspSymbol &b) {
            return key(a.position) < key(b.position);
        });
        for (LspSymbol &symbol : list)
            sort(symbol.children);
    };
    sort(ordered);
    add(nullptr, ordered);
    view->expandAll();
    // What a macro declares (Q_OBJECT's members) all lies on the macro's line: folded.
    std::function<void(QTreeWidgetItem *)> fold = [&fold](QTreeWidgetItem *item) {
        const int line = item->data(0, startRole).toInt() / 100000;
        bool oneLine = item->childCount() > 0 && item->data(0, endRole).toInt() / 100000 == line;
        for (int i = 0; i < item->childCount(); ++i) {
            oneLine = oneLine && item->child(i)->data(0, startRole).toInt() / 100000 == line;
            fold(item->child(i));
        }
        if (oneLine)
            item->setExpanded(false);
    };
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        fold(view->topLevelItem(i));
    view->setUpdatesEnabled(true);
    noteLabel->hide();
    view->show();
}

void OutlineDock::setNote(const QString &why)
{
    // With no file, the caret's moves are no longer followed until setSymbols() is called again.
    shownFile.clear();
    view->clear();
    noteLabel->setText(why);
    noteLabel->setVisible(!why.isEmpty());
}

void OutlineDock::selectAt(int line, int column)
{
    // By lines: the caret before a declaration on its line is in it too.
    Q_UNUSED(column)
    const int first = line * 100000;
    const int last = line * 100000 + 99999;
    QTreeWidgetItem *innermost = nullptr;
    // Down the tree through the symbols that hold the caret.
    QTreeWidgetItem *level = view->invisibleRootItem();
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (int i = 0; i < level->childCount(); ++i) {
            QTreeWidgetItem *item = level->child(i);
            if (item->data(0, startRole).toInt() <= last && first <= item->data(0, endRole).toInt()) {
                innermost = item;
                level = item;
                deeper = true;
                break;
            }
        }
    }
    selecting = true;
    if (innermost) {
        view->setCurrentItem(innermost);
        view->scrollToItem(innermost);
    } else {
        // A caret outside the symbols leaves nothing selected, rather than the last one it was in.
        view->clearSelection();
        view->setCurrentItem(nullptr);
    }
    selecting = false;
}
