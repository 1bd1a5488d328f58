#pragma once
// The base of every display window: an MDI child of the main window bound to
// one series of the open job through its placement record. It writes its
// placement back into the record (relative to the MDI area, so a window
// reopened from its record stands where it stood), keeps its zoom, the
// nine drawing colours its panes read, and takes measured colours dropped
// on it into the open job.

#include "platform/base/Color.h"
#include "platform/base/String.h"
#include "platform/gui/MDIWindow.h"
#include "views/base/ZoomSteps.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>

class MDIApplication;
class MyPrinter;
class OpenWindow;
class OutputDevice;
class Serie;

class MyMDIWindow : public MDIWindow
{
public:
    // The MDI child style every display window is built with (the window
    // library's style bits, passed on as they stand).
    static constexpr WinBits DisplayStyle = 0x100;

    MyMDIWindow(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
                boost::shared_ptr<OpenWindow> rxRecord, WinBits axStyle = DisplayStyle);
    ~MyMDIWindow() override;

    void Resize() override;
    void Move() override;
    bool Drop(const DropEvent& rxEvent) override;
    bool QueryDrop(DropEvent& rxEvent) override;
    void Activate() override;
    bool Close() override;

    virtual Size GetMinSize() const = 0;
    virtual void UpdateView() = 0;
    virtual void CurrentSampleChanged(int axSamplePos);
    // Draws the content into that rectangle of the device.
    virtual void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize);
    virtual void Copy(int axMode, int axOption);
    virtual bool CanCopy(int axMode) const;
    virtual void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) = 0;

    MDIApplication* GetApplication() const { return pmApplication; }
    uint32_t GetDisplayID() const { return amDisplayID; }
    String GetKindTitle() const { return amKindTitle; }
    boost::shared_ptr<Serie> GetSerie() const { return pmSerie; }
    boost::shared_ptr<OpenWindow> GetOpenWindow() const { return pmRecord; }
    void SetOpenWindow(const boost::shared_ptr<OpenWindow>& rxRecord);
    void StorePlacement();
    void StoreSize();
    // A window that its record never placed, or that has no record, gets
    // the size its content needs, so that it does not open as a title bar.
    void SizeWhenUnplaced();

    float GetScale() const { return amZoom.Get(); }
    void SetScale(float axValue);
    void ScaleDown();
    void ScaleUp();

    void SetScreenColors();
    void SetPrinterColors(uint16_t axColorCount);
    void SetDragSource(bool axOn) { amDragSource = axOn; }
    bool IsDragSource() const { return amDragSource; }

    int32_t GetSeriePos() const;
    void SetSeriePos(int32_t axPos);
    void SetSerie(const boost::shared_ptr<Serie>& rxSerie);

    Color GetBackgroundColor() const { return amPalette[0]; }
    Color GetPassColor() const { return amPalette[1]; }
    Color GetFailColor() const { return amPalette[2]; }
    Color GetMarginalColor() const { return amPalette[3]; }
    Color GetToleranceColor() const { return amPalette[4]; }
    Color GetMarginalToleranceColor() const { return amPalette[5]; }
    Color GetPassTextColor() const { return amPalette[6]; }
    Color GetFailTextColor() const { return amPalette[7]; }
    Color GetMarginalTextColor() const { return amPalette[8]; }

private:
    void PlaceFromRecord();
    void BindSerie(const boost::shared_ptr<Serie>& rxSerie);
    // The offset of the MDI area in the parent's output area.
    Point AreaOrigin() const;

    MDIApplication* pmApplication;
    uint32_t amDisplayID;
    String amKindTitle;
    boost::shared_ptr<Serie> pmSerie;
    ZoomSteps amZoom;
    std::array<Color, 9> amPalette;
    boost::shared_ptr<OpenWindow> pmRecord;
    bool amDragSource = false;
};
