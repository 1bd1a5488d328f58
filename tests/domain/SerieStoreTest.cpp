/*
 * Stores series through Serie and its mapper and checks the outcome on two sides: in the objects,
 * and in the table rows seen through a CommittedView. StoredSerie writes a series, Reloaded reads
 * it into a fresh object by its id, and Counts gives the row totals that must be unchanged after a
 * failed step. Failures are provoked in the database itself, by refused inserts and deletes, a
 * full disk or a cut session, and the obstacle must be removed before a later store can succeed.
 * Bulk loading, editing, creation by class or address and nested transactions in memory are
 * covered as well.
 */
#include "domain/Serie.h"

#include "SerieTestData.h"
#include "SettingsDatabase.h"

#include "domain/Editors.h"
#include "platform/objdb/DBServerException.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <map>
#include <optional>

using namespace SerieTestData;

namespace
{
using SerieStoreTest = SettingsDatabaseTest;

// EXPECT is used because ASSERT cannot stand in a function that returns a value. A failed store is
// therefore reported, but the calling test goes on with the series.
boost::shared_ptr<Serie> StoredSerie(int axSamples)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(axSamples);
    EXPECT_EQ(alSerie->Store(), PT_OK);
    return alSerie;
}

// An object holds an id for each table it has a row in. A series gives its own id under "Serie"
// and that of its standard under "Measurement"; 0 means that no row is known.
int ID(const Serie& rxSerie)
{
    return rxSerie.GetDbId("Serie");
}

int SampleID(const Sample& rxSample)
{
    return rxSample.GetDbId("Measurement");
}

// Only the id is carried over, so whatever the result shows was read from the database and not
// left in memory.
boost::shared_ptr<Serie> Reloaded(const Serie& rxSerie)
{
    boost::shared_ptr<Serie> alSerie = boost::make_shared<Serie>();
    alSerie->SetDbId("Serie", ID(rxSerie));
    EXPECT_EQ(alSerie->Refresh(), PT_OK);
    return alSerie;
}

boost::shared_ptr<SQL> SerieMapper()
{
    return SQLFactory::Instance().CreateSQL(ClassIDs::Serie, nullptr);
}

std::string Text(int axID)
{
    return std::to_string(axID);
}

// Rows of the series and its parts, to compare before and after.
struct RowCounts
{
    // The order matters, as the counts are given by position. One series with three samples gives
    // {1, 3, 4, 1}: its standard has a row in Measurement too, but no link.
    int amSeries, amLinks, amMeasurements, amStandards;
    bool operator==(const RowCounts&) const = default;
};

RowCounts Counts(const CommittedView& rxView)
{
    return {rxView.Count("Serie"), rxView.Count("SerieToSample"), rxView.Count("Measurement"),
            rxView.Count("SampleWithTolerance")};
}

// Answers each request to edit a series with a fixed choice and counts the calls, so that the
// tests need no window.
struct AcceptingEditors : Editors
{
    explicit AcceptingEditors(bool axAccept) : amAccept(axAccept) {}
    bool EditSerie(Window*, const String&, Serie&) override
    {
        ++amCalls;
        return amAccept;
    }
    bool amAccept;
    int amCalls = 0;
};
} // namespace

TEST_F(SerieStoreTest, StoresStandardThenSeriesThenSamplesInListOrder)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(3);
    alSerie->GetToleranz().SetToleranceModus(8);
    alSerie->GetToleranz().SetV(1.0f, 0.5f, 0.25f, 2.0f, 1.0f, 0.5f);
    alSerie->SetMinFilterPos(1);
    alSerie->SetMaxFilterPos(2);
    alSerie->SetScale(8, 0.2f);
    alSerie->SetDensityFilter(3);
    alSerie->SetXPosition(65535);
    alSerie->SetYPosition(12);
    // Set to 2 to show that it is not kept: the column below holds 0 and the reloaded series
    // starts at -1.
    alSerie->SetCurSamplePos(2);
    ASSERT_EQ(alSerie->Store(), PT_OK);

    const CommittedView alView = Committed();
    EXPECT_EQ(Counts(alView), (RowCounts{1, 3, 4, 1}));
    EXPECT_EQ(alView.Scalar("SELECT CurSamplePos FROM Serie"), "0");
    const std::vector<boost::shared_ptr<Sample>>& rlSamples = alSerie->GetSamples();
    // Ids grow as rows are written, so comparing them shows the order of the inserts.
    EXPECT_LT(alSerie->GetDbId("Measurement"), SampleID(*rlSamples[0])) << "the standard is written first";
    EXPECT_LT(SampleID(*rlSamples[0]), SampleID(*rlSamples[1]));
    EXPECT_LT(SampleID(*rlSamples[1]), SampleID(*rlSamples[2]));
    EXPECT_EQ(alView.Count("SerieToSample", "SerieID = " + Text(ID(*alSerie))), 3);

    boost::shared_ptr<Serie> alLoaded = Reloaded(*alSerie);
    EXPECT_EQ(SampleNames(*alLoaded), Names(0, 3));
    EXPECT_EQ(alLoaded->GetToleranz(), alSerie->GetToleranz());
    EXPECT_EQ(alLoaded->GetMinFilterPos(), 1);
    EXPECT_EQ(alLoaded->GetMaxFilterPos(), 2);
    for (int i = 0; i < Serie::TotAnzId; ++i)
        EXPECT_EQ(alLoaded->GetScale(i), alSerie->GetScale(i)) << i;
    EXPECT_EQ(alLoaded->GetDensityFilter(), 3);
    EXPECT_EQ(alLoaded->GetXPosition(), 65535);
    EXPECT_EQ(alLoaded->GetYPosition(), 12);
    EXPECT_EQ(alLoaded->GetCurSamplePos(), -1) << "the current sample is not stored";
    EXPECT_TRUE(alLoaded->GetIsStored());
}

