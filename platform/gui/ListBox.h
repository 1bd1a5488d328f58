#pragma once
// Lists of text entries, each with an optional bitmap: a plain list, or a
// drop-down list with the style WB_DROPDOWN. Select and DoubleClick run on
// the user's choice (not on the program's) and call their handlers.

#include "platform/base/Bitmap.h"
#include "platform/gui/Control.h"

constexpr uint16_t LISTBOX_APPEND = 0xFFFF;
constexpr uint16_t LISTBOX_ENTRY_NOTFOUND = 0xFFFF;
// Flag word: the user holds a mouse button in the list.
constexpr uint32_t LISTBOX_FLAG_TRACKING = 0x1000;

class ListBox : public Control
{
public:
    ListBox(Window* pxParent, WinBits axStyle = 0);
    ListBox(Window* pxParent, const ResId& rxId);
    ~ListBox() override;

    virtual void Select();
    virtual void DoubleClick();
    void ChangeSelectHdl(const Link& rxLink) { amSelectHdl = rxLink; }
    void SetSelectHdl(const Link& rxLink) { amSelectHdl = rxLink; }
    const Link& GetSelectHdl() const { return amSelectHdl; }
    void ChangeDoubleClickHdl(const Link& rxLink) { amDoubleClickHdl = rxLink; }
    void SetDoubleClickHdl(const Link& rxLink) { amDoubleClickHdl = rxLink; }
    const Link& GetDoubleClickHdl() const { return amDoubleClickHdl; }

    // Answer the position the entry got.
    uint16_t InsertEntry(const String& rxText, uint16_t axPos = LISTBOX_APPEND);
    uint16_t InsertEntry(const String& rxText, const Bitmap& rxBitmap, uint16_t axPos = LISTBOX_APPEND);
    void RemoveEntry(uint16_t axPos);
    void RemoveEntry(const String& rxText);
    void Clear();
    uint16_t GetEntryCount() const;
    String GetEntry(uint16_t axPos) const;
    uint16_t GetEntryPos(const String& rxText) const;
    Bitmap GetEntryBitmap(uint16_t axPos) const;
    Size GetEntryBitmapSize(uint16_t axPos) const;
    // Where the entry's bitmap stands in the list's output, as drawn; empty
    // for an entry without one or not in a list of lines.
    Rectangle GetEntryBitmapRect(uint16_t axPos) const;

    void SelectEntryPos(uint16_t axPos, bool axSelect = true);
    void SelectEntry(const String& rxText, bool axSelect = true);
    void SetNoSelection();
    uint16_t GetSelectEntryCount() const;
    // The n-th selected entry, LISTBOX_ENTRY_NOTFOUND when there is none.
    uint16_t GetSelectEntryPos(uint16_t axIndex = 0) const;
    String GetSelectEntry(uint16_t axIndex = 0) const;
    bool IsEntryPosSelected(uint16_t axPos) const;

    uint16_t GetFirstVisibleEntryPos() const;
    uint16_t GetTopEntry() const { return GetFirstVisibleEntryPos(); }
    void SetTopEntry(uint16_t axPos);
    // The height of one entry in pixels.
    uint16_t GetItemHeight() const;
    // One entry: 0 towards the last, 1 towards the first.
    void Scroll(uint16_t axDirection);
    // Pixels from the list's left edge to an entry's bitmap or text.
    uint16_t GetEntryOffset() const;
    uint32_t GetFlags() const;
    bool HasHorizontalScrollBar() const;
    bool IsDropDown() const;

protected:
    ListBox(Window* pxParent, WinBits axStyle, ImplFactory axFactory);
    ListBox(Window* pxParent, const ResId& rxId, const char* pxKind, ImplFactory axFactory);

private:
    void Connect();
    Link amSelectHdl;
    Link amDoubleClickHdl;
    bool amProgrammatic = false;
};

// A list in which the user selects several entries.
class MultiListBox : public ListBox
{
public:
    MultiListBox(Window* pxParent, WinBits axStyle = 0);
    MultiListBox(Window* pxParent, const ResId& rxId);
    ~MultiListBox() override;
};
