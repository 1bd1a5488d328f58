#pragma once
// A colour patch: a child window filled with the sRGB colour of a measured
// value, with the value's certification status marked in a corner when the
// status display is on (statuses 1 and 2). Without a value, or set
// invalid, the patch shows the background crossed out.

#include "platform/gui/Window.h"
#include "platform/instrument/TPtMesswert.h"

class Farbmuster : public Window
{
public:
    // The four flags are kept for the callers; the patch does not use them.
    Farbmuster(const String& rxTitle, Window* pxParent, const Point& rxPos, const Size& rxSize, int axFlag1,
               int axFlag2, int axFlag3, int axFlag4);
    ~Farbmuster() override;

    void ZeigeTPtMesswert(const TPtMesswert& rxValue);
    // The patch is painted again later, or at once with axPaintNow.
    void SetToInvalid(bool axPaintNow);
    bool IsPatchValid() const { return amValid; }
    const Color& GetPatchColor() const { return amColor; }

    void SetAuditrixStatusVisible(bool axVisible);
    void SetAuditrixStatus(AuditrixStatus axStatus);

    void Refresh() { Invalidate(); }
    void Paint(const Rectangle& rxRect) override;
    // The patch on any device, over the area of that pixel size.
    void DrawPatch(OutputDevice& rxDevice, const Size& rxSize) const;

private:
    bool amValid = false;
    Color amColor;
    bool amStatusVisible = false;
    AuditrixStatus amStatus = AuditrixStatus0;
};
