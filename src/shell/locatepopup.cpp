/*
 * Turns the text typed into a list of entries, and the entry chosen into one of three signals.
 * Each change of the text goes through update(), which fills the list at once for files and lines,
 * or asks askSymbols and waits. showEntries() replaces the list's rows and `shown` together, since
 * choose() finds an entry by its row number. The numbers `asked` and `answered` tell a current
 * answer from a late one. setFiles() has to come before popUp(), which lists the matches of an
 * empty text straight away.
 */
#include "shell/locatepopup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

LocatePopup::LocatePopup(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("locatePopup"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setAutoFillBackground(true);
    edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("locateField"));
    edit->setPlaceholderText(tr("File name, :symbol, @symbol of the document, line number"));
    entries = new QListWidget;
    entries->setObjectName(QStringLiteral("locateList"));
    // A click on the list leaves the focus in the field, so typing and the keys taken by
    // eventFilter() go on working.
    entries->setFocusPolicy(Qt::NoFocus);
    entries->setUniformItemSizes(true);
    entries->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    noteLabel = new QLabel;
    noteLabel->setObjectName(QStringLiteral("locateNote"));
    noteLabel->setWordWrap(true);
    noteLabel->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(edit);
    layout->addWidget(noteLabel);
    layout->addWidget(entries);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &LocatePopup::update);
    connect(entries, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(entries->row(item)); });
    // Closed when the focus goes elsewhere, as a menu is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // `now` is null when the whole application loses the focus: the popup then stays. Hidden
        // this way it emits no dismissed(), so the focus stays where the user put it.
        if (isVisible() && now && now != edit && !isAncestorOf(now))
            hide();
    });
    hide();
}

void LocatePopup::setFiles(const QStringList &paths, const QStringList &recent, const QString &folder)
{
    projectFolder = folder;
    files.setFiles(paths);
    files.setRecent(recent);
}

void LocatePopup::place()
{
    const QWidget *over = parentWidget();
    // Two thirds of the parent, between 360 and 720: a parent of 900 gives 600, one of 1200 gives
    // 720. The inner min lets a narrow parent go below 360 (300 gives 300).
    const int width = std::clamp(over->width() * 2 / 3, std::min(360, over->width()), 720);
    // As tall as its entries, up to fifteen of them.
    const int rows = std::clamp(entries->count(), 1, 15);
    const int rowHeight = entries->count() > 0 ? entries->sizeHintForRow(0) : fontMetrics().height();
    const int height = rows * rowHeight + 2 * entries->frameWidth() + 4;
    // Laid out again only when its size changes: most keys leave it as it was.
    if (height == entries->height() && width == this->width() && isVisible())
        return;
    entries->setFixedHeight(height);
    // The layout is worked out now, so that sizeHint() below counts the new height of the list.
    layout()->activate();
    setGeometry((over->width() - width) / 2, 0, width, std::min(over->height(), sizeHint().height()));
}

void LocatePopup::popUp()
{
    place();
    raise();
    QFrame::show();
    edit->clear();
    // clear() signals no change when the field was already empty, so the list is filled here for
    // the files just set.
    update(QString());
    edit->setFocus(Qt::ShortcutFocusReason);
}

