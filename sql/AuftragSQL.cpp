/*
 * Stores, loads and deletes the body of a job with the parts that hang on it: settings, paper
 * white, an ordered list of series and two lists of windows. Settings and paper white are named by
 * columns of the Job row, series and windows by link tables with a JobID. WriteOwnFields and
 * ReadOwnFields treat one job, going part by part and leaving each part's own row to the mapper of
 * its class. BulkLoad fills many jobs at once and uses a map from ID to job to find the object a
 * result row belongs to. Deleting collects the IDs of the parts before it removes the rows that
 * name them.
 */
#include "sql/AuftragSQL.h"

#include "domain/Auftrag.h"
#include "platform/base/Assertion.h"
#include "platform/base/EnumConverter.h"
#include "platform/colour/DensityStandardRepository.h"
#include "platform/colour/IlluminantRepository.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/util/StringHelpers.h"
#include "sql/JobHolders.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace
{
using namespace pellucor::cmetry;

const char* const cgAuftragSQLFile = "AuftragSQL";
const char* const cgJobTable = "Job";
const char* const cgSerieTable = "Serie";
const char* const cgSettingsTable = "JobSettings";
const char* const cgWindowTable = "OpenWindow";
const char* const cgSerieLinks = "JobToSerie";
const char* const cgJobWindowLinks = "JobToOpenWindowJob";
const char* const cgSerieWindowLinks = "JobToOpenWindowSerie";

const char* const clID = "ID";
const char* const clObjectInfoID = "ObjectInfoID";
const char* const clIlluminant = "Illuminant";
const char* const clDxxTempNr = "DxxTempNr";
const char* const clObserver = "Observer";
const char* const clPhysicalFilter = "PhysicalFilter";
const char* const clWhiteBase = "WhiteBase";
const char* const clDStd = "DStd";
const char* const clCurrentSeriesPos = "CurrentSeriesPos";
const char* const clEditingMode = "EditingMode";
const char* const clCurrentDisplay = "CurrentDisplay";

// BulkLoad reads this result by position, for instance 3 for Illuminant, 10 for JobSettingsID and
// 13 for PaperWhiteSerieID. A column inserted in the middle shifts the ones behind it, so new
// columns belong at the end. CustomerID, DxxTempNr and CurrentSeriesPos (2, 4 and 9) are selected
// but not read there.
const char* const cgBulkStatement =
    "SELECT   ID,   ObjectInfoID,   CustomerID,   Illuminant,   DxxTempNr,   Observer,   PhysicalFilter,   WhiteBase,"
    "   DStd,   CurrentSeriesPos,   JobSettingsID,   EditingMode,   CurrentDisplay,   PaperWhiteSerieID FROM   Job "
    "WHERE   ID IN(R-JobIds-R)";
const char* const cgBulkPlaceholder = "R-JobIds-R";
// Sorting by position alone is enough for several jobs at once: their rows may be mixed, but
// within one job they still come in order. SerieID settles the order of equal positions.
const char* const cgSeriesStatement =
    "SELECT   Job.ID AS JobID,   Serie.ID AS SerieID,   JobToSerie.OrderPosition AS OrderPosition FROM   Job"
    "   INNER JOIN JobToSerie ON (Job.ID = JobToSerie.JobID)   INNER JOIN Serie ON (JobToSerie.SerieID = Serie.ID)"
    " WHERE   Job.ID IN (R-JobIDs-R) ORDER BY   OrderPosition, SerieID";
// Spelled with "IDs" where cgBulkPlaceholder has "Ids", so each goes with its own statements.
const char* const cgJobIDsPlaceholder = "R-JobIDs-R";
// Both window link tables have the same columns, which lets one statement serve for either once
// the table name is put in.
const char* const cgWindowStatement = "SELECT   JobID,   OpenWindowID FROM   R-TableName-R WHERE   JobID IN (R-JobIDs-R)";
const char* const cgTablePlaceholder = "R-TableName-R";
const char* const cgSerieIDsOfJob = "SELECT SerieID, OrderPosition FROM JobToSerie WHERE JobID = ";

const char* LinkTable(bool axSerieMode)
{
    return axSerieMode ? cgSerieWindowLinks : cgJobWindowLinks;
}

std::string Text(int axID)
{
    return std::to_string(axID);
}

// Enumerations are stored as the text of their EnumConverter, and EnumValue is the way back. A
// changed text would no longer match the rows already written.
template <typename T> std::string EnumText(T axValue)
{
    return EnumConverter<T>(axValue).ToString();
}

template <typename T> T EnumValue(const std::string& rxText)
{
    return EnumConverter<T>(rxText).ToEnum();
}

// A job without an illuminant stores an empty name, so the column gets a value in either case.
std::string NameOf(const boost::shared_ptr<IIlluminant>& rxIlluminant)
{
    return rxIlluminant ? rxIlluminant->GetName() : std::string();
}

std::string NameOf(const boost::shared_ptr<IDensityStandard>& rxStandard)
{
    return rxStandard ? rxStandard->GetName() : std::string();
}

std::vector<int> WindowIDs(const std::string& rxLinkTable, int axJobID)
{
    std::vector<int> alIDs;
    RecordSet alLinks =
        DBServer::ExecuteSQL("SELECT OpenWindowID FROM " + rxLinkTable + " WHERE JobID = " + Text(axJobID), "");
    for (bool alValid = alLinks.MoveFirst(); alValid; alValid = alLinks.MoveNext())
        alIDs.push_back(alLinks.Get<int>("OpenWindowID"));
    return alIDs;
}

// GetIDs answers with one ID text for each requested column. An index beyond the result gives an
// empty text, which callers take as nothing found.
std::string IDText(const std::vector<std::string>& rxIDs, std::size_t axIndex)
{
    return axIndex < rxIDs.size() ? rxIDs[axIndex] : std::string();
}

// A job that another workstation holds open is not deleted from under it:
// refused with the job's name.
void RefuseJobsLockedElsewhere(const std::string& rxJobIDs)
{
    const std::set<int> alHeld = DBServer::LockedElsewhere(cgJobTable, SQLHelperCommands::SplitIDs(rxJobIDs));
    if (alHeld.empty())
        return;
    // One job is enough for the message, and the set is sorted, so it is the one with the lowest
    // ID: with 12 and 7 held elsewhere, job 7 is named.
    RecordSet alName = DBServer::ExecuteSQL(
        "SELECT ObjectInfo.Name FROM Job LEFT JOIN ObjectInfo ON (Job.ObjectInfoID = ObjectInfo.ID) WHERE Job.ID = ?", "",
        {SQLValue(*alHeld.begin())});
    // If the job's row is not found, its ID stands in for the name.
    throw DBServerException(alName.MoveFirst() ? alName.GetValue(0) : std::to_string(*alHeld.begin()),
                            DBFault::InUse);
}
} // namespace

