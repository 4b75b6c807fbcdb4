#pragma once

#include <QPlainTextEdit>

// A unified diff shown read-only in a window of its own, the lines it adds
// green, those it removes red, the places of its hunks blue.
class DiffView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DiffView(const QString &name, const QString &unified, QWidget *parent = nullptr);

protected:
    // Escape closes the window, as it closes the program's other read-only views.
    void keyPressEvent(QKeyEvent *event) override;
};
