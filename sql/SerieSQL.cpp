/*
 * Stores, loads and deletes series: the row in Serie, the sample with tolerance it names, and the
 * samples reached through SerieToSample. Reading and writing both take the sample with tolerance
 * first, then the samples, then the series' own columns. A single load queries the links of its
 * one series, while a list load maps ids to series and reads the links of them all in one query.
 * The ids kept on the objects under each table's name tell what is already stored, so they must be
 * set before a linked mapper is asked to load.
 */
#include "sql/SerieSQL.h"

#include "domain/Serie.h"
#include "platform/base/Assertion.h"
#include "platform/base/NumberText.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/instrument/TPtMesswertSQL.h"
#include "platform/objdb/RecordSet.h"
#include "platform/objdb/RowCursor.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/RowInsert.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQLHelperCommands.h"
#include "platform/objdb/SQLHelperQuery.h"
#include "platform/objdb/TransactionGuardSQL.h"
#include "platform/util/StringHelpers.h"
#include "sql/BulkLoadRows.h"
#include "sql/JobHolders.h"

#include <unordered_map>
#include <unordered_set>

namespace
{
const char* const cgSerieSQLFile = "SerieSQL";
const char* const cgSerieTable = "Serie";
const char* const cgLinkTable = "SerieToSample";
const char* const cgSampleTable = "Measurement";
const char* const cgStandardTable = "SampleWithTolerance";
constexpr int TotAnzId = Serie::TotAnzId;

const char* const cgBulkSerie = "SELECT   ID,   SampleWithToleranceID,   CurSamplePos,   MinFilterPos,   MaxFilterPos,"
                                "   Scales,   DensityFilter,   XPosition,   YPosition FROM   Serie WHERE   ID IN(R-SerieIDs-R)";
const char* const cgBulkLinks = "SELECT   SerieID,   SampleID FROM   SerieToSample WHERE   SerieID IN(R-SerieIDs-R)";
const char* const cgDeleteLinks = "DELETE FROM SerieToSample WHERE SerieToSample.SampleID = R-SampleID-R";
const char* const cgCountLinks = "SELECT COUNT(*) AS NrOfStoredSamples FROM SerieToSample s WHERE s.SampleID = "
                                 "'S-SampleID-S' AND s.SerieID = 'S-SerieID-S'";
const char* const cgSampleIDs = "SELECT SampleID FROM SerieToSample WHERE SerieID = ";
// The link rows carry no order; the ids of the samples grow as they are
// stored, so they give the measuring order.
const char* const cgInMeasuringOrder = " ORDER BY SampleID";

std::string Text(int axID)
{
    return std::to_string(axID);
}

std::string WithSerieIDs(const char* pxStatement, const std::string& rxIDs)
{
    std::string alStatement = pxStatement;
    StringHelpers::Replace(alStatement, "R-SerieIDs-R", rxIDs);
    return alStatement;
}

// The one insert into the link table, made on first use and shared by single links and runs.
// Values must come in the order SerieID, SampleID.
RowInsert& LinkInsert()
{
    static RowInsert agLink(cgLinkTable, {"SerieID", "SampleID"});
    return agLink;
}

// The sample carries nothing but its id at first; a later list load finds its values by it.
boost::shared_ptr<Sample> NewStoredSample(int axID)
{
    boost::shared_ptr<Sample> alSample(new Sample);
    alSample->SetDbId(cgSampleTable, axID);
    return alSample;
}
} // namespace

const char* const SerieSQL::clID = "ID";
const char* const SerieSQL::clSampleWithToleranceID = "SampleWithToleranceID";
const char* const SerieSQL::clCurSamplePos = "CurSamplePos";
const char* const SerieSQL::clMinFilterPos = "MinFilterPos";
const char* const SerieSQL::clMaxFilterPos = "MaxFilterPos";
const char* const SerieSQL::clScales = "Scales";
const char* const SerieSQL::clDensityFilter = "DensityFilter";
const char* const SerieSQL::clXPosition = "XPosition";
const char* const SerieSQL::clYPosition = "YPosition";

SerieSQL::SerieSQL(objectId* pxObject) : SQLTemplate(pxObject)
{
    for (const char* plField : {clID, clSampleWithToleranceID, clCurSamplePos, clMinFilterPos, clMaxFilterPos,
                                clScales, clDensityFilter, clXPosition, clYPosition})
        AddField(plField, true);
}

