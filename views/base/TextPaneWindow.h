#pragma once
// A display window that shows one text pane on a grey plate: the pane is
// repainted on every model change, current-sample change and resize, and
// printed into the page rectangle. The title is the series' name, the kind
// title and the kind's suffix. A window lower than its plate scrolls it.

#include "platform/gui/GUIplatte.h"
#include "platform/gui/ScrollBar.h"
#include "views/base/MyMDIWindow.h"

class TextPane;

class TextPaneWindow : public MyMDIWindow
{
public:
    TextPaneWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                   const boost::shared_ptr<OpenWindow>& rxRecord, long axMinSizeMargin);
    ~TextPaneWindow() override;

    void Resize() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    // The plate and the margin around it.
    Size GetMinSize() const override;
    void UpdateView() override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;
    void SetTitleText();
    ScrollBar& GetScrollBar() { return amScroll; }

protected:
    // Lays the pane out on the plate; the derived window calls it once its pane is built.
    void ShowPane(TextPane& rxPane, const Size& rxPlateSize);
    virtual String GetTitleSuffix(const Serie&) const { return String(); }

private:
    void PlaceScrolled();
    long ScrollHdl(void*);

    GUIplatte amPlate;
    ScrollBar amScroll;
    TextPane* pmPane = nullptr;
    long amMinSizeMargin;
    Point amPlateAt;
    Point amPaneAt;
};
