// Opening, closing and storing jobs from every starting state: which job is
// open, who holds the locks, whether A's last change reached the database,
// the announcements and the boxes.

#include "ModelFixture.h"

#include "tests/domain/LockingChild.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"
#include "domain/Einstellung.h"
#include "domain/Kunde.h"
#include "domain/Serie.h"
#include "model/FrameServices.h"
#include "model/ModelAppServices.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/SpmSet.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/util/UserConfig.h"
#include "sql/AuftragIDSQL.h"

#include <boost/make_shared.hpp>

#include <functional>

namespace
{
// One table-driven test opens, closes and stores jobs on the fixture's model, and then compares
// the open job, our locks, the stored rows, the boxes and the announcements with the row's
// expectations. The table pairs each of the four starts with each of the six actions, so a new
// start or action needs its own rows. The tests after it cover what the table does not: box texts,
// the measuring condition, the paper white, failing loads and stores, and the path through
// AppServices and FrameServices. The box runner, these services and the colorimetry are installed
// globally, so a test sets them before the call that uses them.
enum class Start { None, A, QuickCompareOverA, QuickCompareAlone };
// The three OpenHeld and OpenReadOnly actions aim at B just as OpenFree does. In the OpenHeld ones
// another workstation holds B's lock, and the last word is the answer given to the lock box.
enum class Action { OpenFree, OpenHeldCancel, OpenHeldRetry, OpenReadOnly, Close, StoreQuickCompare };
// What is open afterwards: nothing, A, B, the QuickCompare job, the
// QuickCompare job stored as a new job.
enum class Open { Nothing, A, B, QuickCompare, Stored };

// One row of the table. The rows are aggregates without field names, so the order of these fields
// is the order of the columns in cgCases.
struct StateCase
{
    Start amStart;
    Action amAction;
    Open amOpen;
    bool amAStored; // A's change is in the database
    // Boxes shown during the whole case, whether pmBoxes or the FreeingBoxRunner answered them.
    int amBoxes;
};

// GoogleTest finds this printer when a case fails. It prints the positions in the enums: "start 1
// action 3" is Start::A with Action::OpenReadOnly, so reordering an enum changes what the numbers
// mean.
std::ostream& operator<<(std::ostream& rxOut, const StateCase& rxCase)
{
    return rxOut << "start " << int(rxCase.amStart) << " action " << int(rxCase.amAction);
}

// A job the user may only look at.
class ReadOnlyJob : public AuftragId
{
public:
    // The only difference from a normal job. The test gives the object B's id and refreshes it, so
    // the model refuses it for this answer and not for its data.
    bool IsReadOnly() const override { return true; }
};

// Lets the other workstation go when the lock box appears, then retries.
class FreeingBoxRunner : public BoxRunner
{
public:
    // Keeps only a reference, so the holder must outlive the runner. The test passes the fixture's
    // *pmHolder.
    explicit FreeingBoxRunner(LockingChild& rxHolder) : rmHolder(rxHolder) {}
    // The lock is released before RET_RETRY is returned, so the model's next attempt already finds
    // the job free and one box is enough.
    short Run(const BoxRequest& rxRequest) override
    {
        amTexts.push_back(rxRequest.amText.ToStdString());
        EXPECT_TRUE(rmHolder.UnLock());
        return RET_RETRY;
    }
    LockingChild& rmHolder;
    // One entry per box. The size goes into the case's box count, because these boxes never reach
    // pmBoxes.
    std::vector<std::string> amTexts;
};

// The checks compare with ==, so the value has to be exact in a float, as 1.75 is. It must also
// differ from the factor a fresh job is stored with, or the rows that expect an unstored change
// would fail.
const float cgChangedFactor = 1.75f;

class JobStateTest : public ModelTest, public ::testing::WithParamInterface<StateCase>
{
protected:
    // Reads the factor from a job loaded anew by its id. A change that lives only in the model's
    // own object does not show here.
    float StoredCheckFactor(int axJobID)
    {
        return Reloaded(axJobID)->GetAuftrag()->GetEinstellung().GetCheckFactor();
    }
    // The job has no customer and no database id. Its name is what the Stored outcome recognises
    // after the job has been read back.
    boost::shared_ptr<Auftrag> QuickCompareJob()
    {
        boost::shared_ptr<Auftrag> alJob = boost::make_shared<Auftrag>();
        alJob->SetBezeichnung(String("Quick"));
        return alJob;
    }
};

// Brings the model to the start state, performs the action and then checks the outcome. A and B
// are stored in every case, even where the action touches neither, so the lock and row checks hold
// for the whole table.
TEST_P(JobStateTest, EndsInTheExpectedState)
{
    const StateCase& rlCase = GetParam();
    const int alA = StoredJob("A", 2)->GetDbId("Job");
    const int alB = StoredJob("B", 1)->GetDbId("Job");
    const bool alHeld = rlCase.amAction == Action::OpenHeldCancel || rlCase.amAction == Action::OpenHeldRetry;
    // The lock has to be held before the model tries to open B, otherwise no box would appear.
    if (alHeld)
        HoldInOtherWorkstation(alB);

    boost::shared_ptr<Auftrag> plQuick;
    // A QuickCompare job over A begins with A opened in the normal way, so both starts share this
    // step and leave A with a change.
    if (rlCase.amStart == Start::A || rlCase.amStart == Start::QuickCompareOverA)
    {
        pmModel->OpenJob(Reloaded(alA));
        ASSERT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alA);
        // The change is made in memory only. Whether the action carries it into the database is
        // what amAStored states.
        pmModel->GetCurrentJob()->GetEinstellung().SetCheckFactor(cgChangedFactor);
    }
    if (rlCase.amStart == Start::QuickCompareOverA || rlCase.amStart == Start::QuickCompareAlone)
    {
        plQuick = QuickCompareJob();
        pmModel->SetQuickCompareJob(plQuick);
        // The identity is empty even when A still lies underneath; only closing the QuickCompare
        // job brings it back.
        EXPECT_FALSE(pmModel->GetCurrentJobId());
    }

