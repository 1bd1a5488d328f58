#pragma once
// A list box whose entries the user drags out as text or as a file, onto
// which things are dropped, and within which an entry is dragged to another
// place. While anything is dragged over it, a line marks the gap where the
// drop would land, and the list scrolls when the pointer is at its upper or
// lower edge. What is dragged out and what a drop does are its owner's,
// through five links:
// - amDragTextLink (String* to fill): 1 when it filled the dragged text;
// - amDragFileLink (String* to fill): 1 when it filled the path of a file that
//   carries the entry; the list box deletes that file when the drag is over;
// - amQueryDropLink (DropEvent*): whether a drag from elsewhere may drop; while
//   it is not set, nothing is accepted;
// - amDropLink (DropEvent*): carries out a drop from elsewhere;
// - amInternalDropLink (DropEvent*): carries out a drop of the list box's own
//   drag; while it is not set, its own drags cannot be dropped on it.
// The answers of the drop links are taken by their low byte. When one of its
// own drags ends, dropped or not, the list box calls Select.

#include "platform/gui/DirEntry.h"
#include "platform/gui/DragServer.h"
#include "platform/gui/Events.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ScrollBar.h"
#include "platform/util/THDeleteFile.h"

#include <cstdint>
#include <memory>

template <class ListBoxType>
class BasicDragAndDropListBox : public ListBoxType
{
public:
    BasicDragAndDropListBox(Window* pxParent, WinBits axStyle) : ListBoxType(pxParent, axStyle | WB_HSCROLL) {}
    ~BasicDragAndDropListBox() override
    {
        // A drag still under way must not call into a list box that is gone.
        if (pmDragServer && amOwnDrag)
            Exchange::ChangeRequestHdl(Link());
    }

    void EnableDropTarget(bool axEnable)
    {
        amDropTarget = axEnable;
        this->EnableDrop(true);
    }

    // The gap a pixel position falls into, counted in entry indices from the
    // first visible entry: the upper half of an entry gives its own index,
    // the lower half the next one, below the last entry the entry count.
    uint16_t GetDropEntryPos(const Point& rxPos) const
    {
        uint16_t alPos = this->GetFirstVisibleEntryPos();
        const long alHeight = this->GetItemHeight();
        long alTop = 0;
        for (uint16_t alEntry = alPos; alEntry < this->GetEntryCount(); ++alEntry)
        {
            if (rxPos.Y() <= alTop + alHeight / 2)
                break;
            alTop += alHeight;
            ++alPos;
        }
        return alPos;
    }

    void MouseMove(const MouseEvent& rxEvent) override
    {
        if (amOwnDrag)
        {
            amDragPos = rxEvent.GetPosPixel();
            DropEvent alEvent(amDragPos, DROP_MOVE, false);
            QueryDrop(alEvent);
        }
        ListBoxType::MouseMove(rxEvent);
    }

    bool Drop(const DropEvent& rxEvent) override
    {
        const Link& rlLink = amOwnDrag ? amInternalDropLink : amDropLink;
        if (!rlLink.IsSet())
            return false;
        return LowByte(rlLink.Call(const_cast<DropEvent*>(&rxEvent)));
    }

    bool QueryDrop(DropEvent& rxEvent) override
    {
        if (!amDropTarget)
            return false;
        const long alHeight = this->GetItemHeight();
        const long alLineEnd = LineEnd(alHeight);
        EraseMarkers(alHeight, alLineEnd);
        if (!amQueryDropLink.IsSet() || rxEvent.IsLeaveWindow())
            return false;

        if (GetDropEntryPos(rxEvent.GetPosPixel()) == this->GetFirstVisibleEntryPos())
            this->Scroll(1);
        if (rxEvent.GetPosPixel().Y() > this->GetOutputSizePixel().Height() - 8)
            this->Scroll(0);

        const long alY = long(GetDropEntryPos(rxEvent.GetPosPixel()) - this->GetFirstVisibleEntryPos()) * alHeight;
        this->ChangePen(Pen(Color(0, 0, 0), 0, PEN_SOLID));
        this->DrawLine(Point(1, alY), Point(alLineEnd, alY));

        if (amOwnDrag)
            return amInternalDropLink.IsSet();
        return LowByte(amQueryDropLink.Call(&rxEvent));
    }

    bool StartDragAction(const MouseEvent*, const MouseEvent*, uint16_t& rxOptions, Region&) override
    {
        rxOptions = DRAG_MOVEABLE;
        bool alStarted = false;
        if (!pmDragServer)
            pmDragServer = std::make_unique<DragServer>();
        DragServer::Clear();
        if (amDragFileLink.IsSet())
        {
            DragServer::CopyRequest(FORMAT_FILE);
            DragServer::CopyRequest(FORMAT_FILELIST);
            alStarted = amOwnDrag = true;
        }
        if (amDragTextLink.IsSet())
        {
            DragServer::CopyRequest(FORMAT_STRING);
            alStarted = amOwnDrag = true;
        }
        Exchange::ChangeRequestHdl(Link(this, &BasicDragAndDropListBox::DragRequestHdl));
        return alStarted;
    }

    void EndDragAction(DropAction) override
    {
        if (pmDragServer)
            Exchange::ChangeRequestHdl(Link());
        DragServer::Clear();
        if (!amDragFileName.IsEmpty())
        {
            if (DirEntry(amDragFileName).Exists())
                THDeleteFile(amDragFileName);
            amDragFileName = String();
        }
        amOwnDrag = false;
        this->Select();
    }

    Link amDragTextLink;
    Link amDragFileLink;
    Link amQueryDropLink;
    Link amDropLink;
    Link amInternalDropLink;

protected:
    // Hands over the data of a format that a receiver asks for.
    long DragRequestHdl(void*)
    {
        const uint32_t alFormat = DragServer::GetRequestFormat();
        String alText;
        if (alFormat == FORMAT_STRING)
        {
            if (amDragTextLink.Call(&alText) == 1)
                DragServer::CopyString(alText);
        }
        else if (alFormat == FORMAT_FILE || alFormat == FORMAT_FILELIST)
        {
            if (amDragFileLink.Call(&alText) == 1)
            {
                DragServer::CopyFileA(alText);
                amDragFileName = alText;
            }
        }
        return 0;
    }

private:
    static bool LowByte(long axAnswer) { return (axAnswer & 0xFF) != 0; }

    // The right end of the marker line: short of a vertical scroll bar when
    // the entries are taller together than the list box.
    long LineEnd(long axHeight)
    {
        const Size alSize = this->GetSizePixel();
        long alEnd = alSize.Width() - 3;
        if (long(this->GetEntryCount()) * axHeight > alSize.Height())
        {
            ScrollBar alBar(this, WB_VERT);
            alBar.Hide();
            alEnd -= alBar.GetSizePixel().Width();
        }
        return alEnd;
    }

    // Paints over the marker in every visible gap.
    void EraseMarkers(long axHeight, long axLineEnd)
    {
        this->ChangePen(Pen(this->GetBackgroundBrush().GetColor(), 0, PEN_SOLID));
        const long alOutputHeight = this->GetOutputSizePixel().Height();
        long alY = 0;
        for (uint32_t alPos = this->GetFirstVisibleEntryPos(); alPos <= this->GetEntryCount() && alY < alOutputHeight;
             ++alPos)
        {
            this->DrawLine(Point(1, alY), Point(axLineEnd, alY));
            alY += axHeight;
        }
    }

    bool amOwnDrag = false;
    bool amDropTarget = false;
    String amDragFileName;
    Point amDragPos;
    std::unique_ptr<DragServer> pmDragServer;
};
