// The job card index: entries with the customer, read-only jobs, the
// buttons that need a customer, the confirmed import and the clean-up of
// an unused "Default" customer.

#include "DialogFixture.h"
#include "tests/platform/objui/ClickCardButton.h"
#include "tests/domain/LockingChild.h"

#include "dialogs/JobDBModel.h"
#include "dialogs/SelectAuftrag.h"
#include "domain/AppServices.h"
#include "domain/AuftragId.h"
#include "domain/CustomerQuery.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/base/AccessControl.h"
#include "platform/objdb/DBServer.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>

namespace
{
// Each test builds its SelectAuftrag as a local over the fixture's one model, so the dialog is
// gone before the model is. The tests steer the dialog through that model, setting the customer
// filter before or after the dialog exists.
class SelectAuftragTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmAcme = StoreCustomer("ACME");
        pmModel = std::make_unique<JobDBModel>();
        pmModel->SetSelectionMode(0);
        // The functions are enabled before any dialog is built, so a disabled button in a test
        // comes from the missing customer and not from a function that was left off.
        for (int alId : {SELECT_NEW, SELECT_MODIFY, SELECT_IMPORT})
            pmModel->EnableFunction(alId);
    }
    void TearDown() override
    {
        // Install is static, so what a test puts in outlives its body. Empty pointers take it out
        // again; otherwise the next test would start with this one's user rights or open job.
        AccessControl::Install({});
        AppServices::Install({});
        DialogTest::TearDown();
    }

    boost::shared_ptr<Kunde> pmAcme;
    std::unique_ptr<JobDBModel> pmModel;
};

// One pointer plays two parts: pmJob is both the job held open here and the job the wizard
// returns. Left null, it means that no job is open and that the wizard was cancelled.
class OpenJob : public AppServices
{
public:
    boost::shared_ptr<AuftragId> GetCurrentJobId() override { return pmJob; }
    boost::shared_ptr<AuftragId> CreateJobByWizard(const MeasuringCondition&,
                                                   const boost::shared_ptr<Kunde>& rxCustomer) override
    {
        // The name is noted before the result is known, so a cancelled wizard run leaves an entry
        // too. A null customer is noted as an empty string.
        amWizardCustomers.push_back(rxCustomer ? rxCustomer->GetBezeichnung().ToStdString() : "");
        return pmJob;
    }
    boost::shared_ptr<AuftragId> pmJob;
    std::vector<std::string> amWizardCustomers;
};
} // namespace

TEST_F(SelectAuftragTest, EntriesNameTheCustomerWhenAllAreListed)
{
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    const auto alOwn = StoreJob("J1", pmAcme);
    const auto alLoose = NewJob("J1");
    const auto alLong = NewJob(std::string(60, 'x'));
    // The name is padded to 50 columns, here 2 characters and 48 blanks, then come two blanks and
    // the customer in brackets. Without a customer the padding stays and the suffix is dropped; a
    // name of 60 characters is already past the column and gets no padding.
    EXPECT_EQ(alIndex.ListBoxItemText(*alOwn).ToStdString(), "J1" + std::string(48, ' ') + "  (ACME)");
    EXPECT_EQ(alIndex.ListBoxItemText(*alLoose).ToStdString(), "J1" + std::string(48, ' '));
    EXPECT_EQ(alIndex.ListBoxItemText(*alLong).ToStdString(), std::string(60, 'x')) << "not cut";
    // Once a customer is chosen, the same job gives its bare name, with neither padding nor
    // suffix. The dialog already exists, so the text has to follow the model's present filter.
    pmModel->SetSelectedFilter("ACME");
    EXPECT_EQ(alIndex.ListBoxItemText(*alOwn).ToStdString(), "J1");
    EXPECT_EQ(alIndex.GetFilterLabel().GetText().ToStdString(), "Customer:");
}