TEST_F(SerieStoreTest, StoringAgainLinksNoSampleTwice)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(3);
    // The changed position gives the second store something to write. It must reach the existing
    // series row while the numbers of links and measurements stay as they are.
    alSerie->SetMaxFilterPos(2);
    ASSERT_EQ(alSerie->Store(), PT_OK);
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, 3, 4, 1}));
    EXPECT_EQ(Committed().Scalar("SELECT MaxFilterPos FROM Serie"), "2");
    // Failed conditions end up in pmReports, as the tests of broken scales and double links show.
    // An empty list means that storing again tripped none of them.
    EXPECT_TRUE(pmReports->Reports().empty());
}

// The link rows come back reversed here, as a database may return them.
TEST_F(SerieStoreTest, ThousandSamplesReloadInMeasuringOrder)
{
    // Copying the links out by descending SampleID and back in turns the rows around. A load that
    // trusted the order of the rows would then give 999 down to 0, so the samples have to be put
    // in order of their ids.
    boost::shared_ptr<Serie> alSerie = StoredSerie(1000);
    Committed().Execute("CREATE TABLE Reversed AS SELECT * FROM SerieToSample ORDER BY SampleID DESC;"
                        "DELETE FROM SerieToSample;"
                        "INSERT INTO SerieToSample SELECT * FROM Reversed;"
                        "DROP TABLE Reversed;");
    EXPECT_EQ(SampleNames(*Reloaded(*alSerie)), Names(0, 1000));

    // LoadObjects fills a series given only by its id, as Refresh does, and must arrive at the
    // same order.
    Serie alBulk;
    alBulk.SetDbId("Serie", ID(*alSerie));
    SerieMapper()->LoadObjects(std::vector<objectId*>{&alBulk});
    EXPECT_EQ(SampleNames(alBulk), Names(0, 1000));
}

// A link to a value that is gone gives a sample of that id that stays
// unread, by the series' own load and by the list load alike.
TEST_F(SerieStoreTest, LinkToAMissingValueGivesAnUnreadSample)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(3);
    // The last sample has the highest id, so 100 more belongs to no measurement. It also sorts
    // last, which puts the unread sample at index 3.
    const int alMissing = SampleID(*alSerie->GetSamples()[2]) + 100;
    Committed().Execute("INSERT INTO SerieToSample (SerieID, SampleID) VALUES (" + Text(ID(*alSerie)) + ", "
                        + Text(alMissing) + ");");
    Serie alBulk;
    alBulk.SetDbId("Serie", ID(*alSerie));
    SerieMapper()->LoadObjects(std::vector<objectId*>{&alBulk});
    const boost::shared_ptr<Serie> alReloaded = Reloaded(*alSerie);
    for (const Serie* plLoaded : std::vector<const Serie*>{alReloaded.get(), &alBulk})
    {
        ASSERT_EQ(plLoaded->GetSamples().size(), 4u);
        EXPECT_EQ(SampleNames(*plLoaded), (std::vector<std::string>{"0", "1", "2", ""}));
        const Sample& rlMissing = *plLoaded->GetSamples()[3];
        EXPECT_EQ(SampleID(rlMissing), alMissing);
        // The id alone does not show that a sample was read: this one has its id from the link,
        // but GetIsStored stays false. The sample before it must still be read in full.
        EXPECT_FALSE(rlMissing.GetIsStored());
        EXPECT_TRUE(plLoaded->GetSamples()[2]->GetIsStored());
    }
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(SerieStoreTest, SamplesAddedAndDeletedKeepTheirOrder)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(4);
    // Positions count in the list as it stands at each call. From 0,1,2,3 the four steps lead to
    // 0,2,3, then 0,2,3,4, then 2,3,4 and finally 2,3,4,5.
    ASSERT_EQ(alSerie->DeleteSample(1), 0);
    ASSERT_EQ(alSerie->AddSample(SpectralSample(0.4, "4")), 0);
    ASSERT_EQ(alSerie->DeleteSample(0), 0);
    ASSERT_EQ(alSerie->AddSample(SpectralSample(0.4, "5")), 0);
    const std::vector<std::string> clExpected = {"2", "3", "4", "5"};
    EXPECT_EQ(SampleNames(*alSerie), clExpected);
    EXPECT_EQ(SampleNames(*Reloaded(*alSerie)), clExpected);
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, 4, 5, 1}));
}

