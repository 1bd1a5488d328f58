/*
 * Sends samples with a tolerance through their mappers into a database file and checks both the
 * objects and the rows. One sample is spread over four tables: SampleWithTolerance links a
 * Measurement row with a Tolerance row, and ObjectInfo holds the name. Tests that read back
 * usually call Reopen between storing and loading, then load through Refresh, a list load or a
 * URL. Deletes and failed stores are judged by counting the rows left in the tables.
 */
#include "../platform/instrument/MeasurementFixture.h"

#include "domain/ClassRegistration.h"
#include "domain/SampleMitToleranz.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQLFactory.h"
#include "sql/SampleMitToleranzSQL.h"
#include "sql/ToleranzSQL.h"

namespace
{
class SampleMapper : public MeasurementDatabaseTest
{
protected:
    void RegisterClasses() override { RegisterDatabaseClasses(); }

    std::string Committed(const std::string& rxQuery) const
    {
        // Makes a new view of the file for each query, so the answer comes from the database and
        // not from the state of an object.
        return CommittedView(amFolder.File("test.db")).Scalar(rxQuery);
    }
};

SampleMitToleranz Reference(const std::string& rxName, int axMode, float axV0)
{
    // The name "Lab" selects a Lab value, any other name a spectrum. The fixed tolerance values
    // are powers of two with short decimal texts, so rounding on the way to text can change axV0
    // alone.
    SampleMitToleranz alSample(rxName == "Lab" ? LabValue(rxName) : SpectralValue(rxName));
    alSample.GetToleranz().SetToleranceModus(axMode);
    alSample.GetToleranz().SetV(axV0, 2.0f, 1.0f, 0.5f, 0.25f, 0.125f);
    return alSample;
}

void ExpectSameSample(const SampleMitToleranz& rxExpected, const SampleMitToleranz& rxActual)
{
    ExpectSameMeasurement(rxExpected, rxActual);
    // The casts compare the tolerances as CXFTolerance. Database ids take no part in that, so a
    // stored tolerance equals a copy that has no id.
    EXPECT_EQ(static_cast<const CXFTolerance&>(rxExpected.GetToleranz()),
              static_cast<const CXFTolerance&>(rxActual.GetToleranz()));
}

SampleMitToleranz Loaded(int axID)
{
    SampleMitToleranz alSample;
    // Only the link row's id is given; Refresh has to find the measurement and the tolerance
    // through it.
    alSample.SetDbId("SampleWithTolerance", axID);
    EXPECT_EQ(PT_OK, alSample.Refresh());
    return alSample;
}
} // namespace

TEST_F(SampleMapper, SamplesWithToleranceReadBackThroughANewConnection)
{
    std::vector<SampleMitToleranz> alSamples = {Reference("Spectral", 3, 1.2345678f), Reference("Lab", 10, 0.8f)};
    for (SampleMitToleranz& rlSample : alSamples)
    {
        ASSERT_EQ(PT_OK, rlSample.Store());
        EXPECT_TRUE(rlSample.GetIsStored());
    }
    Reopen();
    for (const SampleMitToleranz& rlSample : alSamples)
    {
        SCOPED_TRACE(rlSample.GetBezeichnung().ToStdString());
        const int alID = rlSample.GetDbId("SampleWithTolerance");
        // Values are stored with 7 significant digits.
        SampleMitToleranz alExpected(rlSample);
        // 1.2345678 has eight digits and comes back as 1.234568. The copy is adjusted because
        // rlSample is const here and its ids are still needed below, which a copy would not carry
        // for the tolerance.
        if (alExpected.GetToleranz()[0] == 1.2345678f)
            alExpected.GetToleranz()[0] = 1.234568f;
        ExpectSameSample(alExpected, Loaded(alID));
        EXPECT_EQ(std::to_string(rlSample.GetDbId("Measurement")),
                  Committed("SELECT SampleID FROM SampleWithTolerance WHERE ID = " + std::to_string(alID)));
        EXPECT_EQ(std::to_string(rlSample.GetToleranz().GetDbId("Tolerance")),
                  Committed("SELECT ToleranceID FROM SampleWithTolerance WHERE ID = " + std::to_string(alID)));
    }
    // Mode 3 is stored as the text CMC, which picks the row of the spectral sample.
    EXPECT_EQ("1.234568", Committed("SELECT Value0 FROM Tolerance WHERE ToleranceType = 'CMC'"));
}

