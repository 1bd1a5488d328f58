/*
 * Keeps amEntries in step with the base list by position, so an index from the list finds the key,
 * text and state of its entry. The mark is the entry's bitmap, one of two drawn in the
 * constructor, so a toggle replaces the entry in the list. Clicks and SetCheck both end in
 * SetCheckAt, where the state changes and the change handler is called.
 */
#pragma once
// A list box whose entries carry a check mark drawn before their text, on
// the list's background. A click on the mark (x up to the right edge of the
// mark as the list draws it, at least the mark's width) toggles it; a click on
// the text only selects the entry.

#include "platform/base/String.h"
#include "platform/base/Bitmap.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Events.h"
#include "platform/gui/Link.h"
#include "platform/gui/Pen.h"
#include "platform/gui/VirtualDevice.h"

#include <algorithm>
#include <vector>

template <class ListBoxType>
class CheckListBox : public ListBoxType
{
public:
    static constexpr long MARK_SIZE = 14;

    CheckListBox(Window* pxParent, WinBits axStyle) : ListBoxType(pxParent, axStyle)
    {
        // Both marks take the list's background as it is now; a background set later does not
        // reach them.
        amUnchecked = DrawMark(false);
        amChecked = DrawMark(true);
    }
    ~CheckListBox() override = default;

    void SetChangeHdl(const Link& rxLink) { amChangeHdl = rxLink; }

    void InsertEntry(int axKey, const String& rxText, bool axChecked)
    {
        // The pairing by position needs the list to append, as push_back does. The change handler
        // is not called for a new entry.
        ListBoxType::InsertEntry(rxText, axChecked ? amChecked : amUnchecked);
        amEntries.push_back({axKey, rxText, axChecked});
    }
    void SetCheck(int axKey, bool axChecked)
    {
        // Goes through all entries, so a key used twice sets both; an unknown key changes nothing.
        for (size_t p = 0; p < amEntries.size(); ++p)
            if (amEntries[p].amKey == axKey)
                SetCheckAt(uint16_t(p), axChecked);
    }
    void SetCheckAt(uint16_t axPos, bool axChecked)
    {
        // An equal state returns early, so the handler hears real changes only.
        if (axPos >= amEntries.size() || amEntries[axPos].amChecked == axChecked)
            return;
        amEntries[axPos].amChecked = axChecked;
        ListBoxType::RemoveEntry(axPos);
        ListBoxType::InsertEntry(amEntries[axPos].amText, axChecked ? amChecked : amUnchecked, axPos);
        if (amChangeHdl.IsSet())
            amChangeHdl.Call(this);
    }
    bool IsChecked(int axKey) const
    {
        for (const Entry& rlEntry : amEntries)
            if (rlEntry.amKey == axKey)
                return rlEntry.amChecked;
        return false;
    }

    void MouseButtonDown(const MouseEvent& rxEvent) override
    {
        ListBoxType::MouseButtonDown(rxEvent);
        amPressed = ListBoxType::GetSelectEntryPos();
    }
    void MouseButtonUp(const MouseEvent& rxEvent) override
    {
        // Static, so shared by all lists of the same ListBoxType: a release that arrives while
        // another is being handled is dropped.
        static bool agInside = false;
        if (agInside)
            return;
        agInside = true;
        ListBoxType::MouseButtonUp(rxEvent);
        const uint16_t alPos = ListBoxType::GetSelectEntryPos();
        if (alPos < amEntries.size() && rxEvent.GetPosPixel().X() <= MarkRight(alPos))
        {
            SetCheckAt(alPos, !amEntries[alPos].amChecked);
            // The entry was taken out and put back, so it is selected again; the change handler
            // has already run by then.
            ListBoxType::SelectEntryPos(alPos);
        }
        agInside = false;
    }

private:
    struct Entry
    {
        int amKey;
        String amText;
        bool amChecked;
    };

    // The mark's last column in the list's output.
    long MarkRight(uint16_t axPos) const
    {
        const Rectangle alDrawn = ListBoxType::GetEntryBitmapRect(axPos);
        // A drawn right edge of 17 gives 17, one of 10 gives 14.
        return alDrawn.IsEmpty() ? MARK_SIZE : std::max(MARK_SIZE, alDrawn.Right());
    }

    Bitmap DrawMark(bool axChecked) const
    {
        const Color alGround = ListBoxType::GetBackgroundBrush().GetColor();
        VirtualDevice alDevice;
        alDevice.ChangeBackgroundBrush(Brush(alGround));
        alDevice.SetOutputSizePixel(Size(MARK_SIZE, MARK_SIZE));
        alDevice.ChangePen(Pen(Color(COL_BLACK), 0, PEN_SOLID));
        alDevice.ChangeFillInBrush(Brush(alGround, BRUSH_NULL));
        alDevice.DrawRect(Rectangle(Point(2, 2), Point(12, 12)));
        if (axChecked)
        {
            alDevice.DrawLine(Point(4, 7), Point(6, 10));
            alDevice.DrawLine(Point(6, 10), Point(10, 4));
        }
        return alDevice.GetBitmap(Point(0, 0), Size(MARK_SIZE, MARK_SIZE));
    }

    Bitmap amChecked;
    Bitmap amUnchecked;
    Link amChangeHdl;
    std::vector<Entry> amEntries;
    uint16_t amPressed = 0xFFFF;
};
