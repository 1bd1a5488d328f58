/*
 * Keeps the state of one job: its series, paper white, measuring condition, display settings and
 * two lists of open windows, one for job mode and one for series mode. The editing mode decides
 * which series position and display kind count as current. Window records name their series by
 * position, so whatever adds, removes or selects a series has to adjust the lists too. Display
 * kinds are checked against the open displays when the current one is first asked for. ApplyFilter
 * turns the filter settings into a range of sample positions in each series, where a minimum above
 * the maximum means empty.
 */
#include "domain/Auftrag.h"

#include "domain/Editors.h"
#include "platform/base/AccessControl.h"
#include "platform/base/Assertion.h"
#include "platform/base/LogFile.h"
#include "platform/colour/CMetry.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/util/TextSegment.h"
#include "sql/ObjectImportCheckJob.h"

#include <algorithm>

namespace
{
const char* const cgAuftragFile = "auftrag";

// The display kinds a new job prefers, best first.
const short cgPreferredDisplays[] = {3, 4, 11, 5, 39, 1};

// Orders by display kind, then by series position. The unsigned comparison puts negative values
// last: -1 counts as 4294967295.
bool WindowBefore(const boost::shared_ptr<OpenWindow>& rxLeft, const boost::shared_ptr<OpenWindow>& rxRight)
{
    if (rxLeft->GetDisplay() != rxRight->GetDisplay())
        return uint32_t(rxLeft->GetDisplay()) < uint32_t(rxRight->GetDisplay());
    return uint32_t(rxLeft->GetSeriePos()) < uint32_t(rxRight->GetSeriePos());
}

bool SameWindow(const boost::shared_ptr<OpenWindow>& rxLeft, const boost::shared_ptr<OpenWindow>& rxRight)
{
    return rxLeft->GetDisplay() == rxRight->GetDisplay() && rxLeft->GetSeriePos() == rxRight->GetSeriePos();
}

void SortAndUnique(Auftrag::WindowList& rxWindows)
{
    // std::unique removes only neighbouring duplicates, so the list must be sorted first. The
    // stable sort makes the record that stood earliest in the list the one that stays.
    std::stable_sort(rxWindows.begin(), rxWindows.end(), WindowBefore);
    rxWindows.erase(std::unique(rxWindows.begin(), rxWindows.end(), SameWindow), rxWindows.end());
}

// Makes new records, so that moving a window of one job to another series or display leaves the
// other job's windows alone.
void CopyWindows(const Auftrag::WindowList& rxSource, Auftrag::WindowList& rxTarget)
{
    rxTarget.clear();
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rxSource)
        rxTarget.push_back(boost::shared_ptr<OpenWindow>(new OpenWindow(*rlWindow)));
}

// Like CopyWindows, but fills default-made records through CopyThisTo instead of the copy
// constructor, as Auftrag::CopyThisTo does for the series.
void CopyWindowsInto(const Auftrag::WindowList& rxSource, Auftrag::WindowList& rxTarget)
{
    rxTarget.clear();
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rxSource)
    {
        boost::shared_ptr<OpenWindow> alCopy(new OpenWindow);
        rlWindow->CopyThisTo(*alCopy);
        rxTarget.push_back(alCopy);
    }
}

int GetWindow(const Auftrag::WindowList& rxWindows, boost::shared_ptr<OpenWindow>& rxWindow, int axPos)
{
    // The cast turns a negative position into a huge number, so one comparison refuses both ends.
    // On refusal rxWindow keeps its value.
    if (unsigned(axPos) >= rxWindows.size())
        return Auftrag::InvalidIndex;
    rxWindow = rxWindows[axPos];
    return 0;
}

// The time counts only when the dates are equal. A sample exactly at the end is not after it, so
// the range includes its limits.
bool IsAfterEnd(const objectId& rxSample, const PtDate& rxDate, const PtTime& rxTime)
{
    return rxSample.GetDate() > rxDate || (rxSample.GetDate() == rxDate && rxSample.GetTime() > rxTime);
}