TEST_F(SerieStoreTest, SampleAddedToAStoredSeriesIsStoredAtOnce)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(1);
    boost::shared_ptr<Sample> alSample = SpectralSample(0.3, "new");
    ASSERT_EQ(alSerie->AddSample(alSample), 0);
    EXPECT_NE(SampleID(*alSample), 0);
    EXPECT_EQ(Committed().Count("SerieToSample", "SampleID = " + Text(SampleID(*alSample))), 1);

    // While the series itself has no row, an added sample stays in memory with id 0. The two links
    // counted below both belong to the stored series: its first sample and the one added above.
    boost::shared_ptr<Serie> alUnstored = SerieWithSamples(0);
    alUnstored->AddSample(SpectralSample(0.3));
    EXPECT_EQ(SampleID(*alUnstored->GetSamples()[0]), 0);
    EXPECT_EQ(Committed().Count("SerieToSample"), 2);
}

// Rows of many new samples are written together: each sample must get
// the rows of its own values, in list order.
TEST_F(SerieStoreTest, ManyNewSamplesGetTheirOwnRowsInListOrder)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(0);
    const int alCount = 75;
    // Even samples carry a spectrum and odd ones L*a*b* values, and both name and value follow
    // from the index. A row given to the wrong neighbour therefore shows in its name and in which
    // column is filled.
    for (int i = 0; i < alCount; ++i)
        alSerie->AddSample(i % 2 == 0 ? SpectralSample(0.01 * (i + 1), std::to_string(i))
                                      : LabSample(float(i), -float(i), 0.5f, std::to_string(i)));
    // The same sample twice: stored and linked once.
    alSerie->AddSample(alSerie->GetSamples()[40]);
    ASSERT_EQ(alSerie->Store(), PT_OK);
    // The list has 76 entries but only 75 different samples, so there are 75 links, and 76
    // measurements with the standard.
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, alCount, alCount + 1, 1}));

    const SQLResult alRows = Committed().Rows("SELECT Measurement.ID, ObjectInfo.ID, ObjectInfo.Name,"
                                              " Measurement.Spectrum, Measurement.LabValues FROM Measurement"
                                              " JOIN ObjectInfo ON Measurement.ObjectInfoID = ObjectInfo.ID");
    // Keyed by measurement id, so that the order in which the query returns its rows does not
    // matter. The texts are the ObjectInfo id, the name, the spectrum and the Lab values; a NULL
    // becomes an empty text, which the checks below take as no value.
    std::map<int, std::vector<std::string>> alByID;
    for (const SQLRow& rlRow : alRows.amRows)
        alByID[std::stoi(rlRow[0].value_or("0"))] = {rlRow[1].value_or(""), rlRow[2].value_or(""),
                                                     rlRow[3].value_or(""), rlRow[4].value_or("")};
    int alPrevious = 0;
    for (int i = 0; i < alCount; ++i)
    {
        SCOPED_TRACE(i);
        const Sample& rlSample = *alSerie->GetSamples()[std::size_t(i)];
        const auto alRow = alByID.find(SampleID(rlSample));
        ASSERT_NE(alRow, alByID.end());
        EXPECT_GT(SampleID(rlSample), alPrevious) << "ids grow in list order";
        alPrevious = SampleID(rlSample);
        EXPECT_EQ(alRow->second[0], Text(rlSample.GetDbId("ObjectInfo")));
        EXPECT_EQ(alRow->second[1], std::to_string(i));
        EXPECT_EQ(alRow->second[2].empty(), i % 2 != 0) << "a spectrum for the even ones";
        EXPECT_EQ(alRow->second[3].empty(), i % 2 == 0) << "L*a*b* for the odd ones";
    }
    const boost::shared_ptr<Serie> alLoaded = Reloaded(*alSerie);
    ASSERT_EQ(SampleNames(*alLoaded), Names(0, alCount));
    for (int i = 0; i < alCount; ++i)
    {
        const Sample& rlStored = *alSerie->GetSamples()[std::size_t(i)];
        const Sample& rlLoaded = *alLoaded->GetSamples()[std::size_t(i)];
        // One value is enough to tell neighbours apart: the reflectance is 0.01 times the index
        // plus one, and a* is minus the index.
        if (i % 2 == 0)
            EXPECT_FLOAT_EQ(float(rlLoaded.GetSpectrum()[3]), float(rlStored.GetSpectrum()[3])) << i;
        else
            EXPECT_FLOAT_EQ(rlLoaded.GetMeasuredLab()[1], rlStored.GetMeasuredLab()[1]) << i;
    }
    EXPECT_TRUE(pmReports->Reports().empty());
}

