#pragma once
// The display windows that chart one value over the samples of a series:
// the colour difference (display id 3, the job's default display) and the
// density difference (8). The numeric panel stands at the left, the chart on
// a grey plate at the right, the zoom row at the bottom left, and for
// density the list of filters below the panel. Prints panel and chart side
// by side; copies the chart as a bitmap.

#include "platform/gui/ListBox.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"
#include "views/plot/GraphicsWindow.h"
#include "views/trend/SingleTrendNumericalWindow.h"
#include "views/trend/ZoomRowWindow.h"

class SingleTrendWindow : public ZoomRowWindow
{
public:
    SingleTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                      const String& rxTitle, int axValueType, boost::shared_ptr<OpenWindow> rxRecord);
    ~SingleTrendWindow() override;

    void Resize() override;
    Size GetMinSize() const override { return Size(100, 40); }
    void UpdateView() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    long DensityFilterSelected(void*);

    SingleTrendNumericalWindow& GetPanel() { return amPanel; }
    GraphicsWindow& GetChart() { return amChart; }
    ListBox& GetFilterList() { return amFilterList; }

private:
    String TitleText() const;
    void SelectFilterEntry();
    // The chart's range from the zoom: 0 … zoom, density −zoom … zoom.
    void SetZoomRanges() override;
    void InvalidateCanvases() override;
    // The chart.
    std::pair<Point, Size> CopiedArea() const override;

    static constexpr int16_t amMinExtent = 50;
    int amValueType;
    int16_t amPanelWidth = 0;
    int16_t amPanelLines;
    SingleTrendNumericalWindow amPanel;
    GraphicsWindow amChart;
    GenericBalloonTextListBox<ListBox> amFilterList;
};

// Display id 3: the colour difference in the formula of the series' tolerance.
class dETrendWindow : public SingleTrendWindow
{
public:
    dETrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                  boost::shared_ptr<OpenWindow> rxRecord);
    ~dETrendWindow() override;
};

// Display id 8: the density difference in the series' density filter.
class DensityTrendWindow : public SingleTrendWindow
{
public:
    DensityTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                       const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord);
    ~DensityTrendWindow() override;
};

// The colour difference at the standard's colour strength; no display id builds it.
class dETrendEqualStrengthWindow : public SingleTrendWindow
{
public:
    dETrendEqualStrengthWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                               const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord);
    ~dETrendEqualStrengthWindow() override;
};
