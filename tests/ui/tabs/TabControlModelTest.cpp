// The tab bar model over the application model: entries and selection by
// view mode, icons by display kind, and entry equality without the icon.

#include "tests/model/ModelFixture.h"

#include "ui/tabs/TabControlModel.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/Serie.h"

#include <boost/make_shared.hpp>

namespace
{
// Runs on the pmModel that ModelTest provides. A tab model built over it reads the job anew at
// each question, so a test can change the job and ask the same tab model again.
class TabControlModelTest : public ModelTest
{
protected:
    // Builds a job with axSeries series, captioned "Series 0" upward, and exactly the given
    // displays, then makes it the model's job. The returned pointer leads to that same job, so a
    // test can switch mode, series or display afterwards.
    boost::shared_ptr<Auftrag> OpenJob(int axSeries, std::initializer_list<short> axDisplays)
    {
        boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
        for (int i = 0; i < axSeries; ++i)
        {
            plJob->GetSeries().push_back(boost::make_shared<Serie>(LabMeasurement(50, float(i), 0)));
            plJob->GetSeries().back()->SetBezeichnung(String("Series ") + String(i));
        }
        // Cleared first, so that the expected tabs depend on axDisplays alone.
        plJob->GetEinstellung().ClearOpenDisplays();
        for (short alDisplay : axDisplays)
            plJob->GetEinstellung().AddOpenDisplay(alDisplay);
        plJob->SetCurrentSeriePos(0);
        pmModel->SetQuickCompareJob(plJob);
        return plJob;
    }
    std::vector<int32_t> Ids(const TabControlModel::TabEntries& rxEntries)
    {
        std::vector<int32_t> alIds;
        for (const auto& rlEntry : rxEntries)
            alIds.push_back(rlEntry.GetId());
        return alIds;
    }
};

TEST_F(TabControlModelTest, NoJobGivesNoEntriesAndNoSelection)
{
    TabControlModel alTabs(*pmModel);
    EXPECT_TRUE(alTabs.GetEntries().empty());
    // No selection is -1 because 0 is a valid display and also a valid series position.
    EXPECT_EQ(alTabs.GetSelectedId(), -1);
}

TEST_F(TabControlModelTest, JobModeListsTheDisplaysAndSelectsTheCurrentOne)
{
    // Display 3 is given twice; the expected ids 0, 3, 4 hold it once, at its first place.
    boost::shared_ptr<Auftrag> plJob = OpenJob(2, {0, 3, 4, 3});
    TabControlModel alTabs(*pmModel);
    const TabControlModel::TabEntries alEntries = alTabs.GetEntries();
    EXPECT_EQ(Ids(alEntries), (std::vector<int32_t>{0, 3, 4}));
    EXPECT_EQ(alEntries[0].GetText(), "Correction");
    EXPECT_EQ(alEntries[1].GetText(), "dE trend");

    plJob->SetCurrentDisplay(4);
    EXPECT_EQ(alTabs.GetSelectedId(), 4);
    // A display without a tab is selected all the same; 47 is none.
    plJob->SetCurrentDisplay(5);
    EXPECT_EQ(alTabs.GetSelectedId(), 5);
    plJob->SetCurrentDisplay(47);
    EXPECT_EQ(alTabs.GetSelectedId(), -1);
}

TEST_F(TabControlModelTest, SeriesModeListsTheSeriesByPosition)
{
    boost::shared_ptr<Auftrag> plJob = OpenJob(3, {3});
    // In this mode an entry's id is the position of a series, so the one open display, 3, does not
    // turn up among the ids 0, 1, 2.
    plJob->SetEditingMode(EditingMode(1));
    plJob->SetCurrentSeriePos(1);
    TabControlModel alTabs(*pmModel);
    const TabControlModel::TabEntries alEntries = alTabs.GetEntries();
    EXPECT_EQ(Ids(alEntries), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(alEntries[2].GetText(), "Series 2");
    EXPECT_EQ(alTabs.GetSelectedId(), 1);
    EXPECT_EQ(alTabs.GetViewMode(), 1);

    // The way back: choosing a view in series mode moves the job's current series to that
    // position.
    alTabs.SetActiveView(2);
    EXPECT_EQ(plJob->GetCurrentSeriePos(), 2);
}

TEST_F(TabControlModelTest, AHundredSeriesAtMost)
{
    // Twenty series more than the limit; the surplus gets no entry.
    boost::shared_ptr<Auftrag> plJob = OpenJob(120, {});
    plJob->SetEditingMode(EditingMode(1));
    EXPECT_EQ(TabControlModel(*pmModel).GetEntries().size(), 100u);
}

TEST(TabEntryTest, IconsFollowTheDisplayKind)
{
    // An id with an expected icon of 0 has no icon: here 15, 47 and the "no selection" id -1.
    const struct
    {
        int32_t amId;
        uint32_t amIcon;
    } clCases[] = {{0, 2028}, {1, 2028}, {3, 2026}, {9, 2026}, {11, 2025}, {13, 2025}, {15, 0},
                   {16, 2027}, {27, 2027}, {31, 2024}, {39, 2024}, {46, 2024}, {47, 0}, {-1, 0}};
    for (const auto& rlCase : clCases)
    {
        EXPECT_EQ(TabControlModel::GetDisplayIconId(rlCase.amId), rlCase.amIcon) << rlCase.amId;
        // The finished entry must carry the same icon as the plain lookup.
        EXPECT_EQ(TabControlModel::MakeDisplayEntry(rlCase.amId).GetBitmap().GetResId().GetId(), rlCase.amIcon)
            << rlCase.amId;
    }
}

TEST(TabEntryTest, EntriesDifferingOnlyInTheIconAreEqual)
{
    using TabEntry = TabControlModel::TabEntry;
    // Only id and text decide equality, so a changed icon alone does not make a list of entries
    // count as changed.
    EXPECT_EQ(TabEntry(1, Bitmap(ResId(2028)), "a"), TabEntry(1, Bitmap(), "a"));
    EXPECT_NE(TabEntry(1, Bitmap(), "a"), TabEntry(2, Bitmap(), "a"));
    EXPECT_NE(TabEntry(1, Bitmap(), "a"), TabEntry(1, Bitmap(), "b"));
    EXPECT_NE(TabControlModel::TabEntries{TabEntry(1, Bitmap(), "a")}, TabControlModel::TabEntries{});
}
} // namespace
