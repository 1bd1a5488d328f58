/*
 * Sets up and takes down what a model test runs on: settings, report sink, texts, scripted boxes,
 * an open database, a stored customer and the model on top. SetUp builds these in order of need,
 * and TearDown lets go of the model and the child process before the connection closes. The
 * helpers store jobs for that customer, read a job back by id and pass a job's lock to a child
 * process. OurLocks instead reads the lock file through a view of its own.
 */
#include "ModelFixture.h"

#include <fstream>
#include <sstream>

#include "tests/domain/LockingChild.h"
#include "tests/platform/instrument/MeasurementFixture.h"

#include "domain/AuftragId.h"
#include "domain/Auftrag.h"
#include "domain/ClassRegistration.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/colour/LABVector.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/RowLocks.h"
#include "platform/util/AppConfig.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <unistd.h>

ModelTest::ModelTest() = default;
ModelTest::~ModelTest() = default;

void ModelTest::SetUp()
{
    // Set before the settings files are created, so that they land in the temporary folder; the 1
    // replaces a value already in the environment.
    setenv("XDG_CONFIG_HOME", amFolder.File("config").c_str(), 1);
    // Each test starts on settings files of its own, in the settings folder
    // as the program's: the objects outlive a test.
    UserConfig::CreateUserConfig("user.ini", String("test"));
    AppConfig::CreateAppConfig("tintward.ini", String("test"));
    RegisterDatabaseClasses();
    pmReports.reset(new RecordingReportSink);
    ReportSink::Install(pmReports);
    ASSERT_TRUE(Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0));
    // A box outside the script reports a failure here, but the test runs on.
    pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    DBServer::Open(DatabasePath());
    // Needs the open database; StoredJob gives this customer to each job it makes.
    pmCustomer = StoredCustomer("Customer");
    pmModel.reset(new TintWardenModel);
}

void ModelTest::TearDown()
{
    pmModel.reset();
    pmHolder.reset();
    DBServer::Close();
    BoxRunner::Install({});
    ReportSink::Install({});
    Text::FreeResources();
}

int ModelTest::OurLocks(int axJobID) const
{
    // The process id keeps a lock that the child holds on the same row out of the count.
    return CommittedView(LockFilePath(DatabasePath()))
        .Count("RowLock", "RowID = " + std::to_string(axJobID) + " AND Pid = " + std::to_string(getpid()));
}

boost::shared_ptr<Kunde> ModelTest::StoredCustomer(const char* pxName)
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String(pxName));
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    return alCustomer;
}

boost::shared_ptr<AuftragId> ModelTest::StoredJob(const char* pxName, int axSeries, const char* pxOwnerGroup)
{
    boost::shared_ptr<AuftragId> alJob =
        boost::make_shared<AuftragId>(Einstellung(), LabMeasurement(0, 0, 0).GetMeasuringCondition(), pmCustomer);
    alJob->SetBezeichnung(String(pxName));
    if (pxOwnerGroup)
    {
        // The group goes on the identity and on the job behind it, both before Store.
        alJob->SetOwnerGroup(pxOwnerGroup);
        alJob->GetAuftrag()->SetOwnerGroup(pxOwnerGroup);
    }
    // With axSeries 3 the standards have a* 0, 10 and 20 at L* 50, so no two are alike.
    for (int i = 0; i < axSeries; ++i)
        alJob->GetAuftrag()->AddSerie(boost::make_shared<Serie>(LabMeasurement(50.0f, 10.0f * i, 0)));
    EXPECT_EQ(alJob->Store(), PT_OK);
    return alJob;
}

boost::shared_ptr<AuftragId> ModelTest::Reloaded(int axJobID)
{
    boost::shared_ptr<AuftragId> alJob = boost::make_shared<AuftragId>();
    alJob->SetDbId("Job", axJobID);
    EXPECT_EQ(alJob->Refresh(), PT_OK);
    return alJob;
}

void ModelTest::HoldInOtherWorkstation(int axJobID)
{
    DBServer::Close();
    pmHolder.reset(new LockingChild(DatabasePath(), axJobID));
    DBServer::Open(DatabasePath());
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(pmHolder->Locked());
}

TPtMesswert LabMeasurement(float axL, float axA, float axB, const char* pxName)
{
    TPtMesswert alValue = LabValue(pxName);
    alValue.SetLab(LABVector(axL, axA, axB, alValue.GetMeasuringCondition()));
    return alValue;
}

std::string ReadAll(const std::string& rxPath)
{
    std::ifstream alIn(rxPath, std::ios::binary);
    std::ostringstream alText;
    alText << alIn.rdbuf();
    return alText.str();
}