// A sample refused late in a run of new ones: the store writes nothing and
// no sample holds an id of a row that is gone.
TEST_F(SerieStoreTest, ASampleRefusedLateInARunStoresNoneOfTheSeries)
{
    struct Case
    {
        const char* pmName;
        // A function and not a finished sample, so that each case makes its own when it is needed.
        // Lambdas convert to this pointer type only as long as they capture nothing.
        boost::shared_ptr<Sample> (*pmRefused)();
    };
    const Case alCases[] = {
        {"a name that cannot be kept", [] { return SpectralSample(0.5, "bad\x01name"); }},
        {"a reflectance out of range", [] { return SpectralSample(1.0e9, "too bright"); }},
    };
    for (const Case& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        const RowCounts alBefore = Counts(Committed());
        // Sixty good samples come before the refused one and nine after it. The checks below thus
        // cover samples on both sides of the refusal, and each must end without an id.
        boost::shared_ptr<Serie> alSerie = SerieWithSamples(60);
        alSerie->AddSample(rlCase.pmRefused());
        for (int i = 0; i < 9; ++i)
            alSerie->AddSample(SpectralSample(0.5, "after " + std::to_string(i)));
        EXPECT_NE(alSerie->Store(), PT_OK);
        EXPECT_EQ(Counts(Committed()), alBefore);
        EXPECT_EQ(ID(*alSerie), 0);
        for (const boost::shared_ptr<Sample>& rlSample : alSerie->GetSamples())
        {
            EXPECT_EQ(SampleID(*rlSample), 0);
            EXPECT_EQ(rlSample->GetDbId("ObjectInfo"), 0);
            EXPECT_FALSE(rlSample->GetIsStored());
        }
    }
}

TEST_F(SerieStoreTest, FailedAddLeavesSeriesAndDatabaseAsTheyWere)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(2);
    const RowCounts alBefore = Counts(Committed());
    // The link needs the sample's id, so the sample's own row is written before it. Refusing the
    // link makes the add fail at its later write and shows that the earlier one is undone too.
    Committed().AddFailure("NoLink", "INSERT", "SerieToSample");

    boost::shared_ptr<Sample> alSample = SpectralSample(0.3, "refused");
    // AddSample lets a database failure out as an exception, while Store turns it into a result
    // other than PT_OK. Callers have to handle both ways.
    EXPECT_ANY_THROW(alSerie->AddSample(alSample));
    EXPECT_EQ(SampleNames(*alSerie), Names(0, 2));
    EXPECT_EQ(SampleID(*alSample), 0);
    EXPECT_FALSE(alSample->GetIsStored());
    EXPECT_EQ(Counts(Committed()), alBefore);

    Committed().DropFailure("NoLink", "SerieToSample");
    // The same object can be added once the obstacle is gone, because the failed attempt left it
    // without an id.
    ASSERT_EQ(alSerie->AddSample(alSample), 0);
    EXPECT_EQ(SampleNames(*Reloaded(*alSerie)), (std::vector<std::string>{"0", "1", "refused"}));
}

// A full disk is told as such, so that the one measuring can stop.
TEST_F(SerieStoreTest, AFullDiskIsToldAsSuchAndStoresNothingOfTheSample)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(1);
    FillDisk("Measurement");
    std::optional<DBFault> alFault;
    int alAdded = 0;
    // Stops at the first fault. The bound of 2000 keeps the loop from running on if the disk never
    // fills, and the assertion after it then fails.
    for (; alAdded < 2000 && !alFault; ++alAdded)
        try
        {
            alSerie->AddSample(SpectralSample(0.3, std::to_string(alAdded)));
        }
        catch (const DBServerException& rlError)
        {
            alFault = rlError.GetFault();
        }
    ASSERT_TRUE(alFault) << "the disk never filled";
    EXPECT_EQ(*alFault, DBFault::DiskFull);
    // The refused round is counted in alAdded too, which makes up for the sample the series began
    // with. After five good adds and one refused, alAdded is 6 and the series holds 1 + 5 samples.
    EXPECT_EQ(alSerie->GetNrOfSamples(), alAdded);
    EXPECT_EQ(Committed().Count("SerieToSample"), alAdded);
    FreeDisk("Measurement");
    ASSERT_EQ(alSerie->AddSample(SpectralSample(0.3, "after")), 0);
    EXPECT_EQ(Committed().Count("SerieToSample"), alAdded + 1);
    // An empty TestServer() means that the tests run on an SQLite file, which has no deferred
    // constraint triggers, so the rest is for a server only.
    if (TestServer().empty())
        return;
    // A server may find the disk full only when the transaction commits.
    Committed().Execute("CREATE FUNCTION FullAtCommit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                        " RAISE EXCEPTION 'could not extend file: No space left on device' USING ERRCODE = '53100';"
                        " END $$; CREATE CONSTRAINT TRIGGER FullAtCommit AFTER INSERT ON Measurement"
                        " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION FullAtCommit();");
    // The insert itself goes through and the deferred trigger raises its error at the commit. It
    // carries 53100, PostgreSQL's code for a full disk, and must arrive as the same fault as
    // before.
    try
    {
        alSerie->AddSample(SpectralSample(0.3, "at commit"));
        ADD_FAILURE() << "stored on a full disk";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_EQ(rlError.GetFault(), DBFault::DiskFull) << rlError.what();
    }
    EXPECT_EQ(Committed().Count("SerieToSample"), alAdded + 1);
    // The trigger goes first, since PostgreSQL refuses to drop a function that a trigger still
    // depends on. Left in place, the trigger would make every later insert into Measurement fail.
    Committed().Execute("DROP TRIGGER FullAtCommit ON Measurement; DROP FUNCTION FullAtCommit();");
}