    // Created after the start state is reached, so that it counts the announcements of the action
    // alone.
    CountingView alView(*pmModel);
    boost::shared_ptr<FreeingBoxRunner> plFreeing;
    switch (rlCase.amAction)
    {
    case Action::OpenFree:
        pmModel->OpenJob(Reloaded(alB));
        break;
    case Action::OpenHeldCancel:
        // The box runs inside OpenJob(), so its answer has to be queued before the call.
        pmBoxes->Expect(RET_CANCEL);
        pmModel->OpenJob(Reloaded(alB));
        break;
    case Action::OpenHeldRetry:
        plFreeing = boost::make_shared<FreeingBoxRunner>(*pmHolder);
        BoxRunner::Install(plFreeing);
        pmModel->OpenJob(Reloaded(alB));
        // The fixture's runner goes back in place at once, so that any later box is recorded and
        // answered there again.
        BoxRunner::Install(pmBoxes);
        break;
    case Action::OpenReadOnly:
    {
        boost::shared_ptr<ReadOnlyJob> plJob = boost::make_shared<ReadOnlyJob>();
        plJob->SetDbId("Job", alB);
        // Refresh() fills the object from B's row. Without it the model would be given an empty
        // job that merely carries B's id.
        ASSERT_EQ(plJob->Refresh(), PT_OK);
        pmBoxes->Expect(RET_OK);
        pmModel->OpenJob(plJob);
        break;
    }
    case Action::Close:
        pmModel->CloseJob();
        break;
    case Action::StoreQuickCompare:
        // Called in all four start states. Without a QuickCompare job it must do nothing: with A
        // open, A stays open and its change stays unstored.
        pmModel->StoreQuickCompareJob(pmCustomer);
        break;
    }