const char* const AuftragSQL::clJobSettingsID = "JobSettingsID";
const char* const AuftragSQL::clPaperWhiteSerieID = "PaperWhiteSerieID";

AuftragSQL::AuftragSQL(objectId* pxObject) : BaseObjectIdSQL(pxObject)
{
    // CustomerID is not in the list, because the mapper of the job identity reads and writes that
    // column.
    for (const char* plField : {clID, clObjectInfoID, clIlluminant, clDxxTempNr, clObserver, clPhysicalFilter,
                                clWhiteBase, clDStd, clCurrentSeriesPos, clJobSettingsID, clEditingMode,
                                clCurrentDisplay, clPaperWhiteSerieID})
        AddField(plField, true);
}

void AuftragSQL::WriteOwnFields(RecordSet& rxRecordSet)
{
    // The series position is not kept between sessions: 0 is written here, and loading sets the
    // position to 0 without reading the column.
    rxRecordSet.SetValue(clCurrentSeriesPos, "0");
    rxRecordSet.SetValue(clIlluminant, NameOf(pmObject->amIlluminant));
    rxRecordSet.SetValue(clObserver, EnumText(pmObject->amObserver));
    rxRecordSet.SetValue(clPhysicalFilter, EnumText(pmObject->amPhysicalFilter));
    rxRecordSet.SetValue(clWhiteBase, EnumText(pmObject->amWhiteBase));
    rxRecordSet.SetValue(clDStd, NameOf(pmObject->amDensityStandard));
    rxRecordSet.SetValue(clEditingMode, EnumText(pmObject->amEditingMode));
    // One display is stored for both modes. Loading gives this value to the series mode as well,
    // so a different amSerieModeDisplay does not survive a store and load.
    rxRecordSet.SetValue(clCurrentDisplay, std::to_string(pmObject->amJobModeDisplay));
    WriteSettingsLink(rxRecordSet);
    WriteSeriesLinks(rxRecordSet);
    WriteWindowLinks(rxRecordSet, false);
    WriteWindowLinks(rxRecordSet, true);
    WritePaperWhiteLink(rxRecordSet);
}