TEST_F(SampleMapper, StoringAgainKeepsTheLinksAndRewritesTheParts)
{
    SampleMitToleranz alSample = Reference("Spectral", 3, 2.0f);
    ASSERT_EQ(PT_OK, alSample.Store());
    // Both link ids are taken as one text before the second Store. If it is the same afterwards,
    // the sample still points to the same parts, and the counts of 1 rule out further rows beside
    // them.
    const std::string alLinks = Committed("SELECT SampleID || '/' || ToleranceID FROM SampleWithTolerance");
    alSample.GetToleranz().SetToleranceModus(0);
    alSample.SetAuditrixStatus(AuditrixStatus3);
    ASSERT_EQ(PT_OK, alSample.Store());

    EXPECT_EQ(alLinks, Committed("SELECT SampleID || '/' || ToleranceID FROM SampleWithTolerance"));
    EXPECT_EQ(1, Count("SampleWithTolerance"));
    EXPECT_EQ(1, Count("Measurement"));
    EXPECT_EQ(1, Count("Tolerance"));
    EXPECT_EQ(1, Count("ObjectInfo"));
    // Mode 0 is stored as CIE_dE where mode 3 had left CMC, so the linked row itself was
    // rewritten.
    EXPECT_EQ("CIE_dE", Committed("SELECT ToleranceType FROM Tolerance"));
    EXPECT_EQ("3", Committed("SELECT AuditrixStatus FROM Measurement"));
}

TEST_F(SampleMapper, DeletingLeavesNoRowOfTheSample)
{
    SampleMitToleranz alKept = Reference("Kept", 3, 2.0f);
    // Mode 1 is stored as CIE_dLab and mode 3 as CMC, so the text tells which tolerance row has
    // gone.
    SampleMitToleranz alGone = Reference("Gone", 1, 1.0f);
    ASSERT_EQ(PT_OK, alKept.Store());
    ASSERT_EQ(PT_OK, alGone.Store());
    ASSERT_EQ(PT_OK, alGone.Delete());

    EXPECT_EQ(1, Count("SampleWithTolerance"));
    EXPECT_EQ(1, Count("Measurement"));
    EXPECT_EQ(1, Count("Tolerance"));
    EXPECT_EQ(1, Count("ObjectInfo"));
    EXPECT_EQ(0, Count("ObjectInfo", "Name = 'Gone'"));
    EXPECT_EQ(0, Count("Tolerance", "ToleranceType = 'CIE_dLab'"));

    // Deleting an id that no row has must leave the kept sample alone.
    SampleMitToleranzSQL(nullptr).DeleteByIDs("ID", "4711");
    EXPECT_EQ(1, Count("SampleWithTolerance"));
}

TEST_F(SampleMapper, AFailedStoreLeavesNothingBehind)
{
    // Mode 42 cannot be stored, and the store has to fail as a whole: no row stays in any of the
    // four tables, and the object gives up the measurement id it may have received on the way.
    SampleMitToleranz alSample = Reference("Spectral", 42, 1.0f);
    EXPECT_NE(PT_OK, alSample.Store());
    for (const char* plTable : {"Measurement", "ObjectInfo", "Tolerance", "SampleWithTolerance"})
        EXPECT_EQ(0, Count(plTable)) << plTable;
    EXPECT_FALSE(alSample.GetIsStored());
    EXPECT_EQ(0, alSample.GetDbId("Measurement")) << "an id of a rolled-back row is void";

    // With a valid mode the same object can be stored after its failure, and the single
    // Measurement row shows that the first attempt left none.
    alSample.GetToleranz().SetToleranceModus(2);
    ASSERT_EQ(PT_OK, alSample.Store());
    EXPECT_EQ(1, Count("Measurement"));
}

TEST_F(SampleMapper, AListLoadReadsEverySampleAndPassesOverTheUnstored)
{
    std::vector<SampleMitToleranz> alStored = {Reference("a", 3, 1.0f), Reference("Lab", 5, 2.0f),
                                               Reference("c", 8, 3.0f)};
    for (SampleMitToleranz& rlSample : alStored)
        ASSERT_EQ(PT_OK, rlSample.Store());
    Reopen();
    // Three targets get ids of stored rows, the fourth gets no id, and the fifth gets 999, which
    // has no row. The load must fill the first three and pass over the others without failing.
    std::vector<SampleMitToleranz> alRead(5);
    for (std::size_t i = 0; i < 3; ++i)
        alRead[i].SetDbId("SampleWithTolerance", alStored[i].GetDbId("SampleWithTolerance"));
    alRead[3].SetBezeichnung(String("never stored"));
    alRead[4].SetDbId("SampleWithTolerance", 999);
    std::vector<objectId*> alList;
    for (SampleMitToleranz& rlSample : alRead)
        alList.push_back(&rlSample);
    SampleMitToleranzSQL(nullptr).LoadObjects(alList);

    for (std::size_t i = 0; i < 3; ++i)
        ExpectSameSample(alStored[i], alRead[i]);
    EXPECT_EQ(String("never stored"), alRead[3].GetBezeichnung());
    EXPECT_EQ(0, alRead[4].GetDbId("Measurement"));

    // The load keeps a map from id to object, so the same id twice breaks the condition quoted in
    // the report and throws. Callers must pass each id once.
    std::vector<objectId*> alTwice = {&alRead[0], &alRead[0]};
    EXPECT_ANY_THROW(SampleMitToleranzSQL(nullptr).LoadObjects(alTwice));
    EXPECT_TRUE(HasReport("rxMapIDtoObject.find(alID) == rxMapIDtoObject.end()"));
}

