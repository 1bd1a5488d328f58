/*
 * Takes one colour object from a CxF file into the caller's measurement. The button leads through
 * OpenHdl to SetFile, which keeps the path, loads the data view and tells the wizard. The path
 * outlives Hide, but the selection lives in the view and is lost with it. CanContinue checks the
 * count and the filter before AcceptData copies the value.
 */
#include "platform/wizard/CxFSelectionStep.h"

#include "platform/gui/Button.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/FixedText.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/TextSegment.h"
#include "platform/wizard/CxFDataView.h"
#include "platform/wizard/WizardInterface.h"

namespace
{
constexpr long cgButtonWidth = 110;
constexpr long cgRowHeight = 25;

// Texts of the segment "CxFSelection": 0 directions, 1 the button, 2 the
// file dialog's title, 3 the filter name, 4 and 5 the wrong-filter message.
String StepText(int axIndex) { return TextSegment(String("CxFSelection"))[axIndex]; }
} // namespace

CxFSelectionStep::CxFSelectionStep(TPtMesswert& rxMeasurement, ValueFilterType& rxFilter)
    : rmMeasurement(rxMeasurement), rmFilter(rxFilter)
{
}

CxFSelectionStep::~CxFSelectionStep() = default;

std::string CxFSelectionStep::GetDirections() const { return StepText(0).ToStdString(); }

void CxFSelectionStep::Show(Window& rxPage, const Rectangle& rxArea)
{
    pmPage = &rxPage;
    pmOpen = std::make_unique<PushButton>(&rxPage);
    pmOpen->SetText(StepText(1));
    pmOpen->SetClickHdl(Link(this, &CxFSelectionStep::OpenHdl));
    pmOpen->SetPosSizePixel(Point(rxArea.Left() + 2, rxArea.Top() + 2), Size(cgButtonWidth, cgRowHeight));
    pmPathText = std::make_unique<FixedText>(&rxPage);
    // With the area's left edge at 0 the button covers 2 to 112 and the path starts at 120. Its
    // width is the area's less 122, so it ends 2 pixels before the right edge.
    pmPathText->SetPosSizePixel(Point(rxArea.Left() + cgButtonWidth + 10, rxArea.Top() + 6),
                                Size(rxArea.Right() - rxArea.Left() - cgButtonWidth - 12, cgRowHeight - 6));
    pmDataView = std::make_unique<CxFDataView>(&rxPage, false);
    // The button row ends 27 pixels below the top edge and the view starts at 33, which leaves a
    // gap of 6.
    const long alTop = rxArea.Top() + cgRowHeight + 8;
    pmDataView->SetPosSizePixel(Point(rxArea.Left() + 2, alTop),
                                Size(rxArea.Right() - rxArea.Left() - 4, rxArea.Bottom() - alTop - 4));
    pmDataView->ChangeSelectHdl(Link([this](void*) -> long {
        if (WizardInterface* plWizard = GetWizard())
            plWizard->StepDataChanged();
        return 0;
    }));
    pmDataView->AllowLab(amAllowLab);
    pmOpen->Show();
    pmPathText->Show();
    // Loads a path set before the step was shown, or kept from an earlier visit. Without one the
    // view stays hidden, as SetFile is what shows it.
    if (!amPath.empty())
        SetFile(amPath);
}

// amPath is kept for the next Show. The selection goes with the view, so AcceptData has to come
// first.
void CxFSelectionStep::Hide()
{
    pmDataView.reset();
    pmPathText.reset();
    pmOpen.reset();
    pmPage = nullptr;
}

void CxFSelectionStep::SetFile(const std::string& rxPath)
{
    // Stored before the check for a view, so that a path given while the step is hidden is not
    // lost.
    amPath = rxPath;
    if (!pmDataView)
        return;
    pmPathText->SetText(String(rxPath));
    pmDataView->SetFile(rxPath);
    pmDataView->Show();
    // The objects offered have changed, so the wizard has to ask CanContinue again.
    if (WizardInterface* plWizard = GetWizard())
        plWizard->StepDataChanged();
}

long CxFSelectionStep::OpenHdl(void*)
{
    FileDialog alDialog(pmPage, FILEDIALOG_OPEN);
    alDialog.SetText(StepText(2));
    alDialog.AddFilter(StepText(3), "*.cxf");
    // The dialog starts at the last file, or at the job input path while none has been chosen.
    alDialog.SetPath(amPath.empty() ? CommunicationSettings::GetCommunicationSettings().GetJobInputPath(true) : amPath);
    // A cancelled dialog leaves the path and the view as they were.
    if (alDialog.Execute())
        SetFile(alDialog.GetPath());
    return 0;
}

bool CxFSelectionStep::CanContinue(std::string& rxMessage, bool axConfirm) const
{
    if (!pmDataView)
        return false;
    const std::vector<TPtMesswert> alSelected = pmDataView->GetSelectedMeasurements();
    if (alSelected.size() != 1)
        return false;
    const ValueFilterType alFilter = alSelected.front().GetPhysicalFilter();
    // Next stays enabled; going on tells why the colour is refused.
    if (alFilter == rmFilter || !axConfirm)
        return true;
    // The message is text 4, the colour's own filter, text 5 and then the required filter.
    rxMessage = (StepText(4) + ActualFilterClass(alFilter).GetShownName() + StepText(5) +
                 ActualFilterClass(rmFilter).GetShownName())
                    .ToStdString();
    return false;
}

void CxFSelectionStep::AcceptData()
{
    if (!pmDataView)
        return;
    const std::vector<TPtMesswert> alSelected = pmDataView->GetSelectedMeasurements();
    // With nothing selected the caller's measurement keeps its value. The filter is not compared
    // again here; that is done by CanContinue with axConfirm set.
    if (!alSelected.empty())
        rmMeasurement = alSelected.front();
}