bool IsBeforeStart(const objectId& rxSample, const PtDate& rxDate, const PtTime& rxTime)
{
    return rxSample.GetDate() < rxDate || (rxSample.GetDate() == rxDate && rxSample.GetTime() < rxTime);
}
} // namespace

Auftrag::Auftrag() = default;

Auftrag::Auftrag(const Einstellung& rxEinstellung, const MeasuringCondition& rxCondition) : aEinstellung(rxEinstellung)
{
    SetMeasuringCondition(rxCondition);
    short alDisplay = 0;
    // The first preferred kind with an open display wins: with 5 and 39 open it is 5, which stands
    // earlier in the list. With none of them open the kind stays 0.
    for (short alPreferred : cgPreferredDisplays)
        if (aEinstellung.FindOpenDisplay(alPreferred) != -1)
        {
            alDisplay = alPreferred;
            break;
        }
    amJobModeDisplay = alDisplay;
    amSerieModeDisplay = alDisplay;
    amPaperWhite.SetBezeichnung(TextSegment("AuftragAendernWin")[27]);
}

Auftrag::Auftrag(const Auftrag& rxOther, bool axWithSamples) : objectId(rxOther)
{
    AssignFrom(rxOther);
    // The series were copied with their samples and are emptied here. This works on the new Serie
    // objects made by AssignFrom, not on those of the source; the paper white keeps its samples.
    if (!axWithSamples)
        for (const boost::shared_ptr<Serie>& rlSerie : aSerieSet)
            rlSerie->DeleteAllSamples();
}

Auftrag& Auftrag::operator=(const Auftrag& rxOther)
{
    // Needed because AssignFrom clears the series list before it reads the source's; assigning a
    // job to itself would lose all its series.
    if (this == &rxOther)
        return *this;
    objectId::operator=(rxOther);
    AssignFrom(rxOther);
    return *this;
}

Auftrag::~Auftrag() = default;

boost::shared_ptr<objectId> CreateAuftrag()
{
    return boost::shared_ptr<objectId>(new Auftrag);
}

void Auftrag::AssignFrom(const Auftrag& rxOther)
{
    amIlluminant = rxOther.amIlluminant;
    amObserver = rxOther.amObserver;
    amPhysicalFilter = rxOther.amPhysicalFilter;
    amWhiteBase = rxOther.amWhiteBase;
    amDensityStandard = rxOther.amDensityStandard;
    amSerieModeSeriePos = rxOther.amSerieModeSeriePos;
    amJobModeSeriePos = rxOther.amJobModeSeriePos;
    amSerieModeDisplay = rxOther.amSerieModeDisplay;
    amJobModeDisplay = rxOther.amJobModeDisplay;
    amEditingMode = rxOther.amEditingMode;
    ReplacePaperWhite(rxOther.amPaperWhite);
    aEinstellung = rxOther.aEinstellung;
    aSerieSet.clear();
    // Each series is copied into a new object, so the two jobs do not share any Serie.
    for (const boost::shared_ptr<Serie>& rlSerie : rxOther.aSerieSet)
        aSerieSet.push_back(boost::shared_ptr<Serie>(new Serie(*rlSerie, true)));
    CopyWindows(rxOther.amJobModeWindows, amJobModeWindows);
    CopyWindows(rxOther.amSerieModeWindows, amSerieModeWindows);
}

void Auftrag::ReplacePaperWhite(const Serie& rxSerie)
{
    // Without this test, deleting the samples first would empty the source as well when the job's
    // own paper white is passed in.
    if (&rxSerie == &amPaperWhite)
        return;
    // The series assignment appends samples: the paper white takes the
    // source's in place of its own, stored ones included.
    amPaperWhite.DeleteAllSamples();
    amPaperWhite = rxSerie;
}

