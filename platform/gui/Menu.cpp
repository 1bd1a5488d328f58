/*
 * Keeps a menu's items in a plain list and mirrors each one as a QAction in a QMenuBar or QMenu. A
 * click in Qt runs the lambda set up by Connect, which goes through RunSelect to Select; without a
 * handler, Select climbs to the parent menu, taking the chosen id along. SelectItem enters the
 * same path from the program. Qt callbacks reach a menu through a shared token that its destructor
 * sets to null, and a popup finds its parent through a copy of the parent's token. Menus do not
 * own their popups, so either side may be destroyed first and each destructor undoes the link.
 */
#include "platform/gui/Menu.h"

#include "platform/base/AccessControl.h"
#include "platform/gui/Application.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/MenuImpl.h"
#include "platform/gui/QtKeys.h"
#include "platform/gui/WindowImpl.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <set>

using namespace guiqt;

namespace
{
// Every live menu, so that a delayed delete never hits one deleted meanwhile.
std::set<const Menu*>& LiveMenus()
{
    // Made on first use, so a menu built during static start-up finds the set ready.
    static std::set<const Menu*> agMenus;
    return agMenus;
}

void DeleteQtObject(QObject* pxObject)
{
    // While a dispatch runs, the object may be the sender of the signal being handled, so its
    // deletion waits for the event loop.
    if (!pxObject)
        return;
    if (Dispatch::IsRunning())
        pxObject->deleteLater();
    else
        delete pxObject;
}
} // namespace

// Finds the first item with that id. Separators are skipped, as their id stays 0 and would match
// an item numbered 0. The pointer leads into amItems and goes stale on the next insert or removal.
MenuItem* MenuImpl::FindItem(uint16_t axId)
{
    for (auto& rlItem : amItems)
        if (!rlItem.amSeparator && rlItem.amId == axId)
            return &rlItem;
    return nullptr;
}

QWidget* MenuImpl::Container() const
{
    // The casts give both branches one type. The result is null once Qt has destroyed the widget,
    // so callers test it.
    return amBar ? static_cast<QWidget*>(pmBar.data()) : static_cast<QWidget*>(pmMenu.data());
}

QAction* MenuImpl::ActionAt(std::size_t axPos) const
{
    return axPos < amItems.size() ? amItems[axPos].pmAction.data() : nullptr;
}

// Expects the item to be in amItems already: the action after it is then at axPos + 1. Inserting
// at 1 in a menu of three puts the new action before the former item 1, now at 2. For the last
// item ActionAt answers null, and Qt appends.
void MenuImpl::Place(std::size_t axPos, QAction* pxAction)
{
    QWidget* plContainer = Container();
    if (!plContainer || !pxAction)
        return;
    plContainer->insertAction(ActionAt(axPos + 1), pxAction);
}

QAction* MenuImpl::NewAction(const MenuItem& rxItem)
{
    auto* plAction = new QAction(MnemonicToQ(rxItem.amText), Container());
    // Execute reads the chosen id back from this data.
    plAction->setData(int(rxItem.amId));
    Connect(plAction, rxItem.amId);
    return plAction;
}

void MenuImpl::Connect(QAction* pxAction, uint16_t axId)
{
    // The lambdas hold the token cell, not the menu. The cell outlives the menu, so a late signal
    // finds null in it and does nothing.
    boost::shared_ptr<Menu*> alToken = amToken;
    QObject::connect(pxAction, &QAction::triggered, pxAction, [alToken, axId, pxAction](bool) {
        Safely([&] {
            if (Menu* plMenu = *alToken)
                plMenu->GetMenuImpl()->RunSelect(axId, pxAction);
        });
    });
    QObject::connect(pxAction, &QAction::hovered, pxAction, [alToken, axId] {
        Safely([&] {
            if (Menu* plMenu = *alToken)
            {
                // Set before Highlight, because the handler asks for the item with GetCurItemId.
                plMenu->GetMenuImpl()->amCurItemId = axId;
                plMenu->Highlight();
            }
        });
    });
}

