/*
 * Runs object queries against six stored values and checks which names come back and in what
 * order. The fixture stores the rows on top of the base database setup, MesswertQuery points the
 * general query at measured values, and Found turns a result into a list of names. Further tests
 * install an access control to see results narrowed by owner group. A last one, without a
 * database, checks the nesting of ReadOnlyIgnorer.
 */
#include "MeasurementFixture.h"

#include "platform/base/AccessControl.h"
#include "platform/instrument/ObjectIdQuery.h"
#include "platform/instrument/ReadOnlyIgnorer.h"
#include "platform/instrument/TPtMesswertSQL.h"
#include "platform/objdb/SQLFactory.h"

namespace
{
// Supplies the class id; conditions and execution come from ObjectIdQuery.
class MesswertQuery : public ObjectIdQuery
{
public:
    ClassIDTYPE GetClassID() const override { return TPtMesswert::ClassID; }
};

class QueryOfMeasuredValues : public MeasurementDatabaseTest
{
protected:
    void SetUp() override
    {
        MeasurementDatabaseTest::SetUp();
        // Chosen as near misses: two spellings of red, a quote, a percent sign with and without,
        // and an underscore. The expected lists follow this order unless a sort is asked for.
        const struct
        {
            const char* amName;
            const char* amInfo;
            const char* amGroup;
            PtDate amDate;
        } alRows[] = {
            {"Red 12", "first", "", PtDate(2024, 3, 1)},      {"red 7", "", "Lab", PtDate(2024, 3, 2)},
            {"O'Brien", "quote", "Print", PtDate(2024, 3, 3)}, {"100% Cyan", "", "", PtDate(2024, 3, 4)},
            {"100 Cyan", "", "", PtDate(2024, 3, 5)},          {"Black_1", "", "Lab", PtDate(2024, 4, 1)},
        };
        for (const auto& rlRow : alRows)
        {
            TPtMesswert alValue = LabValue(rlRow.amName);
            alValue.SetZusatzInfo(String(rlRow.amInfo));
            alValue.SetOwnerGroup(rlRow.amGroup);
            alValue.SetDate(rlRow.amDate);
            SQLFactory::Instance().CreateSQL(TPtMesswert::ClassID, &alValue)->Store();
            amIDs.push_back(alValue.GetDbId("Measurement"));
        }
    }
    void TearDown() override
    {
        // Removed before the base class closes the database, so that no test leaves its user to
        // the next one.
        AccessControl::Install({});
        MeasurementDatabaseTest::TearDown();
    }

    // Keeps the order of the result, so comparing with a NameList checks the order too.
    static std::vector<std::string> Found(MesswertQuery& rxQuery)
    {
        std::vector<std::string> alNames;
        for (const auto& rlObject : rxQuery.Execute(true))
            alNames.push_back(rlObject->GetBezeichnung().ToStdString());
        return alNames;
    }

    // In the order of alRows: amIDs[2] belongs to O'Brien.
    std::vector<int> amIDs;
};

using NameList = std::vector<std::string>;
} // namespace

TEST_F(QueryOfMeasuredValues, NamePatternsMatchAsTypedWithStarForAnyText)
{
    struct Case
    {
        const char* amPattern;
        NameList amExpected;
    };
    // Case is ignored, so "Red*" also finds "red 7". The star alone is a wildcard: "100%*" must
    // not find "100 Cyan", as it would if the percent sign matched any text, and "Black?1" finds
    // nothing. The pattern with quotes has to be taken as a name, not as part of the statement.
    const Case alCases[] = {
        {"*", {"Red 12", "red 7", "O'Brien", "100% Cyan", "100 Cyan", "Black_1"}},
        {"Red*", {"Red 12", "red 7"}},
        {"O'Brien", {"O'Brien"}},
        {"' OR '1'='1", {}},
        {"100%*", {"100% Cyan"}},
        {"Black_1", {"Black_1"}},
        {"Black?1", {}},
        {"*S-Date-S*", {}},
    };
    for (const Case& rlCase : alCases)
    {
        MesswertQuery alQuery;
        alQuery.SetNameCondition(rlCase.amPattern);
        EXPECT_EQ(rlCase.amExpected, Found(alQuery)) << rlCase.amPattern;
    }
}

TEST_F(QueryOfMeasuredValues, ConditionsCombine)
{
    MesswertQuery alDescription;
    alDescription.SetDescriptionCondition("quote");
    EXPECT_EQ(NameList({"O'Brien"}), Found(alDescription));

    MesswertQuery alGroup;
    alGroup.SetOwnerGroupCondition("Lab");
    EXPECT_EQ(NameList({"red 7", "Black_1"}), Found(alGroup));

    MesswertQuery alDates;
    // Both ends are included: the rows of 2, 3 and 4 March are found, that of 5 March is not.
    alDates.SetDateCondition(PtDate(2024, 3, 2), PtDate(2024, 3, 4));
    EXPECT_EQ(NameList({"red 7", "O'Brien", "100% Cyan"}), Found(alDates));

    MesswertQuery alSorted;
    alSorted.SetNameCondition("*Cyan");
    // Stored the other way round, so the result shows the sorting: the space comes before the
    // percent sign.
    alSorted.SetSortOrderByName();
    EXPECT_EQ(NameList({"100 Cyan", "100% Cyan"}), Found(alSorted));
}

TEST_F(QueryOfMeasuredValues, AnIdConditionFindsThatObjectAlone)
{
    MesswertQuery alQuery;
    alQuery.SetNameCondition("Nothing like it");
    // The id takes precedence over the name condition, which matches nothing and would otherwise
    // leave the result empty.
    alQuery.SetIDCondition(amIDs[2]);
    EXPECT_EQ(NameList({"O'Brien"}), Found(alQuery));
    alQuery.SetIDCondition(9999);
    EXPECT_EQ(NameList(), Found(alQuery));
}

TEST_F(QueryOfMeasuredValues, OnlyWhatTheUserMayReadIsFound)
{
    // Of the six rows O'Brien alone drops out: its group is Print, while ann has Lab. Rows without
    // a group remain visible.
    AccessControl::Install(boost::shared_ptr<AccessControl>(
        new FixedAccessControl("ann", {"Lab"}, {"Lab"}, std::set<std::string>())));
    MesswertQuery alAll;
    EXPECT_EQ(NameList({"Red 12", "red 7", "100% Cyan", "100 Cyan", "Black_1"}), Found(alAll));

    MesswertQuery alById;
    // Asking for the id directly must not get round the access control.
    alById.SetIDCondition(amIDs[2]);
    EXPECT_EQ(NameList(), Found(alById));

    // Without any group, bob finds just the rows that have none.
    AccessControl::Install(boost::shared_ptr<AccessControl>(
        new FixedAccessControl("bob", {}, {}, std::set<std::string>())));
    MesswertQuery alNone;
    alNone.SetReadOwnerCondition("bob");
    EXPECT_EQ(NameList({"Red 12", "100% Cyan", "100 Cyan"}), Found(alNone));
}

TEST(ReadOnlyIgnorer, IsActiveWhileAScopeLives)
{
    EXPECT_FALSE(ReadOnlyIgnorer::IsActive());
    {
        ReadOnlyIgnorer alOuter;
        {
            ReadOnlyIgnorer alInner;
            EXPECT_TRUE(ReadOnlyIgnorer::IsActive());
        }
        // The end of the inner scope must not switch off the outer one, so activity has to be
        // counted or restored, not simply cleared.
        EXPECT_TRUE(ReadOnlyIgnorer::IsActive());
    }
    EXPECT_FALSE(ReadOnlyIgnorer::IsActive());
}
