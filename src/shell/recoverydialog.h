#pragma once

#include "editor/recoveryfile.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTreeWidget;

// The documents whose unsaved edits a program that ended without saving them
// left behind: each with its name, folder, the time of its last edit and how
// many lines it changes, to recover, compare with its file or discard.
class RecoveryDialog : public QDialog
{
    Q_OBJECT

public:
    RecoveryDialog(const QList<RecoveredDocument> &documents, QWidget *parent = nullptr);

    // What the list holds still, in its order.
    QList<RecoveredDocument> remaining() const { return documents; }

signals:
    void recover(const RecoveredDocument &document);
    void discard(const RecoveredDocument &document);
    void showDifferences(const RecoveredDocument &document);

private:
    void act(bool recovering, bool all);
    void addRow(const RecoveredDocument &document);
    int currentIndex() const;

    QList<RecoveredDocument> documents;
    QTreeWidget *list = nullptr;
    QPushButton *recoverButton = nullptr;
    QPushButton *differencesButton = nullptr;
    QPushButton *discardButton = nullptr;
    QPushButton *recoverAllButton = nullptr;
    QPushButton *discardAllButton = nullptr;
};
