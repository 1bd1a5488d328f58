#pragma once
// Clicks as the user gives them: a menu item chosen in its opened popup, a
// control clicked with the mouse.

#include "platform/gui/Menu.h"
#include "platform/gui/MenuImpl.h"
#include "platform/gui/Window.h"
#include "platform/gui/WindowImpl.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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


// A mouse click near the left edge of the control, where a radio button or
// check box has its mark.
inline void ClickControl(Window& rxControl)
{
    QWidget* plWidget = guiqt::OutputOf(&rxControl);
    ASSERT_TRUE(plWidget);
    QTest::mouseClick(plWidget, Qt::LeftButton, Qt::NoModifier, QPoint(6, plWidget->height() / 2));
}
