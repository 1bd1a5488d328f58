/*
 * Carries a series through creation, copying, text files, editing and changes of its samples. In a
 * stored series, samples are added to or deleted from the DB first, and Require throws before the
 * list in memory changes. The filter window and the current position are plain indexes into the
 * sample list. Deleting one sample does not move them, so GetCurSample and GetSample test the
 * index at each access.
 */
#include "domain/Serie.h"

#include "domain/Editors.h"
#include "domain/StoredEdit.h"
#include "platform/base/NumberText.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/TableInfos.h"
#include "platform/util/ASCIIFile.h"
#include "platform/util/FlagSet.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "sql/SerieSQL.h"

namespace
{
// The density-difference trend, whose scale is a fiftieth of the zoom.
const int cgDensityTrend = 8;

// The user setting "Display"/"Zoom"; a text that is no number gives 0.
float ReadZoom()
{
    const String alText = UserConfig::Instance()->ReadKey("Display", "Zoom", "5.0");
    return float(NumberText::ToFloat(alText.ToStdString()).value_or(0.0));
}

// The cast turns -1 into 4294967295, so one comparison refuses negative and too large indexes
// alike: with 3 samples, 2 passes while 3 and -1 fail. A count of 0 refuses every index.
bool IsBelow(int axIndex, std::size_t axCount)
{
    return unsigned(axIndex) < axCount;
}

// A write of the series' rows (StoreRows, DeleteRows) must be committed, or
// still committable, before the series changes in memory: its failure is
// thrown, a refusal of the rights as a fault of access.
void Require(PtErrorCode axResult)
{
    switch (axResult)
    {
    case PT_OK: return;
    case PT_NO_ACCESS: throw DBServerException("The rights refused the change.", DBFault::NoAccess);
    case PT_NOT_FOUND: throw DBServerException("The series or its job is no longer in DB.", DBFault::Gone);
    case PT_IN_USE: throw DBServerException("Another workstation holds the job.", DBFault::InUse);
    case PT_DISK_FULL: throw DBServerException("The disk is full.", DBFault::DiskFull);
    case PT_ROLLED_BACK: throw DBServerException("The transaction was rolled back.", DBServer::GetCommitFault());
    default: throw DBServerException("The change could not be stored.");
    }
}
} // namespace

Serie::Serie()
{
    // Read once per process.
    static const float cgZoom = ReadZoom();
    FillScales(cgZoom);
}

Serie::Serie(const TPtMesswert& rxStandard) : SampleMitToleranz(rxStandard)
{
    FillScales(ReadZoom());
}

// The current position is not taken over: it stays at -1, so GetCurSample gives -1000 until a
// position is set.
Serie::Serie(const Serie& rxOther, bool axWithSamples) : SampleMitToleranz(rxOther)
{
    AssignSeriesPart(rxOther);
    if (!axWithSamples)
    {
        aSampleSet.clear();
        MinFilterPos = 0;
        MaxFilterPos = 0;
    }
}

Serie& Serie::operator=(const Serie& rxOther)
{
    // Without this test AssignSeriesPart would append to the very vector it is iterating over,
    // which invalidates its iterators.
    if (this == &rxOther)
        return *this;
    TPtMesswert::operator=(rxOther);
    SetToleranz(rxOther.GetToleranz());
    AssignSeriesPart(rxOther);
    return *this;
}

Serie::~Serie() = default;

boost::shared_ptr<objectId> CreateSerie()
{
    return boost::shared_ptr<objectId>(new Serie);
}

void Serie::FillScales(float axZoom)
{
    for (float& rlScale : Scales)
        rlScale = axZoom;
    // Must follow the loop, which gives this entry the full zoom: a zoom of 5.0 leaves 0.1 here
    // and 5.0 elsewhere.
    Scales[cgDensityTrend] = float(axZoom / 50.0);
}

void Serie::AssignSeriesPart(const Serie& rxOther)
{
    for (const boost::shared_ptr<Sample>& rlSample : rxOther.aSampleSet)
        aSampleSet.push_back(boost::shared_ptr<Sample>(new Sample(*rlSample)));
    MinFilterPos = rxOther.MinFilterPos;
    MaxFilterPos = rxOther.MaxFilterPos;
    std::copy(std::begin(rxOther.Scales), std::end(rxOther.Scales), Scales);
    DensityFilter = rxOther.DensityFilter;
    XPosition = rxOther.XPosition;
    YPosition = rxOther.YPosition;
}

void Serie::CopyThisTo(PtObject& rxTarget) const
{
    SampleMitToleranz::CopyThisTo(rxTarget);
    Serie* plTarget = dynamic_cast<Serie*>(&rxTarget);
    // A target that is no series gets just the base part. The series itself must be left out too,
    // since the clear below would empty the list being copied.
    if (!plTarget || plTarget == this)
        return;
    plTarget->aSampleSet.clear();
    for (const boost::shared_ptr<Sample>& rlSample : aSampleSet)
    {
        boost::shared_ptr<Sample> alCopy(new Sample);
        rlSample->CopyThisTo(*alCopy);
        plTarget->aSampleSet.push_back(alCopy);
    }
    CopySeriesValuesTo(*plTarget);
}