// Qt has already flipped a checkable action when it reports the click. Without MIB_AUTOCHECK the
// stored mark is put back; with it the new state is stored. Select comes last, and nothing of the
// menu is touched after it, since a handler may delete the menu.
void MenuImpl::RunSelect(uint16_t axId, QAction* pxAction)
{
    MenuItem* plItem = FindItem(axId);
    // Only items with the auto-check bit change their mark when chosen.
    if (plItem && pxAction && pxAction->isCheckable() && !(plItem->amBits & MIB_AUTOCHECK))
        pxAction->setChecked(plItem->amChecked);
    else if (plItem && pxAction)
        plItem->amChecked = pxAction->isChecked();
    amCurItemId = axId;
    // A menu item is a command of its own, however it was chosen.
    AccessControl::CommandStarts();
    pmOwner->Select();
}

Menu::Menu(bool axMenuBar) : pmImpl(new MenuImpl)
{
    // Qt allows no widget before its application object exists.
    EnsureQtApplication();
    pmImpl->pmOwner = this;
    pmImpl->amBar = axMenuBar;
    // The token must be filled before the signals below are connected, as their lambdas copy it.
    pmImpl->amToken.reset(new Menu*(this));
    if (axMenuBar)
        pmImpl->pmBar = new QMenuBar;
    else
    {
        pmImpl->pmMenu = new QMenu;
        boost::shared_ptr<Menu*> alToken = pmImpl->amToken;
        QObject::connect(pmImpl->pmMenu.data(), &QMenu::aboutToShow, pmImpl->pmMenu.data(), [alToken] {
            Safely([&] {
                if (Menu* plMenu = *alToken)
                    plMenu->Activate();
            });
        });
        QObject::connect(pmImpl->pmMenu.data(), &QMenu::aboutToHide, pmImpl->pmMenu.data(), [alToken] {
            Safely([&] {
                if (Menu* plMenu = *alToken)
                    plMenu->Deactivate();
            });
        });
    }
    LiveMenus().insert(this);
}

Menu::~Menu()
{
    // The order matters. The token is cleared first, so that no Qt signal reaches a half-destroyed
    // menu. The parent then swaps this popup's action for a plain one while pmImpl still exists,
    // because ChangePopupMenu resets amParentToken in it. The Qt widget and pmImpl go last.
    LiveMenus().erase(this);
    *pmImpl->amToken = nullptr;
    if (Menu* plParent = pmImpl->amParentToken ? *pmImpl->amParentToken : nullptr)
        for (auto& rlItem : plParent->pmImpl->amItems)
            if (rlItem.pmPopup == this)
                plParent->ChangePopupMenu(rlItem.amId, nullptr);
    // The popups live on without a parent, so an unhandled choice in them stops there.
    for (auto& rlItem : pmImpl->amItems)
        if (rlItem.pmPopup)
            rlItem.pmPopup->pmImpl->amParentToken.reset();
    ForgetMenu(this);
    DeleteQtObject(pmImpl->Container());
    delete pmImpl;
}

void Menu::Activate() { pmImpl->amActivate.Call(this); }
void Menu::Deactivate() { pmImpl->amDeactivate.Call(this); }
void Menu::Highlight() { pmImpl->amHighlight.Call(this); }

// A handler ends the matter, and the menu is not touched after it. Otherwise the parent takes over
// the id: if item 3 of a bar opens a popup and its item 7 is chosen, the bar's handler sees 7, not
// 3.
void Menu::Select()
{
    if (pmImpl->amSelect.Call(this))
        return;
    if (Menu* plParent = GetParentMenu())
    {
        plParent->pmImpl->amCurItemId = pmImpl->amCurItemId;
        plParent->Select();
    }
}

void Menu::RequestHelp() {}

