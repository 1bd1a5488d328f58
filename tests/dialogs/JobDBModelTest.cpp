// The job and standard query models: the customer filter, its setting, and
// storing imported objects with the customer.

#include "DialogFixture.h"

#include "dialogs/JobDBModel.h"
#include "dialogs/StandardDBModel.h"
#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/CustomerQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "platform/objui/ObjectFilter.h"
#include "platform/util/UserConfig.h"

#include <boost/make_shared.hpp>

#include <map>
#include <set>

namespace
{
using QueryModelTest = DialogTest;

// Tests the job and standard models against customers, jobs and standards that are really stored.
// The chosen customer decides what QueryObjects() lists and where imported objects go. The job
// model chooses it by filter name and keeps that name in the user configuration, where the next
// model finds it; the standard model is handed its customer directly. Names() sorts what was
// listed, so the checks do not depend on the query's order. Database failures set up on purpose
// show what an import leaves behind.
std::vector<std::string> Names(const SelectObjectsModel::Objects& rxObjects)
{
    std::vector<std::string> alNames;
    for (const auto& rlObject : rxObjects)
        alNames.push_back(rlObject->GetBezeichnung().ToStdString());
    std::sort(alNames.begin(), alNames.end());
    return alNames;
}

std::string Stored(const char* pxKey)
{
    // A key that was never written reads as an empty text.
    return UserConfig::Instance()->ReadKey(String("Last"), String(pxKey), String()).ToStdString();
}

// Counts the hints a model announces.
class CountingView : public AbstractView
{
public:
    // Counts from its registration on, so a test creates it after the preparations whose
    // announcements it does not want counted.
    explicit CountingView(AbstractModel& rxModel) : AbstractView(rxModel) { rxModel.RegisterView(*this, ""); }
    void ModelChanged(const std::string&) override { ++amChanges; }
    int amChanges = 0;
};
} // namespace

TEST_F(QueryModelTest, FiltersSortWithoutCaseAndChooseExactly)
{
    // Mixed case and out of order: sorting by character code would give Alpha, Delta, beta, gamma,
    // while the filter list has beta before Delta.
    StoreCustomer("beta");
    StoreCustomer("Alpha");
    StoreCustomer("gamma");
    StoreCustomer("Delta");
    JobDBModel alModel;
    EXPECT_EQ(alModel.GetFilters(),
              (std::vector<std::string>{"(All customers)", "Alpha", "beta", "Delta", "gamma"}));
    EXPECT_FALSE(alModel.GetCustomer());
    EXPECT_EQ(alModel.GetSelectedFilter(), "(All customers)");

    CountingView alView(alModel);
    // No customer matches, yet the text is stored and the change announced once.
    alModel.SetSelectedFilter("alpha");
    EXPECT_FALSE(alModel.GetCustomer()) << "case counts";
    EXPECT_EQ(Stored("JobCustomer"), "alpha");
    EXPECT_EQ(alView.amChanges, 1);
    alModel.SetSelectedFilter("Alpha");
    ASSERT_TRUE(alModel.GetCustomer());
    EXPECT_EQ(alModel.GetSelectedFilter(), "Alpha");

    // The next model starts with the stored entry; the all-customers text
    // matches no customer.
    EXPECT_TRUE(JobDBModel().GetCustomer());
    // Going back to all customers is stored as well, so a new model does not return to Alpha.
    alModel.SetSelectedFilter("(All customers)");
    EXPECT_EQ(Stored("JobCustomer"), "(All customers)");
    EXPECT_FALSE(JobDBModel().GetCustomer());
    EXPECT_EQ(Stored("Customer"), "") << "the standards keep their own key";
}

// The search's patterns narrow what the card index lists, within the
// chosen customer and for all customers.
TEST_F(QueryModelTest, TheSearchNarrowsTheJobsAndTheStandardsListed)
{
    const boost::shared_ptr<Kunde> alAcme = StoreCustomer("ACME");
    const boost::shared_ptr<Kunde> alOther = StoreCustomer("Other");
    for (const char* pxName : {"Red 1", "Red 2", "Blue"})
        StoreJob(pxName, alAcme);
    StoreJob("Red 3", alOther);
    for (const char* pxName : {"Red", "Blue"})
    {
        auto alStandard = boost::make_shared<Standard>(alAcme);
        alStandard->SetBezeichnung(String(pxName));
        ASSERT_EQ(alStandard->Store(), PT_OK);
    }
    JobDBModel alJobs;
    StandardDBModel alStandards;
    alJobs.SetSelectedFilter("ACME");
    alStandards.SetCustomer(alAcme);
    EXPECT_EQ(Names(alJobs.QueryObjects()), (std::vector<std::string>{"Blue", "Red 1", "Red 2"}));
    EXPECT_EQ(Names(alStandards.QueryObjects()), (std::vector<std::string>{"Blue", "Red"}));

    // The list's type is written out because the two pointers have different types and none could
    // be deduced from them. The search filter is reached through the common base class.
    for (SelectObjectsModel* plModel : std::initializer_list<SelectObjectsModel*>{&alJobs, &alStandards})
        plModel->GetSearchFilter()->SetName(String("red*"));
    // The pattern "red*" finds "Red 1", so case does not count in the search, unlike in the
    // customer filter.
    EXPECT_EQ(Names(alJobs.QueryObjects()), (std::vector<std::string>{"Red 1", "Red 2"}));
    EXPECT_EQ(Names(alStandards.QueryObjects()), (std::vector<std::string>{"Red"}));
    // The pattern stays when the customer changes: "Red 3" of the other customer joins the list
    // and "Blue" stays out.
    alJobs.SetSelectedFilter("(All customers)");
    EXPECT_EQ(Names(alJobs.QueryObjects()), (std::vector<std::string>{"Red 1", "Red 2", "Red 3"}));
}

