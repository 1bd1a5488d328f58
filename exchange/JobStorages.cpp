/*
 * Writes a job to the XML document and reads it back, with one storage for each kind of object.
 * WriteChildren and ReadChildren of a class go through the same element names in the same order,
 * so a change to one needs the matching change in the other. The job's storage handles its
 * identity and its customer's name and hands the body on; the body's storage does the same with
 * series, settings, windows and paper white. The checks made here raise a StorageException with
 * the element's path. Objects are filled in place, so a load that throws can leave one partly
 * filled.
 */
#include "exchange/JobStorages.h"

#include "exchange/CustomerStorages.h"
#include "domain/DisplayKinds.h"
#include "platform/base/EnumConverter.h"
#include "platform/colour/IllumClass.h"
#include "platform/storage/ImportExportHelpers.h"
#include "platform/storage/ObjectStorages.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageValues.h"
#include "platform/util/XML.h"

#include <boost/make_shared.hpp>

namespace
{
// Used for the check factor and the scales of a series, the two kinds of fractional number written
// here.
constexpr int DECIMALS = 5;
const char* const cgDefaultCustomer = "Default";

// Enumerations go into the file as text, and the readers turn them back with EnumConverter and
// ToEnum on the same enumeration type.
template <class T> std::string EnumText(T axValue)
{
    return EnumConverter<T>(axValue).ToString();
}

// A display id read from a file names one of the display kinds, or is -1
// (none), which is also written as its 32-bit unsigned form.
short DisplayID(long axValue, const std::string& rxWhere)
{
    // Both forms of none come back as the same -1. OpenWindowStorage writes its display through
    // uint32_t, so -1 goes out as 4294967295, which is 0xFFFFFFFF, and is recognised here.
    if (axValue == -1 || axValue == 0xFFFFFFFFL)
        return -1;
    // The range is tested before the cast, because uint16_t would fold a large number onto another
    // id: 65537 would be looked up as display 1.
    if (axValue < 0 || axValue > 0xFFFF || !IsValidDisplayID(static_cast<uint16_t>(axValue)))
        throw StorageException(StorageException::BAD_VALUE, rxWhere + ": " + std::to_string(axValue) + " is no display");
    return static_cast<short>(axValue);
}

// Zero passes. The callers hand in the full path of the element, which starts the message.
void RequireNonNegative(long axValue, const std::string& rxWhere)
{
    if (axValue < 0)
        throw StorageException(StorageException::BAD_VALUE, rxWhere + ": " + std::to_string(axValue) + " is below 0");
}

// The window records of a job name its series.
template <class List> void RequireSeriesOf(const List& rxWindows, std::size_t axSeries, const std::string& rxWhere)
{
    // Positions count from 0, so with three series 0, 1 and 2 pass while 3 and -1 throw. Position
    // 0 passes even for a job without series, and empty entries of the list are skipped.
    for (const auto& rlWindow : rxWindows)
        if (rlWindow && (rlWindow->GetSeriePos() < 0 || (rlWindow->GetSeriePos() > 0 && std::size_t(rlWindow->GetSeriePos()) >= axSeries)))
            throw StorageException(StorageException::BAD_VALUE, rxWhere + "SeriePos: " +
                                                                    std::to_string(rlWindow->GetSeriePos()) +
                                                                    " names no series of the job");
}
} // namespace

// Tries the name, then the default customer, then falls back on an object of its own. That object
// is made once and kept, so a second unknown name read through this storage gets the same one. It
// is not stored here; during a restore BackupRestore::StoreNewDefault does that together with the
// job.
boost::shared_ptr<Kunde> AuftragIdStorage::FindCustomer(const std::string& rxName)
{
    // Both customers are those the job's owner may read.
    const std::string& rlOwner = pmObject->GetOwner();
    if (boost::shared_ptr<Kunde> alCustomer = FindCustomerByName(rxName, rlOwner))
        return alCustomer;
    if (boost::shared_ptr<Kunde> alCustomer = FindCustomerByName(cgDefaultCustomer, rlOwner))
        return alCustomer;
    if (!amNewDefault)
    {
        amNewDefault = boost::make_shared<Kunde>();
        amNewDefault->SetBezeichnung(String(cgDefaultCustomer));
    }
    return amNewDefault;
}

