#include "platform/objui/EditMesswert.h"

#include "platform/base/Boxes.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/SPMLib.h"
#include "platform/objui/HueRelay.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/TextSegment.h"

namespace
{
constexpr long cgButtonWidth = 120;
constexpr long cgButtonHeight = 24;
constexpr unsigned cgObjectTypes = 41;

} // namespace

EditMesswert::EditMesswert(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, bool)
    : ObjectIdEditor(pxParent, rxTitle, rxHelp), amPatch(this), amMeasureButton(this), amHueRelayButton(this),
      amSmallButton(this)
{
    const TextSegment alTexts(String("ObjectIdEditor"));
    const Point alFree = GetPlaceholder().GetPosPixel();
    amPatch.SetPosPixel(alFree);
    amPatch.Show();
    const long alButtonX = alFree.X() + FarbmusterControl::PATCH_SIZE + 10;
    amMeasureButton.SetPosSizePixel(Point(alButtonX, alFree.Y()), Size(cgButtonWidth, cgButtonHeight));
    amMeasureButton.SetText(alTexts[3]);
    amMeasureButton.SetClickHdl(Link(this, &EditMesswert::MessenClickHdlLink));
    amMeasureButton.Show();
    amHueRelayButton.SetPosSizePixel(Point(alButtonX, alFree.Y() + cgButtonHeight + 4),
                                     Size(cgButtonWidth, cgButtonHeight));
    amHueRelayButton.SetText(alTexts[4]);
    amHueRelayButton.SetClickHdl(Link(this, &EditMesswert::HueRelayClickHdlLink));
    amHueRelayButton.Show();
    amSmallButton.Hide();
    const Size alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + FarbmusterControl::PATCH_SIZE + 20));
    GetButtonBar().PlaceBottom();
    GetButtonBar().Align();
}

EditMesswert::~EditMesswert() = default;

bool EditMesswert::edit(TPtMesswert& rxValue)
{
    amTempMesswert = rxValue;
    GetNameField().SetText(rxValue.GetBezeichnung());
    GetInfoField().SetText(rxValue.GetZusatzInfo());
    HueRelay::Instance().IsConfigured() ? amHueRelayButton.Enable() : amHueRelayButton.Disable();
    SPMLib::Instance() ? amMeasureButton.Enable() : amMeasureButton.Disable();
    Refresh();
    if (!RunDialog())
        return false;
    // The value keeps its ids; the rest is the temporary value's.
    rxValue = amTempMesswert;
    rxValue.SetBezeichnung(GetNameField().GetText());
    rxValue.SetZusatzInfo(GetInfoField().GetText());
    return true;
}

long EditMesswert::AccelHdl(void*)
{
    return 0;
}

bool EditMesswert::IsConditionFree() const
{
    return true;
}

long EditMesswert::MessenClickHdlLink(void* pxButton)
{
    return MessenClickHdl(pxButton);
}

long EditMesswert::MessenClickHdl(void*)
{
    SPMLib* plLib = SPMLib::Instance();
    if (!plLib)
        return 0;
    TPtMesswert alMeasured = amTempMesswert;
    if (!plLib->Measure(this, alMeasured, GetMeasuringCondition()))
    {
        ErrorBox(this, WB_OK, TextSegment(String("ObjectIdEditor"))[5].Append(String(plLib->GetLastError()))).Execute();
        return 0;
    }
    amTempMesswert = alMeasured;
    Refresh();
    return 1;
}

long EditMesswert::HueRelayClickHdl(void*)
{
    const FlagSet alKinds = GetHueRelayFlags();
    for (unsigned alKind = 0; alKind < alKinds.GetSize(); ++alKind)
    {
        if (!(alKinds & alKind))
            continue;
        const boost::shared_ptr<objectId> plObject = HueRelay::Instance().GetObject(int(alKind));
        if (const TPtMesswert* plValue = dynamic_cast<const TPtMesswert*>(plObject.get()))
        {
            ApplyMeasurementValue(*plValue);
            return 1;
        }
    }
    return 0;
}

FlagSet EditMesswert::GetHueRelayFlags() const
{
    return FlagSet(TPtMesswert::MeasuredValueType, cgObjectTypes);
}

void EditMesswert::ApplyMeasurementValue(const TPtMesswert& rxValue)
{
    amTempMesswert = rxValue;
    Refresh();
}

MeasuringCondition EditMesswert::GetMeasuringCondition() const
{
    return CMetry::Instance().GetMeasuringConditions();
}

void EditMesswert::Refresh()
{
    if (amTempMesswert.IsValid())
    {
        amPatch.SetMeasuringCondition(GetMeasuringCondition());
        amPatch.SetMeasurement(amTempMesswert);
    }
    else
        amPatch.ClearMeasurement();
}

void EditMesswert::UpdateMeasuringCondition()
{
    amPatch.SetMeasuringCondition(GetMeasuringCondition());
}

bool EditMesswert::FitsCondition(const TPtMesswert& rxValue, const MeasuringCondition& rxCondition)
{
    if (!rxValue.IsLab() || rxValue.IsSpectrum())
        return true;
    const MeasuringCondition& rlOwn = rxValue.GetMeasuringCondition();
    if (rlOwn.GetIllum().GetName() != rxCondition.GetIllum().GetName())
        return false;
    return rlOwn.GetObserver() == rxCondition.GetObserver();
}

String EditMesswert::ConditionText(const MeasuringCondition& rxCondition)
{
    return String(rxCondition.GetIllum().GetName()) + "/" + rxCondition.GetObserver().GetText();
}

bool EditMesswert::CheckCondition(const TPtMesswert& rxValue, const MeasuringCondition& rxCondition,
                                  String& rxMessage) const
{
    if (FitsCondition(rxValue, rxCondition))
        return true;
    rxMessage = TextSegment(String("ObjectIdEditor"))[6];
    StringHelpers::Replace(rxMessage, String("%SAMPLE_CONDITIONS%"), ConditionText(rxValue.GetMeasuringCondition()));
    StringHelpers::Replace(rxMessage, String("%JOB_CONDITIONS%"), ConditionText(rxCondition));
    return false;
}