void AuftragSQL::WriteSettingsLink(RecordSet& rxRecordSet)
{
    // The settings are stored first, since a new object has no ID to link before that.
    CreateSQL(&pmObject->aEinstellung)->Store();
    // The link is set once, when the column is still empty. On later stores the column stays as it
    // is, and the assertion checks that the job still holds the same settings row.
    if (rxRecordSet.IsNULL(clJobSettingsID))
        rxRecordSet.SetValue<int>(clJobSettingsID, pmObject->aEinstellung.GetDbId(cgSettingsTable));
    TW_DATA_ASSERT(pmObject->aEinstellung.GetDbId("JobSettings") == rxRecordSet.Get<int>(clJobSettingsID), cgAuftragSQLFile);
}

void AuftragSQL::WritePaperWhiteLink(RecordSet& rxRecordSet)
{
    // The paper white is a row in Serie too, but Job names it directly and not through JobToSerie.
    // So GetSerieIDs does not return it as one of the job's series, and DeleteByIDs has to remove
    // it separately.
    CreateSQL(&pmObject->amPaperWhite)->Store();
    if (rxRecordSet.IsNULL(clPaperWhiteSerieID))
        rxRecordSet.SetValue<int>(clPaperWhiteSerieID, pmObject->amPaperWhite.GetDbId(cgSerieTable));
    TW_DATA_ASSERT(pmObject->amPaperWhite.GetDbId("Serie") == rxRecordSet.Get<int>(clPaperWhiteSerieID), cgAuftragSQLFile);
}

void AuftragSQL::WriteSeriesLinks(RecordSet& rxRecordSet)
{
    // The link rows below carry the job's ID, so the row must be completed before that ID is read.
    CompleteRow(rxRecordSet);
    const int alJobID = pmObject->GetDbId(amTableName);
    const std::vector<int> alLinked = GetSerieIDs();
    // Starts with the series linked in the database; each one the job still holds is struck out in
    // the loop, and what remains was removed from the job. With 4, 7 and 9 linked and the job now
    // holding 9, 4 and a new series, 7 remains and is deleted, while 9, 4 and the new one get the
    // positions 0, 1 and 2.
    std::vector<int> alGone = alLinked;
    for (std::size_t i = 0; i < pmObject->aSerieSet.size(); ++i)
    {
        const boost::shared_ptr<Serie>& rlSerie = pmObject->aSerieSet[i];
        RecordSet alLink = DBServer::CreateEmptyRecordSet(cgSerieLinks);
        // Taken before the series is stored, while a new one still has no ID, so that the search
        // among the linked IDs tells old from new.
        const int alPresentID = rlSerie->GetDbId(cgSerieTable);
        alGone.erase(std::remove(alGone.begin(), alGone.end(), alPresentID), alGone.end());
        // A series stored before the job has a row but no link to it yet.
        const bool alHasLink =
            rlSerie->IsInDatabase() && std::find(alLinked.begin(), alLinked.end(), alPresentID) != alLinked.end();
        CreateSQL(boost::shared_ptr<objectId>(rlSerie))->Store();
        const int alSerieID = rlSerie->GetDbId(cgSerieTable);
        if (!alHasLink)
        {
            alLink.AddNew();
            alLink.SetValue<int>("JobID", alJobID);
            alLink.SetValue<int>("SerieID", alSerieID);
        }
        // JobToSerie has no ID column, so the pair of JobID and SerieID tells Update which link
        // row is meant.
        alLink.AddPrimaryKey("JobID", alJobID);
        alLink.AddPrimaryKey("SerieID", alSerieID);
        // The index in the list is written on each store, for old links as well, so a changed
        // order of the series is kept.
        alLink.SetValue("OrderPosition", std::to_string(i));
        alLink.Update();
    }
    std::string alGoneIDs;
    for (int alID : alGone)
        SQLHelperCommands::ConcatIDs(alID, alGoneIDs);
    if (alGoneIDs.empty())
        return;
    // Links go before the series, so that no link is left naming a deleted row.
    DeleteWhereIn(cgSerieLinks, "SerieID", alGoneIDs);
    CreateSQLFor(ClassIDs::Serie)->DeleteByIDs(clID, alGoneIDs);
}

