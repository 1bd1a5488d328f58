// The job's text record: the identity's and the body's.
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"

#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/util/ASCIIFile.h"

#include <algorithm>

using pellucor::cmetry::DensityStandardRepository;
using pellucor::cmetry::IDensityStandard;
using pellucor::cmetry::IlluminantRepository;

namespace
{
const char* const cgKeyJob = "Job";
const char* const cgKeyCondition = "M_Cond";
const char* const cgKeyJobWindows = "JobWin";
const char* const cgKeySerieWindows = "SerieWin";
const char* const cgKeyMode = "Mode";
const char* const cgKeyDisplay = "ActDisp";

// Series-mode windows standing further right are laid out anew on reading.
const long cgMaxWindowX = 5000;
const long cgCascadeStep = 20;
// Size given to each window that is laid out anew, whatever size its record held.
const long cgCascadeWidth = 500;
const long cgCascadeHeight = 400;

// The fields of the "M_Cond" line after its key.
enum ConditionField : uint16_t
{
    FieldFilter = 1,
    FieldWhiteBase,
    FieldIlluminant,
    FieldObserver,
    FieldDensityStandard
};

// Looks for the text anywhere in the field, so extra characters around it do no harm. An empty
// text counts as not held; otherwise a kind without a text could match any field.
bool Holds(const String& rxField, const String& rxText)
{
    return !rxText.IsEmpty() && rxField.Search(rxText) != String::NOTFOUND;
}

// The first defined kind whose text the field holds; HandIn never.
bool FindFilter(const String& rxField, ValueFilterType& rxFilter)
{
    // Kinds are tried in ascending order and the first hit wins, so the order matters where one
    // kind's text is contained in another's. Without a hit rxFilter keeps its value.
    for (int32_t alKind = NoFilter; alKind <= ND0Filter; ++alKind)
        if (Holds(rxField, ActualFilterClass(ValueFilterType(alKind)).GetText()))
        {
            rxFilter = ValueFilterType(alKind);
            return true;
        }
    return false;
}

bool FindWhiteBase(const String& rxField, StoredWBaseType& rxWhiteBase)
{
    for (StoredWBaseType alKind : {Pap, Abs})
        if (Holds(rxField, WBaseClass(alKind).GetText()))
        {
            rxWhiteBase = alKind;
            return true;
        }
    return false;
}

bool FindObserver(const String& rxField, ObserverType& rxObserver)
{
    // The digit 2 is tested first. A field with "10" holds no 2 and so reaches the second test; a
    // field with both would be taken as TwoDeg.
    if (Holds(rxField, String("2")))
        rxObserver = TwoDeg;
    else if (Holds(rxField, String("10")))
        rxObserver = TenDeg;
    else
        return false;
    return true;
}

// An unknown name falls back to the default standard and does not fail the reading, unlike an
// unknown illuminant or observer.
boost::shared_ptr<IDensityStandard> DensityStandardNamed(const std::string& rxName)
{
    return DensityStandardRepository::Exists(rxName) ? DensityStandardRepository::Get(rxName)
                                                     : DensityStandardRepository::GetDefault();
}

bool WriteWindows(ASCIIFile& rxFile, const char* pxKey, const Auftrag::WindowList& rxWindows)
{
    rxFile.WriteKey(pxKey);
    bool alResult = true;
    // The write call stands left of the && so that the remaining windows are still written after
    // one has failed; the other way round the first failure would skip them.
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rxWindows)
        alResult = rlWindow->write(rxFile) && alResult;
    return alResult;
}

// Appends the records of a run up to the first that does not read.
template <class T>
void ReadRun(ASCIIFile& rxFile, std::vector<boost::shared_ptr<T>>& rxList)
{
    // The records carry no count: the run ends at the first one that does not read, and that
    // object is dropped. A run of no records leaves the list as it was.
    for (;;)
    {
        boost::shared_ptr<T> alObject(new T);
        if (!alObject->read(rxFile))
            return;
        rxList.push_back(alObject);
    }
}

// The window records after the key.
Auftrag::WindowList ReadWindows(ASCIIFile& rxFile, const char* pxKey)
{
    // A missing key gives an empty list, the same as a key without records.
    Auftrag::WindowList alWindows;
    if (rxFile.FindKey(pxKey))
        ReadRun(rxFile, alWindows);
    return alWindows;
}

// Windows placed off any screen are cascaded from the top left corner.
void CascadeFarWindows(const Auftrag::WindowList& rxWindows)
{
    // One window beyond the limit is enough to lay out the whole list again: with positions 100
    // and 5001 both windows move, with 100 and 5000 neither does.
    long alMaxX = 0;
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rxWindows)
        alMaxX = std::max(alMaxX, rlWindow->GetPosition().X());
    if (alMaxX <= cgMaxWindowX)
        return;
    long alOffset = 0;
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rxWindows)
    {
        rlWindow->SetPosition(Point(alOffset, alOffset));
        rlWindow->SetSize(Size(cgCascadeWidth, cgCascadeHeight));
        // Each window is offset from the one before, so the third stands at (40, 40).
        alOffset += cgCascadeStep;
    }
}
} // namespace

bool AuftragId::write(ASCIIFile& rxFile)
{
    RefreshIfStored();
    boost::shared_ptr<Auftrag> plAuftrag;
    // The body is loaded before the key is written, so a failure leaves no half record in the
    // file.
    if (amAuftrag.Load(plAuftrag) != 0)
    {
        ShowBodyNotLoaded(GetBezeichnung());
        return false;
    }
    rxFile.WriteKey(cgKeyJob);
    const bool alBase = objectId::write(rxFile);
    // The body is written even when the identity failed, and either failure makes the answer
    // false.
    return plAuftrag->write(rxFile) && alBase;
}

