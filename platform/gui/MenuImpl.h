#pragma once
// Inside platform/gui: the Qt side of a menu.

#include "platform/gui/Menu.h"

#include <QAction>
#include <QPointer>

#include <boost/shared_ptr.hpp>

#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

struct MenuItem
{
    uint16_t amId = 0;
    bool amSeparator = false;
    MenuItemBits amBits = 0;
    String amText;
    bool amEnabled = true;
    bool amChecked = false;
    KeyCode amKey;
    PopupMenu* pmPopup = nullptr;
    QPointer<QAction> pmAction;
};

struct MenuImpl
{
    Menu* pmOwner = nullptr;
    bool amBar = false;
    QPointer<QMenuBar> pmBar;
    QPointer<QMenu> pmMenu;
    std::vector<MenuItem> amItems;
    uint16_t amCurItemId = 0;
    LinkStack amSelect;
    LinkStack amActivate;
    LinkStack amDeactivate;
    LinkStack amHighlight;
    String amTitle;
    // Points at the menu while it lives; the Qt handlers hold copies.
    boost::shared_ptr<Menu*> amToken;
    boost::shared_ptr<Menu*> amParentToken;

    MenuItem* FindItem(uint16_t axId);
    QWidget* Container() const;
    QAction* ActionAt(std::size_t axPos) const;
    void Place(std::size_t axPos, QAction* pxAction);
    QAction* NewAction(const MenuItem& rxItem);
    void Connect(QAction* pxAction, uint16_t axId);
    void RunSelect(uint16_t axId, QAction* pxAction);
};

namespace guiqt
{
bool IsLiveMenu(const Menu* pxMenu);
// A menu that goes away is no longer the application's bar or window menu.
void ForgetMenu(const Menu* pxMenu);
} // namespace guiqt
