#pragma once
// Display kind 1: the statistics of a series' filter window against its
// standard, on one text pane over a grey plate. The numbers are computed
// anew on every paint.

#include "views/base/TextPane.h"
#include "views/base/TextPaneWindow.h"

class StatisticalWindow;

// Printed without the grey bands and with single line spacing.
class StatisticalSubWindow : public TextPane
{
public:
    explicit StatisticalSubWindow(StatisticalWindow* pxOwner);
    ~StatisticalSubWindow() override;

    void DrawStatistics(OutputDevice& rxDevice, const Point& rxOrigin);

protected:
    void Draw(OutputDevice& rxDevice, const Point& rxOrigin) override { DrawStatistics(rxDevice, rxOrigin); }

private:
    StatisticalWindow* pmOwner;
};

// The title names the tolerance's colour-difference formula.
class StatisticalWindow : public TextPaneWindow
{
public:
    StatisticalWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                      const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord);
    ~StatisticalWindow() override;

    StatisticalSubWindow& GetPane() { return amPane; }

protected:
    String GetTitleSuffix(const Serie& rxSerie) const override;

private:
    StatisticalSubWindow amPane;
};
