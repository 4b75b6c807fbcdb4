#include "shell/tessalywindow.h"

#include "editor/tsediteurchild.h"
#include "shell/mdilayout.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalMapper>

void arrangeIcons(QMdiArea *)
{
}

TsEditeurChild *TessalyWindow::activeMdiChild() const
{
    // currentSubWindow() stays set while another top-level window has the focus.
    if (QMdiSubWindow *window = workspace->currentSubWindow())
        return qobject_cast<TsEditeurChild *>(window->widget());
    return nullptr;
}

TsEditeurChild *TessalyWindow::createMdiChild()
{
    auto *child = new TsEditeurChild(encodingName);
    child->setWindowIcon(QIcon(QStringLiteral(":/images/tessaly.png")));
    workspace->addSubWindow(child);

    connect(child, &QTextEdit::undoAvailable, undoAct, &QAction::setEnabled);
    connect(child, &QTextEdit::redoAvailable, redoAct, &QAction::setEnabled);
    connect(child, &QTextEdit::copyAvailable, cutAct, &QAction::setEnabled);
    connect(child, &QTextEdit::copyAvailable, copyAct, &QAction::setEnabled);
    connect(child, &TsEditeurChild::insertKeyPressed, this, &TessalyWindow::insertRewrite);
    connect(child, &TsEditeurChild::enterKeyPressed, this, &TessalyWindow::indentAuto);

    positionLabel->setText(tr(" Line : 1 - Col : 1 "));
    modeLabel->setText(tr(" INS "));

    child->setTabStopDistance(int(child->tabStopDistance()) / 10 * 3);
    return child;
}

void TessalyWindow::newFile()
{
}

void TessalyWindow::open()
{
}

void TessalyWindow::save()
{
}

void TessalyWindow::saveAs()
{
}

void TessalyWindow::undo()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->document()->undo();
}

void TessalyWindow::redo()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->document()->redo();
}

void TessalyWindow::cut()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->cut();
}

void TessalyWindow::copy()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->copy();
}

void TessalyWindow::paste()
{
    if (TsEditeurChild *child = activeMdiChild())
        child->paste();
}

void TessalyWindow::updateMenus()
{
    TsEditeurChild *child = activeMdiChild();
    const bool hasChild = child != nullptr;

    for (QAction *action : {saveAct, saveAsAct, pasteAct, findAct, replaceAct, repeatAct, goToLineAct,
                            closeAct, closeAllAct, tileAct, tileHorizontalAct, cascadeAct, arrangeAct,
                            nextAct, previousAct})
        action->setEnabled(hasChild);
    separatorAct->setVisible(hasChild);

    const bool hasSelection = hasChild && child->textCursor().hasSelection();
    cutAct->setEnabled(hasSelection);
    copyAct->setEnabled(hasSelection);

    if (hasChild) {
        numLineNumCol();
        modeLabel->setText(child->overwriteMode() ? tr(" RWR ") : tr(" INS "));
    }
}

void TessalyWindow::updateWindowMenu()
{
    windowMenu->clear();
    windowMenu->addAction(closeAct);
    windowMenu->addAction(closeAllAct);
    windowMenu->addSeparator();
    windowMenu->addAction(tileAct);
    windowMenu->addAction(cascadeAct);
    windowMenu->addAction(tileHorizontalAct);
    windowMenu->addAction(arrangeAct);
    windowMenu->addSeparator();
    windowMenu->addAction(toggleFileToolBarAct);
    windowMenu->addAction(toggleEditToolBarAct);
    windowMenu->addAction(toggleProjectToolBarAct);
    windowMenu->addAction(toggleMessagesAct);
    windowMenu->addSeparator();
    windowMenu->addAction(nextAct);
    windowMenu->addAction(previousAct);
    windowMenu->addAction(separatorAct);

    const QList<QMdiSubWindow *> windows = workspace->subWindowList(QMdiArea::CreationOrder);
    separatorAct->setVisible(!windows.isEmpty());

    TsEditeurChild *active = activeMdiChild();
    for (int i = 0; i < windows.size(); ++i) {
        auto *child = qobject_cast<TsEditeurChild *>(windows.at(i)->widget());
        const QString text = (i < 9 ? tr("&%1 %2") : tr("%1 %2")).arg(QString::number(i + 1), child->displayName());
        QAction *action = windowMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(child == active);
        connect(action, &QAction::triggered, windowMapper, qOverload<>(&QSignalMapper::map));
        windowMapper->setMapping(action, windows.at(i));
    }
}

void TessalyWindow::tileHorizontal()
{
}
