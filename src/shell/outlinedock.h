#pragma once

#include "codemodel/lspmessage.h"

#include <QDockWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The outline of the current document: its symbols as the code model gives
// them, nested (a class, its methods) in the file's order, the one at the
// caret selected; a click goes there. Without symbols it says why.
class OutlineDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit OutlineDock(QWidget *parent = nullptr);

    void setSymbols(const QString &file, const QList<LspSymbol> &symbols);
    // No outline, and why (empty: no reason to give, a document with no symbols).
    void setNote(const QString &why);
    QString file() const { return shownFile; }
    // The innermost symbol whose lines hold the caret's line (from 0) is selected.
    void selectAt(int line, int column);
    QTreeWidget *tree() const { return view; }
    QLabel *note() const { return noteLabel; }

    // The kind's name as the lists show it: "Class", "Method"...
    static QString kindName(int kind);

signals:
    // From 1, as the editor counts.
    void placeChosen(int line, int column);

private:
    void add(QTreeWidgetItem *parent, const QList<LspSymbol> &symbols);

    QTreeWidget *view = nullptr;
    QLabel *noteLabel = nullptr;
    QString shownFile;
    bool selecting = false;
};
