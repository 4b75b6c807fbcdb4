#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The bar at the top of a document whose file another program changed while
// the document held edits of its own, or removed: it says so and offers what
// can be done, without stopping the work in other documents.
class FileChangedBar : public QFrame
{
    Q_OBJECT

public:
    enum class Kind { Changed, Removed };

    explicit FileChangedBar(QWidget *parent = nullptr);
    void showFor(Kind kind);
    Kind kind() const { return shown; }

signals:
    void reloadClicked();
    void keepMineClicked();
    void showDifferencesClicked();

private:
    QLabel *message = nullptr;
    QPushButton *reload = nullptr;
    QPushButton *keepMine = nullptr;
    QPushButton *differences = nullptr;
    Kind shown = Kind::Changed;
};