TEST_F(QueryModelTest, OfTwoNamesakesTheQuerysFirstWins)
{
    const boost::shared_ptr<Kunde> alFirst = StoreCustomer("ACME");
    const boost::shared_ptr<Kunde> alSecond = StoreCustomer("ACME");
    StoreJob("of the first", alFirst);
    StoreJob("of the second", alSecond);
    JobDBModel alModel;
    alModel.SetSelectedFilter("ACME");
    CustomerQuery alQuery;
    // The query's own order is the yardstick, so the test does not assume that the customer stored
    // first is also returned first.
    const auto alCustomers = alQuery.Execute(true);
    ASSERT_EQ(alCustomers.size(), 2u);
    ASSERT_TRUE(alModel.GetCustomer());
    // Compared by database id, since the model and this query may hold different objects for the
    // same customer.
    EXPECT_EQ(alModel.GetCustomer()->GetDbId("Customer"), alCustomers[0]->GetDbId("Customer"));
    EXPECT_EQ(alModel.QueryObjects().size(), 1u);
}

TEST_F(QueryModelTest, InitCustomerFilterPrefersTheStoredEntry)
{
    const boost::shared_ptr<Kunde> alAcme = StoreCustomer("ACME");
    StoreCustomer("Other");
    StoreJob("J1", alAcme);
    {
        JobDBModel alModel;
        alModel.InitCustomerFilter({});
        EXPECT_FALSE(alModel.GetCustomer()) << "no entry, no customer: nothing changes";
        // With no stored entry to go by, the customer passed in is taken.
        alModel.InitCustomerFilter(alAcme);
        ASSERT_TRUE(alModel.GetCustomer());
        EXPECT_EQ(Names(alModel.QueryObjects()), (std::vector<std::string>{"J1"}));
    }
    JobDBModel alNext;
    // Written after alNext was created, so InitCustomerFilter has to read the entry itself and
    // prefer it to ACME.
    UserConfig::Instance()->WriteKey(String("Last"), String("JobCustomer"), String("Other"));
    alNext.InitCustomerFilter(alAcme);
    ASSERT_TRUE(alNext.GetCustomer());
    EXPECT_EQ(alNext.GetCustomer()->GetBezeichnung().ToStdString(), "Other");
    EXPECT_TRUE(alNext.QueryObjects().empty());
}

TEST_F(QueryModelTest, NewAndImportNeedACustomer)
{
    JobDBModel alModel;
    alModel.SetSelectionMode(1);
    for (int alId : {6, 5, 0})
        alModel.EnableFunction(alId);
    EXPECT_TRUE(alModel.HasFunction(0));
    // Function 1 was not among those enabled in the loop.
    EXPECT_FALSE(alModel.HasFunction(1));
    // Choosing a customer is all that happens before the same two checks succeed below, so the
    // customer is what is missing here.
    EXPECT_FALSE(alModel.IsFunctionAvailable(SELECT_NEW));
    EXPECT_FALSE(alModel.IsFunctionAvailable(SELECT_IMPORT));
    EXPECT_TRUE(alModel.IsFunctionAvailable(SELECT_DELETE));
    StoreCustomer("ACME");
    alModel.SetSelectedFilter("ACME");
    EXPECT_TRUE(alModel.IsFunctionAvailable(SELECT_NEW));
    EXPECT_TRUE(alModel.IsFunctionAvailable(SELECT_IMPORT));
}

TEST_F(QueryModelTest, ImportedJobsEachStoredOnTheirOwn)
{
    const boost::shared_ptr<Kunde> alAcme = StoreCustomer("ACME");
    JobDBModel alModel;
    alModel.SetSelectedFilter("ACME");
    SelectObjectsModel::Objects alJobs;
    // J1 to J25, of which only J13 will fail: 24 are stored, and the twelve after it show that the
    // import goes on.
    for (int i = 1; i <= 25; ++i)
        alJobs.push_back(NewJob("J" + std::to_string(i)));
    Committed().AddFailure("FailJ13", "INSERT", "ObjectInfo", "NEW.Name = 'J13'");
    pmBoxes->Expect(RET_OK);
    // Created after the customer was chosen, so that choice is not counted.
    CountingView alView(alModel);
    EXPECT_EQ(alModel.StoreImportedJobs(alJobs), 24);
    Committed().DropFailure("FailJ13", "ObjectInfo");
    ASSERT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(pmBoxes->Shown()[0].amText.ToStdString(), "The job could not be stored: J13");
    EXPECT_EQ(pmBoxes->Shown()[0].amTitle.ToStdString(), "Job import");
    EXPECT_EQ(pmBoxes->Shown()[0].pmParent, nullptr);
    // One announcement for the whole import, not one for each job stored.
    EXPECT_EQ(alView.amChanges, 1);
    JobQuery alQuery;
    // Querying by customer also shows that the imported jobs were stored under ACME.
    alQuery.SetCustomer(*alAcme);
    EXPECT_EQ(alQuery.Execute(true).size(), 24u);
    EXPECT_EQ(Committed().Count("ObjectInfo", "Name = 'J13'"), 0);
    EXPECT_EQ(std::count(pmDisplays->amEvents.begin(), pmDisplays->amEvents.end(), "show"), 1);
}

