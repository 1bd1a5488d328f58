/*
 * Lists the sources of a measurement and, for the instrument, takes the value itself. Values from
 * the button and from the instrument's own trigger both arrive in MeasurementAtSPM, which stores
 * them and tells the wizard. GetChosen turns the list's selection into a source, and the other
 * methods rely on it to decide what is enabled, recorded or allowed to continue. The chosen source
 * and the measurement live in the caller's objects, so they outlast the controls, which exist from
 * Show to Hide.
 */
#include "platform/wizard/MeasurementStep.h"

#include "platform/base/Boxes.h"
#include "platform/colour/CMetry.h"
#include "platform/gui/Button.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/WizardInterface.h"

#include <algorithm>

namespace
{
constexpr long cgButtonWidth = 110;
constexpr long cgButtonHeight = 25;

// Texts of the segment "MeasurementStep": 0 to 4 the sources by type, 5 the
// unavailable mark, 6 the button, 7 measured, 8 not measured, 9 the failure.
String StepText(int axIndex) { return TextSegment(String("MeasurementStep"))[axIndex]; }
} // namespace

MeasurementStep::MeasurementStep(ValueFilterType& rxFilter, SelectionRepository<MeasurementSelectionType>& rxSources,
                                 TPtMesswert& rxMeasurement, const std::string& rxDirections, bool, MeasurementType)
    : rmFilter(rxFilter), rmSources(rxSources), rmMeasurement(rxMeasurement), amDirections(rxDirections)
{
}

MeasurementStep::~MeasurementStep() = default;

// Measuring depends on whether the instrument library has an instance at the time of the call, so
// the answer can change between calls.
bool MeasurementStep::IsAvailable(MeasurementSelectionType axType)
{
    switch (axType)
    {
    case eMeasure: return SPMLib::Instance() != nullptr;
    case eCxF: return true;
    default: return false;
    }
}

bool MeasurementStep::GetChosen(MeasurementSelectionType& rxType) const
{
    if (!pmSources)
        return false;
    // The list position serves as an index into the repository, which works because Show inserts
    // one line for each entry in the same order. A position past the end counts as no choice.
    // rxType is written only on success.
    const uint16_t alPos = pmSources->GetSelectEntryPos();
    const auto& rlEntries = rmSources.GetEntries();
    if (alPos >= rlEntries.size() || !IsAvailable(rlEntries[alPos].first))
        return false;
    rxType = rlEntries[alPos].first;
    return true;
}

void MeasurementStep::Show(Window& rxPage, const Rectangle& rxArea)
{
    pmPage = &rxPage;
    pmSources = std::make_unique<ListBox>(&rxPage, WinBits(5));
    for (const auto& rlEntry : rmSources.GetEntries())
    {
        // The enumerator's value is the text's index, so eCxF reads text 3. If that text is empty,
        // the entry's key is shown.
        String alText = StepText(int(rlEntry.first));
        if (alText.IsEmpty())
            alText = String(rlEntry.second);
        if (!IsAvailable(rlEntry.first))
            alText += StepText(5);
        pmSources->InsertEntry(alText);
    }
    if (const auto plChosen = rmSources.GetSelection())
        for (std::size_t i = 0; i < rmSources.GetEntries().size(); ++i)
            if (rmSources.GetEntries()[i].first == *plChosen)
                pmSources->SelectEntryPos(uint16_t(i));
    // Set after the recorded source has been selected, so restoring it cannot run SourceHdl.
    pmSources->SetSelectHdl(Link(this, &MeasurementStep::SourceHdl));
    pmMeasure = std::make_unique<PushButton>(&rxPage);
    pmMeasure->SetText(StepText(6));
    pmMeasure->SetClickHdl(Link(this, &MeasurementStep::MeasureHdl));
    pmState = std::make_unique<FixedText>(&rxPage);
    // Comes after the three controls are made: ResizeStep checks the list alone and then uses the
    // others too.
    ResizeStep(rxPage, rxArea);
    UpdateControls();
    pmSources->Show();
    pmMeasure->Show();
    pmState->Show();
}

// amMeasured is kept, so a value already taken still counts when the step is shown again.
void MeasurementStep::Hide()
{
    pmState.reset();
    pmMeasure.reset();
    pmSources.reset();
    pmPage = nullptr;
}

