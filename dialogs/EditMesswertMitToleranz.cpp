/*
 * Couples the measured-value editor with a tolerance editor and a physical filter list. edit loads
 * the tolerance, lets the base class run the dialog on the value and reads the tolerance back only
 * on OK. Values taken over or fetched from the colour library go into the temporary value, and the
 * filter list and the condition then follow it through Refresh. pmOrvana exists only while edit
 * runs, and amMeasuring keeps a second measurement from starting inside the first.
 */
#include "dialogs/EditMesswertMitToleranz.h"

#include "dialogs/OrvanaHandOver.h"
#include "dialogs/ToleranceSelection.h"
#include "domain/SampleMitToleranz.h"
#include "domain/Standard.h"
#include "platform/base/Boxes.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/DensityVector.h"
#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/UserConfig.h"
#include "platform/wizard/DigitalStandardController.h"

namespace
{
// The check factor handed to the tolerance editor with a tolerance.
constexpr float cgCheckFactor = 1.5F;
constexpr long cgHeight = 415;
constexpr long cgExtraHeight = 40;
constexpr long cgCaptionX = 240;
constexpr long cgCaptionWidth = 250;
constexpr long cgSmallButton = 15;
constexpr long cgFilterListGap = 85;
// 100 x 300 with the list opened; a drop-down opens to fit its entries, so
// only its closed height is set.
const Size cgFilterListSize(100, 22);
constexpr unsigned cgObjectTypes = 41;
} // namespace

EditMesswertMitToleranz::EditMesswertMitToleranz(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp)
    : EditMesswert(pxParent, rxTitle, rxHelp, false), amFilterList(this, WB_DROPDOWN),
      amTolSetVisual(this, UserConfig::Instance(), String(), GetPlaceholder().GetPosPixel(), false),
      amTexts(String("EditMesswertMitToleranz"))
{
    FixedText& rlCaption = GetCaption();
    rlCaption.SetText(amTexts[0]);
    const long alWidth = GetOutputSizePixel().Width();
    SetOutputSizePixel(Size(alWidth, cgHeight));
    SetOutputSizePixel(Size(alWidth, cgHeight + cgExtraHeight));

    // The left column hangs on the caption's top and the information field's left edge. With the
    // caption at 10 and a patch 60 high, the patch stands at 35, the value fields at 101 and the
    // filter list at 180.
    const long alX = GetInfoField().GetPosPixel().X();
    const long alY = rlCaption.GetPosPixel().Y();
    const long alH = rlCaption.GetSizePixel().Height();
    rlCaption.SetPosSizePixel(Point(cgCaptionX, alY), Size(cgCaptionWidth, alH));
    amTolSetVisual.SetPosPixel(Point(cgCaptionX, alY + alH + 2));
    GetSmallButton().SetPosSizePixel(Point(alX + 60, alY), Size(cgSmallButton, cgSmallButton));
    GetSmallButton().Show();
    GetColourPatch().SetPosPixel(Point(alX, alY + 25));
    const long alPatchHeight = GetColourPatch().GetSizePixel().Height();
    // The L*a*b* row between the patch and the filter list.
    PlaceValueFields(Point(alX, alY + 25 + alPatchHeight + 6));
    amFilterList.SetPosSizePixel(Point(alX, alY + 25 + alPatchHeight + cgFilterListGap), cgFilterListSize);

    amFilterList.SetAllFiltersAvailable();
    amFilterList.SetSelectedFilter(
        CMetry::Instance().GetMeasuringConditions().GetPhysicalConditions().GetActualFilter().GetFilterType(), false);
    amFilterList.SetSelectHdl(Link(this, &EditMesswertMitToleranz::FilterChangedHdl));
    // IsConditionFree is pure virtual in this class, so the constructor cannot ask it. The list
    // starts disabled until edit or Refresh decides.
    amFilterList.Disable();
    amFilterList.Show();
    rlCaption.Show();

    // The measure and HueRelay buttons stand right of the patch.
    const Point alPatch = GetColourPatch().GetPosPixel();
    const long alButtonX = alPatch.X() + GetColourPatch().GetSizePixel().Width() + 10;
    GetMeasureButton().SetPosPixel(Point(alButtonX, alPatch.Y()));
    // Stacked by the measure button's real height plus 4, so the two do not overlap if that height
    // changes.
    GetHueRelayButton().SetPosPixel(Point(alButtonX, alPatch.Y() + GetMeasureButton().GetSizePixel().Height() + 4));
    GetButtonBar().PlaceBottom();
    GetButtonBar().Align();
}