// The customer is written by name alone and not as an object, so the reader has to find it again
// through FindCustomer.
void AuftragIdStorage::WriteChildren()
{
    CreateStorage(ObjectInfoStorage::ClassID, pmObject)->Store();
    boost::shared_ptr<Kunde> alCustomer = pmObject->GetKunde();
    SetString("Customer", alCustomer ? alCustomer->GetBezeichnung().ToStdString() : std::string());
    // The body is a separate object that may fail to load. Throwing here keeps a job without
    // JobData out of the file, since ReadChildren requires that element.
    boost::shared_ptr<Auftrag> alBody = pmObject->GetAuftrag();
    if (!alBody)
        throw StorageException(StorageException::BAD_VALUE,
                               GetDocument().GetCurrentPath() + "JobData: the job's body cannot be loaded");
    RequireElement("JobData");
    CreateStorage(*alBody)->Store();
}

void AuftragIdStorage::ReadChildren()
{
    LoadRequired(CreateStorage(ObjectInfoStorage::ClassID, pmObject));
    // The name arrives with the object info just loaded, so it is checked here, before the
    // customer is looked up and the body is read.
    RequireName(*pmObject, Where("Object/Designation"), "a job");
    // Without a Customer element the job keeps the customer it has.
    if (IsNodeAvailable("Customer"))
    {
        std::string alName;
        GetString("Customer", alName);
        pmObject->SetKunde(FindCustomer(alName));
    }
    // The body is filled on its own and linked to the job as the last step, so a body that fails
    // to load never becomes the job's.
    boost::shared_ptr<Auftrag> alBody = boost::make_shared<Auftrag>();
    RequireElement("JobData");
    LoadRequired(CreateStorage(*alBody));
    pmObject->GetAuftragLink().Set(alBody);
}

// Illuminant and density standard are taken from the measuring condition the job fills in, the
// other values from the job's members.
void AuftragStorage::WriteChildren()
{
    Auftrag& rlJob = *pmObject;
    CreateStorage(ObjectInfoStorage::ClassID, pmObject)->Store();
    MeasuringCondition alCondition;
    rlJob.GetMeasuringCondition(alCondition);
    // An illuminant without a stored form is reported as a StorageException that names it, so that
    // callers see the same kind of error as for other bad values. The pointer may be null, and the
    // brackets are then empty.
    try
    {
        ImportExportHelpers::StoreIlluminant(GetDocument(), GetSwitches(), "Illuminant", alCondition.GetIllum());
    }
    catch (const EnumConverterException&)
    {
        const auto plIlluminant = alCondition.GetIllum().GetIlluminant();
        throw StorageException(StorageException::ILLUMINANT,
                               "Unsupported illuminant (" + (plIlluminant ? plIlluminant->GetName() : std::string()) + ")");
    }
    SetLong("DxxTempNr", 0);
    SetString("Observer", EnumText(rlJob.amObserver));
    SetString("PhysicalFilter", EnumText(rlJob.amPhysicalFilter));
    SetString("WhiteBase", EnumText(rlJob.amWhiteBase));
    ImportExportHelpers::StoreDensity(GetDocument(), GetSwitches(), "DStd", alCondition.GetDStd());
    StoreObjectList(rlJob.aSerieSet, "Series");
    RequireElement("Settings");
    CreateStorage(rlJob.aEinstellung)->Store();
    SetString("EditingMode", EnumText(rlJob.amEditingMode));
    // One display stands for both modes: the job mode's is written, and the reader gives the
    // number to the job mode and the series mode alike.
    SetLong("CurrentDisplay", rlJob.amJobModeDisplay);
    StoreObjectList(rlJob.amSerieModeWindows, "OpenWindowsSeriesMode");
    StoreObjectList(rlJob.amJobModeWindows, "OpenWindowsJobMode");
    RequireElement("PaperWhite");
    // The paper white's storage writes its own element inside this node, which is why the node is
    // opened first and left last.
    XMLNodeGuard alPaperWhite(GetDocument(), "PaperWhite");
    CreateStorage(rlJob.amPaperWhite)->Store();
    alPaperWhite.Leave();
}

