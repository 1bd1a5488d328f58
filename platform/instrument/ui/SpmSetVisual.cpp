/*
 * Shows the condition held by the SpmSet base in five drop-down lists and writes the user's
 * choices back into it. Build creates the pane and its controls, FillLists enters the choices that
 * stay the same, and ShowCondition selects what the condition holds. In the other direction
 * SelectHdl finds the list that reported and changes that part of the condition. Both directions
 * rely on one rule: an entry's position in a list is the index of its value in the array or vector
 * behind that list.
 */
#include "platform/instrument/ui/SpmSetVisual.h"

#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/ListBox.h"
#include "platform/instrument/MeasuringConditionText.h"
#include "platform/util/TextSegment.h"

#include <algorithm>

namespace
{
constexpr long cgRowHeight = 28;
constexpr long cgListHeight = 22;
constexpr long cgLabelWidth = 120;
constexpr long cgInner = 10;
constexpr long cgFrameTop = 20;

// The measuring filters offered; a condition's other filter is added to them.
constexpr std::array<ValueFilterType, 10> cgFilters = {NoFilter,   PolFilter, D65Filter, Repro,    UVCutFilter,
                                                       CustomFilter, D8iFilter, D8eFilter, D8tFilter, ND0Filter};
// The order here is the order of the entries. ShowCondition and SelectHdl both use these arrays,
// so a value added here appears in the list and can be chosen without further changes.
constexpr std::array<ObserverType, 2> cgObservers = {TwoDeg, TenDeg};
constexpr std::array<StoredWBaseType, 3> cgWBases = {Pap, Abs, BothW};

template <class T, std::size_t N>
uint16_t PosOf(const std::array<T, N>& rxValues, T axValue)
{
    // The index found doubles as the entry position: TenDeg is at index 1 of cgObservers and so is
    // the second entry of the observer list.
    const auto alFound = std::find(rxValues.begin(), rxValues.end(), axValue);
    return alFound == rxValues.end() ? LISTBOX_ENTRY_NOTFOUND : uint16_t(alFound - rxValues.begin());
}

uint16_t PosOf(const std::vector<std::string>& rxNames, const std::string& rxName)
{
    const auto alFound = std::find(rxNames.begin(), rxNames.end(), rxName);
    return alFound == rxNames.end() ? LISTBOX_ENTRY_NOTFOUND : uint16_t(alFound - rxNames.begin());
}

// A value the list does not offer leaves it without selection.
void Select(ListBox& rxList, uint16_t axPos)
{
    if (axPos == LISTBOX_ENTRY_NOTFOUND)
        rxList.SetNoSelection();
    else
        rxList.SelectEntryPos(axPos);
}
} // namespace

// The base is set up before Build runs, because Build ends by showing the condition that the base
// holds.
SpmSetVisual::SpmSetVisual(Window* pxParent, Config* pxConfig, const String& rxTitle, const Point& rxPos, uint8_t,
                           long, bool)
    : SpmSet(pxConfig, 0), pmPane(std::make_unique<Window>(pxParent))
{
    Build(rxTitle, rxPos);
}

SpmSetVisual::SpmSetVisual(Window* pxParent, const SpmSet& rxSet, const String& rxTitle, uint8_t axOption,
                           bool axFlag)
    : SpmSetVisual(pxParent, rxSet, rxTitle, Point(0, 0), axOption, axFlag)
{
}

SpmSetVisual::SpmSetVisual(Window* pxParent, const SpmSet& rxSet, const String& rxTitle, const Point& rxPos,
                           uint8_t, bool)
    : SpmSet(rxSet), pmPane(std::make_unique<Window>(pxParent))
{
    Build(rxTitle, rxPos);
}

SpmSetVisual::~SpmSetVisual()
{
    // The controls go before their pane.
    for (auto& rlList : pmLists)
        rlList.reset();
    for (auto& rlLabel : pmLabels)
        rlLabel.reset();
    pmFrame.reset();
}

