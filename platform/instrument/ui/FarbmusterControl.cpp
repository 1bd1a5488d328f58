#include "platform/instrument/ui/FarbmusterControl.h"

#include "platform/colour/ColorVector.h"

#include <cstdio>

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
    TPtMesswert alShown(amValue);
    if (amHasCondition)
        alShown.SetMeasuringCondition(amCondition);
    ZeigeTPtMesswert(alShown);
    SetAuditrixStatus(alShown.GetAuditrixStatus());
    if (!alShown.IsValid())
    {
        SetQuickHelpText(String());
        return;
    }
    const LABVector alLab = alShown.GetLab();
    char alText[96];
    std::snprintf(alText, sizeof alText, "L* %.2f  a* %.2f  b* %.2f", alLab[0], alLab[1], alLab[2]);
    SetQuickHelpText(String(alText) + String("\n") + String(alShown.GetMeasuringCondition()));
}
