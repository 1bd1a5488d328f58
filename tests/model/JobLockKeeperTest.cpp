#include "ModelFixture.h"
#include "tests/platform/objdb/PrivateCluster.h"
#include "tests/platform/util/WaitFor.h"

#include "domain/AuftragId.h"
#include "model/JobLockKeeper.h"
#include "platform/gui/Application.h"
#include "platform/objdb/RowLocks.h"

namespace
{
// The model's job open on a server of the test's own, which the test
// restarts under it.
class JobLockKeeperTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        pmCluster = PrivateCluster::StartOrSkip();
        if (!pmCluster)
            return;
        pmModel.reset();
        DBServer::Close();
        DBServer::OpenServer(pmCluster->Server(), false);
        pmCustomer = StoredCustomer("Customer");
        pmModel.reset(new TintWardenModel);
        amJob = StoredJob("Red", 1)->GetDbId("Job");
        pmModel->OpenJob(Reloaded(amJob));
        ASSERT_TRUE(pmModel->HasJob());
    }
    void TearDown() override
    {
        pmKeeper.reset();
        ModelTest::TearDown();
        pmCluster.reset();
    }

    // Runs the keeper's timer until the condition holds.
    bool Until(const std::function<bool()>& rxCondition)
    {
        return WaitFor([&] {
            Application::Reschedule();
            return rxCondition();
        });
    }

    std::unique_ptr<PrivateCluster> pmCluster;
    std::unique_ptr<JobLockKeeper> pmKeeper;
    int amJob = 0;
};
} // namespace

TEST_F(JobLockKeeperTest, AfterARestartTheOpenJobsLockIsTakenAgainAndAnotherWorkstationStaysRefused)
{
    pmKeeper = std::make_unique<JobLockKeeper>(*pmModel, 10);
    pmCluster->Restart();
    RowLocks alB("", pmCluster->Server(), 5000);
    EXPECT_FALSE(AgainAfterFailure([&] { return alB.Lock("Job", {amJob}); }));

    ASSERT_TRUE(Until([&] { return pmCluster->IsJobLockedByALiveSession(amJob); }));
    // Without any grace the lock holds now: by the model's new session.
    RowLocks alNoGrace("", pmCluster->Server(), 5000, 0);
    EXPECT_FALSE(alNoGrace.Lock("Job", {amJob}));
    EXPECT_TRUE(pmModel->HasJob());
    EXPECT_TRUE(pmModel->IsLockedByUs(pmModel->GetCurrentJobId()));
    // The data connection came back with the locks: the next store finds it.
    EXPECT_EQ(pmModel->GetCurrentJobId()->Store(PT_DEPTH_ALL), PT_OK);
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(JobLockKeeperTest, AJobTakenOverWhileTheServerWasAwayIsClosedWithABox)
{
    pmCluster->Restart();
    // Another workstation that waits for no one comes back first.
    RowLocks alB("", pmCluster->Server(), 5000, 0);
    ASSERT_TRUE(AgainAfterFailure([&] { return alB.Lock("Job", {amJob}); }));

    // A busy command goes on with its job: the lock is given up at once, the
    // close waits until the command is over.
    Application::Wait(true);
    pmKeeper = std::make_unique<JobLockKeeper>(*pmModel, 10);
    ASSERT_TRUE(Until([&] { return !pmModel->IsLockedByUs(pmModel->GetCurrentJobId()); }));
    EXPECT_TRUE(pmModel->HasJob());
    pmBoxes->Expect(RET_OK);
    Application::Wait(false);
    ASSERT_TRUE(Until([&] { return !pmModel->HasJob(); }));
    ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
    EXPECT_EQ(pmBoxes->ShownTexts()[0], "Red was taken over by another workstation while the database server could"
                                        " not be reached. The job is closed; nothing more is stored in it.");
    // The close gave up nothing of the other workstation's.
    EXPECT_FALSE(RowLocks("", pmCluster->Server(), 5000, 0).Lock("Job", {amJob}));
}