void AuftragSQL::WriteWindowLinks(RecordSet& rxRecordSet, bool axSerieMode)
{
    CompleteRow(rxRecordSet);
    const int alJobID = pmObject->GetDbId(amTableName);
    const std::string alTable = LinkTable(axSerieMode);
    // Has to be read before the links are deleted, as it is the only record here of the windows
    // the job held until now.
    const std::vector<int> alBefore = WindowIDs(alTable, alJobID);
    // Window links carry nothing but the two IDs, so they are written afresh instead of being
    // compared one by one.
    DBServer::ExecuteSQLNoResult("DELETE FROM " + alTable + " WHERE JobID = " + Text(alJobID), false);
    RecordSet alLinks = DBServer::CreateEmptyRecordSet(alTable);
    const Auftrag::WindowList& rlWindows = axSerieMode ? pmObject->amSerieModeWindows : pmObject->amJobModeWindows;
    for (const boost::shared_ptr<OpenWindow>& rlWindow : rlWindows)
    {
        CreateSQL(boost::shared_ptr<objectId>(rlWindow))->Store();
        alLinks.AddNew();
        alLinks.SetValue<int>("JobID", alJobID);
        alLinks.SetValue<int>("OpenWindowID", rlWindow->GetDbId(cgWindowTable));
    }
    // One Update writes the rows added in the loop; with an empty list there is none to write.
    if (!rlWindows.empty())
        alLinks.Update();
    // The rows of window records that the job no longer holds go as well.
    std::set<int> alHeld;
    // Both lists count, not just the one being written. A window 12 that moved from the job mode
    // to the series mode is in alBefore of the first call, but the series list holds it, so its
    // row stays.
    for (const Auftrag::WindowList* plList : {&pmObject->amJobModeWindows, &pmObject->amSerieModeWindows})
        for (const boost::shared_ptr<OpenWindow>& rlWindow : *plList)
            alHeld.insert(rlWindow->GetDbId(cgWindowTable));
    std::string alGoneIDs;
    for (int alID : alBefore)
        if (alHeld.count(alID) == 0)
            SQLHelperCommands::ConcatIDs(alID, alGoneIDs);
    if (!alGoneIDs.empty())
        CreateSQLFor(ClassIDs::OpenWindow)->DeleteByIDs(clID, alGoneIDs);
}

void AuftragSQL::ReadOwnFields(RecordSet& rxRecordSet)
{
    // Columns may carry a prefix in the result, so each name is looked up with the extension in
    // front.
    const std::string& rlE = amFieldNameExtension;
    pmObject->amIlluminant = IlluminantRepository::Get(rxRecordSet.GetValue(rlE + clIlluminant));
    pmObject->amObserver = EnumValue<ObserverType>(rxRecordSet.GetValue(rlE + clObserver));
    pmObject->amPhysicalFilter = EnumValue<ValueFilterType>(rxRecordSet.GetValue(rlE + clPhysicalFilter));
    pmObject->amWhiteBase = EnumValue<StoredWBaseType>(rxRecordSet.GetValue(rlE + clWhiteBase));
    pmObject->amDensityStandard = DensityStandardRepository::Get(rxRecordSet.GetValue(rlE + clDStd));
    ReadSeries(rxRecordSet);
    ReadSettingsLink(rxRecordSet);
    pmObject->amEditingMode = EnumValue<EditingMode>(rxRecordSet.GetValue(rlE + clEditingMode));
    pmObject->amJobModeDisplay = rxRecordSet.Get<short>(rlE + clCurrentDisplay);
    // The row has one display value, which serves both modes.
    pmObject->amSerieModeDisplay = pmObject->amJobModeDisplay;
    pmObject->amJobModeSeriePos = 0;
    ReadWindows(rxRecordSet, false);
    ReadWindows(rxRecordSet, true);
    ReadPaperWhiteLink(rxRecordSet);
}

