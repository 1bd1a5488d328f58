/*
 * Keeps a measured value and a measuring condition apart and brings them together in ShowValue,
 * which feeds the patch, the status mark and the quick help. The value and the condition may be
 * set in either order.
 */
#include "platform/instrument/ui/FarbmusterControl.h"

#include "platform/base/NumberText.h"
#include "platform/colour/ColorVector.h"


FarbmusterControl::FarbmusterControl(Window* pxParent)
    : Farbmuster(String(), pxParent, Point(0, 0), Size(PATCH_SIZE, PATCH_SIZE), 0, 0, 0, 0)
{
}

FarbmusterControl::~FarbmusterControl() = default;

void FarbmusterControl::SetAuditrixInfoVisible(bool axVisible)
{
    SetAuditrixStatusVisible(axVisible);
}

void FarbmusterControl::SetMeasurement(const TPtMesswert& rxValue)
{
    amValue = rxValue;
    amHasValue = true;
    ShowValue();
}

void FarbmusterControl::SetMeasuringCondition(const MeasuringCondition& rxCondition)
{
    amCondition = rxCondition;
    amHasCondition = true;
    // A condition set before any value is just stored; SetMeasurement applies it later.
    if (amHasValue)
        ShowValue();
}

void FarbmusterControl::ClearMeasurement()
{
    amHasValue = false;
    amValue = TPtMesswert();
    SetToInvalid(false);
    SetQuickHelpText(String());
}

void FarbmusterControl::ShowValue()
{
    // The condition is applied to a copy, so GetMeasurement still returns the value as it was set.
    TPtMesswert alShown(amValue);
    if (amHasCondition)
        alShown.SetMeasuringCondition(amCondition);
    ZeigeTPtMesswert(alShown);
    SetAuditrixStatus(alShown.GetAuditrixStatus());
    if (!alShown.IsValid())
    {
        // An invalid value has no L*a*b* to show, and the help text of the value before it must
        // not stay.
        SetQuickHelpText(String());
        return;
    }
    const LABVector alLab = alShown.GetLab();
    const std::string alText = "L* " + NumberText::Decimals(alLab[0], 2) + "  a* " + NumberText::Decimals(alLab[1], 2) +
                               "  b* " + NumberText::Decimals(alLab[2], 2);
    SetQuickHelpText(String(alText) + String("\n") + String(alShown.GetMeasuringCondition()));
}