void Auftrag::CopyThisTo(PtObject& rxTarget) const
{
    objectId::CopyThisTo(rxTarget);
    // The cast to a reference throws std::bad_cast when the target is not an Auftrag; the objectId
    // part has been copied by then.
    Auftrag& rlTarget = dynamic_cast<Auftrag&>(rxTarget);
    rlTarget.SetMeasuringCondition(MakeMeasuringCondition());
    rlTarget.amSerieModeSeriePos = amSerieModeSeriePos;
    // The target must be another job: its list is cleared before the loop reads this one's.
    rlTarget.aSerieSet.clear();
    for (const boost::shared_ptr<Serie>& rlSerie : aSerieSet)
    {
        boost::shared_ptr<Serie> alCopy(new Serie);
        PtObject& rlCopy = *alCopy;
        rlSerie->CopyThisTo(rlCopy);
        rlTarget.aSerieSet.push_back(alCopy);
    }
    amPaperWhite.CopyThisTo(rlTarget.amPaperWhite);
    aEinstellung.CopyThisTo(rlTarget.aEinstellung);
    rlTarget.amEditingMode = amEditingMode;
    rlTarget.amJobModeDisplay = amJobModeDisplay;
    rlTarget.amSerieModeDisplay = amSerieModeDisplay;
    rlTarget.amJobModeSeriePos = amJobModeSeriePos;
    CopyWindowsInto(amJobModeWindows, rlTarget.amJobModeWindows);
    CopyWindowsInto(amSerieModeWindows, rlTarget.amSerieModeWindows);
}

// Builds the condition back from the five values that SetMeasuringCondition takes out of it. The
// last argument of PhysicalConditions is not kept by the job and is always 4 here, so a different
// value there is lost on the way through a job.
MeasuringCondition Auftrag::MakeMeasuringCondition() const
{
    return MeasuringCondition(IllumClass(amIlluminant), ObserverClass(amObserver), DStdClass(amDensityStandard),
                              PhysicalConditions(ActualFilterClass(amPhysicalFilter), WBaseClass(amWhiteBase), 4));
}

void Auftrag::GetMeasuringCondition(MeasuringCondition& rxCondition) const
{
    rxCondition = MakeMeasuringCondition();
}

void Auftrag::SetMeasuringCondition(const MeasuringCondition& rxCondition)
{
    amIlluminant = rxCondition.GetIllum().GetIlluminant();
    amObserver = rxCondition.GetObserver().GetObserverType();
    amPhysicalFilter = rxCondition.GetPhysicalConditions().GetActualFilter().GetFilterType();
    amWhiteBase = rxCondition.GetPhysicalConditions().GetWBase().GetWBaseType();
    amDensityStandard = rxCondition.GetDStd().GetDensityStandard();
}

// The two modes remember their positions separately, so switching the mode can change the current
// series. The result may lie outside the list, for instance in a job without series; callers check
// it with IsValidPos.
int Auftrag::GetCurrentSeriePos() const
{
    return amEditingMode != AuftragModus ? amSerieModeSeriePos : amJobModeSeriePos;
}

int Auftrag::SetCurrentSeriePos(int axPos)
{
    if (!IsValidPos(axPos))
        return InvalidIndex;
    CurrentPos() = axPos;
    // Series-mode windows all show the current series and follow each change. Job-mode windows
    // keep the series they were opened for.
    for (const boost::shared_ptr<OpenWindow>& rlWindow : amSerieModeWindows)
        rlWindow->SetSeriePos(axPos);
    return 0;
}

// Fetching a series also makes it the current one and moves the series-mode windows to it. To read
// without that effect, use GetCurrentSerie.
int Auftrag::GetSerie(boost::shared_ptr<Serie>& rxSerie, int axPos)
{
    if (SetCurrentSeriePos(axPos) != 0)
        return InvalidIndex;
    rxSerie = aSerieSet[axPos];
    return 0;
}

