#pragma once
// A list box that shows the full text of the entry under the mouse in a
// balloon beside it when the text does not fit into the list's width. A
// texter decides what the balloon says; "Tooltips"/"TooltipsAnzeigen" of the
// user settings (default 1, 0 off) switches every balloon off at once and is
// read anew at every mouse move.

#include "platform/gui/Application.h"
#include "platform/gui/Events.h"
#include "platform/gui/ListBox.h"
#include "platform/util/ui/FixedBalloonText.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

class BalloonTextInterface
{
public:
    virtual ~BalloonTextInterface();
    // The balloon's text for the entry whose text starts at axTextStart
    // pixels in the list; rxBalloon measures text. Empty: no balloon.
    virtual String GetBalloonText(ListBox& rxList, OutputDevice& rxBalloon, long axTextStart, uint16_t axEntry) = 0;
};

// The entry's own text when it does not fit into the list's width.
class DefaultBalloonTexter : public BalloonTextInterface
{
public:
    String GetBalloonText(ListBox& rxList, OutputDevice& rxBalloon, long axTextStart, uint16_t axEntry) override;
};

namespace balloontext
{
// "Tooltips"/"TooltipsAnzeigen" is not 0.
bool BalloonsOn();
// The balloon's background (pale yellow).
Color BalloonColor();
} // namespace balloontext

template <class ListBoxType>
class GenericBalloonTextListBox : public ListBoxType
{
public:
    // The style of the balloon window.
    static constexpr WinBits BalloonStyle = 256;
    // Pixels at the right and bottom edge taken by a scroll bar.
    static constexpr long ScrollBarMargin = 23;

    GenericBalloonTextListBox(Window* pxParent, const ResId& rxId)
        : ListBoxType(pxParent, rxId), amBalloon(pxParent, BalloonStyle)
    {
        Init();
    }
    GenericBalloonTextListBox(Window* pxParent, WinBits axStyle = 0)
        : ListBoxType(pxParent, axStyle), amBalloon(pxParent, BalloonStyle)
    {
        Init();
    }
    ~GenericBalloonTextListBox() override = default;

    void SetBalloonTextFunction(const boost::shared_ptr<BalloonTextInterface>& rxTexter)
    {
        if (rxTexter)
            amTexter = rxTexter;
    }

    void MouseMove(const MouseEvent& rxEvent) override
    {
        if (!balloontext::BalloonsOn() || (this->GetFlags() & LISTBOX_FLAG_TRACKING))
            return;
        const Point& rlPos = rxEvent.GetPosPixel();
        const Size alSize = this->GetSizePixel();
        Window* plParent = this->GetParent();
        if (rlPos.X() < 0 || rlPos.Y() < 0 || rlPos.X() >= alSize.Width() || rlPos.Y() >= alSize.Height() ||
            (plParent && !plParent->IsEnabled()))
        {
            HideBalloonText();
            amShownEntry = -1;
            this->ReleaseMouse();
        }
        else
        {
            const int32_t alEntry = GetNewItem(rxEvent);
            if (alEntry < 0)
                QuitBalloonText();
            else if (alEntry != amCurrentEntry)
            {
                const uint16_t alPos = uint16_t(alEntry);
                amBitmapWidth = int16_t(this->GetEntryBitmapSize(alPos).Width());
                const long alTextStart = (HasVerticalScrollbar() ? 16 : 0) + this->GetEntryOffset() + amBitmapWidth;
                const String alText = amTexter->GetBalloonText(*this, amBalloon, alTextStart, alPos);
                CreateBalloonText(alEntry, alText);
                const Size alTextSize = amBalloon.GetTextSize(alText);
                if (alText.Len() == 0)
                {
                    amShownEntry = amCurrentEntry;
                    HideBalloonText();
                }
                else
                    ShowBalloonText(alTextSize);
            }
        }
        ListBoxType::MouseMove(rxEvent);
    }

    void MouseButtonDown(const MouseEvent& rxEvent) override
    {
        HideBalloonText();
        ListBoxType::MouseButtonDown(rxEvent);
    }

protected:
    void Init()
    {
        amCurrentEntry = -1;
        amShownEntry = -1;
        amBitmapWidth = 0;
        amEntryTop = 0;
        amBalloon.ChangeFont(this->GetFont());
        amBalloon.Hide();
        amTexter = boost::make_shared<DefaultBalloonTexter>();
    }

    // The entry under the mouse, -1 over a scroll bar or below the entries.
    int32_t GetNewItem(const MouseEvent& rxEvent)
    {
        const Point& rlPos = rxEvent.GetPosPixel();
        const Size alSize = this->GetSizePixel();
        if (HasVerticalScrollbar() && alSize.Width() - rlPos.X() < ScrollBarMargin)
            return -1;
        if (this->HasHorizontalScrollBar() && alSize.Height() - rlPos.Y() < ScrollBarMargin)
            return -1;
        const long alHeight = this->GetItemHeight();
        amEntryTop = 0;
        for (uint16_t alPos = this->GetFirstVisibleEntryPos(); alPos < this->GetEntryCount(); ++alPos)
        {
            const long alTop = amEntryTop;
            amEntryTop = int16_t(alTop + alHeight);
            if (amEntryTop > rlPos.Y())
            {
                amEntryTop = int16_t(alTop);
                return alPos;
            }
        }
        return -1;
    }

    bool HasVerticalScrollbar() const
    {
        const long alLimit = this->GetSizePixel().Height() - 6;
        long alSum = 0;
        for (uint16_t alPos = this->GetFirstVisibleEntryPos(); alPos < this->GetEntryCount(); ++alPos)
        {
            alSum += this->GetItemHeight();
            if (alSum > alLimit)
                return true;
        }
        return false;
    }

    void CreateBalloonText(int32_t axEntry, const String& rxText)
    {
        amCurrentEntry = axEntry;
        amBalloon.SetBalloonText(String());
        amBalloon.Hide();
        Application::Reschedule();
        amBalloon.SetBalloonText(rxText);
        amBalloon.ChangeBackgroundBrush(Brush(balloontext::BalloonColor()));
        amBalloon.ChangeFont(this->GetFont());
    }

    void ShowBalloonText(const Size& rxTextSize)
    {
        if (!balloontext::BalloonsOn())
            return;
        if (amShownEntry != -1 && amShownEntry == amCurrentEntry)
            return;
        const Point alListPos = this->GetPosPixel();
        const Point alPos(alListPos.X() + this->GetEntryOffset() + amBitmapWidth, alListPos.Y() + amEntryTop + 6);
        amBalloon.SetPosSizePixel(alPos, Size(rxTextSize.Width() + 4, rxTextSize.Height()));
        amBalloon.ToTop(TOTOP_NOGRABFOCUS);
        amBalloon.Show();
        for (int i = 0; i < 10; ++i)
            Application::Reschedule();
        amBalloon.Invalidate();
        amShownEntry = amCurrentEntry;
        this->CaptureMouse();
    }

    void HideBalloonText()
    {
        amBalloon.SetBalloonText(String());
        amBalloon.Hide();
        amCurrentEntry = -1;
        Application::Reschedule();
    }

    void QuitBalloonText()
    {
        HideBalloonText();
        amShownEntry = -1;
        this->ReleaseMouse();
    }

    boost::shared_ptr<BalloonTextInterface> amTexter;
    int32_t amCurrentEntry = -1;
    int16_t amBitmapWidth = 0;
    int16_t amEntryTop = 0;
    int32_t amShownEntry = -1;
    FixedBalloonText amBalloon;
};