void AuftragStorage::ReadChildren()
{
    Auftrag& rlJob = *pmObject;
    XML& rlDocument = GetDocument();
    LoadRequired(CreateStorage(ObjectInfoStorage::ClassID, pmObject));
    const IllumClass alIllum = ImportExportHelpers::LoadIlluminant(rlDocument, "Illuminant");
    rlJob.amIlluminant = alIllum.GetIlluminant();
    // Always written as 0; any other value is taken only when it is a count.
    if (IsNodeAvailable("DxxTempNr"))
    {
        // The number is checked and then dropped: -3 fails the load, while 0 and 7 both pass and
        // change nothing in the job.
        long alNumber = 0;
        GetLong("DxxTempNr", alNumber);
        RequireNonNegative(alNumber, Where("DxxTempNr"));
    }
    rlJob.amObserver = StorageValues::RequiredObserver(rlDocument, "Observer");
    rlJob.amPhysicalFilter = EnumConverter<ValueFilterType>(StorageValues::Required(rlDocument, "PhysicalFilter")).ToEnum();
    rlJob.amWhiteBase = EnumConverter<StoredWBaseType>(StorageValues::Required(rlDocument, "WhiteBase")).ToEnum();
    rlJob.amDensityStandard = ImportExportHelpers::LoadDensity(rlDocument, "DStd").GetDensityStandard();
    LoadObjectList(rlJob.aSerieSet, "Series");
    RequireElement("Settings");
    LoadRequired(CreateStorage(rlJob.aEinstellung));
    rlJob.amEditingMode = EnumConverter<EditingMode>(StorageValues::Required(rlDocument, "EditingMode")).ToEnum();
    // Starting from the present display means that a file without the element keeps it. A number
    // that was read is narrowed to short after DisplayID has accepted it.
    long alDisplay = rlJob.amJobModeDisplay;
    if (GetLong("CurrentDisplay", alDisplay))
        alDisplay = DisplayID(alDisplay, Where("CurrentDisplay"));
    rlJob.amJobModeDisplay = rlJob.amSerieModeDisplay = static_cast<short>(alDisplay);
    // The file holds no current series for job mode, so a loaded job starts at its first.
    rlJob.amJobModeSeriePos = 0;
    LoadObjectList(rlJob.amSerieModeWindows, "OpenWindowsSeriesMode");
    // With the series-mode list alone present, that list is read a second time into the job-mode
    // windows. When neither list is there the else branch is taken.
    if (!IsNodeAvailable("OpenWindowsJobMode") && IsNodeAvailable("OpenWindowsSeriesMode"))
        LoadObjectList(rlJob.amJobModeWindows, "OpenWindowsSeriesMode"); // the form of older files
    else
        LoadObjectList(rlJob.amJobModeWindows, "OpenWindowsJobMode");
    // The windows can be checked only now that the series are loaded, because the number of series
    // is the upper bound.
    RequireSeriesOf(rlJob.amJobModeWindows, rlJob.aSerieSet.size(), Where("OpenWindowsJobMode/OpenWindow/"));
    RequireSeriesOf(rlJob.amSerieModeWindows, rlJob.aSerieSet.size(), Where("OpenWindowsSeriesMode/OpenWindow/"));
    RequireElement("PaperWhite");
    XMLNodeGuard alPaperWhite(rlDocument, "PaperWhite");
    // The paper white is read only with its node entered; its storage would otherwise look for its
    // element one level too high.
    if (alPaperWhite.IsActive())
        LoadRequired(CreateStorage(rlJob.amPaperWhite));
    alPaperWhite.Leave();
}

void EinstellungStorage::WriteChildren()
{
    RequireElement("OpenDisplays");
    XMLNodeGuard alDisplays(GetDocument(), "OpenDisplays");
    bool alFirst = true;
    for (short alDisplay : pmObject->amOpenDisplays)
    {
        // Indenting is off from the second display on, so for three displays this call is made
        // twice. The single EnableIntend after the loop ends it, and also runs when there was one
        // display or none.
        if (!alFirst)
            GetDocument().DisableIntend();
        SetLong("DisplayID", alDisplay);
        alFirst = false;
    }
    GetDocument().EnableIntend();
    alDisplays.Leave();
    RequireElement("FilterData");
    CreateStorage(pmObject->aFilterData)->Store();
    SetDouble("CheckFactor", pmObject->amCheckFactor, DECIMALS);
}

