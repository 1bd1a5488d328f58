#pragma once
// A status line of text items, each with an id, a width and an offset (the
// gap before it), placed left to right in the order of their positions.

#include "platform/gui/Window.h"

#include <vector>

constexpr uint16_t STATUSBAR_APPEND = 0xFFFF;
constexpr uint16_t STATUSBAR_ITEM_NOTFOUND = 0xFFFF;

// Alignment of an item's text.
constexpr uint16_t SIB_LEFT = 0;
constexpr uint16_t SIB_CENTER = 1;
constexpr uint16_t SIB_RIGHT = 2;

class StatusBar : public Window
{
public:
    StatusBar(Window* pxParent, WinBits axStyle = 0);
    ~StatusBar() override;
    void Resize() override;

    void InsertItem(uint16_t axId, long axWidth, uint16_t axAlign = SIB_LEFT, long axOffset = 0,
                    uint16_t axPos = STATUSBAR_APPEND);
    void RemoveItem(uint16_t axId);
    void Clear();
    uint16_t GetItemCount() const;
    uint16_t GetItemId(uint16_t axPos) const;
    uint16_t GetItemPos(uint16_t axId) const;
    // In the bar's output pixels; empty for an unknown id.
    Rectangle GetItemRect(uint16_t axId) const;
    void SetItemText(uint16_t axId, const String& rxText);
    String GetItemText(uint16_t axId) const;
    // Items are drawn only while shown.
    void ShowItems();
    void HideItems();
    bool AreItemsVisible() const { return amItemsVisible; }
    void SetAlign(uint16_t axAlign);
    uint16_t GetAlign() const { return amAlign; }

private:
    struct Item
    {
        uint16_t amId;
        long amWidth;
        uint16_t amAlign;
        long amOffset;
        String amText;
    };
    void Layout();
    Item* Find(uint16_t axId);

    std::vector<Item> amItems;
    bool amItemsVisible = true;
    uint16_t amAlign = SIB_LEFT;
};
