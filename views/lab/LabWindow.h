#pragma once
// Display kinds 11 (Lab), 12 (LABqv) and 13 (Lab at equal strength): the
// series in an a*b* plane with a lightness bar beside it on a grey plate,
// the current sample's differences at the left, the values of standard and
// sample with their colour patches at the right, the zoom row below the
// differences. Prints all four panes; copies plane and bar as a bitmap.

#include "views/lab/LabValuePanes.h"
#include "views/plot/GraphicsWindow.h"
#include "views/trend/ZoomRowWindow.h"

class LabWindow : public ZoomRowWindow
{
public:
    // The value type is 8 (Lab), 21 (LABqv) or 23 (equal strength).
    LabWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
              int axValueType, boost::shared_ptr<OpenWindow> rxRecord);
    ~LabWindow() override;

    void Resize() override;
    Size GetMinSize() const override { return Size(560, 220); }
    void UpdateView() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    deltaWin& GetDifferencePane() { return amDifferences; }
    absWin& GetAbsolutePane() { return amAbsolutes; }
    GraphicsWindow& GetBar() { return amBar; }
    GraphicsWindow& GetPlane() { return amPlane; }
    int16_t GetPaneWidth() const { return amPaneWidth; }

    // The value types of bar and plane for a window value type.
    static int BarValueType(int axValueType);
    static int PlaneValueType(int axValueType);

private:
    String TitleText() const;
    void BindSerie();
    // Both axes of the plane and the bar from −zoom to +zoom.
    void SetZoomRanges() override;
    void InvalidateCanvases() override;
    // Plane and bar.
    std::pair<Point, Size> CopiedArea() const override;

    static constexpr int16_t amBarWidth = 70;
    static constexpr int16_t amMinSide = 150;
    static constexpr int16_t amPlaneExtra = 10;
    static constexpr int16_t amPaneLines = 8;
    int16_t amPaneWidth = 0;
    deltaWin amDifferences;
    absWin amAbsolutes;
    GraphicsWindow amBar;
    GraphicsWindow amPlane;
};