// The record set is not needed, because the series come from the link table by the job's ID.
// BulkLoadSeries is the counterpart for many jobs and loads the series together.
void AuftragSQL::ReadSeries(RecordSet&)
{
    // Without this, loading the same object again would append its series a second time.
    pmObject->aSerieSet.clear();
    for (int alID : GetSerieIDs())
    {
        boost::shared_ptr<Serie> alSerie(new Serie);
        alSerie->SetDbId(cgSerieTable, alID);
        SQLFactory::Instance().CreateSQL(ClassIDs::Serie, boost::shared_ptr<objectId>(alSerie))->Load();
        pmObject->aSerieSet.push_back(alSerie);
    }
}

// Answers from the database and not from aSerieSet, which is what lets WriteSeriesLinks compare
// the stored state with the current one.
std::vector<int> AuftragSQL::GetSerieIDs()
{
    // The map sorts by position, and series at the same position stay in the order the rows
    // arrived. Rows with series 8 at 1, series 5 at 0 and series 6 at 1 give 5, 8, 6.
    std::map<int, std::vector<int>> alByPosition;
    RecordSet alLinks = DBServer::ExecuteSQL(cgSerieIDsOfJob + Text(pmObject->GetDbId(amTableName)), "");
    for (bool alValid = alLinks.MoveFirst(); alValid; alValid = alLinks.MoveNext())
        alByPosition[alLinks.Get<int>("OrderPosition")].push_back(alLinks.Get<int>("SerieID"));
    std::vector<int> alIDs;
    for (const auto& [alPosition, rlIDs] : alByPosition)
        alIDs.insert(alIDs.end(), rlIDs.begin(), rlIDs.end());
    return alIDs;
}

void AuftragSQL::ReadSettingsLink(RecordSet& rxRecordSet)
{
    const int alID = rxRecordSet.Get<int>(amFieldNameExtension + clJobSettingsID);
    // A job object loaded for the first time takes the ID from the row. One that already has
    // settings must have the same ID, or the assertion reports it.
    if (pmObject->aEinstellung.GetDbId(cgSettingsTable) == 0)
        pmObject->aEinstellung.SetDbId(cgSettingsTable, alID);
    TW_DATA_ASSERT(pmObject->aEinstellung.GetDbId("JobSettings")
                       == rxRecordSet.Get<int>(amFieldNameExtension + clJobSettingsID),
                   cgAuftragSQLFile);
    CreateSQL(&pmObject->aEinstellung)->Load();
}

void AuftragSQL::ReadPaperWhiteLink(RecordSet& rxRecordSet)
{
    const int alID = rxRecordSet.Get<int>(amFieldNameExtension + clPaperWhiteSerieID);
    // Same rule as for the settings: the ID is taken over when there is none, and otherwise it has
    // to agree with the row. It must be set before Load, which finds the Serie row by it.
    if (pmObject->amPaperWhite.GetDbId(cgSerieTable) == 0)
        pmObject->amPaperWhite.SetDbId(cgSerieTable, alID);
    TW_DATA_ASSERT(pmObject->amPaperWhite.GetDbId("Serie")
                       == rxRecordSet.Get<int>(amFieldNameExtension + clPaperWhiteSerieID),
                   cgAuftragSQLFile);
    CreateSQL(&pmObject->amPaperWhite)->Load();
}

void AuftragSQL::ReadWindows(RecordSet& rxRecordSet, bool axSerieMode)
{
    Auftrag::WindowList& rlWindows = axSerieMode ? pmObject->amSerieModeWindows : pmObject->amJobModeWindows;
    rlWindows.clear();
    // The job's ID comes from the row being read, not from the object.
    for (int alID : WindowIDs(LinkTable(axSerieMode), rxRecordSet.Get<int>(amFieldNameExtension + clID)))
    {
        boost::shared_ptr<OpenWindow> alWindow(new OpenWindow);
        alWindow->SetDbId(cgWindowTable, alID);
        SQLFactory::Instance().CreateSQL(ClassIDs::OpenWindow, boost::shared_ptr<objectId>(alWindow))->Load();
        rlWindows.push_back(alWindow);
    }
}

