#pragma once
// The lower strip of the control panel: job or series mode, the display
// activation and presets, moves through the samples of the current series
// (buttons, a number entry and Ctrl keys), the current sample's designation
// (editable) and audit status, and the series and value information.

#include "ui/panel/NavigationStep.h"

#include "platform/gui/Accelerator.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedBitmap.h"
#include "platform/gui/Window.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBitmapButtonBar.h"

#include <boost/shared_ptr.hpp>

class MenuPresets;

class NavigationControl : public Window
{
public:
    enum ButtonId : uint16_t
    {
        JobModeButton = 0,
        SeriesModeButton = 1,
        DisplaysButton = 2,
        PresetsButton = 3,
        FirstButton = 100,
        PageBackButton = 101,
        PreviousButton = 102,
        LastButton = 103,
        PageForwardButton = 104,
        NextButton = 105,
    };

    explicit NavigationControl(Window* pxParent);
    ~NavigationControl() override;

    void Refresh();
    // The buttons anew for the rights of the user logged in now.
    void RebuildButtons();
    void UpdateSampleFields();
    void UpdateModeButtons();
    virtual void AcceleratorHdl(Accelerator& rxAccelerator);
    void Resize() override;

    // Runs one move on the open job; false when it did not move.
    bool Navigate(NavigationCommand axCommand);

    // For tests.
    TOBitmapButtonBar& GetModeBar() { return amModeBar; }
    TOBitmapButtonBar& GetBackBar() { return amBackBar; }
    TOBitmapButtonBar& GetForwardBar() { return amForwardBar; }
    Edit& GetSampleNumberField() { return amSampleNumber; }
    Edit& GetSampleNameField() { return amSampleName; }
    FixedBitmap& GetAuditIndicator() { return amAuditIndicator; }
    TOBitmapButton& GetSeriesInfoButton() { return amSeriesInfo; }
    TOBitmapButton& GetValueInfoButton() { return amValueInfo; }
    Accelerator& GetAccelerator() { return amKeys; }
    int32_t GetStep() const { return amStep; }
    long AcceleratorSelectHdl(void* pxAccelerator);
    // The context menu of the presets button; null without the button.
    MenuPresets* GetPresetsMenu() const { return pmPresetsMenu.get(); }

private:
    void CreateButtons();
    void AddFamilyButton(TOBitmapButtonBar& rxBar, uint16_t axId, uint32_t axImage, const String& rxBalloon);
    long ModeButtonHdl(void* pxButton);
    long MoveButtonHdl(void* pxButton);
    long SampleNumberHdl(void* pxEdit);
    long SampleNameHdl(void* pxEdit);
    long SeriesInfoHdl(void* pxButton);
    long ValueInfoHdl(void* pxButton);
    void AfterMove();
    void ShowAudit(int axStatus);
    void AttachPresetsMenu();
    long PresetsMenuActivateHdl(void* pxMenu);

    TextSegment amTexts;
    TOBitmapButtonBar amModeBar;
    TOBitmapButtonBar amBackBar;
    TOBitmapButtonBar amForwardBar;
    TOBitmapButton amSeriesInfo;
    TOBitmapButton amValueInfo;
    FixedBitmap amAuditIndicator;
    Bitmap amAudit1;
    Bitmap amAudit2;
    Edit amSampleNumber;
    Edit amSampleName;
    int32_t amStep = 0;
    Accelerator amKeys;
    boost::shared_ptr<MenuPresets> pmPresetsMenu;
    bool amBusy = false;
    // Set while the fields are filled, so that their modify handlers keep still.
    bool amFilling = false;
};