TEST_F(SelectAuftragTest, NewAndImportFollowTheChosenCustomer)
{
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    alIndex.Refresh(false);
    EXPECT_FALSE(CardButton(alIndex, SELECTFLAG_NEW).IsEnabled());
    EXPECT_FALSE(CardButton(alIndex, SELECTFLAG_IMPORT).IsEnabled());
    // No Refresh follows: the change of filter alone has to show in the buttons.
    pmModel->SetSelectedFilter("ACME");
    EXPECT_TRUE(CardButton(alIndex, SELECTFLAG_NEW).IsEnabled());
    EXPECT_TRUE(CardButton(alIndex, SELECTFLAG_IMPORT).IsEnabled());
}

TEST_F(SelectAuftragTest, ForeignOrOpenJobsAreEditedReadOnlyAndNeverStored)
{
    auto alForeign = NewJob("Foreign");
    alForeign->SetKunde(pmAcme);
    alForeign->SetOwnerGroup("Other");
    ASSERT_EQ(alForeign->Store(), PT_OK);
    // "Other" is in ann's first list but not in the second, which makes the foreign job readable
    // but not writable. The job is stored before these rights apply.
    AccessControl::Install(boost::make_shared<FixedAccessControl>(
        "ann", std::vector<std::string>{"Lab", "Other"}, std::vector<std::string>{"Lab"}, std::set<std::string>{}));
    const auto alOpen = StoreJob("Open", pmAcme);
    const auto alMine = StoreJob("Mine", pmAcme);
    auto alServices = boost::make_shared<OpenJob>();
    alServices->pmJob = alOpen;
    AppServices::Install(alServices);

    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    EXPECT_TRUE(alIndex.IsReadOnly(*alForeign));
    EXPECT_FALSE(alIndex.IsReadOnly(*alMine)) << "no owner group";
    // The editor is set to accept with a new name, so a read-only job that was stored after all
    // would turn up as "Renamed" in the stored names.
    pmEditors->amAccept = true;
    pmEditors->amNewName = String("Renamed");
    // The foreign job says why it opens read-only; the open one is held here.
    pmBoxes->Expect(RET_OK);
    for (const auto& rlJob : {alForeign, alOpen})
    {
        // Starts as true, so that the false expected below must have been written by the call.
        bool alChanged = true;
        alIndex.ModifyObjectDlg(rlJob, alChanged, false);
        EXPECT_FALSE(alChanged);
    }
    // Two jobs were edited but only one text was shown: the open job gets its read-only editor
    // without a message.
    EXPECT_EQ(pmBoxes->ShownTexts(),
              std::vector<std::string>{"Foreign: you may not write its group Other; it can only be read."});
    EXPECT_EQ(pmEditors->amEdited, (std::vector<bool>{true, true}));
    // The names come back in alphabetical order, not in the order of storing: "Open" was stored
    // before "Mine".
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Foreign", "Mine", "Open"}));

    bool alChanged = false;
    alIndex.ModifyObjectDlg(alMine, alChanged, false);
    EXPECT_TRUE(alChanged);
    EXPECT_EQ(pmEditors->amEdited.back(), false);
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Foreign", "Open", "Renamed"}));
}

TEST_F(SelectAuftragTest, ImportedJobsAreStoredOnlyAfterConfirmation)
{
    pmModel->SetSelectedFilter("ACME");
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    SelectObjects::Objects alJobs{NewJob("I1"), NewJob("I2")};
    alIndex.PostProcessImportedObjects(alJobs);
    ASSERT_TRUE(boost::dynamic_pointer_cast<AuftragId>(alJobs[0])->GetKunde());
    EXPECT_EQ(boost::dynamic_pointer_cast<AuftragId>(alJobs[0])->GetKunde()->GetDbId("Customer"),
              pmAcme->GetDbId("Customer"));
    // Equal ids alone would prove little, as two customers without a record could both have 0.
    EXPECT_NE(pmAcme->GetDbId("Customer"), 0);
    pmBoxes->Expect(RET_NO);
    alIndex.CheckImportObjects(alJobs);
    EXPECT_TRUE(StoredJobNames().empty());
    pmBoxes->Expect(RET_YES);
    // The same list is passed again after the refusal, so answering No must leave the jobs fit to
    // be stored later.
    alIndex.CheckImportObjects(alJobs);
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"I1", "I2"}));
}

