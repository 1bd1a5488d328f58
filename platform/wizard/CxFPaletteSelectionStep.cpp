/*
 * Lets the user pick several colour objects and hands them to two vectors that the caller owns.
 * The data view exists from Show to Hide and holds the selection, so AcceptData has to run before
 * Hide. CanContinue asks the user before a selection with mixed filters goes on, and AcceptData
 * then drops the objects whose filter differs from the first one's.
 */
#include "platform/wizard/CxFPaletteSelectionStep.h"

#include "platform/base/Boxes.h"
#include "platform/cxf/CxF3.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/CxFDataView.h"
#include "platform/wizard/WizardInterface.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <set>

CxFPaletteSelectionStep::CxFPaletteSelectionStep(std::vector<TPtMesswert>& rxSelectedMeasurements,
                                                 std::vector<CXFTolerance>& rxSelectedTolerances,
                                                 std::string& rxCxFFile)
    : rmCxFFile(rxCxFFile), rmSelectedMeasurements(rxSelectedMeasurements), rmSelectedTolerances(rxSelectedTolerances)
{
}

CxFPaletteSelectionStep::~CxFPaletteSelectionStep() = default;

std::string CxFPaletteSelectionStep::GetDirections() const
{
    return TextSegment(String("SelectAuftrag"))[11].ToStdString();
}

std::vector<std::string> CxFPaletteSelectionStep::DefaultPaletteNames()
{
    return {CxF3::GetTargetsGroupName(), CxF3::GetReferencesGroupName(), "Standard Palette"};
}

void CxFPaletteSelectionStep::Show(Window& rxPage, const Rectangle& rxArea)
{
    pmDataView = boost::make_shared<CxFDataView>(&rxPage, true);
    pmDataView->SetPosSizePixel(Point(rxArea.Left(), rxArea.Top()), rxArea.GetSize());
    pmDataView->ChangeSelectHdl(Link([this](void*) -> long {
        if (WizardInterface* plWizard = GetWizard())
            plWizard->StepDataChanged();
        return 0;
    }));
    // Has to come before SetFile, which builds the lists with this setting.
    pmDataView->AllowLab(amAllowLab);
    // The result is not needed: on a reading error the view itself shows the reader's message.
    pmDataView->SetFile(rmCxFFile);
    SelectDefaultPalette();
    pmDataView->Show();
}

void CxFPaletteSelectionStep::Hide() { pmDataView.reset(); }

void CxFPaletteSelectionStep::SelectDefaultPalette()
{
    const std::vector<std::string> alPalettes = pmDataView->GetPalettes();
    // There is no break, so a later match replaces an earlier one. A file with both the references
    // group and "Standard Palette" ends on "Standard Palette"; with none of the names, the first
    // palette stays as SetFile offered it.
    for (const std::string& rlName : DefaultPaletteNames())
        if (std::find(alPalettes.begin(), alPalettes.end(), rlName) != alPalettes.end())
            pmDataView->SetDefaultPalette(rlName);
}

ValueFilterType CxFPaletteSelectionStep::GetFirstSelectedFilter() const
{
    // Needs a view and a non-empty selection, as front() of an empty vector is undefined.
    // CanContinue checks both before it calls this.
    return pmDataView->GetSelectedMeasurements().front().GetPhysicalFilter();
}

void CxFPaletteSelectionStep::AcceptData()
{
    if (!pmDataView)
        return;
    const std::vector<TPtMesswert> alMeasurements = pmDataView->GetSelectedMeasurements();
    const std::vector<CXFTolerance> alTolerances = pmDataView->GetSelectedTolerances();
    // Cleared first, so accepting twice replaces the earlier result instead of adding to it.
    rmSelectedMeasurements.clear();
    rmSelectedTolerances.clear();
    // One index serves both vectors, which keeps each tolerance beside its measurement. Of three
    // objects with filters A, B and A, positions 0 and 2 are kept.
    for (std::size_t i = 0; i < alMeasurements.size(); ++i)
        if (alMeasurements[i].GetPhysicalFilter() == alMeasurements.front().GetPhysicalFilter())
        {
            rmSelectedMeasurements.push_back(alMeasurements[i]);
            rmSelectedTolerances.push_back(alTolerances[i]);
        }
}

bool CxFPaletteSelectionStep::CanContinue(std::string&, bool axConfirm) const
{
    if (!pmDataView)
        return false;
    const std::vector<TPtMesswert> alSelected = pmDataView->GetSelectedMeasurements();
    if (alSelected.empty())
        return false;
    // Without axConfirm no box may open, so a mixed selection counts as good enough here.
    if (!axConfirm)
        return true;
    std::set<ValueFilterType> alFilters;
    for (const TPtMesswert& rlValue : alSelected)
        alFilters.insert(rlValue.GetPhysicalFilter());
    // The set drops duplicates, so a size of one means that the objects share one filter.
    if (alFilters.size() == 1)
        return true;
    String alText = TextSegment(String("TPtMesswert"))[6] + String(": \n");
    for (ValueFilterType alFilter : alFilters)
        alText += String("  - ") + ActualFilterClass(alFilter).GetShownName() + String("\n");
    alText += String("\n");
    // The last line of the text names the filter that AcceptData will keep.
    alText += TextSegment(String("WinHeader"))[1] + String(" -> \"") +
              ActualFilterClass(GetFirstSelectedFilter()).GetShownName() + String("\"");
    Window* plParent = GetWizard() ? &GetWizard()->GetDialogWindow() : nullptr;
    return WarningBox(plParent, WB_OK_CANCEL, alText).Execute() != RET_CANCEL;
}
