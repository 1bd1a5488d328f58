/*
 * Builds the surroundings in which the dialog tests run, and the customers and jobs they work on.
 * SetUp prepares the database, texts and settings first, then the windows, and last the
 * replacements for boxes, file dialogs, progress windows and editors. These replacements are
 * installed globally, so TearDown has to clear them again before the windows and the base fixture
 * go. The fakes answer from public fields that a test sets beforehand and record what they were
 * asked.
 */
#include "DialogFixture.h"

#include "dialogs/JobDBModel.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/objui/ImportExportFormats.h"
#include "platform/storage/ImportExportFormat.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "platform/util/VisualizerDisplays.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <algorithm>

// The flag is recorded before the answer is chosen, so a refused edit is counted too; the job is
// touched only on acceptance.
bool FakeEditors::EditJob(Window*, const String&, int, bool axReadOnly, Auftrag& rxJob)
{
    amEdited.push_back(axReadOnly);
    if (amAccept)
        rxJob.SetBezeichnung(amNewName);
    return amAccept;
}

// A class without an entry gives a null pointer and not an empty list. Otherwise each call makes a
// new list holding the one format.
boost::shared_ptr<ImportExportFormats> FakeExchangeServices::GetImportExportFormats(ClassIDTYPE axClassID)
{
    const auto alFound = amFormats.find(axClassID);
    if (alFound == amFormats.end())
        return {};
    auto alFormats = boost::make_shared<ImportExportFormats>();
    alFormats->Add(alFound->second);
    return alFormats;
}

bool FakeExchangeServices::LoadTWJobFromQ27(AuftragId& rxJob)
{
    if (amLoadName.empty())
        return false;
    rxJob.SetBezeichnung(String(amLoadName));
    return true;
}

// Keeps a copy of the name, so a later change to the job does not alter the record.
bool FakeExchangeServices::SaveTWJobToQ27(AuftragId& rxJob)
{
    amSent.push_back(rxJob.GetBezeichnung().ToStdString());
    return true;
}

DialogTest::DialogTest()
{
    guiqt::EnsureQtApplication();
}

void DialogTest::SetUp()
{
    SettingsDatabaseTest::SetUp();
    Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
    UserConfig::CreateUserConfig(amFolder.File("user.ini"), String("test"));
    pmParent = std::make_unique<WorkWindow>(nullptr);
    pmTop = std::make_unique<RegisterTopWindow>(pmParent.get());
    // The callback turns whatever the runner complains about into a failure of the running test.
    pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    pmFiles = ScriptedFileDialogRunner::InstallNew();
    pmDisplays = boost::make_shared<RecordingVisualizerDisplays>();
    VisualizerDisplays::Install(pmDisplays);
    pmEditors = boost::make_shared<FakeEditors>();
    Editors::Install(pmEditors);
    // Only created here; a test that needs the exchange has to install it itself.
    pmExchange = boost::make_shared<FakeExchangeServices>();
}

// Also clears the access control and the exchange services, which SetUp does not install but a
// test or StoreJobTheUserMayOnlyRead may have. pmTop goes before pmParent because it was built on
// that window.
void DialogTest::TearDown()
{
    AccessControl::Install({});
    ExchangeServices::Install({});
    Editors::Install({});
    VisualizerDisplays::Install({});
    FileDialogRunner::Install({});
    BoxRunner::Install({});
    pmTop.reset();
    pmParent.reset();
    SettingsDatabaseTest::TearDown();
}

void DialogTest::Process()
{
    // Handling one event can post another, so a single round might leave work behind; the fixed
    // count keeps the loop from running on without end.
    for (int alRound = 0; alRound < 3; ++alRound)
        QCoreApplication::processEvents();
}

boost::shared_ptr<Kunde> DialogTest::StoreCustomer(const std::string& rxName) const
{
    boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
    alCustomer->SetBezeichnung(String(rxName));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(alCustomer->Store(), PT_OK);
    return alCustomer;
}

boost::shared_ptr<AuftragId> DialogTest::NewJob(const std::string& rxName)
{
    boost::shared_ptr<AuftragId> alJob =
        boost::make_shared<AuftragId>(Einstellung(), MeasuringCondition(), boost::shared_ptr<Kunde>());
    alJob->SetBezeichnung(String(rxName));
    return alJob;
}

boost::shared_ptr<AuftragId> DialogTest::StoreJobTheUserMayOnlyRead(const std::string& rxName,
                                                                          const boost::shared_ptr<Serie>& rxSerie) const
{
    boost::shared_ptr<AuftragId> alJob = StoreJob(rxName, StoreCustomer("Of " + rxName));
    alJob->GetAuftrag()->AddSerie(rxSerie);
    EXPECT_EQ(alJob->Store(PT_DEPTH_ALL), PT_OK);
    // Changes the row by SQL instead of through the job. The inner SELECT leads from the job's row
    // to the ObjectInfo row that bears the group.
    Committed().Execute("UPDATE ObjectInfo SET OwnerGroup = 'Lab' WHERE ID = (SELECT ObjectInfoID FROM Job WHERE ID = " +
                        std::to_string(alJob->GetDbId("Job")) + ")");
    // Comes last, so that the storing above happens before the restricted user is in force.
    AccessControl::Install(boost::make_shared<FixedAccessControl>("ann", std::vector<std::string>{"Lab"},
                                                                  std::vector<std::string>{}, std::set<std::string>{}));
    return alJob;
}

boost::shared_ptr<AuftragId> DialogTest::StoreJob(const std::string& rxName,
                                                  const boost::shared_ptr<Kunde>& rxCustomer) const
{
    boost::shared_ptr<AuftragId> alJob = NewJob(rxName);
    alJob->SetKunde(rxCustomer);
    EXPECT_EQ(alJob->Store(), PT_OK);
    return alJob;
}

std::vector<std::string> DialogTest::StoredJobNames()
{
    std::vector<std::string> alNames;
    JobQuery alQuery;
    for (const auto& rlJob : alQuery.Execute(true))
        alNames.push_back(rlJob->GetBezeichnung().ToStdString());
    // Sorted so that tests can compare whole lists without depending on the order of the query.
    std::sort(alNames.begin(), alNames.end());
    return alNames;
}

std::unique_ptr<JobDBModel> DialogTest::JobModelFor(const std::string& rxCustomer)
{
    auto alModel = std::make_unique<JobDBModel>();
    alModel->SetSelectionMode(0);
    for (int alId : {SELECT_MODIFY, SELECT_IMPORT, SELECT_PRINT})
        alModel->EnableFunction(alId);
    alModel->SetSelectedFilter(rxCustomer);
    return alModel;
}