    const boost::shared_ptr<AuftragId> plOpen = pmModel->GetCurrentJobId();
    switch (rlCase.amOpen)
    {
    case Open::Nothing:
        EXPECT_FALSE(pmModel->HasJob());
        EXPECT_FALSE(plOpen);
        break;
    case Open::A:
    case Open::B:
        ASSERT_TRUE(plOpen);
        EXPECT_FALSE(pmModel->IsQuickCompareJob());
        // One branch serves both outcomes; the row decides which id is expected.
        EXPECT_EQ(plOpen->GetDbId("Job"), rlCase.amOpen == Open::A ? alA : alB);
        // Exactly one lock: 0 would leave the open job unprotected, and 2 would mean it was locked
        // again without being released.
        EXPECT_EQ(OurLocks(plOpen->GetDbId("Job")), 1);
        break;
    case Open::QuickCompare:
        EXPECT_TRUE(pmModel->IsQuickCompareJob());
        // Compares the pointers: the model must still hold the very object it was given, not a
        // copy.
        EXPECT_EQ(pmModel->GetCurrentJob(), plQuick);
        break;
    case Open::Stored:
        ASSERT_TRUE(plOpen);
        EXPECT_FALSE(pmModel->IsQuickCompareJob());
        // Read again from the database once locked.
        EXPECT_EQ(pmModel->GetCurrentJob()->GetBezeichnung(), String("Quick"));
        EXPECT_NE(plOpen->GetDbId("Job"), alA);
        EXPECT_NE(plOpen->GetDbId("Job"), alB);
        EXPECT_EQ(OurLocks(plOpen->GetDbId("Job")), 1);
        // A, B and the newly stored job make three rows. With the two id checks above, this shows
        // that a row was added and none overwritten.
        EXPECT_EQ(Committed().Scalar("SELECT COUNT(*) FROM Job"), "3");
        break;
    }
    // We may keep A's lock only while A is open or lies under a QuickCompare job. In every other
    // outcome it has to be given back.
    if (rlCase.amOpen != Open::A && rlCase.amOpen != Open::QuickCompare)
    {
        EXPECT_EQ(OurLocks(alA), 0) << "A is free";
    }
    // After a cancelled lock box the other workstation still holds B, so this also shows that its
    // lock is not counted as ours.
    if (rlCase.amOpen != Open::B)
    {
        EXPECT_EQ(OurLocks(alB), 0);
    }
    if (rlCase.amStart == Start::A || rlCase.amStart == Start::QuickCompareOverA)
    {
        // Works in both directions. With true, 1.75 must be in the database; with false it must
        // not be, as when closing a QuickCompare job brings A back with its change still only in
        // memory.
        EXPECT_EQ(StoredCheckFactor(alA) == cgChangedFactor, rlCase.amAStored);
    }
    // In the retry case the one box is in plFreeing and pmBoxes has none, which gives 0 + 1 = 1.
    // In the other cases plFreeing is empty and adds 0.
    const int alBoxes = int(pmBoxes->Shown().size()) + (plFreeing ? int(plFreeing->amTexts.size()) : 0);
    EXPECT_EQ(alBoxes, rlCase.amBoxes);
    EXPECT_TRUE(pmBoxes->AllAnswered());
    // Storing without a QuickCompare job is the one action that leaves the views alone. Closing
    // announces a change even when no job was open.
    const bool alChanged = !(rlCase.amAction == Action::StoreQuickCompare &&
                             (rlCase.amStart == Start::None || rlCase.amStart == Start::A));
    EXPECT_EQ(alView.amCount > 0, alChanged);
}

