#pragma once
// Display kind 1: the statistics of a series' filter window against its
// standard, on one text pane over a grey plate. The numbers are computed
// anew on every paint.

#include "platform/gui/GUIplatte.h"
#include "views/base/MyMDIWindow.h"

class StatisticalWindow;

class StatisticalSubWindow : public Window
{
public:
    explicit StatisticalSubWindow(StatisticalWindow* pxOwner);
    ~StatisticalSubWindow() override;

    void Paint(const Rectangle& rxRect) override;
    void Resize() override;
    // 800 logical units across the width, a larger printer font, no bands.
    void PrintTo(OutputDevice& rxPrinter, const Point& rxTopLeft, const Size& rxSize);
    void DrawStatistics(OutputDevice& rxDevice, const Point& rxOrigin);

private:
    StatisticalWindow* pmOwner;
};

class StatisticalWindow : public MyMDIWindow
{
public:
    StatisticalWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                      const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord);
    ~StatisticalWindow() override;

    void Resize() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    Size GetMinSize() const override;
    void UpdateView() override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;
    void SetTitleText();

    StatisticalSubWindow& GetPane() { return amPane; }

private:
    // Declared before the plate so that the plate goes first.
    StatisticalSubWindow amPane;
    GUIplatte amPlate;
};