void SerieSQL::ReadFields(RecordSet& rxRecordSet)
{
    ReadSampleWithToleranceLink(rxRecordSet);
    ReadSamples(rxRecordSet);
    ReadOwnColumns(rxRecordSet, amFieldNameExtension, *pmObject);
}

void SerieSQL::ReadSampleWithToleranceLink(RecordSet& rxRecordSet)
{
    TW_DATA_ASSERT(rxRecordSet.Get<int>(amFieldNameExtension + clSampleWithToleranceID) != 0, cgSerieSQLFile);
    // The sample-with-tolerance mapper works on this same object, so its id has to be in place
    // before Load is called.
    pmObject->SetDbId(cgStandardTable, rxRecordSet.Get<int>(amFieldNameExtension + clSampleWithToleranceID));
    CreateSQLFor(ClassIDs::SampleMitToleranz)->Load();
}

void SerieSQL::ReadSamples(RecordSet& rxRecordSet)
{
    // Emptied first, so loading a series a second time does not double its samples.
    pmObject->aSampleSet.clear();
    RecordSet alLinks(cgSampleIDs + Text(rxRecordSet.Get<int>(amFieldNameExtension + clID)) + cgInMeasuringOrder, "");
    std::vector<objectId*> alSamples;
    for (bool alValid = alLinks.MoveFirst(); alValid; alValid = alLinks.MoveNext())
    {
        // The set owns the sample and the list beside it holds a plain pointer. That pointer stays
        // good while the set grows, since only the shared pointers are moved, not the samples.
        pmObject->aSampleSet.push_back(NewStoredSample(alLinks.Get<int>("SampleID")));
        alSamples.push_back(pmObject->aSampleSet.back().get());
    }
    LoadSamples(alSamples);
}

void SerieSQL::ReadOwnColumns(RecordSet& rxRecordSet, const std::string& rxPrefix, Serie& rxSerie)
{
    rxSerie.MinFilterPos = int(rxRecordSet.Get<long>(rxPrefix + clMinFilterPos));
    rxSerie.MaxFilterPos = int(rxRecordSet.Get<long>(rxPrefix + clMaxFilterPos));
    ReadScales(rxRecordSet.Get<std::string>(rxPrefix + clScales), rxSerie);
    rxSerie.DensityFilter = rxRecordSet.Get<short>(rxPrefix + clDensityFilter);
    rxSerie.XPosition = rxRecordSet.Get<unsigned short>(rxPrefix + clXPosition);
    rxSerie.YPosition = rxRecordSet.Get<unsigned short>(rxPrefix + clYPosition);
}

void SerieSQL::ReadScales(const std::string& rxText, Serie& rxSerie)
{
    const String alScales(rxText);
    // The number of entries is checked before any is taken, so a text with one entry too few or
    // too many fails the load and no scale ends up at a wrong index.
    TW_DATA_ASSERT(alScales.GetTokenCount(',') == TotAnzId, cgSerieSQLFile);
    // A missing or foreign entry reads as 0.
    for (uint16_t i = 0; i < TotAnzId; ++i)
        rxSerie.Scales[i] = float(NumberText::ToFloat(alScales.GetToken(i, ',').ToStdString()).value_or(0.0));
}

// Joins the scales in array order. The text holds no index, so the position of an entry is all
// that ties it to its scale when ReadScales splits the text again.
std::string SerieSQL::WriteScales(const Serie& rxSerie)
{
    std::string alScales;
    for (float alScale : rxSerie.Scales)
        SQLHelperCommands::ConcatStrings(NumberText::FromFloat(alScale), alScales);
    return alScales;
}

void SerieSQL::WriteFields(RecordSet& rxRecordSet)
{
    // The link has to be in the record before WriteSamples, which completes the row to get the
    // series id. The remaining columns are set on the same record afterwards.
    WriteSampleWithToleranceLink(rxRecordSet);
    WriteSamples(rxRecordSet);
    // The current position is not kept: each write puts 0 here, and ReadOwnColumns does not read
    // the column.
    rxRecordSet.SetValue<int>(clCurSamplePos, 0);
    rxRecordSet.SetValue<long>(clMinFilterPos, long(pmObject->MinFilterPos));
    rxRecordSet.SetValue<long>(clMaxFilterPos, long(pmObject->MaxFilterPos));
    rxRecordSet.SetValue(clScales, WriteScales(*pmObject));
    rxRecordSet.SetValue<short>(clDensityFilter, pmObject->DensityFilter);
    rxRecordSet.SetValue<unsigned short>(clXPosition, pmObject->XPosition);
    rxRecordSet.SetValue<unsigned short>(clYPosition, pmObject->YPosition);
}

