#pragma once
// Menus: a menu bar or a popup of items, each named by an id that is unique
// in its menu (ids are not positions). The handlers get the menu; the item
// chosen is its GetCurItemId. "~" in a text marks the mnemonic.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/Link.h"

#include <cstdint>

class PopupMenu;
class Window;
struct MenuImpl;

constexpr uint16_t MENU_APPEND = 0xFFFF;
constexpr uint16_t MENU_ITEM_NOTFOUND = 0xFFFF;

// Item bits.
using MenuItemBits = uint16_t;
constexpr MenuItemBits MIB_CHECKABLE = 0x0001;
constexpr MenuItemBits MIB_AUTOCHECK = 0x0002;
constexpr MenuItemBits MIB_HELP = 0x0004;     // the help entry of a bar

enum MenuItemType { MENUITEM_DONTKNOW, MENUITEM_STRING, MENUITEM_SEPARATOR };

class Menu
{
public:
    virtual ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Virtual operations in the library's order. Each calls the handler on
    // top of its stack; Select without a handler goes on to the menu above.
    virtual void Activate();
    virtual void Deactivate();
    virtual void Highlight();
    virtual void Select();
    virtual void RequestHelp();

    void InsertItem(uint16_t axId, const String& rxText, MenuItemBits axBits = 0, uint16_t axPos = MENU_APPEND);
    void InsertSeparator(uint16_t axPos = MENU_APPEND);
    void RemoveItem(uint16_t axPos);
    void Clear();
    uint16_t GetItemCount() const;
    uint16_t GetItemId(uint16_t axPos) const;
    uint16_t GetItemPos(uint16_t axId) const;
    MenuItemType GetItemType(uint16_t axPos) const;
    // The item being selected or highlighted.
    uint16_t GetCurItemId() const;

    // Unknown ids do nothing.
    void EnableItem(uint16_t axId, bool axEnable = true);
    bool IsItemEnabled(uint16_t axId) const;
    void CheckItem(uint16_t axId, bool axCheck = true);
    bool IsItemChecked(uint16_t axId) const;
    void SetItemText(uint16_t axId, const String& rxText);
    String GetItemText(uint16_t axId) const;
    // The popup is not owned; null removes it.
    void ChangePopupMenu(uint16_t axId, PopupMenu* pxPopup);
    void SetPopupMenu(uint16_t axId, PopupMenu* pxPopup) { ChangePopupMenu(axId, pxPopup); }
    PopupMenu* GetPopupMenu(uint16_t axId) const;
    // A disabled item's key does not fire.
    void ChangeAccelKey(uint16_t axId, const KeyCode& rxKey);
    KeyCode GetAccelKey(uint16_t axId) const;

    // Handler stacks; an empty link pushed clears the handler.
    void PushSelectHdl(const Link& rxLink);
    void PopSelectHdl();
    void ChangeSelectHdl(const Link& rxLink);
    const Link& GetSelectHdl() const;
    void PushActivateHdl(const Link& rxLink);
    void PopActivateHdl();
    void ChangeActivateHdl(const Link& rxLink);
    void PushDeactivateHdl(const Link& rxLink);
    void PopDeactivateHdl();
    void ChangeDeactivateHdl(const Link& rxLink);
    void PushHighlightHdl(const Link& rxLink);
    void PopHighlightHdl();
    void ChangeHighlightHdl(const Link& rxLink);

    bool IsMenuBar() const;
    // The menu whose item opens this one, or null.
    Menu* GetParentMenu() const;

    // Runs the user's choice of item axId as if it were clicked: nothing for a
    // disabled or unknown item. Answers whether the item was chosen.
    bool SelectItem(uint16_t axId);

    // The Qt side, for platform/gui itself.
    MenuImpl* GetMenuImpl() const { return pmImpl; }

protected:
    explicit Menu(bool axMenuBar);

private:
    MenuImpl* pmImpl;
};

class MenuBar : public Menu
{
public:
    MenuBar();
    ~MenuBar() override;
};

class PopupMenu : public Menu
{
public:
    PopupMenu();
    ~PopupMenu() override;
    void SetText(const String& rxTitle);
    String GetText() const;
    // Shows the popup at the point (pixels of the window's output area, of the
    // screen without window) until the user chooses; answers the chosen id, or 0.
    uint16_t Execute(Window* pxWindow, const Point& rxPos);
};