std::vector<StoredHolder> AuftragSQL::StoredHolders()
{
    return JobHolders::Of(JobHolders::Held::Job, pmObject ? pmObject->GetDbId(cgJobTable) : 0);
}

void AuftragSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    try
    {
        // The parts' IDs are collected in the order of the requested columns, so index 0 holds the
        // jobs, 1 the information rows, 2 the settings and 3 the paper whites. This must happen
        // first, as the Job rows that name them are deleted at the end.
        const std::vector<std::string> alIDs = SQLHelperCommands::GetIDs(
            cgJobTable, rxColumn, rxIDs, {clID, clObjectInfoID, clJobSettingsID, clPaperWhiteSerieID});
        const std::string alJobIDs = IDText(alIDs, 0);
        // No job matches the given column and IDs, so there is nothing to delete.
        if (alJobIDs.empty())
            return;
        // Stands before the first delete, so a refusal leaves the data untouched. One job held
        // elsewhere refuses the whole call, including the other jobs in it.
        RefuseJobsLockedElsewhere(alJobIDs);
        CreateSQLFor(ClassIDs::ObjectInfo)->DeleteByIDs(clID, IDText(alIDs, 1));
        DeleteLinkedObjects(cgSerieLinks, "SerieID", ClassIDs::Serie, alJobIDs);
        CreateSQLFor(ClassIDs::Einstellung)->DeleteByIDs(clID, IDText(alIDs, 2));
        DeleteLinkedObjects(cgJobWindowLinks, "OpenWindowID", ClassIDs::OpenWindow, alJobIDs);
        DeleteLinkedObjects(cgSerieWindowLinks, "OpenWindowID", ClassIDs::OpenWindow, alJobIDs);
        CreateSQLFor(ClassIDs::Serie)->DeleteByIDs(clID, IDText(alIDs, 3));
        // Comes last, after the rows that belong to the jobs.
        DeleteWhereIn(cgJobTable, clID, alJobIDs);
    }
    catch (...)
    {
        alGuard.Rollback();
        throw;
    }
}

void AuftragSQL::DeleteLinkedObjects(const std::string& rxLinkTable, const std::string& rxObjectColumn,
                                     ClassIDTYPE axObjectClass, const std::string& rxJobIDs)
{
    // The object IDs can be read only while the link rows exist, so this must stay ahead of the
    // delete below. The links then go before the objects they name.
    const std::string alObjectIDs =
        IDText(SQLHelperCommands::GetIDs(rxLinkTable, "JobID", rxJobIDs, {rxObjectColumn}), 0);
    DeleteWhereIn(rxLinkTable, "JobID", rxJobIDs);
    if (!alObjectIDs.empty())
        CreateSQLFor(axObjectClass)->DeleteByIDs(clID, alObjectIDs);
}

