#pragma once
// The display windows with a zoom row: the zoom label and its two buttons at
// the bottom left, the canvases on a grey plate, and the canvases' area
// copied as a bitmap. The up button zooms in, the down button out.

#include "platform/gui/GUIplatte.h"
#include "views/base/MyMDIWindow.h"
#include "views/trend/TrendZoomRow.h"

#include <utility>

class ZoomRowWindow : public MyMDIWindow
{
public:
    ~ZoomRowWindow() override;

    // Mode 2: the canvases as a bitmap; the option is not used.
    void Copy(int axMode, int axOption) override;
    bool CanCopy(int axMode) const override { return axMode == 2; }

    long UpZoomClicked(void*);
    long DownZoomClicked(void*);

    TrendZoomRow& GetZoomRow() { return amZoomRow; }
    GUIplatte& GetPlate() { return amPlate; }

protected:
    ZoomRowWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                  boost::shared_ptr<OpenWindow> rxRecord);

    // The canvases' ranges from the zoom.
    virtual void SetZoomRanges() = 0;
    virtual void InvalidateCanvases() = 0;
    // The window's area that mode 2 copies: its top left and size.
    virtual std::pair<Point, Size> CopiedArea() const = 0;

    TrendZoomRow amZoomRow;
    GUIplatte amPlate;

private:
    long Zoomed();
};
