// The job handler's deletion of samples: the last of every series, a range
// of the current series, the current sample.

#include "model/JobHandler.h"

#include "domain/Auftrag.h"
#include "domain/Editors.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/CommandRights.h"
#include "model/DelLastSample.h"
#include "model/TintWardenModel.h"
#include "platform/base/Boxes.h"
#include "platform/base/RegisterTopWindow.h"
#include "platform/util/TextSegment.h"

#include <utility>

namespace
{
using SampleList = std::vector<boost::shared_ptr<Sample>>;

// Position in the "ControlPannel" texts of the message for a range number below 1.
constexpr int cgNumbersStartAtOne = 60;

Window* Parent()
{
    return RegisterTopWindow::GetActiveTopWindow();
}

void ShowNothingToDelete()
{
    InfoBox(Parent(), TextSegment(String("ControlPannel"))[9]).Execute();
}

// Only Yes counts as consent.
bool ConfirmDeletion(int axNumber, const Serie& rxSerie)
{
    const TextSegment alTexts(String("ControlPannel"));
    // The question is put together as text, number, text, series name, text. The number is the
    // sample's one-based number, so callers holding a position add 1.
    QueryBox alBox(Parent(), WB_YES_NO,
                   alTexts[20] + String(axNumber) + alTexts[21] + rxSerie.GetBezeichnung() + alTexts[22]);
    alBox.SetText(alTexts[23]);
    return alBox.Execute() == RET_YES;
}
} // namespace

// Works in two passes: the loop asks and collects at most one sample per series, then a single
// call removes them all. No series changes while the loop still walks through them.
void JobHandler::DeleteLastSamples()
{
    if (!CommandRights::MayRun(GuardedCommand::DeleteSamples))
        return;
    if (!rmModel.LockCurrentJob())
        return;
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    if (!plJob->HasSeries())
    {
        ShowNothingToDelete();
        UpdateViews();
        return;
    }
    bool alConfirm = false;
    {
        DelLastSample alDialog(Parent());
        // The dialog also fills alConfirm, which says whether each series is asked about
        // separately. An answer of 0 ends the command with nothing deleted.
        if (alDialog.Execute(alConfirm) == 0)
        {
            UpdateViews();
            return;
        }
    }
    // Remembered so that the same series can be selected again after the removal.
    const boost::shared_ptr<Serie> plCurrent = plJob->GetCurrentSerie();
    SampleList alChosen;
    boost::shared_ptr<Serie> plSerie;
    // No count is needed: the first index that gives an error or an empty pointer ends the loop.
    for (int i = 0; plJob->GetSerie(plSerie, i) == 0 && plSerie; ++i)
    {
        // The test for an empty list also protects the call of back() below, which needs at least
        // one element.
        if (!plSerie->HasFilteredSamples() || plSerie->GetSamples().empty())
            continue;
        // Anything but Yes spares this series only; the following ones are still asked about.
        if (alConfirm && !ConfirmDeletion(plSerie->GetNrOfSamples(), *plSerie))
            continue;
        alChosen.push_back(plSerie->GetSamples().back());
    }
    rmModel.RemoveSamples(alChosen);
    if (plCurrent)
        plJob->SelectSerie(plCurrent);
    UpdateViews();
}

// Turns the one-based numbers of the dialog into zero-based positions, puts them in order, limits
// them to the series and collects the samples before removing them together.
void JobHandler::DeleteSamplesFromTo()
{
    if (!CommandRights::MayRun(GuardedCommand::DeleteSamples))
        return;
    if (!rmModel.LockCurrentJob())
        return;
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    if (!plJob->HasSeries())
    {
        ShowNothingToDelete();
        return;
    }
    boost::shared_ptr<Serie> plSerie;
    if (plJob->GetCurrentSerieChecked(plSerie) != 0 || !plSerie || !plSerie->HasFilteredSamples())
        return;
    const int alCount = plSerie->GetNrOfSamples();
    // The dialog starts with the whole series and overwrites these values with the user's choice.
    int alFirst = 1, alLast = alCount;
    bool alConfirm = false;
    if (!Editors::Get().AskDeleteRange(Parent(), plSerie->GetBezeichnung(), alFirst, alLast, alConfirm))
        return;
    // Numbers below 1 name no sample; a position beyond the last becomes the one just past it,
    // which names no sample, so a range wholly past the series deletes nothing.
    if (alFirst < 1 || alLast < 1)
    {
        ErrorBox(Parent(), WB_OK, TextSegment(String("ControlPannel"))[cgNumbersStartAtOne]).Execute();
        return;
    }
    // With 5 samples, 4 to 9 becomes positions 3 and 5, and the later limit makes that 3 to 4:
    // samples 4 and 5 go. For 7 to 9 both become 5, the end is then cut to 4, and the loop does
    // not run.
    int alFrom = std::min(alFirst - 1, alCount);
    int alTo = std::min(alLast - 1, alCount);
    // A range entered backwards is accepted: 4 to 2 gives positions 3 and 1, swapped to 1 and 3.
    if (alFrom > alTo)
        std::swap(alFrom, alTo);
    // Only the end is cut to the last position. Cutting the start as well would make a range past
    // the series delete its last sample.
    alTo = std::min(alTo, alCount - 1);
    SampleList alChosen;
    for (int p = alFrom; p <= alTo; ++p)
    {
        // A sample that is not confirmed is left out and the rest of the range goes on.
        if (alConfirm && !ConfirmDeletion(p + 1, *plSerie))
            continue;
        boost::shared_ptr<Sample> plSample;
        if (plSerie->GetSample(plSample, p) == 0 && plSample)
            alChosen.push_back(plSample);
    }
    rmModel.RemoveSamples(alChosen);
}

// This deletion has no dialog that could switch the question off, so it asks each time.
void JobHandler::DeleteCurrentSample()
{
    if (!CommandRights::MayRun(GuardedCommand::DeleteSamples))
        return;
    if (!rmModel.LockCurrentJob())
        return;
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    boost::shared_ptr<Serie> plSerie;
    if (!plJob->HasSeries() || plJob->GetCurrentSerieChecked(plSerie) != 0 || !plSerie)
        return;
    if (!plSerie->HasFilteredSamples())
    {
        ShowNothingToDelete();
        return;
    }
    // The position counts from 0, the number shown from 1: position 0 is asked about as sample 1.
    if (!ConfirmDeletion(plSerie->GetCurSamplePos() + 1, *plSerie))
        return;
    boost::shared_ptr<Sample> plSample;
    if (plSerie->GetCurSample(plSample) == 0 && plSample)
        rmModel.RemoveSamples({plSample});
}
