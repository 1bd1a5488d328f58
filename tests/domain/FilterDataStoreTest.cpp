/*
 * Stores filters in the settings database and checks the resulting rows as text, then loads them
 * back into fresh objects. A stored filter knows its row's database ID; Column uses it to pick the
 * row, and a second filter is given the same ID before Refresh so that it loads that row. Some
 * tests change the row by SQL between the two steps, to set a time or a format that Store itself
 * does not write.
 */
#include "SettingsDatabase.h"

#include "domain/FilterData.h"

namespace
{
using FilterDataStoreTest = SettingsDatabaseTest;

// Puts rxColumn into the query as it is, so an SQL expression works as well as a column name. The
// filter must have been stored before, since its database ID selects the row.
std::string Column(const CommittedView& rxView, const FilterData& rxFilter, const std::string& rxColumn)
{
    return rxView.Scalar("SELECT " + rxColumn + " FROM FilterData WHERE ID = "
                         + std::to_string(rxFilter.GetDbId("FilterData")));
}
} // namespace

TEST_F(FilterDataStoreTest, WritesDatesAndTimesIntoOneTextPerColumn)
{
    FilterData alFilter;
    alFilter.FilterMode = F_FromDateTimeToDateTime;
    alFilter.FilterDate = PtDate(2013, 7, 15);
    alFilter.FromDate = PtDate(2013, 7, 1);
    alFilter.FromTime = PtTime(8, 5, 9);
    // A year below 1000 shows that the text is padded to four digits: 0999-12-31.
    alFilter.ToDate = PtDate(999, 12, 31);
    alFilter.ToTime = PtTime(23, 59, 0);
    ASSERT_EQ(alFilter.Store(), PT_OK);
    EXPECT_EQ(Column(Committed(), alFilter, "FilterMode"), "F_FromDateTimeToDateTime");
    EXPECT_EQ(Column(Committed(), alFilter, "FilterDate"), "2013-07-15 00:00:00");
    EXPECT_EQ(Column(Committed(), alFilter, "FilterFromDateTime"), "2013-07-01 08:05:09");
    EXPECT_EQ(Column(Committed(), alFilter, "FilterToDateTime"), "0999-12-31 23:59:00");
    // Joins the four counts into one text; four zeros give "0000".
    EXPECT_EQ(Column(Committed(), alFilter, "FilterLastN || FilterFromNr || FilterToNr || FilterPlusMinus"),
              "0000");

    FilterData alLoaded;
    alLoaded.SetDbId("FilterData", alFilter.GetDbId("FilterData"));
    ASSERT_EQ(alLoaded.Refresh(), PT_OK);
    EXPECT_EQ(alLoaded.FilterMode, F_FromDateTimeToDateTime);
    EXPECT_EQ(alLoaded.FilterDate, PtDate(2013, 7, 15));
    EXPECT_EQ(alLoaded.FromDate, PtDate(2013, 7, 1));
    EXPECT_EQ(alLoaded.FromTime, PtTime(8, 5, 9));
    EXPECT_EQ(alLoaded.ToDate, PtDate(999, 12, 31));
    EXPECT_EQ(alLoaded.ToTime, PtTime(23, 59, 0));
}

// The filter has no time for FilterDate, so a later Store changes only the day there: 11:22:33
// stays behind the new 2014-01-02. The From and To columns are replaced whole, date and time.
TEST_F(FilterDataStoreTest, AStoreRewritesTheRangesAndKeepsTheFilterDaysTime)
{
    FilterData alFilter;
    alFilter.FilterDate = PtDate(2013, 7, 15);
    ASSERT_EQ(alFilter.Store(), PT_OK);
    Committed().Execute("UPDATE FilterData SET FilterDate = '2013-07-15 11:22:33';");

    alFilter.FilterMode = F_PlusMinus;
    alFilter.FilterDate = PtDate(2014, 1, 2);
    alFilter.FromDate = PtDate(2014, 2, 3);
    alFilter.FromTime = PtTime(4, 5, 6);
    alFilter.ToDate = PtDate(2015, 3, 4);
    alFilter.ToTime = PtTime(7, 8, 9);
    alFilter.PlusMinus = 4294967295u;
    ASSERT_EQ(alFilter.Store(), PT_OK);
    EXPECT_EQ(Column(Committed(), alFilter, "FilterDate"), "2014-01-02 11:22:33");
    EXPECT_EQ(Column(Committed(), alFilter, "FilterFromDateTime"), "2014-02-03 04:05:06");
    EXPECT_EQ(Column(Committed(), alFilter, "FilterToDateTime"), "2015-03-04 07:08:09");
    EXPECT_EQ(Column(Committed(), alFilter, "FilterPlusMinus"), "4294967295");
    // Still one row: the second Store updated the first one's row instead of adding another.
    EXPECT_EQ(Committed().Count("FilterData"), 1);
}

TEST_F(FilterDataStoreTest, ADateWithoutTimeFailsTheLoad)
{
    FilterData alFilter;
    ASSERT_EQ(alFilter.Store(), PT_OK);
    // Removes the time part, so the text has no separator after the day and the load must fail.
    Committed().Execute("UPDATE FilterData SET FilterFromDateTime = '2013-07-15';");
    FilterData alLoaded;
    alLoaded.SetDbId("FilterData", alFilter.GetDbId("FilterData"));
    EXPECT_NE(alLoaded.Refresh(), PT_OK);
    // Stops here when nothing was reported, because front() on an empty list is undefined. The
    // next line matches the wording of the failed condition, so it depends on that text.
    ASSERT_FALSE(pmReports->Reports().empty());
    EXPECT_NE(pmReports->Reports().front().find("alDayEnd != std::string::npos"), std::string::npos);
}