void MeasurementStep::ResizeStep(Window&, const Rectangle& rxArea)
{
    if (!pmSources)
        return;
    const long alWidth = rxArea.Right() - rxArea.Left();
    // For an area 300 wide the list gets 300 - 110 - 15 = 175. The button then starts at 187 and
    // ends at 297. The list never gets narrower than 100.
    const long alListWidth = std::max(100L, alWidth - cgButtonWidth - 15);
    pmSources->SetPosSizePixel(Point(rxArea.Left() + 2, rxArea.Top() + 2),
                               Size(alListWidth, std::max(60L, rxArea.Bottom() - rxArea.Top() - 10)));
    const long alRight = rxArea.Left() + 2 + alListWidth + 10;
    pmMeasure->SetPosSizePixel(Point(alRight, rxArea.Top() + 2), Size(cgButtonWidth, cgButtonHeight));
    pmState->SetPosSizePixel(Point(alRight, rxArea.Top() + 2 + cgButtonHeight + 8), Size(cgButtonWidth, 60));
}

void MeasurementStep::UpdateControls()
{
    if (!pmSources)
        return;
    MeasurementSelectionType alType;
    // alType has no value until GetChosen succeeds, so the order of the two conditions matters.
    const bool alMeasure = GetChosen(alType) && alType == eMeasure;
    alMeasure ? pmMeasure->Enable() : pmMeasure->Disable();
    pmState->SetText(alMeasure ? StepText(amMeasured ? 7 : 8) : String());
}

bool MeasurementStep::CanContinue(std::string&, bool) const
{
    MeasurementSelectionType alType;
    if (!GetChosen(alType))
        return false;
    // Another source supplies its value in a later step. For "Measure" a value already in
    // rmMeasurement is not enough: one must have come through MeasurementAtSPM.
    return alType != eMeasure || amMeasured;
}

// The measurement is already in place by now, so only the source is left to record.
void MeasurementStep::AcceptData()
{
    MeasurementSelectionType alType;
    if (GetChosen(alType))
        rmSources.SetSelection(alType);
}

bool MeasurementStep::CanMeasure() const
{
    MeasurementSelectionType alType;
    return GetChosen(alType) && alType == eMeasure;
}

bool MeasurementStep::Measure()
{
    SPMLib* plLib = SPMLib::Instance();
    if (!plLib)
        return false;
    // Starts from the current conditions and replaces just the filter with the required one.
    // alPhysical is a copy, so it has to be put back into alCondition to take effect.
    MeasuringCondition alCondition = CMetry::Instance().GetMeasuringConditions();
    PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
    alPhysical.SetActualFilterClass(ActualFilterClass(rmFilter));
    alCondition.SetPhysicalConditions(alPhysical);
    // Measured into a local, so a failure leaves the earlier measurement and its state untouched.
    TPtMesswert alValue;
    if (!plLib->Measure(pmPage, alValue, alCondition))
        return false; // the instrument library has told why
    MeasurementAtSPM(alValue);
    return true;
}

void MeasurementStep::MeasurementAtSPM(const TPtMesswert& rxValue)
{
    // A value is ignored while another source is chosen or the step is not shown.
    if (!CanMeasure())
        return;
    // Written at once, not in AcceptData. A caller that must be able to cancel passes a copy, as
    // MeasurementDialog does.
    rmMeasurement = rxValue;
    amMeasured = true;
    UpdateControls();
    if (WizardInterface* plWizard = GetWizard())
        plWizard->StepDataChanged();
}

long MeasurementStep::SourceHdl(void*)
{
    // The wizard's next step depends on the source: it is recorded at once.
    MeasurementSelectionType alType;
    // An unavailable source clears the record, as the one chosen before would otherwise still
    // decide the next step.
    if (GetChosen(alType))
        rmSources.SetSelection(alType);
    else
        rmSources.ClearSelection();
    UpdateControls();
    if (WizardInterface* plWizard = GetWizard())
        plWizard->StepDataChanged();
    return 0;
}

long MeasurementStep::MeasureHdl(void*)
{
    // The result can be dropped: a success has already reached the wizard through
    // MeasurementAtSPM.
    Measure();
    return 0;
}