void SerieSQL::WriteSampleWithToleranceLink(RecordSet& rxRecordSet)
{
    WriteLinkedObject(ClassIDs::SampleMitToleranz, cgStandardTable, clSampleWithToleranceID, rxRecordSet);
}

// Walks the set in order and gathers neighbouring new samples into runs. For new A, new B, stored
// C and new D, it stores and links A and B together, checks the link of C, and stores D at the
// end. The ids therefore still grow in the order of the set, which is what the loads sort by.
void SerieSQL::WriteSamples(RecordSet& rxRecordSet)
{
    // The series needs its id before its samples are linked to it.
    CompleteRow(rxRecordSet);
    // A run of samples without rows is stored together and linked together,
    // the rows as one at a time would write them; a sample twice in the run
    // is linked once stored.
    std::vector<TPtMesswert*> alNew;
    std::unordered_set<const Sample*> alInRun;
    const auto StoreRun = [&] {
        if (alNew.empty())
            return;
        // Has to come before the link rows are built, since it gives the samples the ids they
        // need.
        TPtMesswertSQL::StoreNewRows(alNew);
        SQLParameters alLinks;
        // Two values per link row, in the column order of LinkInsert: samples 21 and 22 of series
        // 7 give 7, 21, 7, 22.
        alLinks.reserve(2 * alNew.size());
        for (TPtMesswert* plSample : alNew)
        {
            alLinks.emplace_back(pmObject->GetDbId(cgSerieTable));
            alLinks.emplace_back(plSample->GetDbId(cgSampleTable));
        }
        LinkInsert().InsertRows(std::move(alLinks));
        alNew.clear();
        alInRun.clear();
    };
    for (const boost::shared_ptr<Sample>& rlSample : pmObject->aSampleSet)
    {
        // The insert stands last, so only samples without rows enter the run. If new A follows
        // itself, the second A fails the insert, the run is stored and linked, and StoreSampleLink
        // then finds A with an id and only checks its link.
        if (rlSample && TPtMesswertSQL::HasNoRows(*rlSample) && alInRun.insert(rlSample.get()).second)
        {
            alNew.push_back(rlSample.get());
            continue;
        }
        // The waiting run goes first; otherwise a sample stored by the next call could get a lower
        // id than those measured before it.
        StoreRun();
        StoreSampleLink(rlSample, *pmObject);
    }
    // Stores the run that reaches the end of the set, as no later sample triggers it.
    StoreRun();
}

void SerieSQL::StoreSampleLink(const boost::shared_ptr<Sample>& rxSample, Serie& rxSerie)
{
    const int alSampleID = rxSample->GetDbId(cgSampleTable);
    const int alSerieID = rxSerie.GetDbId(cgSerieTable);
    if (alSampleID == 0)
    {
        TPtMesswertSQL::StoreNew(*rxSample);
        // The id is asked for again because alSampleID still holds the 0 from before the sample
        // was stored.
        LinkInsert().Insert({alSerieID, rxSample->GetDbId(cgSampleTable)});
        return;
    }
    std::string alStatement = cgCountLinks;
    SQLHelperQuery::SQLReplace(alStatement, "S-SampleID-S", Text(alSampleID));
    SQLHelperQuery::SQLReplace(alStatement, "S-SerieID-S", Text(alSerieID));
    RecordSet alCounter(alStatement, "");
    TW_DATA_ASSERT(alCounter.IsRecordValid() == true, cgSerieSQLFile);
    // COUNT yields a row even when nothing matches, so the number itself has to be tested. A
    // sample that is stored but not linked to this series gives 0, a doubled link row gives 2, and
    // both fail.
    TW_DATA_ASSERT(alCounter.Get<int>("NrOfStoredSamples") == 1, cgSerieSQLFile);
}