boost::shared_ptr<Serie> Auftrag::GetCurrentSerie() const
{
    const int alPos = GetCurrentSeriePos();
    return IsValidPos(alPos) ? aSerieSet[alPos] : boost::shared_ptr<Serie>();
}

// Returns 0 and the series, or InvalidIndex with rxSerie left as it was.
int Auftrag::GetCurrentSerieChecked(boost::shared_ptr<Serie>& rxSerie) const
{
    boost::shared_ptr<Serie> alSerie = GetCurrentSerie();
    if (!alSerie)
        return InvalidIndex;
    rxSerie = alSerie;
    return 0;
}

int Auftrag::SelectSerie(const boost::shared_ptr<Serie>& rxSerie)
{
    // Looks for the same object, not for equal content, so a copy of a series is not found.
    auto alFound = std::find(aSerieSet.begin(), aSerieSet.end(), rxSerie);
    if (alFound == aSerieSet.end())
        return InvalidIndex;
    return SetCurrentSeriePos(int(alFound - aSerieSet.begin()));
}

// Depends on the filter: a series whose samples all lie outside the filter range cannot be shown.
bool Auftrag::IsSerieShowable(const boost::shared_ptr<Serie>& rxSerie) const
{
    return HasSeries() && rxSerie && rxSerie->GetNrOfFilteredSamples() > 0;
}

void Auftrag::SetCurSamplePosInAllSeries(int axPos)
{
    const int alCurrent = GetCurrentSeriePos();
    for (const boost::shared_ptr<Serie>& rlSerie : aSerieSet)
        rlSerie->SetCurSamplePos(axPos);
    // Setting the unchanged position again also writes it into the series-mode window records.
    SetCurrentSeriePos(alCurrent);
}

void Auftrag::SelectLastSerie()
{
    TW_ASSERT(aSerieSet.empty() == false, cgAuftragFile);
    // Tested again after the assertion, because an empty job would ask for position -1.
    if (!aSerieSet.empty())
        SetCurrentSeriePos(GetNrOfSeries() - 1);
}

int Auftrag::AddSerie(const boost::shared_ptr<Serie>& rxSerie)
{
    aSerieSet.push_back(rxSerie);
    // Selects the first series only when no valid one is current, as with the first series of an
    // empty job; otherwise the selection stays.
    if (!IsValidPos(GetCurrentSeriePos()))
        SetCurrentSeriePos(0);
    const short alDisplay = GetCurrentDisplay();
    if (alDisplay >= 0)
    {
        // Read again rather than taken from alDisplay, because the check inside GetCurrentDisplay
        // may just have replaced the kind. The new window belongs to the last position, 2 when the
        // job now has three series.
        const short alCurrent = amEditingMode == SerieModus ? amSerieModeDisplay : amJobModeDisplay;
        AddJobModeWindow(alCurrent, GetNrOfSeries() - 1);
    }
    return 0;
}

int Auftrag::AddNewSerie()
{
    return AddSerie(boost::shared_ptr<Serie>(new Serie));
}

int Auftrag::RemoveCurrentSerie()
{
    const int alCur = GetCurrentSeriePos();
    // Having no current series is not an error; nothing changes and the result is still 0.
    if (!IsValidPos(alCur))
        return 0;
    aSerieSet.erase(aSerieSet.begin() + alCur);
    amJobModeWindows.erase(std::remove_if(amJobModeWindows.begin(), amJobModeWindows.end(),
                                          [alCur](const boost::shared_ptr<OpenWindow>& rxWindow)
                                          { return rxWindow->GetSeriePos() == alCur; }),
                           amJobModeWindows.end());
    for (const boost::shared_ptr<OpenWindow>& rlWindow : amJobModeWindows)
        if (rlWindow->GetSeriePos() >= alCur)
            rlWindow->SetSeriePos(alCur);
    // Needed when the last series in the list was removed: of three series with position 2
    // current, two remain and position 1 becomes current. Otherwise the position stays and names
    // the series that moved up.
    if (!IsValidPos(alCur))
        SetCurrentSeriePos(aSerieSet.empty() ? 0 : GetNrOfSeries() - 1);
    const int alNow = GetCurrentSeriePos();
    for (const boost::shared_ptr<OpenWindow>& rlWindow : amSerieModeWindows)
        if (rlWindow->GetSeriePos() >= alNow)
            rlWindow->SetSeriePos(alNow);
    return 0;
}