namespace
{
// A class derived from the sample with tolerance, with a table of its own.
class Derived : public SampleMitToleranz
{
public:
    // Answers the id of another class, so the load must look for the object's id under
    // SampleWithTolerance and not under a table derived from the class.
    ClassIDTYPE GetClassID() const override { return ClassIDs::Serie; }
};
} // namespace

TEST_F(SampleMapper, DerivedObjectsListLoadUnderTheirSampleWithToleranceRow)
{
    Derived alStored;
    // The cast assigns just the base part, since Derived has no assignment from a
    // SampleMitToleranz.
    static_cast<SampleMitToleranz&>(alStored) = Reference("Derived", 9, 0.5f);
    SampleMitToleranzSQL(&alStored).Store();
    Reopen();
    Derived alRead;
    alRead.SetDbId("SampleWithTolerance", alStored.GetDbId("SampleWithTolerance"));
    std::vector<objectId*> alList = {&alRead};
    SampleMitToleranzSQL(nullptr).LoadObjects(alList);
    ExpectSameSample(alStored, alRead);
}

TEST_F(SampleMapper, AToleranceValueThatIsNotOneWholeNumberCannotBeRead)
{
    SampleMitToleranz alSample = Reference("Spectral", 3, 2.0f);
    ASSERT_EQ(PT_OK, alSample.Store());
    // A decimal comma and a leading blank are both refused: the whole text has to be the number.
    for (const char* plBad : {"1,5", " 1.5"})
    {
        CommittedView(amFolder.File("test.db")).Execute(std::string("UPDATE Tolerance SET Value2 = '") + plBad + "'");
        Toleranz alTolerance;
        alTolerance.SetDbId("Tolerance", alSample.GetToleranz().GetDbId("Tolerance"));
        std::vector<objectId*> alList = {&alTolerance};
        // The direct list load lets the exception through, while Refresh below turns the same bad
        // text into a result other than PT_OK and a report.
        EXPECT_ANY_THROW(ToleranzSQL(nullptr).LoadObjects(alList)) << plBad;
        SampleMitToleranz alReload;
        alReload.SetDbId("SampleWithTolerance", alSample.GetDbId("SampleWithTolerance"));
        EXPECT_NE(PT_OK, alReload.Refresh()) << plBad;
        EXPECT_TRUE(HasReport("\"Exception\" == 0"));
    }
}

TEST_F(SampleMapper, SamplesAreMadeAsSamplesByAddressAndStoredWithTheirObjectInfo)
{
    Sample alSample(LabValue("Measured"));
    ASSERT_EQ(PT_OK, alSample.Store());
    // The address is the table name, a colon and the row id, as in Measurement:1.
    EXPECT_EQ("Measurement:" + std::to_string(alSample.GetDbId("Measurement")), alSample.GetURL());
    Reopen();
    boost::shared_ptr<Sample> plLoaded =
        boost::dynamic_pointer_cast<Sample>(DB::Instance().Load(alSample.GetURL(), Sample::ClassID));
    ASSERT_TRUE(plLoaded);
    ExpectSameMeasurement(alSample, *plLoaded);

    std::vector<boost::shared_ptr<objectId>> alAll;
    // The 0 is a result code and not a count, as one object is in the list.
    EXPECT_EQ(0, DB::Instance().GetAllCurrentObjects(alAll, Sample::ClassID, true));
    ASSERT_EQ(1u, alAll.size());
    EXPECT_TRUE(boost::dynamic_pointer_cast<Sample>(alAll[0]));

    // Deleting through the loaded object must take the ObjectInfo row along with the measurement.
    ASSERT_EQ(PT_OK, plLoaded->Delete());
    EXPECT_EQ(0, Count("Measurement"));
    EXPECT_EQ(0, Count("ObjectInfo"));
}
