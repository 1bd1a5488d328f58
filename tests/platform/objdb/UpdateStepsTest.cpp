#include "TempDatabase.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/ObjDBRegistration.h"

#include <stdexcept>

namespace
{
// Test steps, registered once per process out of their order. Step 900002
// fails while the table Trap exists, after it has written a row.
unsigned long ProbeStep(unsigned long axNumber)
{
    DBServer::ExecuteSQLNoResult("CREATE TABLE IF NOT EXISTS StepProbe (ID INTEGER PRIMARY KEY, Step INTEGER)", false);
    DBServer::ExecuteSQLNoResult("INSERT INTO StepProbe (Step) VALUES (?)", false, {long(axNumber)});
    bool alTrapped = true;
    try
    {
        DBServer::CreateEmptyRecordSet("Trap");
    }
    catch (const DBServerException&)
    {
        alTrapped = false;
    }
    if (axNumber == 900002 && alTrapped)
        throw std::runtime_error("trapped");
    return axNumber % 10;
}

void RegisterTestSteps()
{
    if (DBServer::IsUpdateStepRegistered(900003))
        return;
    for (unsigned long alNumber : {900003ul, 900001ul, 900002ul})
        DBServer::RegisterDatabaseUpdateStep(alNumber, [alNumber] { return ProbeStep(alNumber); });
}

class UpdateStepsTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterTestSteps(); }
    void TearDown() override { DBServer::Close(); }
    std::string Path() const { return amFolder.File("steps.db"); }
    CommittedView Committed() const { return CommittedView(Path()); }
    TempFolder amFolder;
};
} // namespace

TEST_F(UpdateStepsTest, StepsRunOnceInTheOrderOfTheirNumbers)
{
    OpenTestDatabase(Path());
    DBServer::Close();
    OpenTestDatabase(Path());
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(Step) FROM (SELECT Step FROM StepProbe ORDER BY ID) AS t"),
              "900001,900002,900003");
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(Number || ':' || Result) FROM"
                                 " (SELECT * FROM DBUpdateStep WHERE Number > 900000 ORDER BY Number) AS t"),
              "900001:1,900002:2,900003:3");
}

TEST_F(UpdateStepsTest, FailedStepIsRolledBackAndRunAgainNextTime)
{
    Committed().Execute("CREATE TABLE Trap (ID INTEGER);");
    try
    {
        OpenTestDatabase(Path());
        FAIL() << "opened";
    }
    catch (const DBServerException& rlError)
    {
        EXPECT_NE(std::string(rlError.what()).find("900002"), std::string::npos) << rlError.what();
    }
    EXPECT_FALSE(DBServer::IsOpen());
    // Step 900001 stays done; the row of the failed step is gone with it.
    EXPECT_EQ(Committed().Scalar("SELECT group_concat(Step) FROM StepProbe"), "900001");
    EXPECT_EQ(Committed().Count("DBUpdateStep", "Number > 900000"), 1);

    Committed().Execute("DROP TABLE Trap;");
    OpenTestDatabase(Path());
    EXPECT_EQ(Committed().Count("DBUpdateStep", "Number > 900000"), 3);
}

TEST_F(UpdateStepsTest, ANumberIsRegisteredOnlyOnce)
{
    EXPECT_THROW(DBServer::RegisterDatabaseUpdateStep(900001, [] { return 0ul; }), DBServerException);
}

TEST_F(UpdateStepsTest, DatabaseKeepsItsOwnRandomIdentification)
{
    RegisterObjDBClasses();
    EXPECT_EQ(DBServer::GetDBIdString(), "");
    OpenTestDatabase(Path());
    const std::string alFirst = DBServer::GetDBIdString();
    EXPECT_EQ(alFirst.size(), 16u);
    EXPECT_EQ(alFirst.find_first_not_of("0123456789abcdef"), std::string::npos) << alFirst;
    // A server database has a name of its own.
    const bool alFile = TestServer().empty();
    EXPECT_EQ(DBServer::GetShortDBIdString(), alFile ? "steps" : TestDatabaseName(Path()));

    OpenTestDatabase(amFolder.File("other.db"));
    EXPECT_NE(DBServer::GetDBIdString(), alFirst);
    EXPECT_EQ(DBServer::GetShortDBIdString(), alFile ? "other" : TestDatabaseName(amFolder.File("other.db")));

    OpenTestDatabase(Path());
    EXPECT_EQ(DBServer::GetDBIdString(), alFirst);
    EXPECT_EQ(Committed().Count("DatabaseId"), 1);
    DBServer::Close();
    EXPECT_EQ(DBServer::GetDBIdString(), "");
    EXPECT_EQ(DBServer::GetShortDBIdString(), "");
}
