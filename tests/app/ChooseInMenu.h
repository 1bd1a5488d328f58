#pragma once
// An item of the program's menu bar chosen as a person chooses it: from the
// event loop itself, with the mouse or with the keys.

#include "app/AppWindow.h"
#include "app/MyApp.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/MenuImpl.h"
#include "platform/gui/WindowImpl.h"
#include "tests/platform/gui/EventSurvival.h"
#include "ui/menu/MainMenu.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// How an item of the bar's menus is chosen: a click on the bar's entry and
// then on the item, or the entry's Alt key and then Down to the item and
// Return. Each watches the menu of the item for the event that chooses it.
enum class ChosenBy
{
    Mouse,
    Keys
};

struct MenuChoice
{
    bool amDone = false;
    bool amMenuOutlived = false;
    bool amChosen = false;
    bool amBarRebuilt = false;
    QPointer<QMenu> pmMenu;
};

// Opens the bar's menu with a click on its entry or with its Alt key; a
// failure when it did not open.
inline bool OpenBarMenu(MyApp& rxApp, QMenuBar* pxQtBar, QMenu* pxMenu, ChosenBy axWay)
{
    if (axWay == ChosenBy::Mouse)
        QTest::mouseClick(pxQtBar, Qt::LeftButton, {}, pxQtBar->actionGeometry(pxMenu->menuAction()).center());
    else
    {
        QApplication::setActiveWindow(guiqt::FrameOf(rxApp.GetMainWindow()));
        QTest::keySequence(guiqt::OutputOf(rxApp.GetMainWindow()), QKeySequence::mnemonic(pxMenu->title()));
    }
    if (!pxMenu->isVisible())
        ADD_FAILURE() << "the menu did not open";
    return pxMenu->isVisible();
}

// Chooses the item from the event loop itself, outside any call of the
// program, as a person's click or key is.
inline void ChooseLater(MyApp& rxApp, Menu& rxMenu, uint16_t axItem, ChosenBy axWay, MenuChoice& rxChoice)
{
    MainMenu* plBarBefore = rxApp.GetMainMenu();
    QMenuBar* plQtBar = plBarBefore->GetMenuImpl()->pmBar;
    QMenu* plMenu = rxMenu.GetMenuImpl()->pmMenu;
    const MenuItem* plItem = rxMenu.GetMenuImpl()->FindItem(axItem);
    ASSERT_TRUE(plQtBar && plMenu && plItem && plItem->pmAction) << "item " << axItem << " is there";
    QAction* plAction = plItem->pmAction;
    rxChoice = MenuChoice();
    rxChoice.pmMenu = plMenu;
    QTimer::singleShot(0, qApp, [&rxApp, &rxChoice, plQtBar, plMenu, plAction, plBarBefore, axWay] {
        struct Done
        {
            bool& rmDone;
            ~Done() { rmDone = true; }
        } alDone{rxChoice.amDone};
        if (!OpenBarMenu(rxApp, plQtBar, plMenu, axWay))
            return;
        std::unique_ptr<EventSurvival> plSurvival;
        if (axWay == ChosenBy::Mouse)
        {
            plSurvival = std::make_unique<EventSurvival>(plMenu, std::set<QEvent::Type>{QEvent::MouseButtonRelease});
            QTest::mouseClick(plMenu, Qt::LeftButton, {}, plMenu->actionGeometry(plAction).center());
        }
        else
        {
            for (int i = 0; i < plMenu->actions().size() && plMenu->activeAction() != plAction; ++i)
                QTest::keyClick(plMenu, Qt::Key_Down);
            ASSERT_EQ(plMenu->activeAction(), plAction);
            plSurvival = std::make_unique<EventSurvival>(plMenu, std::set<QEvent::Type>{QEvent::KeyPress});
            QTest::keyClick(plMenu, Qt::Key_Return);
        }
        rxChoice.amMenuOutlived = plSurvival->Outlived() == std::vector<bool>{true};
        rxChoice.amBarRebuilt = rxApp.GetMainMenu() != plBarBefore;
        rxChoice.amChosen = true;
    });
}

// An item of a submenu chosen from the event loop: the bar's entry of the
// menu that holds the submenu clicked or its Alt key pressed, Down to the
// submenu and Right into it, then a click on the item or Down to it and Return.
inline void ChooseInSubmenuLater(MyApp& rxApp, Menu& rxMenu, Menu& rxSubmenu, uint16_t axItem, ChosenBy axWay,
                                 MenuChoice& rxChoice)
{
    MainMenu* plBarBefore = rxApp.GetMainMenu();
    QMenuBar* plQtBar = plBarBefore->GetMenuImpl()->pmBar;
    QMenu* plMenu = rxMenu.GetMenuImpl()->pmMenu;
    QMenu* plSubmenu = rxSubmenu.GetMenuImpl()->pmMenu;
    const MenuItem* plItem = rxSubmenu.GetMenuImpl()->FindItem(axItem);
    ASSERT_TRUE(plQtBar && plMenu && plSubmenu && plItem && plItem->pmAction) << "item " << axItem << " is there";
    QAction* plAction = plItem->pmAction;
    rxChoice = MenuChoice();
    rxChoice.pmMenu = plSubmenu;
    QTimer::singleShot(0, qApp, [&rxApp, &rxChoice, plQtBar, plMenu, plSubmenu, plAction, plBarBefore, axWay] {
        struct Done
        {
            bool& rmDone;
            ~Done() { rmDone = true; }
        } alDone{rxChoice.amDone};
        if (!OpenBarMenu(rxApp, plQtBar, plMenu, axWay))
            return;
        for (int i = 0; i < plMenu->actions().size() && plMenu->activeAction() != plSubmenu->menuAction(); ++i)
            QTest::keyClick(plMenu, Qt::Key_Down);
        ASSERT_EQ(plMenu->activeAction(), plSubmenu->menuAction());
        QTest::keyClick(plMenu, Qt::Key_Right);
        if (!plSubmenu->isVisible())
        {
            ADD_FAILURE() << "the submenu did not open";
            return;
        }
        if (axWay == ChosenBy::Mouse)
            QTest::mouseClick(plSubmenu, Qt::LeftButton, {}, plSubmenu->actionGeometry(plAction).center());
        else
        {
            for (int i = 0; i < plSubmenu->actions().size() && plSubmenu->activeAction() != plAction; ++i)
                QTest::keyClick(plSubmenu, Qt::Key_Down);
            ASSERT_EQ(plSubmenu->activeAction(), plAction);
            QTest::keyClick(plSubmenu, Qt::Key_Return);
        }
        rxChoice.amBarRebuilt = rxApp.GetMainMenu() != plBarBefore;
        rxChoice.amChosen = true;
    });
}