void SpmSetVisual::Build(const String& rxTitle, const Point& rxPos)
{
    // The texts follow the order of the Row enum, since text i becomes the label of row i.
    const TextSegment alText(String("SpmSetVisual"));
    const bool alFramed = rxTitle.Len() > 0;
    const long alTop = alFramed ? cgFrameTop : 0;
    // With a title the height is 20 + 5 * 28 + 10 = 170, without one 140.
    const long alHeight = alTop + NrOfRows * cgRowHeight + (alFramed ? cgInner : 0);
    pmPane->SetPosSizePixel(rxPos, Size(WIDTH, alHeight));
    if (alFramed)
    {
        pmFrame = std::make_unique<GroupBox>(pmPane.get());
        pmFrame->SetText(rxTitle);
        pmFrame->SetPosSizePixel(Point(0, 0), Size(WIDTH, alHeight));
        pmFrame->Show();
    }
    const long alLeft = alFramed ? cgInner : 0;
    // With a frame the lists are 300 - 20 - 120 = 160 wide and run from 130 to 290; without one
    // they are 180 wide and reach the pane's edge.
    const long alListWidth = WIDTH - 2 * alLeft - cgLabelWidth;
    for (int i = 0; i < NrOfRows; ++i)
    {
        const long alY = alTop + i * cgRowHeight;
        pmLabels[i] = std::make_unique<FixedText>(pmPane.get());
        pmLabels[i]->SetText(alText[i]);
        pmLabels[i]->SetPosSizePixel(Point(alLeft, alY + 3), Size(cgLabelWidth - 5, cgListHeight - 4));
        pmLabels[i]->Show();
        pmLists[i] = std::make_unique<ListBox>(pmPane.get(), WB_DROPDOWN);
        pmLists[i]->SetPosSizePixel(Point(alLeft + cgLabelWidth, alY), Size(alListWidth, cgListHeight));
        // All rows share one handler, which tells them apart by the pointer of the list it
        // receives.
        pmLists[i]->SetSelectHdl(Link(this, &SpmSetVisual::SelectHdl));
        pmLists[i]->Show();
    }
    // The entries and name vectors must exist before ShowCondition can look up positions in them.
    // The filter list is still empty after FillLists, as its entries depend on the condition.
    FillLists();
    ShowCondition();
}

void SpmSetVisual::FillLists()
{
    using namespace pellucor::cmetry;
    // The repository names are kept as keys for looking up the chosen object again; the lists
    // themselves show the display texts.
    amIlluminants = IlluminantRepository::GetNames();
    amDStds = DensityStandardRepository::GetNames();
    for (const std::string& rlName : amIlluminants)
        pmLists[IlluminantRow]->InsertEntry(String(IlluminantRepository::Get(rlName)->GetDisplayString()));
    for (ObserverType alObserver : cgObservers)
        pmLists[ObserverRow]->InsertEntry(ObserverClass(alObserver).GetText());
    for (const std::string& rlName : amDStds)
        pmLists[DStdRow]->InsertEntry(String(DensityStandardRepository::Get(rlName)->GetDisplayString()));
    for (StoredWBaseType alWBase : cgWBases)
        pmLists[WBaseRow]->InsertEntry(WBaseClass(alWBase).GetText());
}

void SpmSetVisual::ShowCondition()
{
    using namespace pellucor::cmetry;
    const MeasuringCondition& rlCondition = GetData();
    // A condition without an illuminant is shown with the repository's default selected. This
    // affects the display alone: the condition is not changed. The density standard below is
    // treated the same way.
    const auto alIllum = rlCondition.GetIllum().GetIlluminant();
    Select(*pmLists[IlluminantRow],
        PosOf(amIlluminants, (alIllum ? alIllum : IlluminantRepository::GetDefault())->GetName()));
    Select(*pmLists[ObserverRow], PosOf(cgObservers, rlCondition.GetObserver().GetObserverType()));
    const auto alDStd = rlCondition.GetDStd().GetDensityStandard();
    Select(*pmLists[DStdRow],
        PosOf(amDStds, (alDStd ? alDStd : DensityStandardRepository::GetDefault())->GetName()));
    const PhysicalConditions& rlPhysical = rlCondition.GetPhysicalConditions();
    // The offer is built anew each time, so an extra filter added for an earlier condition
    // disappears again. A filter outside the ten standard ones becomes entry 10, the last.
    amFilters.assign(cgFilters.begin(), cgFilters.end());
    const ValueFilterType alFilter = rlPhysical.GetActualFilter().GetFilterType();
    if (std::find(amFilters.begin(), amFilters.end(), alFilter) == amFilters.end())
        amFilters.push_back(alFilter);
    ListBox& rlFilters = *pmLists[FilterRow];
    rlFilters.Clear();
    for (ValueFilterType alOffered : amFilters)
        rlFilters.InsertEntry(ActualFilterClass(alOffered).GetShownName());
    // The search cannot fail here, because the filter was added above if it was not among the
    // standard ones.
    rlFilters.SelectEntryPos(uint16_t(std::find(amFilters.begin(), amFilters.end(), alFilter) - amFilters.begin()));
    Select(*pmLists[WBaseRow], PosOf(cgWBases, rlPhysical.GetWBase().GetWBaseType()));
}

