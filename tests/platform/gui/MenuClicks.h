#pragma once
// A menu item chosen as the user does: the menu opens as a popup and the
// item is clicked with the mouse.

#include "platform/gui/Menu.h"
#include "platform/gui/MenuImpl.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <cstdint>

// Opens the menu as a popup and clicks its item, as the user does; false
// when the item is not there or not enabled.
inline bool ClickMenuItem(Menu& rxMenu, uint16_t axId)
{
    QMenu* plMenu = rxMenu.GetMenuImpl()->pmMenu;
    if (!plMenu)
        return false;
    plMenu->popup(QPoint(10, 10));
    QAction* plItem = nullptr;
    for (QAction* plAction : plMenu->actions())
        if (!plAction->isSeparator() && plAction->data().toInt() == axId)
            plItem = plAction;
    if (!plItem || !plItem->isEnabled() || !plItem->isVisible())
    {
        plMenu->hide();
        return false;
    }
    // The command may rebuild the menu it was chosen from.
    const QPointer<QMenu> alMenu(plMenu);
    QTest::mouseClick(plMenu, Qt::LeftButton, Qt::NoModifier, plMenu->actionGeometry(plItem).center());
    if (alMenu && alMenu->isVisible())
        alMenu->hide();
    return true;
}