// The columns are start, action, what is open afterwards, whether A's change is stored, and the
// number of boxes. {A, OpenHeldCancel, Nothing, true, 1} reads: A is stored and closed before B's
// lock is asked for, so cancelling leaves no job open.
const StateCase cgCases[] = {
    {Start::None, Action::OpenFree, Open::B, false, 0},
    {Start::None, Action::OpenHeldCancel, Open::Nothing, false, 1},
    {Start::None, Action::OpenHeldRetry, Open::B, false, 1},
    {Start::None, Action::OpenReadOnly, Open::Nothing, false, 1},
    {Start::None, Action::Close, Open::Nothing, false, 0},
    {Start::None, Action::StoreQuickCompare, Open::Nothing, false, 0},
    {Start::A, Action::OpenFree, Open::B, true, 0},
    {Start::A, Action::OpenHeldCancel, Open::Nothing, true, 1},
    {Start::A, Action::OpenHeldRetry, Open::B, true, 1},
    {Start::A, Action::OpenReadOnly, Open::Nothing, true, 1},
    {Start::A, Action::Close, Open::Nothing, true, 0},
    {Start::A, Action::StoreQuickCompare, Open::A, false, 0},
    // F1: opening from a QuickCompare job over A stores and frees A.
    {Start::QuickCompareOverA, Action::OpenFree, Open::B, true, 0},
    {Start::QuickCompareOverA, Action::OpenHeldCancel, Open::Nothing, true, 1},
    {Start::QuickCompareOverA, Action::OpenHeldRetry, Open::B, true, 1},
    {Start::QuickCompareOverA, Action::OpenReadOnly, Open::Nothing, true, 1},
    {Start::QuickCompareOverA, Action::Close, Open::A, false, 0},
    {Start::QuickCompareOverA, Action::StoreQuickCompare, Open::Stored, true, 0},
    {Start::QuickCompareAlone, Action::OpenFree, Open::B, false, 0},
    {Start::QuickCompareAlone, Action::OpenHeldCancel, Open::Nothing, false, 1},
    {Start::QuickCompareAlone, Action::OpenHeldRetry, Open::B, false, 1},
    {Start::QuickCompareAlone, Action::OpenReadOnly, Open::Nothing, false, 1},
    {Start::QuickCompareAlone, Action::Close, Open::Nothing, false, 0},
    {Start::QuickCompareAlone, Action::StoreQuickCompare, Open::Stored, false, 0},
};
// The position in the table becomes part of the test name: {A, OpenFree} is row 6 and runs as
// Table/JobStateTest.EndsInTheExpectedState/6. A row inserted higher up shifts the names below it.
INSTANTIATE_TEST_SUITE_P(Table, JobStateTest, ::testing::ValuesIn(cgCases));

// The table only counts boxes. This test pins the kind, the buttons and the wording of the lock
// box.
TEST_F(ModelTest, TheLockBoxesNameTheJob)
{
    const int alB = StoredJob("B", 1)->GetDbId("Job");
    HoldInOtherWorkstation(alB);
    pmBoxes->Expect(RET_CANCEL);
    pmModel->OpenJob(Reloaded(alB));
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amKind, BoxKind::Warning);
    EXPECT_EQ(pmBoxes->Shown()[0].amStyle, WB_RETRY_CANCEL);
    EXPECT_EQ(pmBoxes->ShownTexts()[0], "B is in use at another workstation. Try again?");
}

TEST_F(ModelTest, AnObjectThatIsNoJobIsReportedAndOpensNothing)
{
    CountingView alView(*pmModel);
    pmBoxes->Expect(RET_OK);
    // A customer is accepted by the compiler here, so OpenJob() has to find out at run time that
    // it is no job. It reports that, shows a box with the object's name and opens nothing.
    pmModel->OpenJob(pmCustomer);
    EXPECT_FALSE(pmModel->HasJob());
    ASSERT_EQ(pmReports->Reports().size(), 1u);
    EXPECT_NE(pmReports->Reports()[0].find("pZuBearbAuftragId"), std::string::npos);
    EXPECT_EQ(pmBoxes->ShownTexts().at(0), "The data of this job cannot be loaded: Customer");
    // The views are told even though nothing was opened.
    EXPECT_GT(alView.amCount, 0);
}

