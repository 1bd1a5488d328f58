#pragma once
// Display kind 7: the dye strength of a series' samples relative to its
// standard. The numeric pane and the substrate in use stand at the left,
// the trend chart of the strength deviations on a plate at the right, the
// zoom row at the bottom left. Prints pane and chart; copies nothing.

#include "platform/gui/FixedText.h"
#include "platform/gui/GUIplatte.h"
#include "platform/util/TextSegment.h"
#include "views/base/MyMDIWindow.h"
#include "views/plot/GraphicsWindow.h"
#include "views/strength/NumericalKSWindow.h"
#include "views/trend/TrendZoomRow.h"

class KSGraphicalTrendWin : public MyMDIWindow
{
public:
    static constexpr uint32_t DisplayID = 7;

    KSGraphicalTrendWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                        const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord);
    ~KSGraphicalTrendWin() override;

    void Resize() override;
    Size GetMinSize() const override { return Size(200, 120); }
    void UpdateView() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    long UpZoomClicked(void*);
    long DownZoomClicked(void*);

    NumericalKSWindow& GetPane() { return amPane; }
    GraphicsWindow& GetChart() { return amChart; }
    FixedText& GetSubstrateLabel() { return amSubstrate; }
    TrendZoomRow& GetZoomRow() { return amZoomRow; }
    GUIplatte& GetPlate() { return amPlate; }
    const Size& GetPaneSize() const { return amPaneSize; }

private:
    String TitleText() const;
    void SetSubstrateLabel();
    // ±zoom × 10 percent around 100 %, never below 0 %.
    void SetChartRange();

    static constexpr long amMinExtent = 50;
    TextSegment amTexts;
    Size amPaneSize;
    TrendZoomRow amZoomRow;
    GraphicsWindow amChart;
    NumericalKSWindow amPane;
    FixedText amSubstrate;
    GUIplatte amPlate;
};