// Takes the series out and puts it back at its new place, then makes it current and returns its
// new position. When axFrom is not valid, nothing moves and axFrom comes back.
int Auftrag::MoveSerie(int axFrom, int axTo)
{
    if (SetCurrentSeriePos(axFrom) != 0)
        return axFrom;
    boost::shared_ptr<Serie> alSerie = GetCurrentSerie();
    RemoveCurrentSerie();
    // axTo counts positions before the removal. Moving A in A B C D from 0 to 2 leaves B C D and
    // gives target 1, so the result is B A C D with A in front of C. Moving D from 3 to 1 needs no
    // correction.
    const int alTarget = axFrom < axTo ? axTo - 1 : axTo;
    int alResult;
    // A target past the end, or a negative one, appends the series: moving from 0 to 4 in a list
    // of four gives target 3, while only three series are left.
    if (!IsValidPos(alTarget))
    {
        AddSerie(alSerie);
        alResult = GetNrOfSeries() - 1;
    }
    else
    {
        aSerieSet.insert(aSerieSet.begin() + alTarget, alSerie);
        alResult = alTarget;
    }
    SetCurrentSeriePos(alResult);
    return alResult;
}

void Auftrag::SetCurrentDisplay(short axDisplay)
{
    if (amEditingMode == AuftragModus)
        amJobModeDisplay = axDisplay;
    else
        amSerieModeDisplay = axDisplay;
    // In either mode all job-mode windows take the new kind; the series-mode records keep theirs.
    for (const boost::shared_ptr<OpenWindow>& rlWindow : amJobModeWindows)
        rlWindow->SetDisplay(axDisplay);
}

void Auftrag::CheckDisplays(short axDisplay)
{
    // The work is done once per job object. A display closed later is not noticed here;
    // GetValidCurrentDisplay looks at the open displays on each call.
    if (amDisplaysValidated)
        return;
    SortAndUnique(amJobModeWindows);
    SortAndUnique(amSerieModeWindows);
    amDisplaysValidated = true;
    if (aEinstellung.FindOpenDisplay(axDisplay) != -1)
        return;
    // The job-mode records take the replacement with the current display, as
    // the kind replaced is no longer open; with no open kind left (-1 names
    // none) they keep theirs.
    const short alFirst = short(aEinstellung.GetOpenDisplay(0));
    SetCurrentDisplay(alFirst);
    if (alFirst < 0)
        for (const boost::shared_ptr<OpenWindow>& rlWindow : amJobModeWindows)
            rlWindow->SetDisplay(axDisplay);
}

short Auftrag::GetCurrentDisplay()
{
    const short alDisplay = amEditingMode == SerieModus ? amSerieModeDisplay : amJobModeDisplay;
    CheckDisplays(alDisplay);
    return alDisplay;
}

short Auftrag::GetValidCurrentDisplay()
{
    const short alDisplay = GetCurrentDisplay();
    if (aEinstellung.FindOpenDisplay(alDisplay) == -1)
        SetCurrentDisplay(short(aEinstellung.GetOpenDisplay(0)));
    // Read afresh, since both the check in GetCurrentDisplay and the replacement above may have
    // changed the kind.
    return amEditingMode == SerieModus ? amSerieModeDisplay : amJobModeDisplay;
}