TEST_F(ModelTest, AJobDeletedElsewhereIsNotOpenedAndNotWrittenBack)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    // Loaded before the row is deleted, so the model receives a complete job whose row no longer
    // exists.
    boost::shared_ptr<AuftragId> plIdentity = Reloaded(alA);
    Committed().Execute("DELETE FROM Job WHERE ID = " + std::to_string(alA));
    pmBoxes->Expect(RET_OK);
    pmModel->OpenJob(plIdentity);
    EXPECT_FALSE(pmModel->HasJob());
    EXPECT_EQ(pmBoxes->ShownTexts().at(0),
              "The data of this job cannot be loaded: A\nThe job stays closed. Please check the database.");
    // Closing with nothing open must not store the refused job. If it did, the count below would
    // be 1 instead of 0.
    pmModel->CloseJob();
    EXPECT_EQ(Committed().Scalar("SELECT COUNT(*) FROM Job"), "0");
    EXPECT_EQ(OurLocks(alA), 0);
}

TEST_F(ModelTest, ClosingWithNoJobHandsTheInstrumentConditionBack)
{
    const MeasuringCondition alInstrument = LabMeasurement(1, 2, 3).GetMeasuringCondition();
    // Puts the instrument's condition into the configuration, which is where it has to come from
    // when the model has no job to supply one.
    SpmSet(alInstrument).WriteDataToConfig();
    CountingView alView(*pmModel);
    pmModel->CloseJob();
    EXPECT_EQ(CMetry::Instance().GetMeasuringConditions(), alInstrument);
    EXPECT_GT(alView.amCount, 0);
}

TEST_F(ModelTest, AQuickCompareJobNeedsNoLockAndHidesTheIdentityUnderIt)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    pmModel->OpenJob(Reloaded(alA));
    const MeasuringCondition alJobsCondition = CMetry::Instance().GetMeasuringConditions();
    MeasuringCondition alQuickCondition = alJobsCondition;
    // Switches to the other observer, whichever the job uses, so the two conditions are sure to
    // differ and the comparisons below can tell them apart.
    alQuickCondition.SetObserver(
        ObserverClass(alJobsCondition.GetObserver().GetObserverType() == TenDeg ? TwoDeg : TenDeg));
    boost::shared_ptr<Auftrag> plQuick = boost::make_shared<Auftrag>();
    plQuick->SetMeasuringCondition(alQuickCondition);
    pmModel->SetQuickCompareJob(plQuick);
    EXPECT_EQ(CMetry::Instance().GetMeasuringConditions(), alQuickCondition);
    // Succeeds although the QuickCompare job has no row that could be locked.
    EXPECT_TRUE(pmModel->LockCurrentJob());
    EXPECT_FALSE(pmModel->GetCurrentJobId());
    // Removes only the QuickCompare job. A was open all the time and becomes current again
    // together with its measuring condition.
    pmModel->CloseJob();
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    EXPECT_EQ(pmModel->GetCurrentJobId()->GetDbId("Job"), alA);
    EXPECT_EQ(CMetry::Instance().GetMeasuringConditions(), alJobsCondition)
        << "the stored job's condition again, not " << CMetry::Instance().GetMeasuringConditions().GetText().ToStdString();
}

TEST_F(ModelTest, AStoredQuickCompareJobKeepsItsSeriesAndSamples)
{
    boost::shared_ptr<Auftrag> plQuick = boost::make_shared<Auftrag>();
    plQuick->SetBezeichnung(String("Quick"));
    pmModel->SetQuickCompareJob(plQuick);
    // The first measurement becomes the standard of a new series and the later ones its samples,
    // so three measurements give one series with two samples.
    for (float alL : {50.0f, 51.0f, 52.0f})
        pmModel->AddMeasurement(LabMeasurement(alL, 0, 0));
    ASSERT_TRUE(pmModel->StoreQuickCompareJob(pmCustomer));
    ASSERT_TRUE(pmModel->GetCurrentJobId());
    const int alID = pmModel->GetCurrentJobId()->GetDbId("Job");
    // Closed before the job is loaded again, so that the checks below look at stored data and not
    // at the model's object.
    pmModel->CloseJob();
    const boost::shared_ptr<Auftrag> plStored = Reloaded(alID)->GetAuftrag();
    ASSERT_TRUE(plStored);
    ASSERT_EQ(plStored->GetNrOfSeries(), 1);
    EXPECT_EQ(plStored->GetSeries()[0]->GetNrOfSamples(), 2);
}


