/*
 * Runs customer lookups against a database with five customers, one of which belongs to the group
 * Lab. The tests cover literal matching of awkward names, the effect of access control on both the
 * query and a plain list load, and the choice of a free name when an imported customer clashes
 * with a stored one. The access control is global state, so the fixture resets it after each test.
 */
#include "domain/CustomerQuery.h"

#include "SettingsDatabase.h"

#include "domain/Kunde.h"
#include "platform/base/AccessControl.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "sql/ObjectImportCheckCustomer.h"

#include <boost/make_shared.hpp>

#include <set>

namespace
{
using Names = std::vector<std::string>;

class CustomerQueryTest : public SettingsDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base goes first here and last in TearDown, since Add stores into the database it
        // sets up.
        SettingsDatabaseTest::SetUp();
        for (const auto& rlCustomer : std::vector<std::pair<const char*, const char*>>{
                 {"O'Brien \"100%\" T-TableName-T", ""}, {"O'Brien", ""}, {"Lab only", "Lab"},
                 {"Red", ""}, {"Red (2)", ""}})
            Add(rlCustomer.first, rlCustomer.second);
    }
    void TearDown() override
    {
        AccessControl::Install({});
        SettingsDatabaseTest::TearDown();
    }
    void Add(const char* pxName, const char* pxGroup)
    {
        boost::shared_ptr<Kunde> alCustomer = boost::make_shared<Kunde>();
        alCustomer->SetBezeichnung(String(pxName));
        alCustomer->SetOwnerGroup(pxGroup);
        // A failing ASSERT leaves only Add, so SetUp still goes on to the next customer.
        ASSERT_EQ(alCustomer->Store(), PT_OK);
    }
    static Names NamesOf(const std::vector<boost::shared_ptr<objectId>>& rxObjects)
    {
        Names alNames;
        for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
        {
            EXPECT_TRUE(boost::dynamic_pointer_cast<Kunde>(rlObject));
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        }
        return alNames;
    }
    static Names Found(const std::string& rxName)
    {
        CustomerQuery alQuery;
        alQuery.SetNameCondition(rxName);
        return NamesOf(alQuery.Execute(false));
    }
    static Names LoadAll()
    {
        std::vector<boost::shared_ptr<objectId>> alObjects;
        EXPECT_EQ(SQLFactory::Instance().CreateSQL(ClassIDs::Kunde, static_cast<objectId*>(nullptr))
                      ->LoadAll(alObjects, true),
                  0);
        return NamesOf(alObjects);
    }
    // Installs a user whose only group is Other. Customers without an owner group stay visible to
    // it, those of Lab do not.
    static void Restrict()
    {
        AccessControl::Install(boost::shared_ptr<AccessControl>(
            new FixedAccessControl("ann", {"Other"}, {"Other"}, std::set<std::string>())));
    }
};
} // namespace

TEST_F(CustomerQueryTest, ANameWithQuotesPercentAndAPlaceholderFindsExactlyThatCustomer)
{
    EXPECT_EQ(Found("O'Brien \"100%\" T-TableName-T"), Names{"O'Brien \"100%\" T-TableName-T"});
    EXPECT_EQ(Found("O'Brien"), Names{"O'Brien"});
    // A percent sign is matched literally and finds nothing here, while the star is the wildcard
    // and finds all five.
    EXPECT_EQ(Found("%"), Names{});
    EXPECT_EQ(Found("*").size(), 5u);
}

TEST_F(CustomerQueryTest, ARestrictedUserFindsOnlyTheCustomersOfItsGroups)
{
    EXPECT_EQ(LoadAll().size(), 5u);
    Restrict();
    const Names alOpen = LoadAll();
    EXPECT_EQ(alOpen.size(), 4u);
    EXPECT_EQ(std::count(alOpen.begin(), alOpen.end(), "Lab only"), 0);
    EXPECT_EQ(Found("Lab only"), Names{});
}

TEST_F(CustomerQueryTest, ANameClashGivesTheNextFreeNumberedName)
{
    ObjectImportCheckCustomer alCheck;
    Kunde alCustomer;
    // Red and Red (2) are both taken, so the next free name is Red (3). The longer name that
    // begins with O'Brien is no clash, so that customer gets (2), and Blue is free and stays as it
    // is.
    for (const auto& rlCase : std::vector<std::pair<const char*, const char*>>{
             {"Red", "Red (3)"}, {"O'Brien", "O'Brien (2)"}, {"Blue", "Blue"}})
    {
        alCustomer.SetBezeichnung(String(rlCase.first));
        const bool alFree = alCheck.CheckObject(alCustomer);
        EXPECT_EQ(alFree, std::string(rlCase.first) == rlCase.second) << rlCase.first;
        // CheckObject only reports the clash; the name changes in MakeNameUnique, which also
        // returns true when there was nothing to change.
        EXPECT_EQ(alCustomer.GetBezeichnung().ToStdString(), rlCase.first);
        EXPECT_TRUE(alCheck.MakeNameUnique(alCustomer));
        EXPECT_EQ(alCustomer.GetBezeichnung().ToStdString(), rlCase.second);
    }
}