int Auftrag::GetCurrentDisplayIndex()
{
    const int alIndex = aEinstellung.FindOpenDisplay(GetValidCurrentDisplay());
    // Index 0 stands both for the first open display and for no open display at all.
    return alIndex == -1 ? 0 : alIndex;
}

void Auftrag::SetCurrentDisplayByIndex(int axIndex)
{
    SetCurrentDisplay(short(aEinstellung.GetOpenDisplay(axIndex)));
}

Auftrag::WindowList& Auftrag::GetOpenWindows(bool axSerieMode)
{
    // Called for its effect: the first call sorts both lists and removes duplicates before one is
    // handed out. The caller gets the list itself, not a copy, so changes to it change the job.
    GetCurrentDisplay();
    return axSerieMode ? amSerieModeWindows : amJobModeWindows;
}

int Auftrag::GetJobModeWindow(boost::shared_ptr<OpenWindow>& rxWindow, int axPos) const
{
    return GetWindow(amJobModeWindows, rxWindow, axPos);
}

int Auftrag::GetSerieModeWindow(boost::shared_ptr<OpenWindow>& rxWindow, int axPos) const
{
    return GetWindow(amSerieModeWindows, rxWindow, axPos);
}

// Appends without looking for a duplicate or restoring the sort order. The record is shared with
// the caller, so later changes to its position or display show in both places.
int Auftrag::AddJobModeWindow(const boost::shared_ptr<OpenWindow>& rxWindow)
{
    amJobModeWindows.push_back(rxWindow);
    return 0;
}

int Auftrag::AddJobModeWindow(int axDisplay, int axSeriePos)
{
    return AddJobModeWindow(boost::shared_ptr<OpenWindow>(new OpenWindow(axDisplay, axSeriePos)));
}

int Auftrag::AddSerieModeWindow(const boost::shared_ptr<OpenWindow>& rxWindow)
{
    amSerieModeWindows.push_back(rxWindow);
    return 0;
}

int Auftrag::AddSerieModeWindow(int axDisplay, int axSeriePos)
{
    return AddSerieModeWindow(boost::shared_ptr<OpenWindow>(new OpenWindow(axDisplay, axSeriePos)));
}

int Auftrag::RemoveJobModeWindow(int axPos)
{
    // An index outside the list would corrupt the list: refuse it.
    if (unsigned(axPos) >= amJobModeWindows.size())
        return InvalidIndex;
    amJobModeWindows.erase(amJobModeWindows.begin() + axPos);
    return 0;
}

int Auftrag::RemoveSerieModeWindow(int axPos)
{
    if (unsigned(axPos) >= amSerieModeWindows.size())
        return InvalidIndex;
    amSerieModeWindows.erase(amSerieModeWindows.begin() + axPos);
    return 0;
}

// Removes the record only from the list of the present editing mode, and by identity: the pointer
// must be the one kept in the list, such as GetJobModeWindow or GetSerieModeWindow gives. A record
// not in that list changes nothing.
void Auftrag::RemoveOpenWindow(const boost::shared_ptr<OpenWindow>& rxWindow)
{
    WindowList& rlWindows = amEditingMode != AuftragModus ? amSerieModeWindows : amJobModeWindows;
    rlWindows.erase(std::remove(rlWindows.begin(), rlWindows.end(), rxWindow), rlWindows.end());
}

void Auftrag::SetPaperWhite(const Serie& rxSerie)
{
    ReplacePaperWhite(rxSerie);
    // CMetry is one instance for the whole program, so the white entered here counts beyond this
    // job. A series without a spectrum enters one as well, in place of the white set before.
    if (rxSerie.IsSpectrum())
        CMetry::Instance().EnterWhite(rxSerie.GetSpectrum());
    else
        CMetry::Instance().EnterWhite(ReflectanceSpectrum(0.0, PhysicalConditions()));
}