TEST_F(SerieStoreTest, ALostServerConnectionHalfWayStoresNoneOfTheSeriesAndTheNextStoreWorks)
{
    if (TestServer().empty())
        GTEST_SKIP() << "an SQLite file has no connection to lose";
    const RowCounts alBefore = Counts(Committed());
    // The server ends the store's session at the hundredth sample.
    Committed().Execute("CREATE FUNCTION CutSession() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                        " IF (SELECT COUNT(*) FROM Measurement) >= 100 THEN PERFORM pg_terminate_backend(pg_backend_pid());"
                        " END IF; RETURN NEW; END $$;"
                        "CREATE TRIGGER CutSession BEFORE INSERT ON Measurement FOR EACH ROW EXECUTE FUNCTION CutSession();");
    // The standard counts as a row as well, so with 99 samples written the next insert finds 100
    // rows and the session ends about half way through the 200.
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(200);
    EXPECT_NE(alSerie->Store(), PT_OK);
    EXPECT_EQ(Counts(Committed()), alBefore);
    // Removes the trigger made by hand above. Otherwise the next store would be cut off at the
    // same check.
    Committed().DropFailure("CutSession", "Measurement");

    // This store has to get a working session by itself, as the server ended the previous one.
    boost::shared_ptr<Serie> alNext = SerieWithSamples(200);
    ASSERT_EQ(alNext->Store(), PT_OK);
    EXPECT_EQ(Counts(Committed()).amLinks, alBefore.amLinks + 200);
    EXPECT_EQ(SampleNames(*Reloaded(*alNext)), Names(0, 200));
}

TEST_F(SerieStoreTest, FailedStoreLeavesSeriesAndDatabaseAsTheyWere)
{
    // Two links are let in and the third is refused, so the store fails late, with rows already
    // written to several tables. All four counts must still return to 0.
    Committed().AddFailure("ThirdLink", "INSERT", "SerieToSample", "(SELECT COUNT(*) FROM SerieToSample) >= 2");
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(3);
    EXPECT_NE(alSerie->Store(), PT_OK);
    EXPECT_EQ(Counts(Committed()), (RowCounts{0, 0, 0, 0}));
    EXPECT_EQ(ID(*alSerie), 0);
    EXPECT_EQ(alSerie->GetDbId("SampleWithTolerance"), 0);
    EXPECT_FALSE(alSerie->GetIsStored());
    for (const auto& rlSample : alSerie->GetSamples())
        EXPECT_EQ(SampleID(*rlSample), 0);
    EXPECT_EQ(SampleNames(*alSerie), Names(0, 3));

    Committed().DropFailure("ThirdLink", "SerieToSample");
    // The ids were reset by the failure, so the same series is stored as a new one and gets its
    // full set of rows.
    ASSERT_EQ(alSerie->Store(), PT_OK);
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, 3, 4, 1}));
}

TEST_F(SerieStoreTest, DeletedSampleTakesEveryLinkToIt)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(3);
    const int alDeleted = SampleID(*alSerie->GetSamples()[1]);
    // Series 999 has no row of its own, but its link points to the same sample. The delete
    // therefore has to remove links by SampleID, and not just the link from this series.
    Committed().Execute("INSERT INTO SerieToSample (SerieID, SampleID) VALUES (999, " + Text(alDeleted) + ");");
    ASSERT_EQ(alSerie->DeleteSample(1), 0);
    EXPECT_EQ(SampleNames(*alSerie), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(Committed().Count("SerieToSample", "SampleID = " + Text(alDeleted)), 0);
    EXPECT_EQ(Committed().Count("Measurement", "ID = " + Text(alDeleted)), 0);
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, 2, 3, 1}));
    EXPECT_EQ(SampleNames(*Reloaded(*alSerie)), (std::vector<std::string>{"0", "2"}));
}