namespace
{
// The job's mapper as stored, but the data it reads stay named by an address
// that loads nothing: a job whose data cannot be read once it is locked.
class DatalessJobSQL : public AuftragIDSQL
{
public:
    // pmJob stays null when the mapped object is not an AuftragId; Load() then does nothing beyond
    // the normal load.
    explicit DatalessJobSQL(objectId* pxObject) : AuftragIDSQL(pxObject), pmJob(dynamic_cast<AuftragId*>(pxObject)) {}
    void Load() override
    {
        AuftragIDSQL::Load();
        if (!pmJob)
            return;
        // Done after the base class has loaded, because that load would otherwise put the real
        // link back. The fresh link also drops any data already held.
        pmJob->GetAuftragLink() = ondemand<Auftrag>();
        pmJob->GetAuftragLink().SetFileName(String("Job:999999"));
    }

private:
    AuftragId* pmJob;
};

// The job's mapper above while it lives, then the program's own again.
class DatalessJobMapper
{
public:
    DatalessJobMapper() { Register(&CreateMapper<DatalessJobSQL>); }
    // Runs on every way out of the scope, so a test that stops early does not leave the broken
    // mapper registered for the tests after it.
    ~DatalessJobMapper() { Register(&CreateMapper<AuftragIDSQL>); }
    // A copy would register the program's mapper as soon as it was destroyed, while the original
    // was still meant to be in effect.
    DatalessJobMapper(const DatalessJobMapper&) = delete;
    DatalessJobMapper& operator=(const DatalessJobMapper&) = delete;

private:
    static void Register(const SQLFactory::CreatorFromObject& rxCreator)
    {
        SQLFactory::Instance().Register(
            ClassIDs::AuftragId, rxCreator,
            [rxCreator](const boost::shared_ptr<objectId>& rxObject) { return rxCreator(rxObject.get()); }, "Job");
    }
};
} // namespace

// The lock taken, the job's data do not load: the box, nothing open, and the
// customer made current with the job cleared again.
TEST_F(ModelTest, AJobWhoseDataDoNotLoadOnceLockedIsToldClosedAndLeavesNoCustomer)
{
    // Notes each customer the model makes current, with "none" for null, and then passes the call
    // on so that the services behave as usual.
    struct CustomerServices : ModelAppServices
    {
        using ModelAppServices::ModelAppServices;
        void SetCurrentCustomer(boost::shared_ptr<Kunde> rxCustomer) override
        {
            amSet.push_back(rxCustomer ? rxCustomer->GetBezeichnung().ToStdString() : "none");
            ModelAppServices::SetCurrentCustomer(rxCustomer);
        }
        std::vector<std::string> amSet;
    };
    auto plServices = boost::make_shared<CustomerServices>(*pmModel);
    AppServices::Install(plServices);
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    // Loaded with the program's own mapper. Only the reading done inside OpenJob() meets the one
    // whose data do not load.
    const boost::shared_ptr<AuftragId> plIdentity = Reloaded(alA);
    const int alJobs = Committed().Count("Job");
    pmBoxes->Expect(RET_OK);
    {
        DatalessJobMapper alMapper;
        pmModel->OpenJob(plIdentity);
    }
    AppServices::Install({});
    EXPECT_FALSE(pmModel->HasJob());
    EXPECT_EQ(pmBoxes->ShownTexts(), (std::vector<std::string>{
                                         "The data of this job cannot be loaded: A\nThe job stays closed. "
                                         "Please check the database."}));
    // The order matters: the customer becomes current first and is cleared once the data turn out
    // not to load.
    EXPECT_EQ(plServices->amSet, (std::vector<std::string>{"Customer", "none"}));
    EXPECT_FALSE(plServices->GetCurrentCustomer());
    EXPECT_EQ(Committed().Count("Job"), alJobs) << "nothing stored back";
    EXPECT_EQ(OurLocks(alA), 0);
}

