#pragma once
// The display windows whose panes stand on one plate: the window's own
// texts (titles, labels) are drawn on the window and, where the plate
// covers them, by the plate, each from the same drawing.

#include "views/base/LabelledPlate.h"
#include "views/base/MyMDIWindow.h"

class FramedPaneWindow : public MyMDIWindow
{
public:
    ~FramedPaneWindow() override;

    void Paint(const Rectangle& rxRect) override;

    // The window's texts, drawn shifted by rxOffset.
    virtual void DrawLabels(OutputDevice& rxDevice, const Point& rxOffset) = 0;

    int GetValueType() const { return amValueType; }
    GUIplatte& GetPlate() { return amPlate; }
    const GUIplatte& GetPlate() const { return amPlate; }

protected:
    FramedPaneWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID,
                     const String& rxTitle, int axValueType, boost::shared_ptr<OpenWindow> rxRecord);

    int amValueType;
    LabelledPlate amPlate;
};