TEST_F(SerieStoreTest, FailedDeleteKeepsTheSample)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(3);
    const RowCounts alBefore = Counts(Committed());
    // The refusal stays in force for both deletes below. Each must throw and leave the list in
    // memory as complete as the rows.
    Committed().AddFailure("KeepLinks", "DELETE", "SerieToSample");
    EXPECT_ANY_THROW(alSerie->DeleteSample(1));
    EXPECT_EQ(SampleNames(*alSerie), Names(0, 3));
    EXPECT_EQ(Counts(Committed()), alBefore);
    EXPECT_ANY_THROW(alSerie->DeleteAllSamples());
    EXPECT_EQ(SampleNames(*alSerie), Names(0, 3));
    EXPECT_EQ(Counts(Committed()), alBefore);
}

TEST_F(SerieStoreTest, DeletingAllSamplesKeepsTheSeries)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(3);
    ASSERT_EQ(alSerie->DeleteAllSamples(), 0);
    EXPECT_EQ(alSerie->GetNrOfSamples(), 0);
    // The one measurement left is the standard, which belongs to the series and not to its list of
    // samples.
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, 0, 1, 1}));
    EXPECT_EQ(Reloaded(*alSerie)->GetNrOfSamples(), 0);
}

TEST_F(SerieStoreTest, DeletingSeriesTakesTheirStandardsSamplesAndLinks)
{
    boost::shared_ptr<Serie> alFirst = StoredSerie(2);
    boost::shared_ptr<Serie> alSecond = StoredSerie(3);
    boost::shared_ptr<Serie> alKept = StoredSerie(1);
    // The ids go in as one text separated by commas. The series with two and three samples
    // disappear, and {1, 1, 2, 1} is the kept one with its single sample and its standard.
    SerieMapper()->DeleteByIDs("ID", Text(ID(*alFirst)) + "," + Text(ID(*alSecond)));
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, 1, 2, 1}));
    EXPECT_EQ(SampleNames(*Reloaded(*alKept)), Names(0, 1));

    ASSERT_EQ(alKept->Delete(), PT_OK);
    EXPECT_EQ(Counts(Committed()), (RowCounts{0, 0, 0, 0}));
    // RowCounts leaves out these two tables, so rows left behind in them would pass unnoticed
    // without checks of their own.
    EXPECT_EQ(Committed().Count("Tolerance"), 0);
    EXPECT_EQ(Committed().Count("ObjectInfo"), 0) << "no name record is left behind";
}

TEST_F(SerieStoreTest, BulkLoadGivesEachSeriesItsOwnSamples)
{
    boost::shared_ptr<Serie> alTwo = StoredSerie(2);
    boost::shared_ptr<Serie> alThree = StoredSerie(3);
    alThree->GetToleranz().SetToleranceModus(10);
    alThree->SetMaxFilterPos(2);
    ASSERT_EQ(alThree->Store(), PT_OK);

    Serie alLoadedTwo, alLoadedThree, alNew;
    alLoadedTwo.SetDbId("Serie", ID(*alTwo));
    alLoadedThree.SetDbId("Serie", ID(*alThree));
    alNew.AddSample(SpectralSample(0.2, "memory"));
    // The list is not in order of ids and has a series without id in the middle, so the rows must
    // be matched to their series by id and not by position.
    SerieMapper()->LoadObjects(std::vector<objectId*>{&alLoadedThree, &alNew, &alLoadedTwo});
    EXPECT_EQ(SampleNames(alLoadedTwo), Names(0, 2));
    EXPECT_EQ(SampleNames(alLoadedThree), Names(0, 3));
    EXPECT_EQ(alLoadedThree.GetToleranz().GetToleranceModus(), 10);
    EXPECT_EQ(alLoadedThree.GetMaxFilterPos(), 2);
    EXPECT_EQ(SampleNames(alNew), (std::vector<std::string>{"memory"})) << "a series without id is left alone";

    // With no id in the whole list there is nothing to look up, and the call must return without
    // touching the series.
    SerieMapper()->LoadObjects(std::vector<objectId*>{&alNew});
    EXPECT_EQ(SampleNames(alNew), (std::vector<std::string>{"memory"}));
}

