#pragma once
// Display kind 0: in words, how the series' current sample deviates from
// its standard in chroma, lightness and hue, and what to change, in two
// framed lines naming two colour families.

#include "views/base/TextPane.h"
#include "views/base/TextPaneWindow.h"

class CorrectionWindow;

// Printed without the grey frames, its columns 5 units further left.
class KorrSubWin : public TextPane
{
public:
    explicit KorrSubWin(CorrectionWindow* pxOwner);
    ~KorrSubWin() override;

    void DrawOn(OutputDevice& rxDevice, const Point& rxOrigin);

protected:
    void Draw(OutputDevice& rxDevice, const Point& rxOrigin) override { DrawOn(rxDevice, rxOrigin); }

private:
    CorrectionWindow* pmOwner;
    String amPassWord;
    String amFailWord;
    String amMarginalWord;
};

class CorrectionWindow : public TextPaneWindow
{
public:
    CorrectionWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                     const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord);
    ~CorrectionWindow() override;

    KorrSubWin& GetPane() { return amPane; }

private:
    KorrSubWin amPane;
};
