/*
 * Stores, reloads and deletes job settings together with the filter data they own, and checks the
 * outcome in the committed tables. Each settings row points to its filter row through
 * FilterDataID, so both rows have to be written, loaded and removed together. Most tests begin
 * with StoredSettings, change either the object or the rows behind its back, and then look at the
 * other side. Class 103 is the mapper for the settings, 104 the one for the filter.
 */
#include "SettingsDatabase.h"
#include "tests/domain/OpenDisplayIds.h"

#include "domain/Einstellung.h"
#include "platform/objdb/PtBase.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/SQL.h"

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <vector>

namespace
{
using EinstellungStoreTest = SettingsDatabaseTest;

// Saves settings with a filter of mode F_Last and returns the same object, which then carries the
// ids of both rows.
boost::shared_ptr<Einstellung> StoredSettings(const std::vector<short>& rxDisplays, float axCheckFactor,
                                              uint32_t axLastN = 10)
{
    auto alSettings = boost::make_shared<Einstellung>();
    for (short alID : rxDisplays)
        alSettings->AddOpenDisplay(alID);
    alSettings->SetCheckFactor(axCheckFactor);
    alSettings->GetFilterData().FilterMode = F_Last;
    alSettings->GetFilterData().LastN = axLastN;
    EXPECT_EQ(alSettings->Store(), PT_OK);
    return alSettings;
}

// An id of 0 means that the object has no row yet.
int SettingsID(const Einstellung& rxSettings)
{
    return rxSettings.GetDbId("JobSettings");
}

int FilterID(const Einstellung& rxSettings)
{
    return rxSettings.GetFilterData().GetDbId("FilterData");
}

// Callers join several columns with || into one text, so that a single Scalar call can check them
// all.
std::string Row(const CommittedView& rxView, const std::string& rxColumns, int axID)
{
    return rxView.Scalar("SELECT " + rxColumns + " FROM JobSettings WHERE ID = " + std::to_string(axID));
}
} // namespace

TEST_F(EinstellungStoreTest, StoresTheFilterRowAndLinksItFromTheSettingsRow)
{
    auto alSettings = StoredSettings({3, 4, 11}, 0.85f);
    const int alID = SettingsID(*alSettings);
    ASSERT_NE(alID, 0);
    ASSERT_NE(FilterID(*alSettings), 0);
    // The factor is expected as 0.85, not with the extra digits that 0.85f shows when widened to
    // double.
    EXPECT_EQ(Row(Committed(), "OpenDisplays || '|' || FilterDataID || '|' || CheckFactor", alID),
              "3,4,11|" + std::to_string(FilterID(*alSettings)) + "|0.85");
    EXPECT_EQ(Committed().Count("FilterData"), 1);
    EXPECT_EQ(Committed().Scalar("SELECT FilterMode || '|' || FilterLastN FROM FilterData"), "F_Last|10");

    // A second store must update both rows in place: the ids stay and each table still holds one
    // row.
    alSettings->SetCheckFactor(1.0f);
    alSettings->ClearOpenDisplays();
    const int alFilterID = FilterID(*alSettings);
    ASSERT_EQ(alSettings->Store(), PT_OK);
    EXPECT_EQ(SettingsID(*alSettings), alID);
    EXPECT_EQ(FilterID(*alSettings), alFilterID);
    // The brackets make an empty list visible. A NULL in OpenDisplays would turn the whole
    // expression into NULL and fail the comparison.
    EXPECT_EQ(Row(Committed(), "'[' || OpenDisplays || ']' || FilterDataID || '|' || CheckFactor", alID),
              "[]" + std::to_string(alFilterID) + "|1");
    EXPECT_EQ(Committed().Count("FilterData"), 1);
    EXPECT_EQ(Committed().Count("JobSettings"), 1);
}