// A position at or past the end appends, which is how MENU_APPEND (0xFFFF) works. A duplicate id
// is not refused, but lookups by id then find only the first such item.
void Menu::InsertItem(uint16_t axId, const String& rxText, MenuItemBits axBits, uint16_t axPos)
{
    MenuItem alItem;
    alItem.amId = axId;
    alItem.amText = rxText;
    alItem.amBits = axBits;
    std::size_t alPos = axPos >= pmImpl->amItems.size() ? pmImpl->amItems.size() : axPos;
    alItem.pmAction = pmImpl->NewAction(alItem);
    // MIB_AUTOCHECK alone is enough to make the item checkable.
    if (axBits & (MIB_CHECKABLE | MIB_AUTOCHECK))
        alItem.pmAction->setCheckable(true);
    QAction* plAction = alItem.pmAction;
    pmImpl->amItems.insert(pmImpl->amItems.begin() + long(alPos), alItem);
    pmImpl->Place(alPos, plAction);
}

void Menu::InsertSeparator(uint16_t axPos)
{
    MenuItem alItem;
    alItem.amSeparator = true;
    std::size_t alPos = axPos >= pmImpl->amItems.size() ? pmImpl->amItems.size() : axPos;
    // A separator needs an action too, so that the next item inserted before it finds its place.
    // It gets no id and no signals.
    alItem.pmAction = new QAction(pmImpl->Container());
    alItem.pmAction->setSeparator(true);
    QAction* plAction = alItem.pmAction;
    pmImpl->amItems.insert(pmImpl->amItems.begin() + long(alPos), alItem);
    pmImpl->Place(alPos, plAction);
}

void Menu::RemoveItem(uint16_t axPos)
{
    if (axPos >= pmImpl->amItems.size())
        return;
    // An item with a popup holds the popup's own action, which must not be deleted here.
    // ChangePopupMenu puts a plain action in its place, so the item is copied again afterwards to
    // pick that one up.
    MenuItem alItem = pmImpl->amItems[axPos];
    if (alItem.pmPopup)
        ChangePopupMenu(alItem.amId, nullptr);
    alItem = pmImpl->amItems[axPos];
    pmImpl->amItems.erase(pmImpl->amItems.begin() + axPos);
    if (QWidget* plContainer = pmImpl->Container(); plContainer && alItem.pmAction)
        plContainer->removeAction(alItem.pmAction);
    DeleteQtObject(alItem.pmAction);
}

void Menu::Clear()
{
    // Goes from the end, so no item has to move up.
    while (!pmImpl->amItems.empty())
        RemoveItem(uint16_t(pmImpl->amItems.size() - 1));
}

uint16_t Menu::GetItemCount() const { return uint16_t(pmImpl->amItems.size()); }

uint16_t Menu::GetItemId(uint16_t axPos) const
{
    // 0 stands for a separator or a position past the end.
    return axPos < pmImpl->amItems.size() && !pmImpl->amItems[axPos].amSeparator ? pmImpl->amItems[axPos].amId : 0;
}

uint16_t Menu::GetItemPos(uint16_t axId) const
{
    for (std::size_t alPos = 0; alPos < pmImpl->amItems.size(); ++alPos)
        if (!pmImpl->amItems[alPos].amSeparator && pmImpl->amItems[alPos].amId == axId)
            return uint16_t(alPos);
    return MENU_ITEM_NOTFOUND;
}

MenuItemType Menu::GetItemType(uint16_t axPos) const
{
    if (axPos >= pmImpl->amItems.size())
        return MENUITEM_DONTKNOW;
    return pmImpl->amItems[axPos].amSeparator ? MENUITEM_SEPARATOR : MENUITEM_STRING;
}

uint16_t Menu::GetCurItemId() const { return pmImpl->amCurItemId; }

void Menu::EnableItem(uint16_t axId, bool axEnable)
{
    if (MenuItem* plItem = pmImpl->FindItem(axId))
    {
        // Kept in the item as well as in the action, because ChangePopupMenu replaces the action
        // and sets the new one from here.
        plItem->amEnabled = axEnable;
        if (plItem->pmAction)
            plItem->pmAction->setEnabled(axEnable);
    }
}

