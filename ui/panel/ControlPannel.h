#pragma once
// The strip of large buttons across the top of the main window: job,
// sample, view and tool commands, the instrument's state on its button, the
// navigation bar in the lower half and the logo at the right end. It keeps
// the status items 2 to 5 of the main window up to date.

#include "ui/panel/NavigationControl.h"

#include "platform/gui/FixedBitmap.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Window.h"
#include "platform/util/AbstractModel.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBitmapButtonBar.h"

class ControlPanelModel;

class ControlPannel : public Window, public AbstractView
{
public:
    ControlPannel(Window* pxParent, ControlPanelModel& rxModel);
    ~ControlPannel() override;

    void Refresh();
    void ModelChanged(const std::string& rxHint) override;
    void UpdateSampleInfo();
    void RebuildButtons();
    NavigationControl& GetNavigationControl() { return amNavigation; }
    void Resize() override;
    String GetFilterText() const;

    // For tests.
    TOBitmapButton* SearchButton(uint16_t axId) const;
    TOBitmapButtonBar& GetBar(int axIndex);
    PopupMenu& GetRecentJobsMenu() { return amRecentJobs; }

private:
    void CreateButtons();
    void AddPanelButton(TOBitmapButtonBar& rxBar, uint16_t axId, uint32_t axImage, const String& rxBalloon);
    void SetFamily(TOBitmapButton& rxButton, uint32_t axImage, int axAuditStatus);
    void ShowQuickCompareImage(TOBitmapButton& rxButton, bool axOn);
    long ButtonHdl(void* pxButton);
    void EnableButton(uint16_t axId, bool axEnable);
    ControlPanelModel& GetPanelModel();

    PopupMenu amRecentJobs;
    TextSegment amTexts;
    TOBitmapButtonBar amJobBar;
    TOBitmapButtonBar amSampleBar;
    TOBitmapButtonBar amViewBar;
    TOBitmapButtonBar amToolsBar;
    NavigationControl amNavigation;
    FixedBitmap amLogo;
};