void AuftragSQL::BulkLoad(const std::vector<Auftrag*>& rxObjects)
{
    std::string alIDs;
    IDMap alMapIDtoAuftrag;
    // Builds the ID text for the statement and the map for sorting its rows back to the jobs in
    // one pass.
    for (Auftrag* plJob : rxObjects)
        AddIDToMap(plJob->GetDbId(amTableName), plJob, alIDs, alMapIDtoAuftrag);
    // Without an ID the statement would have an empty IN list, so no query is made.
    if (alIDs.empty())
        return;
    std::string alStatement = cgBulkStatement;
    StringHelpers::Replace(alStatement, cgBulkPlaceholder, alIDs);
    RecordSet alRows = DBServer::ExecuteSQL(alStatement, "");
    std::vector<objectId*> alJobs, alSettings, alPaperWhites;
    for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
    {
        // Rows need not come in the order of rxObjects, so each is matched to its job by ID.
        auto alAuftragIterator = alMapIDtoAuftrag.find(alRows.Get<int>(0));
        if (alAuftragIterator == alMapIDtoAuftrag.end())
            ShowDataAssertion("alAuftragIterator != alMapIDtoAuftrag.end()", cgAuftragSQLFile, __LINE__);
        Auftrag& rlJob = *alAuftragIterator->second;
        rlJob.SetDbId("ObjectInfo", alRows.Get<int>(1));
        alJobs.push_back(&rlJob);
        rlJob.amIlluminant = IlluminantRepository::Get(alRows.GetValue(3));
        rlJob.amObserver = EnumValue<ObserverType>(alRows.GetValue(5));
        rlJob.amPhysicalFilter = EnumValue<ValueFilterType>(alRows.GetValue(6));
        rlJob.amWhiteBase = EnumValue<StoredWBaseType>(alRows.GetValue(7));
        rlJob.amDensityStandard = DensityStandardRepository::Get(alRows.GetValue(8));
        rlJob.amEditingMode = EnumValue<EditingMode>(alRows.GetValue(11));
        // CurrentDisplay is a text column; the cast throws if the text is not a number that fits a
        // short.
        rlJob.amJobModeDisplay = boost::lexical_cast<short>(alRows.GetValue(12));
        rlJob.amSerieModeDisplay = rlJob.amJobModeDisplay;
        rlJob.amJobModeSeriePos = 0;
        rlJob.aEinstellung.SetDbId(cgSettingsTable, alRows.Get<int>(10));
        rlJob.amPaperWhite.SetDbId(cgSerieTable, alRows.Get<int>(13));
        // These point to members inside the caller's job objects, so loading them fills the jobs
        // directly and nothing has to be copied back.
        alSettings.push_back(&rlJob.aEinstellung);
        alPaperWhites.push_back(&rlJob.amPaperWhite);
    }
    // From here on the parts are loaded by kind, using the IDs set in the loop above. The number
    // of these calls does not grow with the number of jobs.
    CreateSQLFor(ClassIDs::ObjectInfo)->LoadObjects(alJobs);
    CreateSQLFor(ClassIDs::Einstellung)->LoadObjects(alSettings);
    CreateSQLFor(ClassIDs::Serie)->LoadObjects(alPaperWhites);
    BulkLoadSeries(alIDs, alMapIDtoAuftrag);
    BulkLoadWindows(alIDs, alMapIDtoAuftrag, false);
    BulkLoadWindows(alIDs, alMapIDtoAuftrag, true);
}

void AuftragSQL::BulkLoadSeries(const std::string& rxIDs, const IDMap& rxIDtoAuftrag)
{
    // Clears the list of each job in the map, also of those without series, for which no row comes
    // back below.
    for (const auto& [alID, plJob] : rxIDtoAuftrag)
        plJob->aSerieSet.clear();
    std::string alStatement = cgSeriesStatement;
    StringHelpers::Replace(alStatement, cgJobIDsPlaceholder, rxIDs);
    RecordSet alRows = DBServer::ExecuteSQL(alStatement, "");
    std::vector<objectId*> alSeries;
    for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
    {
        auto alAuftrag = rxIDtoAuftrag.find(alRows.Get<int>("JobID"));
        if (alAuftrag == rxIDtoAuftrag.end())
            ShowDataAssertion("alAuftrag != rxIDtoAuftrag.end()", cgAuftragSQLFile, __LINE__);
        boost::shared_ptr<Serie> alSerie(new Serie);
        alSerie->SetDbId(cgSerieTable, alRows.Get<int>("SerieID"));
        // The statement sorts by position, so appending gives each job its series in the right
        // order. The job's shared pointer also keeps the series alive for the raw pointer in
        // alSeries.
        alAuftrag->second->aSerieSet.push_back(alSerie);
        alSeries.push_back(alSerie.get());
    }
    CreateSQLFor(ClassIDs::Serie)->LoadObjects(alSeries);
}

