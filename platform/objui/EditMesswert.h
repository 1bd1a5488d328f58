#pragma once
// The modal editor of a measured value: the designation and additional
// information of ObjectIdEditor, the value's colour patch, a measure button,
// a button that takes a value from HueRelay, and the value's L*, a* and b*
// with a line that tells where they come from. It works on a temporary copy
// of the value, which goes back into the value only on OK. L*a*b* values
// typed by the user become, on OK, a value without spectrum under the
// editor's measuring condition.

#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/NumericField.h"
#include "platform/instrument/ui/FarbmusterControl.h"
#include "platform/objui/ObjectIdEditor.h"
#include "platform/util/FlagSet.h"

#include <array>
#include <memory>

class EditMesswert : public ObjectIdEditor
{
public:
    // The flag is kept for the callers; it changes nothing here.
    EditMesswert(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, bool axFlag);
    ~EditMesswert() override;

    // Runs the dialog on a copy of the value; on OK the value takes the
    // copy's measurement, designation and additional information (its ids
    // stay) and the answer is true. On cancel the value is untouched.
    bool edit(TPtMesswert& rxValue);

    virtual long AccelHdl(void* pxAccelerator);
    // Whether the user may choose the value's measuring condition.
    virtual bool IsConditionFree() const;
    // Measures into the temporary value under GetMeasuringCondition; a
    // failing instrument shows its error and leaves the value.
    virtual long MessenClickHdl(void* pxButton);
    // Takes the first object HueRelay gives of the kinds GetHueRelayFlags
    // holds, when it is a measured value.
    virtual long HueRelayClickHdl(void* pxButton);
    virtual FlagSet GetHueRelayFlags() const;
    // A value taken over from outside the dialog becomes the temporary value.
    virtual void ApplyMeasurementValue(const TPtMesswert& rxValue);
    // The program's current measuring condition.
    virtual MeasuringCondition GetMeasuringCondition() const;
    // The controls show the temporary value.
    virtual void Refresh();
    // Typed L*a*b* values outside their ranges are refused with an error box
    // naming the ranges; values within them become the temporary value.
    bool CheckOK() override;

    // The patch shows the value under GetMeasuringCondition again.
    void UpdateMeasuringCondition();
    // Whether the value may be judged under the condition: a spectrum always,
    // L*a*b* values only under the same illuminant and observer. rxMessage
    // then names both conditions.
    bool CheckCondition(const TPtMesswert& rxValue, const MeasuringCondition& rxCondition, String& rxMessage) const;
    // Whether a value's L*a*b* values may be judged under the condition: a
    // spectrum always, L*a*b* values only under its illuminant and observer.
    static bool FitsCondition(const TPtMesswert& rxValue, const MeasuringCondition& rxCondition);
    // The illuminant's name, "/" and the observer ("D65/10°").
    static String ConditionText(const MeasuringCondition& rxCondition);

    TPtMesswert* GetTempMesswert() { return &amTempMesswert; }
    const TPtMesswert* GetTempMesswert() const { return &amTempMesswert; }
    long MessenClickHdlLink(void* pxButton);
    long HueRelayClickHdlLink(void*)
    {
        HueRelayClickHdl(nullptr);
        return 0;
    }

    FarbmusterControl& GetColourPatch() { return amPatch; }
    PushButton& GetMeasureButton() { return amMeasureButton; }
    PushButton& GetHueRelayButton() { return amHueRelayButton; }
    // Left to derived editors, hidden until they show it.
    PushButton& GetSmallButton() { return amSmallButton; }
    // L*, a*, b*: the values shown, or typed.
    NumericField& GetLabField(int axIndex) { return *pmLabFields[size_t(axIndex)]; }
    FixedText& GetLabLabel(int axIndex) { return *pmLabLabels[size_t(axIndex)]; }
    // Where the values shown come from, and under which condition.
    FixedText& GetValueText() { return amValueText; }
    // Whether the user typed L*a*b* values since the value was last shown.
    bool HasTypedLab() const { return amLabTyped; }
    // Puts the L*a*b* labels, fields and the line below them at that
    // top-left corner; answers the bottom of what it placed.
    long PlaceValueFields(const Point& rxTopLeft);

private:
    void ShowValues();
    long LabModifyHdl(void* pxField);
    // The typed values as a value of the editor's condition; false when a
    // field holds no number of its range.
    bool TypedValue(TPtMesswert& rxValue, int& rxRefused) const;

    TPtMesswert amTempMesswert;
    FarbmusterControl amPatch;
    PushButton amMeasureButton;
    PushButton amHueRelayButton;
    PushButton amSmallButton;
    std::array<std::unique_ptr<FixedText>, 3> pmLabLabels;
    std::array<std::unique_ptr<NumericField>, 3> pmLabFields;
    FixedText amValueText;
    bool amLabTyped = false;
};