// A job without an owner group may be written by everyone; otherwise its group must be among those
// the access control lists as writeable.
bool Auftrag::IsWriteable() const
{
    if (GetOwnerGroup().empty())
        return true;
    const std::vector<std::string> alGroups = AccessControl::Get().GetWriteableDataAccessGroups();
    return std::find(alGroups.begin(), alGroups.end(), GetOwnerGroup()) != alGroups.end();
}

void Auftrag::EditName(Window* pxParent, bool& rxAccepted, bool axFlag)
{
    // The editor works directly on this job, so the old name must be kept here to see afterwards
    // whether it changed.
    const String alName = GetBezeichnung();
    const String alTitle = TextSegment("Job")[3] + String(": ") + TextSegment("ObjectId")[axFlag ? 0 : 1];
    // The name field is labelled "AuftragNameDialog" text 1 and ":", the
    // information field "ObjectIdEditor" text 1.
    rxAccepted = Editors::Get().EditObjectNameLabelled(pxParent, alTitle,
                                                       TextSegment("AuftragNameDialog")[1] + String(":"),
                                                       TextSegment("ObjectIdEditor")[1], *this);
    // A name that another job bears already is made unique; without the
    // database the edited name stays.
    if (!rxAccepted || GetBezeichnung().Compare(alName) == COMPARE_EQUAL)
        return;
    try
    {
        ObjectImportCheckJob().CheckObject(*this);
    }
    catch (const std::exception& rlError)
    {
        LogFile::Instance().Write(std::string("Name check of job ") + GetBezeichnung().ToStdString()
                                      + " failed: " + rlError.what(),
                                  "Database");
    }
}

// Works out the range of each series from one copy of the filter settings. The results are
// positions, so this has to run again after the settings change.
void Auftrag::ApplyFilter()
{
    const int alCurrent = GetCurrentSeriePos();
    const FilterData alFilter(aEinstellung.GetFilterData());
    for (const boost::shared_ptr<Serie>& rlSerie : aSerieSet)
        FilterSerie(*rlSerie, alFilter);
    SetCurrentSeriePos(alCurrent);
}

void Auftrag::FilterSerie(Serie& rxSerie, const FilterData& rxFilter) const
{
    // Minimum 1 and maximum 0 describe the empty range. They stand when the series has no samples
    // or when a date filter finds none, as those helpers then leave both values alone.
    int alMin = 1;
    int alMax = 0;
    const int alCount = rxSerie.GetNrOfSamples();
    const unsigned alLast = unsigned(alCount - 1);
    if (alCount > 0)
        switch (rxFilter.FilterMode)
        {
        case F_All:
            alMin = 0;
            alMax = int(alLast);
            break;
        case F_Last:
            // With 10 samples and the last 3 wanted the range is 7 to 9. Asking for the last 20
            // gives -10, which is raised to 0.
            alMin = int(std::max<int64_t>(int64_t(alCount) - rxFilter.LastN, 0));
            alMax = int(alLast);
            break;
        case F_FromNrToNr:
            // The settings count samples from 1, the range from 0: numbers 3 to 5 become 2 to 4.
            // With 10 samples a from-number of 12 gives a minimum of 11 above a maximum of at most
            // 9, which is an empty range.
            alMin = int(std::max<int64_t>(int64_t(rxFilter.FromNr) - 1, 0));
            // Unsigned: a to-number of 0 runs the window to the last sample.
            alMax = uint32_t(rxFilter.ToNr - 1u) < uint32_t(alLast) ? int(rxFilter.ToNr - 1u) : int(alLast);
            break;
        case F_PlusMinus:
        {
            const int64_t alCur = rxSerie.GetCurSamplePos();
            // The band is cut at both ends: of 10 samples, position 4 with a band of 2 gives 2 to
            // 6, and position 8 gives 6 to 9.
            alMin = int(std::max<int64_t>(alCur - rxFilter.PlusMinus, 0));
            // Unsigned: without a current sample (-1) and no band the window runs to the last sample.
            const int64_t alUpper = alCur + rxFilter.PlusMinus;
            alMax = alUpper >= 0 && alUpper < int64_t(alLast) ? int(alUpper) : int(alLast);
            break;
        }
        case F_Today:
            FilterByDate(rxSerie, PtDate(), alMin, alMax);
            break;
        case F_Date:
            FilterByDate(rxSerie, rxFilter.FilterDate, alMin, alMax);
            break;
        case F_FromDateTimeToDateTime:
            FilterByDateTimeRange(rxSerie, rxFilter, alMin, alMax);
            break;
        }
    rxSerie.SetMaxFilterPos(alMax);
    rxSerie.SetMinFilterPos(alMin);
}

