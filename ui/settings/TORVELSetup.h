#pragma once
// The measuring-device setup: the instrument library's colour system, mean
// count, calibration, automatic assignment and measuring at the instrument,
// the two test illuminants, the default measuring condition and the
// language. Execute shows the current values and, on OK, writes them all
// back; a new language asks whether to restart.

#include "platform/base/RegisterTopWindow.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"

#include <memory>
#include <vector>

class IlluminantListBox;
class NumEditor;
class SpmSetVisual;

class TORVELSetup : public ModalDialog, public RegisterTopWindow
{
public:
    // axEditorOption goes to the measuring-condition editor as its last argument.
    TORVELSetup(Window* pxParent, bool axEditorOption);
    ~TORVELSetup() override;

    // True after OK, with every value written; false after Cancel, nothing written.
    bool Execute();
    long OkHdl(void*);
    long CancelHdl(void*);

    // Set when the language changed and the user agreed to restart.
    bool amRestartRequested = false;

    // For tests.
    SpmSetVisual& GetConditionEditor() { return *pmCondition; }
    NumEditor& GetMeanCount() { return *pmMeanCount; }
    ListBox& GetLanguageList() { return amLanguage; }
    ListBox& GetColorSystemList() { return amColorSystem; }
    ListBox& GetCalibrationList() { return amCalibration; }
    CheckBox& GetMeasureAtInstrumentBox() { return amMeasureAtInstrument; }
    CheckBox& GetAutoAssignmentBox() { return amAutoAssignment; }
    IlluminantListBox& GetIlluminantList(int axList) { return axList == 0 ? *pmIllum1 : *pmIllum2; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    FixedText& AddLabel(const String& rxText, const Point& rxPos, const Size& rxSize);
    void Store();

    TextSegment amTexts{String("TORVELSetup")};
    std::unique_ptr<SpmSetVisual> pmCondition;
    std::unique_ptr<NumEditor> pmMeanCount;
    ListBox amLanguage;
    ListBox amColorSystem;
    ListBox amCalibration;
    CheckBox amMeasureAtInstrument;
    CheckBox amAutoAssignment;
    std::vector<std::unique_ptr<FixedText>> pmLabels;
    std::unique_ptr<IlluminantListBox> pmIllum1;
    std::unique_ptr<IlluminantListBox> pmIllum2;
    TOBottomBitmapButtonBar amBottomBar;
    uint16_t amLanguageShown = LISTBOX_ENTRY_NOTFOUND;
};