EditMesswertMitToleranz::~EditMesswertMitToleranz() = default;

bool EditMesswertMitToleranz::edit(TPtMesswert& rxValue, Toleranz& rxTolerance)
{
    amTolSetVisual.SetData(rxTolerance, cgCheckFactor);
    // Installed before the dialog runs, so that a remote OK can reach it. The handler captures
    // this object, which is why the hand-over is dropped again at the end of edit.
    pmOrvana = std::make_unique<OrvanaHandOver>(MSG_EDITOR_OPEN, MSG_EDITOR_CLOSED, MSG_REMOTE_OK,
                                                [this](TORVELEvent* pxEvent) { return PostOfficeOkHdl(pxEvent); });
    if (rxValue.IsSpectrum())
    {
        // Taken from rxValue itself, because UpdateDensityFilter reads the temporary value and the
        // base class's edit has not run yet.
        amTolSetVisual.SetDensityChannel(DensityVector(rxValue.GetSpectrum(), false).AutoFilter());
        amTolSetVisual.UpdateControls();
    }
    IsConditionFree() ? amFilterList.Enable() : amFilterList.Disable();
    const bool alOk = EditMesswert::edit(rxValue);
    if (alOk)
    {
        // GetData also gives back a check factor; it is dropped because the caller asked only for
        // the tolerance.
        float alCheckFactor = 0.0F;
        amTolSetVisual.GetData(rxTolerance, alCheckFactor);
    }
    // Orvana hears of the end and the earlier handler of 81 is back.
    pmOrvana.reset();
    return alOk;
}

bool EditMesswertMitToleranz::CheckOK()
{
    // The tolerance is tested first, and if it fails the base class's check does not run at all.
    return amTolSetVisual.CheckInput() && EditMesswert::CheckOK();
}

long EditMesswertMitToleranz::PostOfficeOkHdl(TORVELEvent*)
{
    // The event's contents are not used. Going through the virtual RemoteOkHdl lets a derived
    // editor change what a remote OK does.
    return RemoteOkHdlLink(nullptr);
}

long EditMesswertMitToleranz::RemoteOkHdl(void*)
{
    // Takes the same way as a click on OK, so CheckOK's rules are not bypassed by a separate path
    // here.
    OkButtonHdl(nullptr);
    return 0;
}

long EditMesswertMitToleranz::MessenClickHdl(void* pxButton)
{
    if (amMeasuring)
        return 0;
    amMeasuring = true;
    // Asked once and kept, so that the switch to online before the measurement and the return to
    // digitizing after it use the same answer.
    const bool alTable = OrvanaHandOver::HasScanningTable();
    if (alTable)
        MARWICKProtokoll().SetDeviceOnline();
    EditMesswert::MessenClickHdl(pxButton);
    if (alTable)
    {
        MARWICKProtokoll().SetDigitizingMode();
        // Sent after the device is back in digitizing mode, telling Orvana that the editor is open
        // again.
        OrvanaHandOver::Send(MSG_EDITOR_OPEN);
    }
    UpdateDensityFilter();
    amMeasuring = false;
    return 0;
}

FlagSet EditMesswertMitToleranz::GetHueRelayFlags() const
{
    return FlagSet(TPtMesswert::MeasuredValueType, cgObjectTypes) | SampleMitToleranz::SampleWithToleranceType
           | Standard::StandardType;
}