void Auftrag::FilterByDate(const Serie& rxSerie, const PtDate& rxDay, int& rxMin, int& rxMax) const
{
    // The first match from either end; the samples between need no look.
    const Serie::SampleList& rlSamples = rxSerie.GetSamples();
    const int alCount = int(rlSamples.size());
    int alFirst = 0;
    while (alFirst < alCount && !(rlSamples[alFirst]->GetDate() == rxDay))
        ++alFirst;
    if (alFirst == alCount)
        return;
    int alLast = alCount - 1;
    // Needs no lower limit, because the search above has found a sample of that day and the loop
    // stops there at the latest.
    while (!(rlSamples[alLast]->GetDate() == rxDay))
        --alLast;
    rxMin = alFirst;
    rxMax = alLast;
}

// Relies on samples in order of time and on at least one sample, since front() and back() are read
// at once; FilterSerie calls it only for a count above 0. On an early return the caller's empty
// range stays.
void Auftrag::FilterByDateTimeRange(const Serie& rxSerie, const FilterData& rxFilter, int& rxMin, int& rxMax) const
{
    const Serie::SampleList& rlSamples = rxSerie.GetSamples();
    const bool alReversed = rxFilter.FromDate > rxFilter.ToDate ||
                            (rxFilter.FromDate == rxFilter.ToDate && rxFilter.FromTime > rxFilter.ToTime);
    if (alReversed || IsAfterEnd(*rlSamples.front(), rxFilter.ToDate, rxFilter.ToTime) ||
        IsBeforeStart(*rlSamples.back(), rxFilter.FromDate, rxFilter.FromTime))
        return;
    int alMin = 1;
    int alMax = -1;
    // Compares dates only, from the newest sample back to the first one before the start date. The
    // minimum ends at the oldest sample passed, the maximum at the newest one not after the end
    // date.
    for (int alPos = int(rlSamples.size()) - 1; alPos >= 0 && !(rlSamples[alPos]->GetDate() < rxFilter.FromDate);
         --alPos)
    {
        alMin = alPos;
        if (alMax < 0 && !(rlSamples[alPos]->GetDate() > rxFilter.ToDate))
            alMax = alPos;
    }
    if (alMax < 0)
        return;
    // Each bound passes over the samples outside its own end of the range only; when no sample
    // lies inside, the bounds cross and the window stays empty as the steps leave it.
    const int alCount = int(rlSamples.size());
    // Times matter only on the limiting days. For samples at day 1 9:00, day 2 8:00, day 2 12:00
    // and day 3 9:00 and the range day 2 10:00 to 18:00, the dates give 1 to 2, and 8:00 is then
    // skipped, leaving 2 to 2. With 9:00 to 11:00 the bounds cross to 2 and 1.
    while (alMin < alCount && rlSamples[alMin]->GetDate() == rxFilter.FromDate &&
           rlSamples[alMin]->GetTime() < rxFilter.FromTime)
        ++alMin;
    while (alMax >= 0 && rlSamples[alMax]->GetDate() == rxFilter.ToDate &&
           rlSamples[alMax]->GetTime() > rxFilter.ToTime)
        --alMax;
    rxMin = alMin;
    rxMax = alMax;
}