// Calls the base's CopyThisTo by its qualified name, since the virtual call would run
// Serie::CopyThisTo and replace the samples.
void Serie::RestoreTransactionCopy(const objectId& rxCopy)
{
    const Serie* plCopy = dynamic_cast<const Serie*>(&rxCopy);
    if (!plCopy)
        return SampleMitToleranz::RestoreTransactionCopy(rxCopy);
    // The samples stay these objects with their ids: copies would be new
    // rows at the next store.
    plCopy->SampleMitToleranz::CopyThisTo(*this);
    plCopy->CopySeriesValuesTo(*this);
    SetCurSamplePos(plCopy->CurSamplePos);
}

void Serie::CopySeriesValuesTo(Serie& rxTarget) const
{
    rxTarget.MinFilterPos = MinFilterPos;
    rxTarget.MaxFilterPos = MaxFilterPos;
    rxTarget.DensityFilter = DensityFilter;
    std::copy(std::begin(Scales), std::end(Scales), rxTarget.Scales);
    rxTarget.XPosition = XPosition;
    rxTarget.YPosition = YPosition;
}

bool Serie::write(ASCIIFile& rxFile)
{
    rxFile.WriteKey("Serie");
    bool alResult = SampleMitToleranz::write(rxFile);
    if (rxFile.GetVersion() > 2)
    {
        // The cast wraps positions above 32767: 40000 is written as -25536, and the mask with
        // 0xFFFF in read turns that back into 40000.
        rxFile.WriteShort("PositionX", short(XPosition));
        rxFile.WriteShort("PositionY", short(YPosition));
        rxFile.WriteShort("DensityMode", DensityFilter);
    }
    const int alCurrent = CurSamplePos;
    // The sample is written before the && looks at alResult, so one failure does not keep the
    // later samples out of the file.
    for (const boost::shared_ptr<Sample>& rlSample : aSampleSet)
        alResult = rlSample->write(rxFile) && alResult;
    SetCurSamplePos(alCurrent);
    return alResult;
}

bool Serie::read(ASCIIFile& rxFile)
{
    bool alResult = rxFile.FindKey("Serie") && SampleMitToleranz::read(rxFile);
    if (rxFile.GetVersion() > 2)
    {
        int alX = 0;
        int alY = 0;
        short alDensity = 0;
        // All three values are tried before the verdict, so a missing one does not stop the next.
        // Those found are already set even when read then returns false.
        const bool alHasX = rxFile.ReadInt("PositionX", alX);
        if (alHasX)
            XPosition = static_cast<unsigned short>(alX & 0xFFFF);
        const bool alHasY = rxFile.ReadInt("PositionY", alY);
        if (alHasY)
            YPosition = static_cast<unsigned short>(alY & 0xFFFF);
        const bool alHasDensity = rxFile.ReadShort("DensityMode", alDensity);
        if (alHasDensity)
            DensityFilter = alDensity;
        alResult = alResult && alHasX && alHasY && alHasDensity;
    }
    if (!alResult)
        return false;
    // The first sample that cannot be read ends the list and is dropped. This is no error, so a
    // series without samples still reads as true. Samples already in the series stay in front.
    for (;;)
    {
        boost::shared_ptr<Sample> alSample(new Sample);
        if (!alSample->read(rxFile))
            break;
        aSampleSet.push_back(alSample);
    }
    return true;
}

bool Serie::GetChildren(std::vector<boost::shared_ptr<objectId>>& rxChildren, FlagSet& rxTypes)
{
    rxChildren.clear();
    if (!(rxTypes & MeasuredValueType))
        return false;
    for (const boost::shared_ptr<Sample>& rlSample : aSampleSet)
    {
        boost::shared_ptr<Sample> alCopy(new Sample(*rlSample));
        if (alCopy->GetBezeichnung().IsEmpty())
            alCopy->SetBezeichnung(alCopy->GetDateTimeStr());
        rxChildren.push_back(alCopy);
    }
    return true;
}

bool Serie::HasChildren(FlagSet& rxTypes)
{
    return rxTypes & MeasuredValueType;
}

void Serie::Edit(Window* pxParent, bool& rxResult)
{
    RunEditor(pxParent, TextSegment("Serie")[0], rxResult);
}

void Serie::EditNew(Window* pxParent, bool& rxResult, bool axNew)
{
    RunEditor(pxParent, TextSegment("Serie")[axNew ? 1 : 2], rxResult);
}

void Serie::RunEditor(Window* pxParent, const String& rxTitle, bool& rxResult)
{
    // Must exist before the editor opens, as it keeps the values to go back to. When the editor
    // returns false, Store is skipped and the destructor of alEdit puts them back.
    StoredEdit alEdit(*this);
    rxResult = Editors::Get().EditSerie(pxParent, rxTitle, *this) && alEdit.Store(pxParent, PT_DEPTH_OBJECT);
}