TEST_F(ModelTest, AFailedStoreOfTheQuickCompareJobKeepsItsMeasurements)
{
    // A customer that was never stored: the store is refused.
    boost::shared_ptr<Kunde> plUnstored = boost::make_shared<Kunde>();
    boost::shared_ptr<Auftrag> plQuick = boost::make_shared<Auftrag>();
    plQuick->SetBezeichnung(String("Quick"));
    pmModel->SetQuickCompareJob(plQuick);
    pmModel->AddMeasurement(LabMeasurement(50, 0, 0));
    // The first measurement is the standard and this one its sample, hence one series with one
    // sample after the failed store.
    pmModel->AddMeasurement(LabMeasurement(51, 0, 0));
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(pmModel->StoreQuickCompareJob(plUnstored));
    EXPECT_TRUE(pmModel->IsQuickCompareJob());
    // Still the same object, so the user can try to store it again with nothing lost.
    EXPECT_EQ(pmModel->GetCurrentJob(), plQuick);
    ASSERT_EQ(plQuick->GetNrOfSeries(), 1);
    EXPECT_EQ(plQuick->GetSeries()[0]->GetNrOfSamples(), 1);
    EXPECT_EQ(pmBoxes->ShownTexts().at(0), "The job could not be stored: Quick");
    EXPECT_EQ(Committed().Scalar("SELECT COUNT(*) FROM Job"), "0");
}

TEST_F(ModelTest, TheDefaultConditionIsTheOneBeforeTheFirstJob)
{
    const MeasuringCondition alBefore = LabMeasurement(1, 2, 3).GetMeasuringCondition();
    CMetry::Instance().SetMeasuringConditions(MeasuringCondition());
    EXPECT_EQ(pmModel->GetDefaultMeasuringCondition(), MeasuringCondition());
    // Created while the colorimetry holds the default condition, which is changed before the first
    // job arrives. Were the condition remembered at construction, the last check would fail.
    TintWardenModel alFresh;
    CMetry::Instance().SetMeasuringConditions(alBefore);
    alFresh.SetQuickCompareJob(boost::make_shared<Auftrag>());
    // Changes the condition once more, to show that alFresh answers from memory and not from the
    // colorimetry.
    CMetry::Instance().SetMeasuringConditions(MeasuringCondition());
    EXPECT_EQ(alFresh.GetDefaultMeasuringCondition(), alBefore);
}

TEST_F(ModelTest, TheDataCoreSeesTheModelsJobThroughItsServices)
{
    const int alA = StoredJob("A", 1)->GetDbId("Job");
    boost::shared_ptr<ModelAppServices> plServices = boost::make_shared<ModelAppServices>(*pmModel);
    AppServices::Install(plServices);
    pmModel->OpenJob(Reloaded(alA));
    EXPECT_EQ(AppServices::Get().GetCurrentJobId(), pmModel->GetCurrentJobId());
    ASSERT_TRUE(AppServices::Get().GetCurrentCustomer());
    EXPECT_EQ(AppServices::Get().GetCurrentCustomer()->GetBezeichnung(), String("Customer"));
    pmModel->GetCurrentJob()->GetEinstellung().SetCheckFactor(2.0f);
    EXPECT_DOUBLE_EQ(AppServices::Get().CurrentCheckFactor(), 2.0);
    // Goes the other way round: a call on the services has to close the model's own job.
    AppServices::Get().CloseJob();
    EXPECT_FALSE(pmModel->HasJob());

    // The data core's refreshes (after a repeat job, a delete, a new job)
    // reach the main window's window list, panel, tab bar and title.
    struct Frame : FrameServices
    {
        // Each override records its own word, so the comparison below proves both that every
        // refresh arrives at its counterpart and that they arrive in the order of the calls.
        void RemoveAllDisplayWindows() override { amCalls.push_back("windows"); }
        void RefreshControlPanel() override { amCalls.push_back("panel"); }
        void RefreshTabBar() override { amCalls.push_back("tabs"); }
        void UpdateTitle() override { amCalls.push_back("title"); }
        std::vector<std::string> amCalls;
    };
    const auto plFrame = boost::make_shared<Frame>();
    FrameServices::Install(plFrame);
    AppServices::Get().ClearWindowList();
    AppServices::Get().RefreshControlPanel();
    AppServices::Get().RefreshTabBar();
    AppServices::Get().UpdateMainWindowTitle();
    FrameServices::Install({});
    EXPECT_EQ(plFrame->amCalls, (std::vector<std::string>{"windows", "panel", "tabs", "title"}));
    AppServices::Install({});
}
} // namespace

