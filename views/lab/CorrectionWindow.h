#pragma once
// Display kind 0: in words, how the series' current sample deviates from
// its standard in chroma, lightness and hue, and what to change, in two
// framed lines naming two colour families.

#include "platform/gui/GUIplatte.h"
#include "views/base/MyMDIWindow.h"

class CorrectionWindow;

class KorrSubWin : public Window
{
public:
    explicit KorrSubWin(CorrectionWindow* pxOwner);
    ~KorrSubWin() override;

    void Paint(const Rectangle& rxRect) override;
    void Resize() override;
    // 800 logical units across the width, a larger printer font, no frames.
    void PrintTo(OutputDevice& rxPrinter, const Point& rxTopLeft, const Size& rxSize);
    void DrawOn(OutputDevice& rxDevice, const Point& rxOrigin);

private:
    CorrectionWindow* pmOwner;
    String amPassWord;
    String amFailWord;
    String amMarginalWord;
};

class CorrectionWindow : public MyMDIWindow
{
public:
    CorrectionWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                     const String& rxTitle, const boost::shared_ptr<OpenWindow>& rxRecord);
    ~CorrectionWindow() override;

    void Resize() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    Size GetMinSize() const override;
    void UpdateView() override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    KorrSubWin& GetPane() { return amPane; }

private:
    void SetTitleText();

    // Declared before the plate so that the plate goes first.
    KorrSubWin amPane;
    GUIplatte amPlate;
};