// The values of other series stored in between are never read into the
// loaded ones, whether the loaded values lie close or far apart.
TEST_F(SerieStoreTest, BulkLoadReadsOnlyTheLinkedValuesWhateverLiesBetweenThem)
{
    for (const int alBetween : {2, 40})
    {
        SCOPED_TRACE(std::to_string(alBetween) + " values of another series in between");
        boost::shared_ptr<Serie> alFirst = StoredSerie(3);
        boost::shared_ptr<Serie> alOther(new Serie(TPtMesswert(ReflectanceSpectrum(0.5))));
        // The samples in between are all named "other", so that one read by mistake would show up
        // in the names compared below.
        for (int i = 0; i < alBetween; ++i)
            alOther->AddSample(SpectralSample(0.9, "other"));
        ASSERT_EQ(alOther->Store(), PT_OK);
        boost::shared_ptr<Serie> alLast = StoredSerie(2);

        Serie alLoadedFirst, alLoadedLast;
        alLoadedFirst.SetDbId("Serie", ID(*alFirst));
        alLoadedLast.SetDbId("Serie", ID(*alLast));
        SerieMapper()->LoadObjects(std::vector<objectId*>{&alLoadedLast, &alLoadedFirst});
        EXPECT_EQ(SampleNames(alLoadedFirst), Names(0, 3));
        EXPECT_EQ(SampleNames(alLoadedLast), Names(0, 2));
        // Matching names are not the only sign: GetIsStored would be false for a sample that was
        // linked but never read.
        for (const Serie* plLoaded : {&alLoadedFirst, &alLoadedLast})
            for (const boost::shared_ptr<Sample>& rlSample : plLoaded->GetSamples())
                EXPECT_TRUE(rlSample->GetIsStored());
    }
    EXPECT_TRUE(pmReports->Reports().empty());
}

TEST_F(SerieStoreTest, ScalesAreFortySevenNumbers)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(0);
    for (int i = 0; i < Serie::TotAnzId; ++i)
        alSerie->SetScale(i, 5.0f);
    alSerie->SetScale(8, 0.2f);
    alSerie->SetScale(46, 1.2345678f);
    ASSERT_EQ(alSerie->Store(), PT_OK);
    const std::string alText = Committed().Scalar("SELECT Scales FROM Serie");
    // 47 numbers have 46 commas between them.
    EXPECT_EQ(std::count(alText.begin(), alText.end(), ','), 46);
    EXPECT_EQ(alText.substr(0, 10), "5,5,5,5,5,");
    EXPECT_NE(alText.find(",0.2,"), std::string::npos);
    // Numbers are written with seven significant digits, so 1.2345678 ends the text as 1.234568.
    // The tail compared is nine characters long, the comma included.
    EXPECT_EQ(alText.substr(alText.size() - 9), ",1.234568");
    EXPECT_EQ(Reloaded(*alSerie)->GetScale(8), 0.2f);

    // With three numbers in place of 47 the load must fail as a whole instead of filling the first
    // three scales.
    Committed().Execute("UPDATE Serie SET Scales = '1,2,3';");
    Serie alBroken;
    alBroken.SetDbId("Serie", ID(*alSerie));
    EXPECT_NE(alBroken.Refresh(), PT_OK);
    ASSERT_FALSE(pmReports->Reports().empty());
    // The report holds the text of the failed condition, so renaming alScales or rewording that
    // check in the load also breaks this test.
    EXPECT_NE(pmReports->Reports().back().find("alScales.GetTokenCount(',') == TotAnzId"), std::string::npos);
}

TEST_F(SerieStoreTest, SampleLinkedTwiceIsReported)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(1);
    // Doubles the only link, so the store finds two where its condition, quoted below, demands
    // exactly one.
    Committed().Execute("INSERT INTO SerieToSample SELECT * FROM SerieToSample;");
    EXPECT_NE(alSerie->Store(), PT_OK);
    ASSERT_FALSE(pmReports->Reports().empty());
    EXPECT_NE(pmReports->Reports().back().find("alCounter.Get<int>(\"NrOfStoredSamples\") == 1"), std::string::npos);
}

TEST_F(SerieStoreTest, EditorStoresOnlyAnAcceptedSeries)
{
    boost::shared_ptr<AcceptingEditors> alCancel = boost::make_shared<AcceptingEditors>(false);
    Editors::Install(alCancel);
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(1);
    // Starts as true, so that an edit which never set the result would fail the check below.
    bool alResult = true;
    alSerie->Edit(nullptr, alResult);
    EXPECT_FALSE(alResult);
    EXPECT_EQ(alCancel->amCalls, 1);
    EXPECT_EQ(Committed().Count("Serie"), 0);

    Editors::Install(boost::make_shared<AcceptingEditors>(true));
    alSerie->EditNew(nullptr, alResult, true);
    EXPECT_TRUE(alResult);
    EXPECT_EQ(Counts(Committed()), (RowCounts{1, 1, 2, 1}));
    // The installed editors are global and would go on answering in later tests.
    Editors::Install({});
}