TEST_F(QueryModelTest, ProgressWindowFromFourJobs)
{
    StoreCustomer("ACME");
    // The two sides of the limit: three jobs show no progress window, four show it once.
    for (int alCount : {3, 4})
    {
        SCOPED_TRACE(alCount);
        // The events would otherwise add up over the rounds.
        pmDisplays->amEvents.clear();
        JobDBModel alModel;
        alModel.SetSelectedFilter("ACME");
        SelectObjectsModel::Objects alJobs;
        for (int i = 0; i < alCount; ++i)
            alJobs.push_back(NewJob("N" + std::to_string(alCount) + "-" + std::to_string(i)));
        EXPECT_EQ(alModel.StoreImportedJobs(alJobs), alCount);
        EXPECT_EQ(std::count(pmDisplays->amEvents.begin(), pmDisplays->amEvents.end(), "show"), alCount > 3 ? 1 : 0);
    }
}

TEST_F(QueryModelTest, ImportedStandardsAllOrNone)
{
    const boost::shared_ptr<Kunde> alAcme = StoreCustomer("ACME");
    StandardDBModel alModel;
    alModel.SetCustomer(alAcme);
    EXPECT_EQ(Stored("Customer"), "") << "set directly, not stored";
    SelectObjectsModel::Objects alStandards;
    for (const char* plName : {"S1", "S2", "S3"})
    {
        auto alStandard = boost::make_shared<Standard>(boost::shared_ptr<Kunde>());
        alStandard->SetBezeichnung(String(plName));
        alStandards.push_back(alStandard);
    }
    Committed().AddFailure("FailS3", "INSERT", "ObjectInfo", "NEW.Name = 'S3'");
    // Unlike the jobs, standards are stored together: S3 fails, the exception reaches the caller,
    // and S1 and S2 are not kept either.
    EXPECT_THROW(alModel.StoreImportedStandards(alStandards), std::exception);
    Committed().DropFailure("FailS3", "ObjectInfo");
    EXPECT_TRUE(alModel.QueryObjects().empty()) << "none stored";
    // The same objects are stored a second time. Without their ids they count as new and are
    // inserted, not taken for rows that exist.
    for (auto& rlStandard : alStandards)
        rlStandard->ClearDbIds();
    alModel.StoreImportedStandards(alStandards);
    EXPECT_EQ(Names(alModel.QueryObjects()), (std::vector<std::string>{"S1", "S2", "S3"}));

    auto alNew = boost::make_shared<Standard>(boost::shared_ptr<Kunde>());
    alNew->SetBezeichnung(String("New"));
    StandardDBModel alAll;
    // This model has no customer, so the call stores nothing and the count stays 3; the same
    // object given to the model with ACME makes it 4.
    alAll.StoreNewStandard(alNew);
    EXPECT_EQ(alAll.QueryObjects().size(), 3u) << "without a customer nothing is stored";
    alModel.StoreNewStandard(alNew);
    EXPECT_EQ(alModel.QueryObjects().size(), 4u);
}

TEST_F(QueryModelTest, AllCustomersJobsShareOneLoadedCustomerEach)
{
    const auto alAcme = StoreCustomer("ACME");
    const auto alOther = StoreCustomer("Other");
    // Odd numbers go to ACME and even ones to Other, three jobs each.
    for (int i = 0; i < 6; ++i)
        StoreJob("J" + std::to_string(i), i % 2 ? alAcme : alOther);
    JobDBModel alModel;
    // Collects the addresses of the customer objects under each database id; a customer loaded
    // twice would show as two addresses.
    std::map<int, std::set<const Kunde*>> alLoaded;
    // The loop keeps the returned list alive to its end, so no customer is freed and its address
    // used again while the addresses are gathered.
    for (const auto& rlObject : alModel.QueryObjects())
    {
        const boost::shared_ptr<Kunde> alCustomer = boost::dynamic_pointer_cast<AuftragId>(rlObject)->GetKunde();
        ASSERT_TRUE(alCustomer);
        alLoaded[alCustomer->GetDbId("Customer")].insert(alCustomer.get());
    }
    ASSERT_EQ(alLoaded.size(), 2u);
    for (const auto& [rlId, rlObjects] : alLoaded)
        EXPECT_EQ(rlObjects.size(), 1u) << "customer " << rlId << " loaded once";
}
