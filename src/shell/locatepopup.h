#pragma once

#include "shell/fuzzymatch.h"

#include <QFrame>
#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

// One line of Locate's list: a file, or a symbol with its kind and its file.
struct LocateEntry
{
    QString kind; // "Class", "Method"...; empty for a file
    QString name;
    QString file;
    int line = 0; // from 1; 0 for a file, which opens where it is
    int column = 0;
};

// Locate: a field over the workspace and the list of what the text typed
// finds, shown at once. A plain name matches the files by fuzzy subsequence,
// ":" the project's symbols, "@" the document's, a number a line of it. The
// symbols come from whoever answers `askSymbols`; their answer may come later.
class LocatePopup : public QFrame
{
    Q_OBJECT

public:
    using Answer = std::function<void(const QList<LocateEntry> &entries, const QString &whyEmpty)>;
    // Asked for the project's (`project` true) or the document's symbols named like `text`.
    std::function<void(bool project, const QString &text, Answer answer)> askSymbols;

    explicit LocatePopup(QWidget *parent);

    // The project's files and the open documents, and those opened lately, the latest first.
    // Files in `folder` (the project's) show their folder from it.
    void setFiles(const QStringList &paths, const QStringList &recent, const QString &folder = QString());
    // Over the top of the parent, the field emptied and focused.
    void popUp();
    QLineEdit *field() const { return edit; }
    QListWidget *list() const { return entries; }
    QLabel *note() const { return noteLabel; }

signals:
    void fileChosen(const QString &path);
    void placeChosen(const QString &file, int line, int column);
    // A line (and column, 0 when none) of the current document.
    void lineChosen(int line, int column);
    // Escape closed it.
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update(const QString &text);
    void showEntries(const QList<LocateEntry> &found, const QString &whyEmpty);
    void choose(int row);
    void place();

    QLineEdit *edit = nullptr;
    QListWidget *entries = nullptr;
    QLabel *noteLabel = nullptr;
    FileLocator files;
    QString projectFolder;
    QList<LocateEntry> shown;
    int asked = 0;    // the number of the question the list waits the answer of
    int answered = 0; // the number of the last question answered
    int shownKind = -1; // the kind of symbols listed, -1 for files or a line
};