TEST_F(SerieStoreTest, SeriesIsMadeByClassAndByAddress)
{
    boost::shared_ptr<objectId> alMade = ObjectFactory::Create(ClassIDs::Serie);
    ASSERT_TRUE(boost::dynamic_pointer_cast<Serie>(alMade));

    boost::shared_ptr<Serie> alStored = StoredSerie(2);
    // The address is the class name and the id joined by a colon. Load takes the same text back
    // and returns the series with its samples.
    EXPECT_EQ(alStored->GetURL(), "Serie:" + Text(ID(*alStored)));
    boost::shared_ptr<Serie> alLoaded =
        boost::dynamic_pointer_cast<Serie>(DB::Instance().Load(alStored->GetURL(), ClassIDs::Serie));
    ASSERT_TRUE(alLoaded);
    EXPECT_EQ(SampleNames(*alLoaded), Names(0, 2));
    EXPECT_TRUE(alLoaded->IsInDatabase());
}

// What the series editor does to a stored series before its Cancel: a new
// reference, a table position, a name, another current sample.
TEST_F(SerieStoreTest, AbortedTransactionRestoresTheSeriesAndKeepsItsSampleRows)
{
    boost::shared_ptr<Serie> alSerie = StoredSerie(3);
    alSerie->SetBezeichnung(String("before"));
    alSerie->SetXPosition(7);
    alSerie->SetCurSamplePos(0);
    ASSERT_EQ(alSerie->Store(), PT_OK);
    const RowCounts alBefore = Counts(Committed());
    // Copies the list but shares the sample objects, so the pointers can be compared after the
    // abort.
    const Serie::SampleList alSamples = alSerie->GetSamples();

    // The caller makes the copy that BeginTransaction takes as the state to return to. The current
    // position is set on it separately, because the abort has to bring it back to 0.
    boost::shared_ptr<Serie> alCopy(new Serie);
    alSerie->CopyThisTo(*alCopy);
    alCopy->SetCurSamplePos(alSerie->GetCurSamplePos());
    alSerie->BeginTransaction(alCopy);
    alSerie->SetSpectrum(ReflectanceSpectrum(0.9));
    alSerie->SetBezeichnung(String("after"));
    alSerie->SetXPosition(100);
    alSerie->SetYPosition(200);
    alSerie->SetCurSamplePosToLast();
    ASSERT_TRUE(alSerie->AbortTransaction());

    EXPECT_FALSE(alSerie->IsInTransaction());
    EXPECT_EQ(alSerie->GetBezeichnung().ToStdString(), "before");
    EXPECT_DOUBLE_EQ(alSerie->GetSpectrum()[10], 0.5);
    EXPECT_EQ(alSerie->GetXPosition(), 7);
    EXPECT_EQ(alSerie->GetYPosition(), 0);
    EXPECT_EQ(alSerie->GetCurSamplePos(), 0);
    ASSERT_EQ(alSerie->GetSamples().size(), 3u);
    for (size_t i = 0; i < alSamples.size(); ++i)
    {
        EXPECT_EQ(alSerie->GetSamples()[i], alSamples[i]) << "the sample objects are kept";
        EXPECT_NE(SampleID(*alSerie->GetSamples()[i]), 0);
    }
    // The ids must have survived the abort. Without them this store would write the three samples
    // a second time and the counts would grow.
    ASSERT_EQ(alSerie->Store(), PT_OK);
    EXPECT_EQ(Counts(Committed()), alBefore);
    EXPECT_EQ(SampleNames(*Reloaded(*alSerie)), Names(0, 3));
}

TEST_F(SerieStoreTest, TransactionsNestAndACommitKeepsTheChanges)
{
    boost::shared_ptr<Serie> alSerie = SerieWithSamples(1);
    // With no transaction open, both calls return false and change nothing that would hinder the
    // steps below.
    EXPECT_FALSE(alSerie->CommitTransaction());
    EXPECT_FALSE(alSerie->AbortTransaction());
    // Each call saves the series as it is at that moment, on top of the states saved before.
    const auto Begin = [&] {
        boost::shared_ptr<Serie> alCopy(new Serie);
        alSerie->CopyThisTo(*alCopy);
        alSerie->BeginTransaction(alCopy);
    };
    alSerie->SetBezeichnung(String("0"));
    Begin();
    alSerie->SetBezeichnung(String("1"));
    Begin();
    alSerie->SetBezeichnung(String("2"));
    // The commit drops the inner state, saved at "1", and keeps "2". The abort then returns to the
    // outer state saved at "0", so a committed inner change is still lost when the outer
    // transaction is aborted.
    ASSERT_TRUE(alSerie->CommitTransaction());
    EXPECT_EQ(alSerie->GetBezeichnung().ToStdString(), "2");
    ASSERT_TRUE(alSerie->AbortTransaction());
    EXPECT_EQ(alSerie->GetBezeichnung().ToStdString(), "0");
    EXPECT_FALSE(alSerie->IsInTransaction());

    Begin();
    // The copy is made while the original has a transaction open, which is the only time the check
    // below can tell anything.
    const Serie alCopied(*alSerie);
    EXPECT_FALSE(alCopied.IsInTransaction()) << "a copy is in no transaction";
    alSerie->CommitTransaction();
}