// Opening a job enters its paper white in the colorimetry when it is a
// valid measurement; a job without one leaves the white as it was.
TEST_F(ModelTest, AJobsValidPaperWhiteIsEnteredAndAnInvalidOneIsNot)
{
    const ReflectanceSpectrum alBefore(0.5);
    // Builds a white with the same reflectance at every wavelength. The levels used here are exact
    // in binary, which lets them come back unchanged.
    const auto lWhiteOf = [](double axLevel) {
        Serie alWhite;
        alWhite.SetSpectrum(ReflectanceSpectrum(axLevel));
        return alWhite;
    };

    auto plStored = boost::make_shared<AuftragId>(Einstellung(), LabMeasurement(0, 0, 0).GetMeasuringCondition(), pmCustomer);
    plStored->SetBezeichnung(String("White"));
    plStored->GetAuftrag()->AddSerie(boost::make_shared<Serie>(LabMeasurement(50.0f, 0, 0)));
    plStored->GetAuftrag()->SetPaperWhite(lWhiteOf(0.875));
    ASSERT_EQ(plStored->Store(), PT_OK);
    const int alStored = plStored->GetDbId("Job");

    const struct
    {
        const char* pmCase;
        // Called inside the loop, so the "Plain" job is stored only when its case runs.
        std::function<void()> amOpen;
        double amWhite;
    } alCases[] = {
        {"stored job with a white", [&] { pmModel->OpenJob(Reloaded(alStored)); }, 0.875},
        {"stored job without", [&] { pmModel->OpenJob(Reloaded(StoredJob("Plain", 1)->GetDbId("Job"))); }, 0.5},
        {"QuickCompare job with a white",
         [&] {
             auto plJob = boost::make_shared<Auftrag>();
             plJob->SetPaperWhite(lWhiteOf(0.75));
             CMetry::Instance().EnterWhite(alBefore);
             pmModel->SetQuickCompareJob(plJob);
         },
         0.75},
        {"QuickCompare job without", [&] { pmModel->SetQuickCompareJob(boost::make_shared<Auftrag>()); }, 0.5},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.pmCase);
        // Every case starts from 0.5. Otherwise the job without a white would find the 0.875 of
        // the case before it and the check could not tell who entered it.
        CMetry::Instance().EnterWhite(alBefore);
        rlCase.amOpen();
        ASSERT_TRUE(pmModel->HasJob());
        ASSERT_TRUE(CMetry::Instance().IsPaperSpectrumDefined());
        EXPECT_DOUBLE_EQ(CMetry::Instance().GetPaperSpectrum()[0], rlCase.amWhite);
        // The spectrum is flat, so a second point far from the first must hold the same level.
        EXPECT_DOUBLE_EQ(CMetry::Instance().GetPaperSpectrum()[35], rlCase.amWhite);
        pmModel->CloseJob();
    }
    // The colorimetry is a single shared instance, so the test's white must not stay in it for
    // later tests.
    CMetry::Instance().EnterWhite(ReflectanceSpectrum());
}