void SerieSQL::StoreAddedSample(const boost::shared_ptr<Sample>& rxSample, Serie& rxSerie)
{
    // Finds the series only if its row exists and no link in JobToSerie names a missing job. A
    // series held by jobs 3 and 5 is found while both are in Job, but not once job 5 is gone. A
    // series that no job holds is found too.
    RecordSet alHeld(
        "SELECT Serie.ID FROM Serie WHERE Serie.ID = ? AND NOT EXISTS (SELECT 1 FROM JobToSerie"
        " WHERE JobToSerie.SerieID = Serie.ID AND NOT EXISTS (SELECT 1 FROM Job WHERE Job.ID = JobToSerie.JobID))",
        "", {SQLValue(rxSerie.GetDbId(cgSerieTable))});
    if (!alHeld.MoveFirst())
        throw DBServerException("The series " + Text(rxSerie.GetDbId(cgSerieTable)) + " or its job is no longer in DB.",
                                DBFault::Gone);
    StoreSampleLink(rxSample, rxSerie);
}

void SerieSQL::DeleteSampleLink(unsigned long axSamplePos)
{
    TW_DATA_ASSERT(pmObject != 0, cgSerieSQLFile);
    TW_DATA_ASSERT(pmObject->aSampleSet.size() > axSamplePos, cgSerieSQLFile);
    // Spans both deletions, of the sample and of its link rows.
    TransactionGuardSQL alGuard;
    // Holds the sample through the deletion. The entry in aSampleSet is not removed here, so
    // positions in the set stay as they were.
    const boost::shared_ptr<Sample> alSample = pmObject->aSampleSet[axSamplePos];
    // Taken before the deletion, so the link statement does not depend on what Delete leaves on
    // the object.
    const int alSampleID = alSample->GetDbId(cgSampleTable);
    TW_DATA_ASSERT(alSampleID != 0, cgSerieSQLFile);
    CreateSQL(boost::shared_ptr<objectId>(alSample))->Delete();
    std::string alStatement = cgDeleteLinks;
    SQLHelperQuery::SQLReplace(alStatement, "R-SampleID-R", Text(alSampleID));
    DBServer::ExecuteSQLNoResult(alStatement, false);
}

// Samples without an id have no row to delete and are left out of the list. No transaction is
// opened here, unlike in DeleteSampleLink, so it is the caller's that joins the two deletions.
void SerieSQL::DeleteSampleLinks(const std::vector<boost::shared_ptr<Sample>>& rxSamples)
{
    std::string alIDs;
    for (const boost::shared_ptr<Sample>& rlSample : rxSamples)
        if (rlSample->GetDbId(cgSampleTable) != 0)
            SQLHelperCommands::ConcatIDs(rlSample->GetDbId(cgSampleTable), alIDs);
    CreateSQLFor(ClassIDs::Messwert)->DeleteByIDs("ID", alIDs);
    DeleteWhereIn(cgLinkTable, "SampleID", alIDs);
}

std::vector<StoredHolder> SerieSQL::StoredHolders()
{
    return JobHolders::Of(JobHolders::Held::Serie, pmObject ? pmObject->GetDbId(cgSerieTable) : 0);
}

void SerieSQL::DeleteByIDs(const std::string& rxColumn, const std::string& rxIDs)
{
    TransactionGuardSQL alGuard;
    // One id list per requested column: the series first, then their samples with tolerance. Both
    // are read before anything is deleted, because the series rows are what leads to the samples
    // with tolerance. A result of another size ends the method with nothing deleted.
    const std::vector<std::string> alIDs =
        SQLHelperCommands::GetIDs(cgSerieTable, rxColumn, rxIDs, {clID, clSampleWithToleranceID});
    if (alIDs.size() != 2)
        return;
    CreateSQLFor(ClassIDs::SampleMitToleranz)->DeleteByIDs("ID", alIDs[1]);
    DeleteSamples(alIDs[0]);
    DeleteWhereIn(cgSerieTable, clID, alIDs[0]);
}

void SerieSQL::DeleteSamples(const std::string& rxSerieIDs)
{
    // The sample ids must be read before the link rows go, since nothing else tells which samples
    // belong to the series.
    const std::vector<std::string> alSampleIDs = SQLHelperCommands::GetIDs(cgLinkTable, "SerieID", rxSerieIDs, {"SampleID"});
    if (!alSampleIDs.empty())
        CreateSQLFor(ClassIDs::Messwert)->DeleteByIDs("ID", alSampleIDs[0]);
    DeleteWhereIn(cgLinkTable, "SerieID", rxSerieIDs);
}