void EinstellungStorage::ReadChildren()
{
    RequireElement("OpenDisplays");
    XMLNodeGuard alDisplays(GetDocument(), "OpenDisplays");
    if (alDisplays.IsActive())
    {
        // The displays read replace the old list instead of adding to it, and the flag that went
        // with the old list is reset along with it.
        pmObject->amOpenDisplays.clear();
        pmObject->amOpenDisplaysChecked = false;
        // The elements repeat under one name, so the loop relies on GetLong moving past the one it
        // has read. An id that is no display stops the load through DisplayID.
        while (IsNodeAvailable("DisplayID"))
        {
            long alDisplay = 0;
            GetLong("DisplayID", alDisplay);
            pmObject->amOpenDisplays.push_back(DisplayID(alDisplay, Where("DisplayID")));
        }
    }
    alDisplays.Leave();
    RequireElement("FilterData");
    LoadRequired(CreateStorage(pmObject->aFilterData));
    // Without the element the present factor stays. One that was read goes through the range check
    // from 0.5 to 2.0 before it reaches the settings.
    float alFactor = pmObject->amCheckFactor;
    if (GetFloat("CheckFactor", alFactor))
        StorageValues::InRange(alFactor, 0.5, 2.0, Where("CheckFactor"));
    pmObject->amCheckFactor = alFactor;
}

void FilterDataStorage::WriteChildren()
{
    const FilterData& rlFilter = *pmObject;
    SetString("FilterMode", EnumText(rlFilter.FilterMode));
    SetDate("FilterDate", rlFilter.FilterDate);
    SetDate("FilterFromDateTime", rlFilter.FromDate);
    SetDate("FilterToDateTime", rlFilter.ToDate);
    // Date and time of a limit share one element name and are written by separate calls, dates
    // before times; the reader follows the same order.
    SetTime("FilterFromDateTime", rlFilter.FromTime);
    SetTime("FilterToDateTime", rlFilter.ToTime);
    SetUnsignedLong("FilterLastN", rlFilter.LastN);
    SetUnsignedLong("FilterFromNr", rlFilter.FromNr);
    SetUnsignedLong("FilterToNr", rlFilter.ToNr);
    SetUnsignedLong("FilterPlusMinus", rlFilter.PlusMinus);
}

void FilterDataStorage::ReadChildren()
{
    FilterData& rlFilter = *pmObject;
    // The mode must be in the file. The dates, times and numbers after it are optional, and a
    // missing number leaves the filter's own value.
    rlFilter.FilterMode = EnumConverter<FilterMode>(StorageValues::Required(GetDocument(), "FilterMode")).ToEnum();
    GetDate("FilterDate", rlFilter.FilterDate);
    GetDate("FilterFromDateTime", rlFilter.FromDate);
    GetDate("FilterToDateTime", rlFilter.ToDate);
    // Times are checked to lie within a day as they are read.
    GetTime("FilterFromDateTime", rlFilter.FromTime);
    GetTime("FilterToDateTime", rlFilter.ToTime);
    // One variable serves the four numbers and needs no start value, because it is used only after
    // the call has answered that it read something.
    unsigned long alValue;
    if (GetUnsignedLong("FilterLastN", alValue))
        rlFilter.LastN = static_cast<uint32_t>(alValue);
    if (GetUnsignedLong("FilterFromNr", alValue))
        rlFilter.FromNr = static_cast<uint32_t>(alValue);
    if (GetUnsignedLong("FilterToNr", alValue))
        rlFilter.ToNr = static_cast<uint32_t>(alValue);
    if (GetUnsignedLong("FilterPlusMinus", alValue))
        rlFilter.PlusMinus = static_cast<uint32_t>(alValue);
    // An earlier start is moved up to this day: 30 June 1975 becomes 1 January 1980. The time of
    // day and the end date are not touched.
    const PtDate alEarliest(1980, 1, 1);
    if (rlFilter.FromDate < alEarliest)
        rlFilter.FromDate = alEarliest;
}

// Display and series position go out as 32-bit unsigned numbers, size and position as signed
// 16-bit ones, so a window placed at X = -8 is written as -8.
void OpenWindowStorage::WriteChildren()
{
    OpenWindow& rlWindow = *pmObject;
    SetUnsignedLong("Display", static_cast<uint32_t>(rlWindow.GetDisplay()));
    SetUnsignedLong("SeriePos", static_cast<uint32_t>(rlWindow.GetSeriePos()));
    SetLong("WinSizeWidth", static_cast<int16_t>(rlWindow.GetSize().Width()));
    SetLong("WinSizeHeight", static_cast<int16_t>(rlWindow.GetSize().Height()));
    SetLong("WinPosX", static_cast<int16_t>(rlWindow.GetPosition().X()));
    SetLong("WinPosY", static_cast<int16_t>(rlWindow.GetPosition().Y()));
    SetString("WindowState", EnumText(rlWindow.GetWindowState()));
}