bool Menu::IsItemEnabled(uint16_t axId) const
{
    MenuItem* plItem = pmImpl->FindItem(axId);
    return plItem && plItem->amEnabled;
}

void Menu::CheckItem(uint16_t axId, bool axCheck)
{
    if (MenuItem* plItem = pmImpl->FindItem(axId))
    {
        plItem->amChecked = axCheck;
        if (plItem->pmAction)
        {
            // QAction ignores setChecked unless it is checkable, so this also covers items
            // inserted without a check bit. It does not emit triggered, so no select handler runs.
            plItem->pmAction->setCheckable(true);
            plItem->pmAction->setChecked(axCheck);
        }
    }
}

bool Menu::IsItemChecked(uint16_t axId) const
{
    MenuItem* plItem = pmImpl->FindItem(axId);
    return plItem && plItem->amChecked;
}

void Menu::SetItemText(uint16_t axId, const String& rxText)
{
    if (MenuItem* plItem = pmImpl->FindItem(axId))
    {
        // Stored with its "~", which GetItemText gives back; only the action gets the Qt form.
        plItem->amText = rxText;
        if (plItem->pmAction)
            plItem->pmAction->setText(MnemonicToQ(rxText));
    }
}

String Menu::GetItemText(uint16_t axId) const
{
    MenuItem* plItem = pmImpl->FindItem(axId);
    return plItem ? plItem->amText : String();
}

// Swaps the item's action while keeping its place and enabled state. With a popup the item shows
// the popup's menu action, without one a new plain action. Setting the popup it already has does
// nothing.
void Menu::ChangePopupMenu(uint16_t axId, PopupMenu* pxPopup)
{
    MenuItem* plItem = pmImpl->FindItem(axId);
    if (!plItem || plItem->pmPopup == pxPopup)
        return;
    QWidget* plContainer = pmImpl->Container();
    std::size_t alPos = std::size_t(plItem - pmImpl->amItems.data());
    QAction* plOld = plItem->pmAction;
    if (plItem->pmPopup)
        plItem->pmPopup->pmImpl->amParentToken.reset();
    plItem->pmPopup = pxPopup;
    // The popup's own menu action stands for the item, so that the keys of
    // its items work through the bar.
    QAction* plNew = nullptr;
    if (pxPopup)
    {
        pxPopup->pmImpl->amParentToken = pmImpl->amToken;
        plNew = pxPopup->pmImpl->pmMenu->menuAction();
        plNew->setText(MnemonicToQ(plItem->amText));
        plNew->setData(int(axId));
    }
    else
        plNew = pmImpl->NewAction(*plItem);
    plNew->setEnabled(plItem->amEnabled);
    if (plContainer && plOld)
    {
        // The new action goes in front of the old one before that is removed, since the old one
        // marks the place.
        plContainer->insertAction(plOld, plNew);
        plContainer->removeAction(plOld);
    }
    else if (plContainer)
        pmImpl->Place(alPos, plNew);
    // A popup's menu action belongs to the popup.
    bool alOldWasPopup = plOld && plOld->menu() != nullptr;
    plItem->pmAction = plNew;
    // Only a plain action is deleted; a former popup keeps its menu action and can be attached
    // again.
    if (plOld && !alOldWasPopup)
        DeleteQtObject(plOld);
}

PopupMenu* Menu::GetPopupMenu(uint16_t axId) const
{
    MenuItem* plItem = pmImpl->FindItem(axId);
    return plItem ? plItem->pmPopup : nullptr;
}

void Menu::ChangeAccelKey(uint16_t axId, const KeyCode& rxKey)
{
    if (MenuItem* plItem = pmImpl->FindItem(axId))
    {
        plItem->amKey = rxKey;
        if (plItem->pmAction)
            plItem->pmAction->setShortcut(ToQtKeySequence(rxKey));
    }
}

KeyCode Menu::GetAccelKey(uint16_t axId) const
{
    MenuItem* plItem = pmImpl->FindItem(axId);
    return plItem ? plItem->amKey : KeyCode();
}