TEST_F(EinstellungStoreTest, ReloadsEqualThroughItsAddress)
{
    // The ids are deliberately not ascending, to show that storing and loading keep their order.
    auto alStored = StoredSettings({39, 11, 3}, 0.85f, 25);
    // Changed after the first store, so the date reaches the database only if storing the settings
    // again also updates the existing filter row.
    alStored->GetFilterData().FilterDate = PtDate(2013, 7, 15);
    ASSERT_EQ(alStored->Store(), PT_OK);

    auto alLoaded = boost::dynamic_pointer_cast<Einstellung>(DB::Instance().Load(alStored->GetURL(), 103));
    ASSERT_TRUE(alLoaded);
    EXPECT_EQ(OpenDisplayIds(*alLoaded), (std::vector<int>{39, 11, 3}));
    EXPECT_EQ(alLoaded->GetCheckFactor(), 0.85f);
    EXPECT_EQ(FilterID(*alLoaded), FilterID(*alStored));
    EXPECT_EQ(alLoaded->GetFilterData().FilterMode, F_Last);
    EXPECT_EQ(alLoaded->GetFilterData().LastN, 25u);
    EXPECT_EQ(alLoaded->GetFilterData().FilterDate, PtDate(2013, 7, 15));
    EXPECT_TRUE(alLoaded->GetIsStored());
}

TEST_F(EinstellungStoreTest, RefreshKeepsTheFilterIdAndReloadsTheFilterByIt)
{
    auto alSettings = StoredSettings({16}, 1.5f, 40);
    const int alFilterID = FilterID(*alSettings);
    // These changes exist in memory only; Refresh has to replace them with the stored 40 and 1.5.
    alSettings->GetFilterData().LastN = 99;
    alSettings->SetCheckFactor(3.0f);
    ASSERT_EQ(alSettings->Refresh(), PT_OK);
    EXPECT_EQ(FilterID(*alSettings), alFilterID);
    EXPECT_EQ(alSettings->GetFilterData().LastN, 40u);
    EXPECT_EQ(alSettings->GetCheckFactor(), 1.5f);
}

TEST_F(EinstellungStoreTest, ALoadedListIsValidatedAgainWhenCounted)
{
    auto alSettings = StoredSettings({16, 17}, 1.0f);
    ASSERT_EQ(alSettings->GetNrOfOpenDisplays(), 2);
    // Written past the object, so the list is unchecked. 2 and 10 are no valid displays and the
    // second 39 is a duplicate, which leaves 17 and 39, in ascending order after the count.
    Committed().Execute("UPDATE JobSettings SET OpenDisplays = '2,39,39,17,10';");
    ASSERT_EQ(alSettings->Refresh(), PT_OK);
    EXPECT_EQ(alSettings->GetNrOfOpenDisplays(), 2);
    EXPECT_EQ(OpenDisplayIds(*alSettings), (std::vector<int>{17, 39}));
}

TEST_F(EinstellungStoreTest, BrokenRowsFailTheLoadAndKeepTheStoredRow)
{
    struct Case
    {
        const char* pmWhat;
        const char* pmUpdate;
    };
    // Each update damages one value or link that the load has to read, in the settings row or in
    // its filter row.
    const Case cgCases[] = {
        {"check factor not a number", "UPDATE JobSettings SET CheckFactor = '0.5x';"},
        {"empty check factor", "UPDATE JobSettings SET CheckFactor = '';"},
        {"filter row gone", "DELETE FROM FilterData;"},
        {"filter mode unknown", "UPDATE FilterData SET FilterMode = 'F_Some';"},
        {"negative count", "UPDATE FilterData SET FilterLastN = '-1';"},
        {"empty count", "UPDATE FilterData SET FilterPlusMinus = '';"},
    };
    for (const Case& rlCase : cgCases)
    {
        // The updates have no WHERE clause and the check below expects exactly one row, so each
        // case starts with empty tables.
        Committed().Execute("DELETE FROM JobSettings; DELETE FROM FilterData;");
        auto alSettings = StoredSettings({3}, 1.0f);
        Committed().Execute(rlCase.pmUpdate);
        Einstellung alLoaded;
        alLoaded.SetDbId("JobSettings", SettingsID(*alSettings));
        EXPECT_NE(alLoaded.Refresh(), PT_OK) << rlCase.pmWhat;
        // A failed load must leave the settings row where it is.
        EXPECT_EQ(Committed().Count("JobSettings"), 1) << rlCase.pmWhat;
    }
}

