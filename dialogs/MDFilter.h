#pragma once
// The measurement filter dialog: which samples of each series the display
// windows show. It edits a copy of the open job's settings and hands the
// copy to the model on OK; Execute ends with 1 then, with 0 on Cancel.

#include "dialogs/TimeEditor.h"
#include "domain/Einstellung.h"
#include "domain/FilterData.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/objui/DateEditor.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "layouts/ModalDialogMYFILT.h"

#include <array>
#include <cstdint>

class TintWardenModel;

class MDFilter : public ModalDialogMYFILT, public RegisterTopWindow
{
public:
    // A job must be open.
    MDFilter(TintWardenModel& rxModel, Window* pxParent);
    ~MDFilter() override;

    long OkButtonHdl(void*);
    long CancelButtonHdl(void*);

    // The edit's text without blanks at either end as an unsigned 32-bit
    // number; false (and 0) for anything else.
    static bool ParseNumber(const String& rxText, uint32_t& rxValue);

    Edit& GetNumberEdit(int axIndex);
    RadioButton& GetModeButton(int axMode) { return *amModeButtons.at(size_t(axMode)); }
    DateField& GetFromDateField() { return amDateField1; }
    TimeField& GetFromTimeField() { return amTimeField3; }
    TimeField& GetToTimeField() { return amTimeField4; }
    TOBottomBitmapButtonBar& GetBottomBar() { return amBottomBar; }

private:
    void PlaceBelowParent();

    TextSegment amTexts{String("MDFilter")};
    Einstellung amSettings;
    FilterData amFilter;
    DateEditor amFilterDate;
    DateEditor amFromDate;
    DateEditor amToDate;
    TimeEditor amFromTime;
    TimeEditor amToTime;
    TOBottomBitmapButtonBar amBottomBar;
    FixedText amHeading;
    Window* pmParent;
    TintWardenModel& rmModel;
    std::array<RadioButton*, 7> amModeButtons;
};