void EditMesswertMitToleranz::ApplyMeasurementValue(const TPtMesswert& rxValue)
{
    // Both tests are needed: the type limits the question to standards and samples with tolerance,
    // and the cast gives access to the tolerance. A value that fails either one is taken over
    // without a question and leaves the tolerance editor's values alone.
    const int alType = rxValue.GetType();
    const SampleMitToleranz* plSample = dynamic_cast<const SampleMitToleranz*>(&rxValue);
    if ((alType == Standard::StandardType || alType == SampleMitToleranz::SampleWithToleranceType) && plSample)
    {
        const ToleranceSelection alQuestion(plSample->GetToleranz(),
                                            TextSegment(String("ToleranceSelection"))[4].ToStdString());
        const boost::shared_ptr<Toleranz> plChosen = alQuestion.SelectTolerance();
        // Leaves before the value or the tolerance is touched, so a cancelled question cannot mix
        // a new value with the old tolerance.
        if (!plChosen)
            return;
        *GetTempMesswert() = rxValue;
        amTolSetVisual.SetData(*plChosen, cgCheckFactor);
    }
    else
        *GetTempMesswert() = rxValue;
    UpdateDensityFilter();
    Refresh();
}

MeasuringCondition EditMesswertMitToleranz::GetMeasuringCondition() const
{
    MeasuringCondition alCondition = CMetry::Instance().GetMeasuringConditions();
    const ValueFilterType alFilter = amFilterList.GetSelectedFilter();
    // With no real filter selected, the global condition is returned with its own filter.
    if (alFilter == ValueFilterTypeDummy)
        return alCondition;
    // The filter is changed in a local copy, which must be set back into alCondition to have an
    // effect. The global conditions stay unchanged, as alCondition is itself a copy.
    PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(ActualFilterClass(alFilter));
    alCondition.SetPhysicalConditions(alPhysical);
    return alCondition;
}

// A valid value dictates the filter: the list shows the value's own filter and is locked. The user
// can choose one only while there is no valid value and the condition is free.
void EditMesswertMitToleranz::Refresh()
{
    const TPtMesswert& rlValue = *GetTempMesswert();
    if (rlValue.IsValid())
    {
        amFilterList.SetSelectedFilter(rlValue.GetPhysicalFilter(), false);
        UpdateMeasuringCondition();
    }
    (IsConditionFree() && !rlValue.IsValid()) ? amFilterList.Enable() : amFilterList.Disable();
    EditMesswert::Refresh();
}

void EditMesswertMitToleranz::UpdateDensityFilter()
{
    const TPtMesswert& rlValue = *GetTempMesswert();
    // Without a spectrum there is nothing to derive a channel from, so the tolerance editor keeps
    // the one it has.
    if (!rlValue.IsSpectrum())
        return;
    amTolSetVisual.SetDensityChannel(DensityVector(rlValue.GetSpectrum(), false).AutoFilter());
    amTolSetVisual.UpdateControls();
}

long EditMesswertMitToleranz::FilterChangedHdl(void*)
{
    UpdateMeasuringCondition();
    return 0;
}

long EditMesswertMitToleranz::DigitalStandardHdl(void*)
{
    // When the condition is free the library is asked without one; otherwise the controller gets
    // the condition that this editor works under.
    const DigitalStandardController alController =
        IsConditionFree() ? DigitalStandardController(TPtMesswert())
                          : DigitalStandardController(GetMeasuringCondition(), TPtMesswert());
    const boost::shared_ptr<TPtMesswert> plStandard = alController.GetStandard();
    // No standard came back, so the value and the text fields stay as they are.
    if (!plStandard)
        return 0;
    *GetTempMesswert() = *plStandard;
    // The name and information are put into the fields as well, since the assignment above changes
    // only the temporary value.
    GetNameField().SetText(plStandard->GetBezeichnung());
    GetInfoField().SetText(plStandard->GetZusatzInfo());
    Refresh();
    return 0;
}

bool EditMesswertMitToleranz::CheckReferenceCondition(const TPtMesswert& rxReference)
{
    const MeasuringCondition alCondition = GetMeasuringCondition();
    if (FitsCondition(rxReference, alCondition))
        return true;
    String alConditions = TextSegment(String("AuftragAendernWin"))[32];
    // The text has one placeholder for each side: the condition required here and the one the
    // reference was measured under.
    StringHelpers::Replace(alConditions, String("%JOB_CONDITIONS%"), ConditionText(alCondition));
    StringHelpers::Replace(alConditions, String("%SAMPLE_CONDITIONS%"), ConditionText(rxReference.GetMeasuringCondition()));
    const String alText = TextSegment(String("ControlPannel"))[24] + "\n(" + alConditions + ")";
    ErrorBox(this, WB_OK, alText).Execute();
    return false;
}