TEST_F(EinstellungStoreTest, BulkLoadReplacesEachListAndLoadsTheFilters)
{
    auto alFirst = StoredSettings({3, 4}, 0.5f, 11);
    auto alSecond = StoredSettings({}, 2.0f, 22);

    std::vector<boost::shared_ptr<objectId>> alObjects;
    for (const auto& rlStored : {alFirst, alSecond})
    {
        auto alSettings = boost::make_shared<Einstellung>();
        // Display 5 is there to be replaced. Were loaded ids appended, the first list would come
        // out as 5, 3, 4 and the second, stored empty, would still hold 5.
        alSettings->AddOpenDisplay(5);
        alSettings->SetDbId("JobSettings", SettingsID(*rlStored));
        alObjects.push_back(alSettings);
    }
    // Without an id there is no row to load, so this object has to pass through the bulk load
    // untouched and keep its 5.
    auto alUnstored = boost::make_shared<Einstellung>();
    alUnstored->AddOpenDisplay(5);
    alObjects.push_back(alUnstored);
    SQLFactory::Instance().CreateSQL(103, nullptr)->LoadObjects(alObjects);

    const auto& rlFirst = dynamic_cast<Einstellung&>(*alObjects[0]);
    const auto& rlSecond = dynamic_cast<Einstellung&>(*alObjects[1]);
    EXPECT_EQ(OpenDisplayIds(rlFirst), (std::vector<int>{3, 4}));
    EXPECT_EQ(rlFirst.GetCheckFactor(), 0.5f);
    EXPECT_EQ(FilterID(rlFirst), FilterID(*alFirst));
    EXPECT_EQ(rlFirst.GetFilterData().LastN, 11u);
    EXPECT_EQ(OpenDisplayIds(rlSecond), std::vector<int>{});
    EXPECT_EQ(rlSecond.GetFilterData().LastN, 22u);
    EXPECT_EQ(OpenDisplayIds(*alUnstored), std::vector<int>{5});
}

TEST_F(EinstellungStoreTest, ListLoadsOfObjectsWithoutIdsRunNoStatement)
{
    // With the tables gone, a statement on them would fail, so a load that does not throw shows
    // that none was sent.
    Committed().Execute("DROP TABLE JobSettings; DROP TABLE FilterData;");
    std::vector<boost::shared_ptr<objectId>> alObjects = {boost::make_shared<Einstellung>(),
                                                          boost::make_shared<Einstellung>()};
    EXPECT_NO_THROW(SQLFactory::Instance().CreateSQL(103, nullptr)->LoadObjects(alObjects));
    std::vector<boost::shared_ptr<objectId>> alFilters = {boost::make_shared<FilterData>()};
    EXPECT_NO_THROW(SQLFactory::Instance().CreateSQL(104, nullptr)->LoadObjects(alFilters));
    // An empty id list must also end before any SQL is built from it.
    EXPECT_NO_THROW(SQLFactory::Instance().CreateSQL(103, nullptr)->DeleteByIDs("ID", ""));
}

TEST_F(EinstellungStoreTest, DeletingRemovesTheFilterRowsWithTheSettings)
{
    auto alGone = StoredSettings({3}, 1.0f);
    auto alKept = StoredSettings({4}, 1.0f);
    ASSERT_EQ(alGone->Delete(), PT_OK);
    EXPECT_EQ(Committed().Count("JobSettings"), 1);
    EXPECT_EQ(Committed().Count("FilterData"), 1);
    // Counting alone could not tell which filter row survived, so the id of the kept one is
    // checked too.
    EXPECT_EQ(Committed().Count("FilterData", "ID = " + std::to_string(FilterID(*alKept))), 1);

    // An id that matches no row is no error and removes nothing.
    SQLFactory::Instance().CreateSQL(103, nullptr)->DeleteByIDs("ID", "9999");
    EXPECT_EQ(Committed().Count("JobSettings"), 1);
    // Deleting by id list has to take the filter rows along just as Delete on the object does.
    SQLFactory::Instance().CreateSQL(103, nullptr)->DeleteByIDs("ID", std::to_string(SettingsID(*alKept)));
    EXPECT_EQ(Committed().Count("JobSettings"), 0);
    EXPECT_EQ(Committed().Count("FilterData"), 0);
}

TEST_F(EinstellungStoreTest, ABadFilterModeStoresNothing)
{
    Einstellung alSettings;
    // The mode is stored by name, such as F_Last, and 9 is not a mode that can be stored. The
    // failure must leave neither a settings row without a filter nor an id in the object.
    alSettings.GetFilterData().FilterMode = FilterMode(9);
    EXPECT_NE(alSettings.Store(), PT_OK);
    EXPECT_EQ(Committed().Count("JobSettings"), 0);
    EXPECT_EQ(Committed().Count("FilterData"), 0);
    EXPECT_EQ(alSettings.GetDbId("JobSettings"), 0);
}
