#ifndef FINDDIALOG_H
#define FINDDIALOG_H

#include <QDialog>

class QLineEdit;

/*
 * Asks for the text to find.
 * The search starts from the cursor.
 */
class FindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FindDialog(QWidget *parent = 0);
    virtual ~FindDialog();

signals:
    void findNext(const QString &str, Qt::CaseSensitivity cs);

private slots:
    void findClicked();
    void enableFindButton(const QString &text);

private:
    QLineEdit *lineEdit; /* owned by the dialog */
    static const int maximum = 80;
};

#endif