bool AuftragId::read(ASCIIFile& rxFile)
{
    if (!rxFile.FindKey(cgKeyJob) || !objectId::read(rxFile))
        return false;
    boost::shared_ptr<Auftrag> plAuftrag(new Auftrag);
    // The new body is linked before it is read. When its reading fails, the identity keeps this
    // partly filled body.
    amAuftrag.Set(plAuftrag);
    return plAuftrag->read(rxFile);
}

// Writes condition, windows, mode, display, settings, paper white and series in the order in which
// read takes them; a change here needs the same change there.
bool Auftrag::write(ASCIIFile& rxFile)
{
    const MeasuringCondition alCondition = MakeMeasuringCondition();
    const PhysicalConditions& rlPhysical = alCondition.GetPhysicalConditions();
    rxFile.WriteList(cgKeyCondition, {rlPhysical.GetActualFilter().GetText(), rlPhysical.GetWBase().GetText(),
                                      alCondition.GetIllum().GetName(), alCondition.GetObserver().GetText(),
                                      alCondition.GetDStd().GetName()});
    bool alResult = WriteWindows(rxFile, cgKeyJobWindows, amJobModeWindows);
    alResult = WriteWindows(rxFile, cgKeySerieWindows, amSerieModeWindows) && alResult;
    rxFile.WriteInt(cgKeyMode, amEditingMode);
    // The display as it stands, before the check may replace it.
    rxFile.WriteInt(cgKeyDisplay, GetCurrentDisplay());
    alResult = aEinstellung.write(rxFile) && alResult;
    // Only records above version 2 carry the paper white; read makes the same test.
    if (rxFile.GetVersion() > 2)
        alResult = amPaperWhite.write(rxFile) && alResult;
    // The walk over the series ends at the first position GetSerie does not answer with 0. The
    // current position is saved before it and set again after it, so writing leaves the job's
    // selection as it was.
    const int alCurrent = GetCurrentSeriePos();
    boost::shared_ptr<Serie> alSerie;
    for (int alPos = 0; GetSerie(alSerie, alPos) == 0; ++alPos)
        alResult = alSerie->write(rxFile) && alResult;
    SetCurrentSeriePos(alCurrent);
    return alResult && rxFile.IsReady();
}

// Fills the body from its record. A bad condition does not end the reading at once: alResult
// carries the failure past the following lines, and only then does the method give up, before the
// editing mode and the series are taken.
bool Auftrag::read(ASCIIFile& rxFile)
{
    bool alResult = true;
    String alLine;
    const bool alHasCondition = rxFile.ReadLine(cgKeyCondition, alLine, false);
    auto Field = [&alLine](ConditionField axField) { return alLine.GetToken(axField, u'\t'); };
    const bool alHasFilter = FindFilter(Field(FieldFilter), amPhysicalFilter);
    // The tests stop at the first failure, so the white base field is looked at only when the line
    // exists and its filter is known. In the other cases the white base becomes Abs, even if the
    // field names Pap.
    if (!alHasCondition || !alHasFilter || !FindWhiteBase(Field(FieldWhiteBase), amWhiteBase))
        amWhiteBase = Abs;
    const std::string alIlluminant = Field(FieldIlluminant).ToStdString();
    // An illuminant or observer that is not known is refused with a message naming it; a missing
    // condition line fails without one.
    if (IlluminantRepository::Exists(alIlluminant))
    {
        amIlluminant = IlluminantRepository::Get(alIlluminant);
        alResult = FindObserver(Field(FieldObserver), amObserver) ||
                   rxFile.Refuse(std::string(cgKeyCondition) + ": unknown observer \"" +
                                 Field(FieldObserver).ToStdString() + "\"");
        amDensityStandard = DensityStandardNamed(Field(FieldDensityStandard).ToStdString());
    }
    else if (alHasCondition)
        alResult = rxFile.Refuse(std::string(cgKeyCondition) + ": unknown illuminant \"" + alIlluminant + "\"");
    else
        alResult = false;

    // The lines up to the settings are taken in any case, so that the
    // settings and the paper white that follow them can still be read.
    const WindowList alJobWindows = ReadWindows(rxFile, cgKeyJobWindows);
    const WindowList alSerieWindows = ReadWindows(rxFile, cgKeySerieWindows);
    if (alResult)
    {
        // The windows read are added behind those already in the lists. After a bad condition they
        // are read but dropped.
        amJobModeWindows.insert(amJobModeWindows.end(), alJobWindows.begin(), alJobWindows.end());
        amSerieModeWindows.insert(amSerieModeWindows.end(), alSerieWindows.begin(), alSerieWindows.end());
    }
    CascadeFarWindows(amSerieModeWindows);
    int alMode = amEditingMode;
    short alDisplay = 0;
    // Both lines are read before either result is judged, so a missing mode does not keep the
    // display line from being taken.
    const bool alHasMode = rxFile.ReadInt(cgKeyMode, alMode);
    const bool alHasDisplay = rxFile.ReadShort(cgKeyDisplay, alDisplay);
    if (alResult)
    {
        alResult = alHasMode && alHasDisplay;
        if (alHasMode && alHasDisplay)
            amJobModeDisplay = alDisplay;
    }

    // The record holds a single display, so both modes start with it, and job mode starts at the
    // first series.
    amSerieModeDisplay = amJobModeDisplay;
    amJobModeSeriePos = 0;
    aEinstellung.read(rxFile);
    if (rxFile.GetVersion() > 2)
        amPaperWhite.read(rxFile);
    if (!alResult)
        return false;
    amEditingMode = EditingMode(alMode);
    // The series have no count either; the first record that does not read as a series ends the
    // job and is no failure.
    ReadRun(rxFile, aSerieSet);
    return true;
}