void SerieSQL::BulkLoad(const std::vector<Serie*>& rxObjects)
{
    if (rxObjects.empty())
        return;
    // Holds the series themselves, as the sample with tolerance is loaded into the same object.
    // Only series whose row was found get in.
    std::vector<objectId*> alStandards;
    BulkLoadRows(
        rxObjects, [](const std::string& rxIDs) { return WithSerieIDs(cgBulkSerie, rxIDs); },
        [&](Serie& rxSerie, RecordSet& rxRecordSet) {
            rxSerie.SetDbId(cgStandardTable, rxRecordSet.Get<int>(clSampleWithToleranceID));
            alStandards.push_back(&rxSerie);
            // The list query names its columns plainly, so the prefix is empty whatever this
            // mapper's own is.
            ReadOwnColumns(rxRecordSet, std::string(), rxSerie);
        },
        "alSerieIterator != alIDtoSerie.end()", cgSerieSQLFile);
    if (alStandards.empty())
        return;
    CreateSQLFor(ClassIDs::SampleMitToleranz)->LoadObjects(alStandards);
    BulkLoadSamples(rxObjects);
}

void SerieSQL::BulkLoadSamples(const std::vector<Serie*>& rxObjects)
{
    std::string alIDs;
    std::unordered_map<int, Serie*> alMapIDtoSerie;
    for (Serie* plSerie : rxObjects)
    {
        // Only series with an id are emptied; one that was never stored keeps the samples it has
        // in memory.
        if (plSerie->GetDbId(cgSerieTable) != 0)
            plSerie->aSampleSet.clear();
        AddObjectToIDMap(plSerie, alIDs, alMapIDtoSerie);
    }
    if (alIDs.empty())
        return;
    const std::string alLinks = WithSerieIDs(cgBulkLinks, alIDs);
    std::vector<TPtMesswert*> alSamples;
    {
        // Rows are sorted by sample id across all series, so the series may alternate, yet each
        // gets its own samples in rising order. Links 7-21, 8-22 and 7-23 give series 7 the
        // samples 21 and 23 and series 8 the sample 22. The enclosing block ends the cursor before
        // the values are loaded.
        RowCursor alRows(alLinks + cgInMeasuringOrder);
        while (alRows.Next())
        {
            auto alSerie = alMapIDtoSerie.find(alRows.GetInt(0));
            if (alSerie == alMapIDtoSerie.end())
                ShowDataAssertion("alSerieIterator != rxIDtoSerie.end()", cgSerieSQLFile, __LINE__);
            Serie& rlSerie = *alSerie->second;
            rlSerie.aSampleSet.push_back(NewStoredSample(alRows.GetInt(1)));
            alSamples.push_back(rlSerie.aSampleSet.back().get());
        }
    }
    // The values are found through the same links, not by a list of their ids.
    if (!alSamples.empty())
        TPtMesswertSQL(nullptr).LoadLinked(alSamples, cgLinkTable, alIDs);
}

void SerieSQL::LoadSamples(const std::vector<objectId*>& rxSamples)
{
    // The first sample only serves to create the mapper; the whole list is then loaded by it.
    // Taking the front needs a list that is not empty.
    if (!rxSamples.empty())
        SQLFactory::Instance().CreateSQL(ClassIDs::Messwert, rxSamples.front())->LoadObjects(rxSamples);
}

unsigned long CreateSerieTables()
{
    // The first index finds the samples of a series already sorted by id, the second finds link
    // rows by sample, as deleting a sample does. Neither is unique, so the table itself accepts a
    // doubled link.
    DBServer::ExecuteSQLNoResult(
        "CREATE TABLE Serie (ID INTEGER PRIMARY KEY, SampleWithToleranceID INTEGER, CurSamplePos INTEGER,"
        " MinFilterPos INTEGER, MaxFilterPos INTEGER, Scales TEXT, DensityFilter INTEGER, XPosition INTEGER,"
        " YPosition INTEGER);"
        "CREATE TABLE SerieToSample (SerieID INTEGER NOT NULL, SampleID INTEGER NOT NULL);"
        "CREATE INDEX SerieToSampleSerie ON SerieToSample (SerieID, SampleID);"
        "CREATE INDEX SerieToSampleSample ON SerieToSample (SampleID);",
        true);
    return 0;
}

void RegisterSerieSQL()
{
    // Being static, the registrar is made on the first call only; the check below does the same
    // for the update step.
    static SQLFactoryRegistrar agSerie(ClassIDs::Serie, &CreateMapper<SerieSQL>, cgSerieTable);
    ObjectFactory::Register(ClassIDs::Serie, &CreateSerie);
    if (!DBServer::IsUpdateStepRegistered(eStepSerie))
        DBServer::RegisterDatabaseUpdateStep(eStepSerie, &CreateSerieTables);
}