TEST_F(SelectAuftragTest, AnUnusedDefaultCustomerGoes)
{
    const auto alDefault = StoreCustomer("Default");
    auto CountDefaults = [] {
        CustomerQuery alQuery;
        alQuery.SetNameCondition("Default");
        return alQuery.Execute(true).size();
    };
    // A job of another group keeps it, though the user cannot read the job.
    auto alHidden = NewJob("Hidden");
    alHidden->SetKunde(alDefault);
    alHidden->SetOwnerGroup("Secret");
    ASSERT_EQ(alHidden->Store(), PT_OK);
    AccessControl::Install(boost::make_shared<FixedAccessControl>(
        "ann", std::vector<std::string>{}, std::vector<std::string>{}, std::set<std::string>{}));
    SelectAuftrag::RemoveUnusedDefaultCustomer();
    // The rights are lifted before counting, so that the count and the deletion below are not
    // limited by what ann may see.
    AccessControl::Install({});
    EXPECT_EQ(CountDefaults(), 1u);
    // This job was the only one that referred to the customer; with it gone, the same call takes
    // the count from 1 to 0.
    ASSERT_EQ(alHidden->Delete(), PT_OK);
    SelectAuftrag::RemoveUnusedDefaultCustomer();
    EXPECT_EQ(CountDefaults(), 0u);
}

TEST_F(SelectAuftragTest, NewJobsComeFromTheWizardForTheCustomer)
{
    auto alServices = boost::make_shared<OpenJob>();
    AppServices::Install(alServices);
    pmModel->SetSelectedFilter("ACME");
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    boost::shared_ptr<objectId> alResult;
    // pmJob is still null here, so the wizard is asked but yields nothing, and the result pointer
    // must stay empty.
    EXPECT_FALSE(alIndex.BuildNewObject(alResult)) << "cancelled";
    EXPECT_FALSE(alResult);
    alServices->pmJob = StoreJob("Made", pmAcme);
    ClickCardButton(alIndex, SELECTFLAG_NEW);
    // The first entry is from the cancelled call, the second from the click; both runs were given
    // the customer of the filter.
    EXPECT_EQ(alServices->amWizardCustomers, (std::vector<std::string>{"ACME", "ACME"}));
    ASSERT_EQ(alIndex.GetObjectListBox().GetEntryCount(), 1);
    EXPECT_EQ(alIndex.GetObjectListBox().GetEntry(0).ToStdString(), "Made");
}

TEST_F(SelectAuftragTest, AJobLockedAtAnotherWorkstationIsEditedReadOnly)
{
    const auto alJob = StoreJob("Locked", pmAcme);
    SelectAuftrag alIndex(nullptr, *pmModel, MeasuringCondition());
    pmEditors->amAccept = true;
    pmEditors->amNewName = String("Renamed");
    {
        // The child opens its own connection, not a copy of ours.
        DBServer::Close();
        LockingChild alChild(amFolder.File("tw.db"), alJob->GetDbId("Job"));
        // Our own connection is opened again only after the child has been started, and before the
        // edit, which needs the database.
        OpenTestDatabase(amFolder.File("tw.db"));
        ASSERT_TRUE(alChild.Locked());
        bool alChanged = true;
        alIndex.ModifyObjectDlg(alJob, alChanged, false);
        EXPECT_FALSE(alChanged);
        EXPECT_EQ(pmEditors->amEdited, (std::vector<bool>{true}));
        EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Locked"}));
        ASSERT_TRUE(alChild.UnLock());
    }
    // The job, the dialog and the editor's answers are the same as before; only the lock is gone,
    // so the rename now goes through.
    bool alChanged = false;
    alIndex.ModifyObjectDlg(alJob, alChanged, false);
    EXPECT_TRUE(alChanged);
    EXPECT_EQ(StoredJobNames(), (std::vector<std::string>{"Renamed"}));
}