void OpenWindowStorage::ReadChildren()
{
    OpenWindow& rlWindow = *pmObject;
    unsigned long alValue;
    if (GetUnsignedLong("Display", alValue))
        rlWindow.SetDisplay(DisplayID(long(alValue), Where("Display")));
    // The cast restores the sign: 4294967295 becomes -1 again, which RequireSeriesOf refuses once
    // the job's series are known.
    if (GetUnsignedLong("SeriePos", alValue))
        rlWindow.SetSeriePos(static_cast<int32_t>(alValue));
    // Width and height start from the window's present size, so a file that gives one of them
    // leaves the other as it is. The position below is handled the same way.
    long alWidth = rlWindow.GetSize().Width(), alHeight = rlWindow.GetSize().Height();
    if (GetLong("WinSizeWidth", alWidth))
        RequireNonNegative(alWidth, Where("WinSizeWidth"));
    if (GetLong("WinSizeHeight", alHeight))
        RequireNonNegative(alHeight, Where("WinSizeHeight"));
    rlWindow.SetSize(Size(static_cast<int16_t>(alWidth), static_cast<int16_t>(alHeight)));
    long alX = rlWindow.GetPosition().X(), alY = rlWindow.GetPosition().Y();
    GetLong("WinPosX", alX);
    GetLong("WinPosY", alY);
    rlWindow.SetPosition(Point(static_cast<int16_t>(alX), static_cast<int16_t>(alY)));
    if (IsNodeAvailable("WindowState"))
        rlWindow.SetWindowState(EnumConverter<WindowState>(StorageValues::Required(GetDocument(), "WindowState")).ToEnum());
}

void SerieStorage::WriteChildren()
{
    Serie& rlSerie = *pmObject;
    // The part of the series that is a sample with tolerance is written by that class's storage,
    // working on this same object; the fields below are the series' own.
    RequireElement("SampleMitToleranz");
    CreateStorage(SampleMitToleranz::ClassID, pmObject)->Store();
    StoreObjectList(rlSerie.aSampleSet, "Samples");
    SetLong("MinFilterPos", rlSerie.MinFilterPos);
    SetLong("MaxFilterPos", rlSerie.MaxFilterPos);
    // Writer and reader both pass Serie::TotAnzId as the length, so a change of that constant
    // changes the form of the file.
    ImportExportHelpers::StoreFloatArray(GetDocument(), rlSerie.Scales, Serie::TotAnzId, DECIMALS);
    SetLong("DensityFilter", rlSerie.DensityFilter);
    SetUnsignedLong("XPosition", rlSerie.XPosition);
    SetUnsignedLong("YPosition", rlSerie.YPosition);
}

void SerieStorage::ReadChildren()
{
    Serie& rlSerie = *pmObject;
    RequireElement("SampleMitToleranz");
    LoadRequired(CreateStorage(SampleMitToleranz::ClassID, pmObject));
    LoadObjectList(rlSerie.aSampleSet, "Samples");
    // The signed fields share this variable. Each is assigned only when its element was read, so a
    // missing one keeps the value the series had.
    long alValue = 0;
    if (GetLong("MinFilterPos", alValue))
        rlSerie.MinFilterPos = static_cast<int>(alValue);
    if (GetLong("MaxFilterPos", alValue))
        rlSerie.MaxFilterPos = static_cast<int>(alValue);
    ImportExportHelpers::LoadFloatArray(GetDocument(), rlSerie.Scales, Serie::TotAnzId);
    if (GetLong("DensityFilter", alValue))
        rlSerie.DensityFilter = static_cast<short>(alValue);
    unsigned long alPosition = 0;
    if (GetUnsignedLong("XPosition", alPosition))
        rlSerie.XPosition = static_cast<unsigned short>(alPosition);
    if (GetUnsignedLong("YPosition", alPosition))
        rlSerie.YPosition = static_cast<unsigned short>(alPosition);
}