void LocatePopup::update(const QString &text)
{
    const LocateQuery query = LocateQuery::parse(text);
    // Files and lines take a number too: an answer to symbols asked earlier is then dropped even
    // when the text has become a file name.
    ++asked;
    shownKind = query.kind == LocateQuery::ProjectSymbols || query.kind == LocateQuery::DocumentSymbols ? shownKind : -1;
    switch (query.kind) {
    case LocateQuery::Files: {
        QList<LocateEntry> found;
        for (const QString &path : files.find(query.text, 100))
            found << LocateEntry{QString(), QFileInfo(path).fileName(), path, 0, 0};
        showEntries(found, found.isEmpty() && !query.text.isEmpty() ? tr("No file is named so.") : QString());
        break;
    }
    case LocateQuery::Line: {
        const QString where = query.column > 0 ? tr("Go to line %1, column %2").arg(query.line).arg(query.column)
                                               : tr("Go to line %1").arg(query.line);
        showEntries({LocateEntry{QString(), where, QString(), query.line, query.column}}, QString());
        break;
    }
    case LocateQuery::ProjectSymbols:
    case LocateQuery::DocumentSymbols: {
        if (!askSymbols) {
            showEntries({}, QString());
            break;
        }
        // Another kind of list goes at once; the symbols of the text typed
        // before stay until the answer, unless it is slow to come.
        if (shownKind != query.kind)
            showEntries({}, tr("Asking clangd..."));
        shownKind = query.kind;
        const int question = asked;
        // The answer may come after the popup is destroyed; the guarded pointer is then null.
        QPointer<LocatePopup> self(this);
        askSymbols(query.kind == LocateQuery::ProjectSymbols, query.text,
                   [self, question](const QList<LocateEntry> &found, const QString &whyEmpty) {
            // Only the answer to the text in the field now.
            if (self && self->asked == question) {
                self->answered = question;
                self->showEntries(found, whyEmpty);
            }
        });
        // An answer given inside askSymbols() has already set `answered`, and needs no timer.
        if (answered != question)
            QTimer::singleShot(150, this, [this, question] {
                // Does nothing for a question that has been answered or replaced within the 150
                // ms.
                if (asked == question && answered != question)
                    showEntries({}, tr("Asking clangd..."));
            });
        return;
    }
    }
}

void LocatePopup::showEntries(const QList<LocateEntry> &found, const QString &whyEmpty)
{
    shown = found;
    entries->setUpdatesEnabled(false);
    entries->clear();
    for (const LocateEntry &entry : found) {
        QString text;
        if (!entry.kind.isEmpty())
            text = entry.kind + QLatin1String("  ") + entry.name + QLatin1String("  ") + QFileInfo(entry.file).fileName();
        else if (!entry.file.isEmpty()) {
            const QString where = QFileInfo(entry.file).path();
            // With the project in /p, /p/src/a.cpp shows "a.cpp  src" and /p/a.cpp, whose folder
            // is ".", only its name. /q/b.h gives "../q", outside the project, and shows its full
            // folder.
            const QString inProject = projectFolder.isEmpty() ? QString() : QDir(projectFolder).relativeFilePath(where);
            text = entry.name;
            if (projectFolder.isEmpty() || inProject.startsWith(QLatin1String("..")))
                text += QLatin1String("  ") + QDir::toNativeSeparators(where);
            else if (inProject != QLatin1String("."))
                text += QLatin1String("  ") + QDir::toNativeSeparators(inProject);
        }
        else
            text = entry.name;
        auto *item = new QListWidgetItem(text, entries);
        item->setToolTip(QDir::toNativeSeparators(entry.file));
    }
    if (!found.isEmpty())
        entries->setCurrentRow(0);
    entries->setUpdatesEnabled(true);
    noteLabel->setText(whyEmpty);
    noteLabel->setVisible(found.isEmpty() && !whyEmpty.isEmpty());
    place();
}

void LocatePopup::choose(int row)
{
    if (row < 0 || row >= shown.size())
        return;
    // A copy, as a reference into `shown` would dangle if a receiver of the signal caused the list
    // to be refilled.
    const LocateEntry entry = shown.at(row);
    hide();
    if (entry.file.isEmpty())
        emit lineChosen(entry.line, entry.column);
    else if (entry.line > 0)
        emit placeChosen(entry.file, entry.line, entry.column);
    else
        emit fileChosen(entry.file);
}

bool LocatePopup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int count = entries->count();
        switch (key->key()) {
        case Qt::Key_Escape:
            hide();
            emit dismissed();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose(entries->currentRow());
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            if (count > 0) {
                const int step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1
                               : key->key() == Qt::Key_PageDown ? 10 : -10;
                // Stops at the ends without wrapping: Page Down from row 3 of 5 gives 13, held to
                // row 4.
                entries->setCurrentRow(std::clamp(entries->currentRow() + step, 0, count - 1));
            }
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}
