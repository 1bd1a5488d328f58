#pragma once
// The standard editor: a stored colour reference with its name, additional
// information and tolerance, its physical filter chosen freely, taken from
// a colour library or a CxF file. With a scanning table a standard without
// a spectrum is measured at a position chosen before the dialog opens. The
// standard changes only on OK.

#include "dialogs/EditMesswertMitToleranz.h"
#include "platform/util/ui/TOBitmapButtonBar.h"

class Standard;

class EditStandard : public EditMesswertMitToleranz
{
public:
    static constexpr uint16_t BUTTON_LIBRARY = 0x2707;
    static constexpr uint16_t BUTTON_CXF = 0x2708;

    EditStandard(Window* pxParent, const String& rxTitle);
    ~EditStandard() override;

    // True on OK; then the standard holds the edited value and tolerance.
    bool Edit(Standard& rxStandard);

    bool IsConditionFree() const override { return true; }
    long CxFReferenceHdl(void* pxArgument);

    TOBitmapButtonBar& GetReferenceBar() { return amReferenceBar; }

private:
    // The measurement before the dialog opens, into rxValue.
    void MeasureAtTable(TPtMesswert& rxValue);

    TOBitmapButtonBar amReferenceBar;
};