void AuftragSQL::BulkLoadWindows(const std::string& rxIDs, const IDMap& rxIDtoAuftrag, bool axSerieMode)
{
    // As with the series, jobs without windows are cleared too; just the list of the requested
    // mode is touched.
    for (const auto& [alID, plJob] : rxIDtoAuftrag)
        (axSerieMode ? plJob->amSerieModeWindows : plJob->amJobModeWindows).clear();
    std::string alStatement = cgWindowStatement;
    // The table name comes from the constants at the top, chosen by the mode.
    StringHelpers::Replace(alStatement, cgTablePlaceholder, LinkTable(axSerieMode));
    StringHelpers::Replace(alStatement, cgJobIDsPlaceholder, rxIDs);
    RecordSet alRows = DBServer::ExecuteSQL(alStatement, "");
    std::vector<objectId*> alWindows;
    for (bool alValid = alRows.MoveFirst(); alValid; alValid = alRows.MoveNext())
    {
        auto alAuftragIterator = rxIDtoAuftrag.find(alRows.Get<int>("JobID"));
        if (alAuftragIterator == rxIDtoAuftrag.end())
            ShowDataAssertion("alAuftragIterator != rxIDtoAuftrag.end()", cgAuftragSQLFile, __LINE__);
        boost::shared_ptr<OpenWindow> alWindow(new OpenWindow);
        alWindow->SetDbId(cgWindowTable, alRows.Get<int>("OpenWindowID"));
        Auftrag& rlJob = *alAuftragIterator->second;
        (axSerieMode ? rlJob.amSerieModeWindows : rlJob.amJobModeWindows).push_back(alWindow);
        alWindows.push_back(alWindow.get());
    }
    CreateSQLFor(ClassIDs::OpenWindow)->LoadObjects(alWindows);
}

// The tables are created without a check for existing ones, so this step fails on a database that
// already has them. No foreign keys are declared; removing links and parts along with a job is
// left to DeleteByIDs. A new field of the mapper needs a column here as well as an entry in the
// constructor.
unsigned long CreateJobTables()
{
    DBServer::ExecuteSQLNoResult(
        "CREATE TABLE Job (ID INTEGER PRIMARY KEY, ObjectInfoID INTEGER, CustomerID INTEGER, Illuminant TEXT,"
        " DxxTempNr INTEGER DEFAULT 0, Observer TEXT, PhysicalFilter TEXT, WhiteBase TEXT, DStd TEXT,"
        " CurrentSeriesPos TEXT, JobSettingsID INTEGER, EditingMode TEXT, CurrentDisplay TEXT,"
        " PaperWhiteSerieID INTEGER);"
        "CREATE INDEX JobCustomer ON Job (CustomerID);"
        "CREATE TABLE JobToSerie (JobID INTEGER NOT NULL, SerieID INTEGER NOT NULL, OrderPosition INTEGER);"
        "CREATE INDEX JobToSerieJob ON JobToSerie (JobID, SerieID);"
        "CREATE TABLE JobToOpenWindowJob (JobID INTEGER NOT NULL, OpenWindowID INTEGER NOT NULL);"
        "CREATE INDEX JobToOpenWindowJobJob ON JobToOpenWindowJob (JobID);"
        "CREATE TABLE JobToOpenWindowSerie (JobID INTEGER NOT NULL, OpenWindowID INTEGER NOT NULL);"
        "CREATE INDEX JobToOpenWindowSerieJob ON JobToOpenWindowSerie (JobID);",
        true);
    return 0;
}

namespace
{
// A write into a series or sample finds its jobs by these (the rights
// check of every such write).
unsigned long CreateJobHolderIndexes()
{
    // The index JobToSerieJob begins with JobID and does not help a search by SerieID alone. Both
    // tables must exist before this step runs.
    DBServer::ExecuteSQLNoResult("CREATE INDEX JobToSerieSerie ON JobToSerie (SerieID);"
                                 "CREATE INDEX JobPaperWhite ON Job (PaperWhiteSerieID);",
                                 true);
    return 0;
}
} // namespace

void RegisterAuftragSQL()
{
    static SQLFactoryRegistrar agAuftrag(ClassIDs::Auftrag, &CreateMapper<AuftragSQL>, cgJobTable);
    ObjectFactory::Register(ClassIDs::Auftrag, &CreateAuftrag);
    // Asking first lets this function run again without registering a step twice; the same holds
    // for the index step below.
    if (!DBServer::IsUpdateStepRegistered(eStepJob))
        DBServer::RegisterDatabaseUpdateStep(eStepJob, &CreateJobTables);
    if (!DBServer::IsUpdateStepRegistered(eStepJobHolderIndexes))
        DBServer::RegisterDatabaseUpdateStep(eStepJobHolderIndexes, &CreateJobHolderIndexes);
}
