#pragma once
// Display kind 39: the reflectance curves of a series on a grey plate. Prints
// the curves 800 units wide; copies the curve pane as a bitmap.

#include "platform/gui/GUIplatte.h"
#include "views/base/MyMDIWindow.h"
#include "views/spectral/RemSbWin.h"

class ReflectanceWindow : public MyMDIWindow
{
public:
    static constexpr uint32_t DisplayID = 39;

    ReflectanceWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                      const String& rxTitle, boost::shared_ptr<OpenWindow> rxRecord);
    ~ReflectanceWindow() override;

    void Paint(const Rectangle&) override {}
    void Resize() override;
    Size GetMinSize() const override { return Size(300, 120); }
    void UpdateView() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    // Mode 2: the curve pane as a bitmap; the option is not used.
    void Copy(int axMode, int axOption) override;
    bool CanCopy(int axMode) const override { return axMode == 2; }
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    RemSbWin& GetPane() { return amPane; }
    GUIplatte& GetPlate() { return amPlate; }

private:
    String TitleText() const;

    static constexpr long amMargin = 5;
    RemSbWin amPane;
    GUIplatte amPlate;
};
