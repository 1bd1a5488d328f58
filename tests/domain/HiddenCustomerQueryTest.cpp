// Jobs and standards open to every user under a customer of a group the
// user may not read: the queries leave them out, as they leave out what the
// user may not read himself, and neither a list nor a lookup by id throws;
// a name-clash check over every row still sees them.

#include "DeletionFixture.h"

#include "domain/AuftragId.h"
#include "domain/JobQuery.h"
#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "domain/StandardQuery.h"
#include "platform/base/AccessControl.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>
#include <set>

namespace
{
using Names = std::vector<std::string>;

Names NamesOf(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
{
    Names alNames;
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        alNames.push_back(rlObject ? rlObject->GetBezeichnung().ToStdString() : "(none)");
    std::sort(alNames.begin(), alNames.end());
    return alNames;
}

class HiddenCustomerQueryTest : public DeletionTest
{
protected:
    // The customer "Lab" of group lab and an open customer, each with a job
    // and a standard of no group.
    void SetUp() override
    {
        DeletionTest::SetUp();
        auto alLab = StoredCustomer("Lab");
        alLab->SetOwnerGroup("lab");
        ASSERT_EQ(alLab->Store(), PT_OK);
        auto alOpen = StoredCustomer("Open");
        amHiddenJob = StoredJob(alLab, "Job under lab")->GetDbId("Job");
        amOpenJob = StoredJob(alOpen, "Open job")->GetDbId("Job");
        amHiddenStandard = StoredStandard(alLab, "Standard under lab")->GetDbId("Standard");
        StoredStandard(alOpen, "Open standard");
    }
    static void User(const char* pxName, std::vector<std::string> axGroups)
    {
        AccessControl::Install(
            boost::make_shared<FixedAccessControl>(pxName, axGroups, axGroups, std::set<std::string>()));
    }
    // The names a query finds: of every customer, of one id (0: none) or of
    // a name pattern (empty: any).
    template <class Q> static Names Found(int axID = 0, const std::string& rxName = "", bool axFacadeOnly = true)
    {
        Q alQuery;
        if (axID != 0)
            alQuery.SetIDCondition(axID);
        if (!rxName.empty())
            alQuery.SetNameCondition(rxName);
        return NamesOf(alQuery.Execute(axFacadeOnly));
    }
    static Names LoadAll(ClassIDTYPE axClassID)
    {
        std::vector<boost::shared_ptr<objectId>> alObjects;
        EXPECT_EQ(
            SQLFactory::Instance().CreateSQL(axClassID, static_cast<objectId*>(nullptr))->LoadAll(alObjects, false), 0);
        return NamesOf(alObjects);
    }

    int amHiddenJob = 0;
    int amOpenJob = 0;
    int amHiddenStandard = 0;
};
} // namespace

TEST_F(HiddenCustomerQueryTest, WhatLiesUnderACustomerTheUserMayNotReadIsLeftOutOfEveryQuery)
{
    const struct
    {
        const char* amName;
        std::function<Names()> amRun;
        Names amForQc;
        Names amForLab;
    } alCases[] = {
        {"jobs of all customers", [] { return Found<JobQuery>(); }, {"Open job"}, {"Job under lab", "Open job"}},
        {"jobs with their bodies", [] { return Found<JobQuery>(0, "", false); }, {"Open job"},
         {"Job under lab", "Open job"}},
        {"the job of an id", [this] { return Found<JobQuery>(amHiddenJob); }, {}, {"Job under lab"}},
        {"a job by its name", [] { return Found<JobQuery>(0, "Job*"); }, {}, {"Job under lab"}},
        {"standards of all customers", [] { return Found<StandardQuery>(); }, {"Open standard"},
         {"Open standard", "Standard under lab"}},
        {"the standard of an id", [this] { return Found<StandardQuery>(amHiddenStandard); }, {},
         {"Standard under lab"}},
        {"every job, as a backup loads them", [] { return LoadAll(ClassIDs::AuftragId); }, {"Open job"},
         {"Job under lab", "Open job"}},
        {"every standard", [] { return LoadAll(ClassIDs::Standard); }, {"Open standard"},
         {"Open standard", "Standard under lab"}},
        {"the job by its address",
         [this] { return NamesOf({DB::Instance().Load("Job:" + std::to_string(amHiddenJob), ClassIDs::AuftragId)}); },
         {"(none)"}, {"Job under lab"}},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amName);
        Names alFound{"(threw)"};
        User("quinn", {"qc"});
        EXPECT_NO_THROW(alFound = rlCase.amRun());
        EXPECT_EQ(alFound, rlCase.amForQc);
        User("anna", {"lab"});
        EXPECT_NO_THROW(alFound = rlCase.amRun());
        EXPECT_EQ(alFound, rlCase.amForLab);
    }
    // The open ones keep their customer.
    User("quinn", {"qc"});
    JobQuery alQuery;
    alQuery.SetIDCondition(amOpenJob);
    const auto alFound = alQuery.Execute(true);
    ASSERT_EQ(alFound.size(), 1u);
    const boost::shared_ptr<Kunde> plCustomer = static_cast<AuftragId&>(*alFound.front()).GetKunde();
    ASSERT_TRUE(plCustomer);
    EXPECT_EQ(plCustomer->GetBezeichnung().ToStdString(), "Open");
}

TEST_F(HiddenCustomerQueryTest, ANameCheckOverEveryRowStillSeesThem)
{
    User("quinn", {"qc"});
    JobQuery alQuery;
    alQuery.SetExactNameCondition("Job under lab");
    EXPECT_FALSE(alQuery.FindsAny());
    alQuery.SetEveryRowCondition();
    EXPECT_TRUE(alQuery.FindsAny());
}