// With 10 samples and the current one at 2, a border of 4 moves it to 4. A current position of -1
// compares as the largest number, so the border does not replace it and SetCurSamplePos turns it
// into 9.
int Serie::SetMinFilterPos(int axMin)
{
    MinFilterPos = axMin;
    return SetCurSamplePos(unsigned(axMin) > unsigned(CurSamplePos) ? axMin : CurSamplePos);
}

int Serie::SetMaxFilterPos(int axMax)
{
    MaxFilterPos = axMax;
    return SetCurSamplePos(unsigned(axMax) < unsigned(CurSamplePos) ? axMax : CurSamplePos);
}

// Counts from the borders alone, not from the list: 3 to 7 gives 5, 5 to 3 gives 0, and 0 to 0
// gives 1 even without samples. The subtraction is done in long long so that it cannot overflow.
int Serie::GetNrOfFilteredSamples() const
{
    const long long alCount = (long long)MaxFilterPos - MinFilterPos + 1;
    return alCount < 1 ? 0 : int(alCount);
}

int Serie::SetCurSamplePos(int axPos)
{
    CurSamplePos = IsBelow(axPos, aSampleSet.size()) ? axPos : int(aSampleSet.size()) - 1;
    return 0;
}

int Serie::SetCurSamplePosToLast()
{
    CurSamplePos = int(aSampleSet.size()) - 1;
    return 0;
}

// In a window from 3 to 7, position 2 selects sample 5 and position 5 is refused. Where the window
// reaches past the list, SetCurSamplePos clamps to the last sample and the result is still 0.
int Serie::SetCurFilteredPos(int axPos)
{
    if (!IsInWindow(axPos))
        return -1;
    return SetCurSamplePos(MinFilterPos + axPos);
}

bool Serie::IsInWindow(int axPos) const
{
    // A negative position lies beyond the end, as a negative index does,
    // not before the window.
    return axPos >= 0 && unsigned(MinFilterPos) + unsigned(axPos) <= unsigned(MaxFilterPos);
}

int Serie::GetCurFilteredPos() const
{
    const long long alPos = (long long)CurSamplePos - MinFilterPos;
    return alPos < 1 ? 0 : int(alPos);
}

// On failure rxSample keeps what it held, unlike in GetSample, which resets it. On success it
// shares the series' own object.
int Serie::GetCurSample(boost::shared_ptr<Sample>& rxSample) const
{
    if (!IsBelow(CurSamplePos, aSampleSet.size()))
        return -1000;
    rxSample = aSampleSet[CurSamplePos];
    return 0;
}

int Serie::GetSample(boost::shared_ptr<Sample>& rxSample, int axPos)
{
    if (!IsBelow(axPos, aSampleSet.size()))
    {
        rxSample.reset();
        return -1000;
    }
    CurSamplePos = axPos;
    rxSample = aSampleSet[axPos];
    return 0;
}

int Serie::GetFilteredSample(boost::shared_ptr<Sample>& rxSample, int axPos)
{
    if (!IsInWindow(axPos))
    {
        rxSample.reset();
        return -1;
    }
    return GetSample(rxSample, MinFilterPos + axPos);
}

float Serie::GetScale(int axDisplay) const
{
    return IsBelow(axDisplay, TotAnzId) ? Scales[axDisplay] : -1000.0f;
}

int Serie::SetScale(int axDisplay, float axScale)
{
    if (!IsBelow(axDisplay, TotAnzId))
        return -1000;
    Scales[axDisplay] = axScale;
    return 0;
}

int Serie::AddSample(boost::shared_ptr<Sample> axSample)
{
    if (IsInDatabase())
        Require(StoreRows([&] { SerieSQL(this).StoreAddedSample(axSample, *this); }));
    aSampleSet.push_back(axSample);
    return 0;
}

int Serie::DeleteSample(int axPos)
{
    if (!IsBelow(axPos, aSampleSet.size()))
        return -1000;
    // The link is deleted by its position, so this must come before the erase, which moves later
    // samples down by one: after deleting 2, the former 3 is at 2.
    if (IsInDatabase())
        Require(aSampleSet[axPos]->DeleteRows([&] { SerieSQL(this).DeleteSampleLink(unsigned(axPos)); }));
    aSampleSet.erase(aSampleSet.begin() + axPos);
    return 0;
}

int Serie::DeleteAllSamples()
{
    if (GetIsStored())
    {
        const SampleList alSamples = aSampleSet;
        Require(DeleteRows([&] { SerieSQL(this).DeleteSampleLinks(alSamples); }));
    }
    aSampleSet.clear();
    // With 0 rather than -1, GetCurSample still fails on the empty list, and the next sample added
    // becomes the current one.
    CurSamplePos = 0;
    return 0;
}

bool Serie::IsInDatabase() const
{
    return GetDbId(TableInfos::GetTableName(ClassID)) != 0;
}

bool Serie::IsReferenceUsable() const
{
    return !(GetToleranz().GetToleranceModus() == 7 && !IsSpectrum());
}