void SpmSetVisual::SetData(const MeasuringCondition& rxCondition)
{
    // The base must take the condition first, since ShowCondition reads it back through GetData.
    SpmSet::SetData(rxCondition);
    ShowCondition();
}

void SpmSetVisual::SetPhysicalFilterFixed()
{
    // The flag makes SelectHdl ignore filter choices, in addition to the list being disabled.
    // SetData is not bound by it and can still bring in a condition with another filter.
    amFilterFixed = true;
    pmLists[FilterRow]->Disable();
}

long SpmSetVisual::SelectHdl(void* pxList)
{
    using namespace pellucor::cmetry;
    // Works on copies of the condition and its physical part, changes the one property of the
    // reporting row and stores the whole at the end, so the other properties keep their values.
    MeasuringCondition alCondition = GetData();
    PhysicalConditions alPhysical = alCondition.GetPhysicalConditions();
    const auto alRow = std::find_if(pmLists.begin(), pmLists.end(),
                                    [pxList](const auto& rlList) { return rlList.get() == pxList; });
    // A sender that is none of the five lists, or a list without a selection, leaves the condition
    // as it was.
    if (alRow == pmLists.end())
        return 0;
    const uint16_t alPos = (*alRow)->GetSelectEntryPos();
    if (alPos == LISTBOX_ENTRY_NOTFOUND)
        return 0;
    switch (Row(alRow - pmLists.begin()))
    {
    case IlluminantRow:
        // The position is checked against the vector behind the list before it is used as an
        // index, here and in the other rows.
        if (alPos < amIlluminants.size())
            alCondition.SetIllum(IllumClass(IlluminantRepository::Get(amIlluminants[alPos])));
        break;
    case ObserverRow:
        if (alPos < cgObservers.size())
            alCondition.SetObserver(ObserverClass(cgObservers[alPos]));
        break;
    case DStdRow:
        if (alPos < amDStds.size())
            alCondition.SetDStd(DStdClass(DensityStandardRepository::Get(amDStds[alPos])));
        break;
    case FilterRow:
        // With a fixed filter the choice is dropped and alPhysical stays unchanged.
        if (!amFilterFixed && alPos < amFilters.size())
            alPhysical.SetActualFilterClass(ActualFilterClass(amFilters[alPos]));
        break;
    case WBaseRow:
        if (alPos < cgWBases.size())
            alPhysical.SetWBaseClass(WBaseClass(cgWBases[alPos]));
        break;
    default:
        break;
    }
    // Filter and white base were changed in the separate copy, so it has to go back into the
    // condition; for the other rows this writes back the same values.
    alCondition.SetPhysicalConditions(alPhysical);
    // Calls the base's SetData on purpose: the one of this class would run ShowCondition, which
    // clears and refills the filter list while a list is still reporting its selection.
    SpmSet::SetData(alCondition);
    return 0;
}

// Position, size and visibility are those of the pane. The frame, labels and lists are its
// children, placed relative to it, and so move along with it.
void SpmSetVisual::SetPosPixel(const Point& rxPos) { pmPane->SetPosPixel(rxPos); }
Point SpmSetVisual::GetPosPixel() const { return pmPane->GetPosPixel(); }
Size SpmSetVisual::GetSizePixel() const { return pmPane->GetSizePixel(); }
// Build shows the controls but not the pane itself, which is left to the host through this call.
void SpmSetVisual::Show() { pmPane->Show(); }
void SpmSetVisual::Hide() { pmPane->Hide(); }
bool SpmSetVisual::IsVisible() const { return pmPane->IsVisible(); }
