/*
 * Builds a hidden strip with a message and three buttons, which showFor() adapts to the kind of
 * change and shows. Clicks are only passed on as the bar's own signals: nothing here reloads,
 * compares or hides the bar again, so that falls to their receiver.
 */
#include "editor/filechangedbar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FileChangedBar::FileChangedBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("fileChangedBar"));
    setFrameShape(QFrame::StyledPanel);
    // A child widget otherwise lets its parent's background through, and the Window colour below
    // would not be painted.
    setAutoFillBackground(true);
    // The application's font, not the document's fixed-pitch one at its zoom.
    setFont(QApplication::font());
    QPalette colours = palette();
    // Background and text are set together, so the message stays readable under a dark theme.
    colours.setColor(QPalette::Window, QColor(255, 243, 205));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    message = new QLabel(this);
    message->setObjectName(QStringLiteral("fileChangedMessage"));
    reload = new QPushButton(tr("Reload"), this);
    reload->setObjectName(QStringLiteral("reloadButton"));
    keepMine = new QPushButton(tr("Keep Mine"), this);
    keepMine->setObjectName(QStringLiteral("keepMineButton"));
    differences = new QPushButton(tr("Show Differences"), this);
    differences->setObjectName(QStringLiteral("showDifferencesButton"));
    layout->addWidget(message, 1);
    layout->addWidget(reload);
    layout->addWidget(keepMine);
    layout->addWidget(differences);
    for (QPushButton *button : {reload, keepMine, differences})
        button->setFocusPolicy(Qt::TabFocus); // the keys stay with the text
    connect(reload, &QPushButton::clicked, this, &FileChangedBar::reloadClicked);
    connect(keepMine, &QPushButton::clicked, this, &FileChangedBar::keepMineClicked);
    connect(differences, &QPushButton::clicked, this, &FileChangedBar::showDifferencesClicked);
    // Hidden explicitly, the bar does not appear along with its parent.
    hide();
}

void FileChangedBar::showFor(Kind kind)
{
    shown = kind;
    message->setText(kind == Kind::Changed ? tr("The file changed on disk.")
                                           : tr("The file was removed or renamed away on disk; saving writes it again."));
    // Set both ways on each call, as one bar may pass from Removed to Changed; Removed leaves just
    // Keep Mine.
    reload->setVisible(kind == Kind::Changed);
    differences->setVisible(kind == Kind::Changed);
    show();
}