void Menu::PushSelectHdl(const Link& rxLink) { pmImpl->amSelect.Push(rxLink); }
void Menu::PopSelectHdl() { pmImpl->amSelect.Pop(); }
void Menu::ChangeSelectHdl(const Link& rxLink) { pmImpl->amSelect.Change(rxLink); }

const Link& Menu::GetSelectHdl() const { return pmImpl->amSelect.Top(); }

void Menu::PushActivateHdl(const Link& rxLink) { pmImpl->amActivate.Push(rxLink); }
void Menu::PopActivateHdl() { pmImpl->amActivate.Pop(); }
void Menu::ChangeActivateHdl(const Link& rxLink) { pmImpl->amActivate.Change(rxLink); }
void Menu::PushDeactivateHdl(const Link& rxLink) { pmImpl->amDeactivate.Push(rxLink); }
void Menu::PopDeactivateHdl() { pmImpl->amDeactivate.Pop(); }
void Menu::ChangeDeactivateHdl(const Link& rxLink) { pmImpl->amDeactivate.Change(rxLink); }
void Menu::PushHighlightHdl(const Link& rxLink) { pmImpl->amHighlight.Push(rxLink); }
void Menu::PopHighlightHdl() { pmImpl->amHighlight.Pop(); }
void Menu::ChangeHighlightHdl(const Link& rxLink) { pmImpl->amHighlight.Change(rxLink); }

bool Menu::IsMenuBar() const { return pmImpl->amBar; }

// Null for a menu that is not attached, or whose parent has been destroyed.
Menu* Menu::GetParentMenu() const { return pmImpl->amParentToken ? *pmImpl->amParentToken : nullptr; }

// Refuses items that open a popup, since choosing those only opens the popup.
bool Menu::SelectItem(uint16_t axId)
{
    MenuItem* plItem = pmImpl->FindItem(axId);
    if (!plItem || !plItem->amEnabled || plItem->pmPopup)
        return false;
    // Called by the program: a failing handler's exception goes to the caller.
    guiqt::Dispatch alDispatch(false);
    // Does the flip Qt makes on a real click, so RunSelect finds the action in the same state
    // either way.
    if ((plItem->amBits & MIB_AUTOCHECK) && plItem->pmAction)
        plItem->pmAction->setChecked(!plItem->pmAction->isChecked());
    pmImpl->RunSelect(axId, plItem->pmAction);
    return true;
}

MenuBar::MenuBar() : Menu(true) {}
MenuBar::~MenuBar() = default;

PopupMenu::PopupMenu() : Menu(false) {}
PopupMenu::~PopupMenu() = default;

void PopupMenu::SetText(const String& rxTitle)
{
    // Kept here so that GetText returns the title with its "~".
    GetMenuImpl()->amTitle = rxTitle;
    if (QMenu* plMenu = GetMenuImpl()->pmMenu)
        plMenu->setTitle(MnemonicToQ(rxTitle));
}

String PopupMenu::GetText() const { return GetMenuImpl()->amTitle; }

uint16_t PopupMenu::Execute(Window* pxWindow, const Point& rxPos)
{
    QMenu* plMenu = GetMenuImpl()->pmMenu;
    if (!plMenu)
        return 0;
    QPoint alPos = ToQ(rxPos);
    // Without a window the point is taken as screen pixels.
    if (QWidget* plOutput = OutputOf(pxWindow))
        alPos = plOutput->mapToGlobal(alPos);
    // exec runs its own event loop, in which a handler may destroy the menu. The guard turns null
    // then, and the chosen action, which may have gone with it, is not read.
    QPointer<QMenu> alGuard(plMenu);
    QAction* plChosen = plMenu->exec(alPos);
    return alGuard && plChosen ? uint16_t(plChosen->data().toInt()) : 0;
}

namespace guiqt
{
// Compares the address only, so it may be asked about a menu already deleted.
bool IsLiveMenu(const Menu* pxMenu) { return LiveMenus().count(pxMenu) != 0; }
} // namespace guiqt
