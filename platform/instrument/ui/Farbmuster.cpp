/*
 * Keeps a validity flag, a colour and a status, and draws the patch from them. The setters change
 * this state and invalidate the window; the drawing itself is in DrawPatch, which Paint calls with
 * the window as device.
 */
#include "platform/instrument/ui/Farbmuster.h"

#include "platform/colour/ColorConverter.h"

namespace
{
constexpr long cgMarkSize = 10;
} // namespace

Farbmuster::Farbmuster(const String& rxTitle, Window* pxParent, const Point& rxPos, const Size& rxSize, int, int,
                       int, int)
    : Window(pxParent)
{
    SetText(rxTitle);
    SetPosSizePixel(rxPos, rxSize);
}

Farbmuster::~Farbmuster() = default;

void Farbmuster::ZeigeTPtMesswert(const TPtMesswert& rxValue)
{
    amValid = rxValue.IsValid();
    // An invalid value leaves the former colour in amColor, so amValid has to be checked before
    // that colour is used, as DrawPatch does.
    if (amValid)
        amColor = ColorConverter::ToColor(rxValue.GetLab());
    Invalidate();
}

void Farbmuster::SetToInvalid(bool axPaintNow)
{
    amValid = false;
    Invalidate();
    if (axPaintNow)
        Update();
}

void Farbmuster::SetAuditrixStatusVisible(bool axVisible)
{
    amStatusVisible = axVisible;
    Invalidate();
}

void Farbmuster::SetAuditrixStatus(AuditrixStatus axStatus)
{
    amStatus = axStatus;
    Invalidate();
}

void Farbmuster::Paint(const Rectangle&) { DrawPatch(*this, GetOutputSizePixel()); }

void Farbmuster::DrawPatch(OutputDevice& rxDevice, const Size& rxSize) const
{
    const Rectangle alArea(Point(0, 0), rxSize);
    // The device belongs to the caller, so its pen and brush are kept here and put back at the
    // end.
    const Pen alOldPen = rxDevice.ChangePen(Pen(Color(COL_BLACK)));
    const Brush alOldBrush = rxDevice.ChangeFillInBrush(amValid ? Brush(amColor) : rxDevice.GetBackgroundBrush());
    rxDevice.DrawRect(alArea);
    if (!amValid)
    {
        rxDevice.DrawLine(alArea.TopLeft(), alArea.BottomRight());
        rxDevice.DrawLine(Point(alArea.Right(), alArea.Top()), Point(alArea.Left(), alArea.Bottom()));
    }
    else if (amStatusVisible && (amStatus == AuditrixStatus1 || amStatus == AuditrixStatus2))
    {
        // A white mark for status 1, a black one for status 2, in the top right corner.
        rxDevice.ChangeFillInBrush(Brush(Color(amStatus == AuditrixStatus1 ? COL_WHITE : COL_BLACK)));
        // For a patch 48 pixels wide alRight is 47, and the mark runs from (37, 0) to (47, 10).
        const long alRight = rxSize.Width() - 1;
        rxDevice.DrawRect(Rectangle(Point(alRight - cgMarkSize, 0), Point(alRight, cgMarkSize)));
    }
    rxDevice.ChangeFillInBrush(alOldBrush);
    rxDevice.ChangePen(alOldPen);
}
