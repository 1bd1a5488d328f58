#pragma once
// The display windows that chart the three components of a colour
// difference over the samples of a series: three charts stacked on a grey
// plate at the right, the three numeric panels together at the top left
// (the first with the verdict), the zoom row below them. Every chart spans
// −zoom … +zoom. Prints panels and charts; copies the three charts as one
// bitmap.

#include "views/plot/GraphicsWindow.h"
#include "views/trend/SingleTrendNumericalWindow.h"
#include "views/trend/ZoomRowWindow.h"

#include <array>

class TrippleTrendWindow : public ZoomRowWindow
{
public:
    TrippleTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                       const String& rxTitle, int axFirst, int axSecond, int axThird,
                       boost::shared_ptr<OpenWindow> rxRecord);
    ~TrippleTrendWindow() override;

    void Resize() override;
    Size GetMinSize() const override { return Size(200, 150); }
    void UpdateView() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    SingleTrendNumericalWindow& GetPanel(int axRow) { return *pmPanels[size_t(axRow)]; }
    GraphicsWindow& GetChart(int axRow) { return *pmCharts[size_t(axRow)]; }

private:
    String TitleText() const;
    void SetZoomRanges() override;
    void InvalidateCanvases() override;
    // The three charts with the gaps between them.
    std::pair<Point, Size> CopiedArea() const override;

    static constexpr int16_t amMinWidth = 50;
    static constexpr int16_t amMinHeight = 40;
    static constexpr int16_t amPanelLines = 2;
    int16_t amPanelWidth = 0;
    SingleTrendNumericalWindow amFirstPanel;
    SingleTrendNumericalWindow amSecondPanel;
    SingleTrendNumericalWindow amThirdPanel;
    GraphicsWindow amFirstChart;
    GraphicsWindow amSecondChart;
    GraphicsWindow amThirdChart;
    std::array<SingleTrendNumericalWindow*, 3> pmPanels;
    std::array<GraphicsWindow*, 3> pmCharts;
};

// Display id 4: dL*, da*, db*.
class LabTrendWindow : public TrippleTrendWindow
{
public:
    LabTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                   boost::shared_ptr<OpenWindow> rxRecord);
    ~LabTrendWindow() override;
};

// Display id 5: dL*, dC*, dH*.
class LCHTrendWindow : public TrippleTrendWindow
{
public:
    LCHTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                   boost::shared_ptr<OpenWindow> rxRecord);
    ~LCHTrendWindow() override;
};

// Display id 6: dLqv, dAqv, dBqv.
class LABqvTrendWin : public TrippleTrendWindow
{
public:
    LABqvTrendWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                  boost::shared_ptr<OpenWindow> rxRecord);
    ~LABqvTrendWin() override;
};

// Display id 9: dLqv, dCqv, dHqv.
class LCHqvTrendWindow : public TrippleTrendWindow
{
public:
    LCHqvTrendWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                     const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord);
    ~LCHqvTrendWindow() override;
};
