/*
 * Translates between the application model and the tab bar. The open job's editing mode decides
 * what a tab is: in mode 0 an id is a display kind, in mode 1 it is a position in the job's series
 * list. GetEntries, GetSelectedId and SetActiveView pass these same numbers, so an id has meaning
 * only together with the current mode. Nothing is kept here between calls.
 */
#include "ui/tabs/TabControlModel.h"

#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "model/TintWardenModel.h"
#include "platform/base/Assertion.h"
#include "platform/base/ResId.h"
#include "platform/util/TextSegment.h"

namespace
{
// The display kind that stands for "none".
constexpr int32_t NoDisplay = 47;

// Both ends of a range belong to it, and the ranges do not overlap, so their order does not affect
// the result.
constexpr struct
{
    int32_t amFirst;
    int32_t amLast;
    uint32_t amIcon;
} cgDisplayIcons[] = {{0, 2, 2028}, {3, 10, 2026}, {11, 14, 2025}, {16, 30, 2027}, {31, 46, 2024}};
} // namespace

// The view is registered with the application model and not with this object, so UnregisterView
// has to go there too.
void TabControlModel::RegisterView(AbstractView& rxView) { rmModel.RegisterView(rxView, "GeneralUpdate"); }

void TabControlModel::UnregisterView(AbstractView& rxView) { rmModel.UnregisterView(rxView); }

TabControlModel::TabEntries TabControlModel::GetEntries() const
{
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    if (!plJob)
        return {};
    switch (plJob->GetEditingMode())
    {
    case 0:
        return BuildDisplayEntries(rmModel.GetJobDisplayIds(0));
    case 1:
        return BuildSeriesEntries(rmModel.GetJobDisplayIds(1), plJob->GetSeries());
    default:
        return {};
    }
}

int32_t TabControlModel::GetSelectedId() const
{
    const int32_t alActive = rmModel.GetActiveDisplayKind();
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    if (!plJob)
        return -1;
    switch (plJob->GetEditingMode())
    {
    case 0:
        return alActive == NoDisplay ? -1 : alActive;
    case 1:
        // The cast turns a negative kind into a huge number, so one comparison rejects both ends:
        // with 3 series, 2 stays 2, while 3 and -1 give -1.
        return uint32_t(alActive) < plJob->GetSeries().size() ? alActive : -1;
    default:
        return alActive;
    }
}

int32_t TabControlModel::GetViewMode() const
{
    const boost::shared_ptr<Auftrag> plJob = rmModel.GetCurrentJob();
    return plJob ? int32_t(plJob->GetEditingMode()) : 0;
}

void TabControlModel::SetActiveView(int32_t axId) { rmModel.SetActiveView((unsigned short)axId); }

// Kind 12 lies in 11 to 14 and gives 2025; 47 and negative kinds lie in no range and give 0, which
// MakeDisplayEntry turns into an empty bitmap.
uint32_t TabControlModel::GetDisplayIconId(int32_t axDisplayId)
{
    for (const auto& rlRange : cgDisplayIcons)
        if (axDisplayId >= rlRange.amFirst && axDisplayId <= rlRange.amLast)
            return rlRange.amIcon;
    return 0;
}

TabControlModel::TabEntry TabControlModel::MakeDisplayEntry(int32_t axDisplayId)
{
    const uint32_t alIcon = GetDisplayIconId(axDisplayId);
    const Bitmap alBitmap = alIcon ? Bitmap(ResId(alIcon)) : Bitmap();
    return TabEntry(axDisplayId, alBitmap, TextSegment(String("Anzeigen Kurzname"))[axDisplayId].ToStdString());
}

TabControlModel::TabEntry TabControlModel::MakeSeriesEntry(size_t axSeriePos,
                                                           const std::vector<boost::shared_ptr<Serie>>& rxSeries)
{
    // A negative position arrives here as a huge size_t and fails this check as well. The entry
    // returned then keeps its id but has no icon or caption, so the list still has one entry per
    // id.
    if (!(axSeriePos < rxSeries.size()))
    {
        ShowAssertionDialog("axSeriePos < rxSeries.size()", ".\\Source\\TabControlModel", 175);
        return TabEntry(int32_t(axSeriePos), Bitmap(), std::string());
    }
    const Serie& rlSerie = *rxSeries[axSeriePos];
    Bitmap alIcon;
    rlSerie.GetIcon(alIcon, 0);
    return TabEntry(int32_t(axSeriePos), alIcon, rlSerie.GetBezeichnung().ToStdString());
}

TabControlModel::TabEntries TabControlModel::BuildDisplayEntries(const std::vector<int>& rxIds)
{
    TabEntries alEntries;
    for (const int alId : rxIds)
        alEntries.push_back(MakeDisplayEntry(alId));
    return alEntries;
}

TabControlModel::TabEntries TabControlModel::BuildSeriesEntries(const std::vector<int>& rxIds,
                                                               const std::vector<boost::shared_ptr<Serie>>& rxSeries)
{
    TabEntries alEntries;
    for (const int alPos : rxIds)
        alEntries.push_back(MakeSeriesEntry(size_t(alPos), rxSeries));
    return alEntries;
}
