// The tab bar window: rebuilds only on changed entries, the tab menu by its
// limit, the visible count, and the front tab's look.

#include "tests/model/ModelFixture.h"
#include "tests/platform/gui/GuiTest.h"
#include "tests/platform/gui/UserClicks.h"
#include "tests/platform/gui/ModalAnswer.h"
#include "tests/model/WizardDriver.h"

#include "ui/tabs/BarImage.h"
#include "ui/tabs/TabControl.h"

#include "domain/Auftrag.h"
#include "domain/Einstellung.h"
#include "domain/Serie.h"
#include "platform/base/BitmapPixels.h"
#include "platform/base/LogFile.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/QtConvert.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"
#include "platform/util/AppConfig.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TextInputDialog.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "platform/wizard/ObjectSelectionStep.h"
#include "tests/support/TestPaths.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cctype>
#include <memory>

namespace
{
// Holds a parent window, a tab model over pmModel and the bar under test. The bar is built on the
// other two, which fixes the order of creation and of teardown.
class TabControlTest : public ModelTest
{
protected:
    // The base comes first because the tab model needs its pmModel. The Qt application must exist
    // before the first window is made, and the texts are loaded before a bar can ask for its
    // captions.
    void SetUp() override
    {
        ModelTest::SetUp();
        guiqt::EnsureQtApplication();
        Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
        pmParent = std::make_unique<WorkWindow>(nullptr, 0);
        // The width of 1000 goes into the visible-count test, and it is too narrow for seven tabs
        // of 195 pixels (1365 in all), which the scrolling tests rely on.
        pmParent->SetOutputSizePixel(Size(1000, 300));
        pmTabModel = std::make_unique<TabControlModel>(*pmModel);
    }
    // Takes things down in reverse: the bar before the model and the window it was given, and the
    // tab model before the base ends pmModel.
    void TearDown() override
    {
        pmTabs.reset();
        pmTabModel.reset();
        pmParent.reset();
        ModelTest::TearDown();
    }
    // The bar is made at the first call, so a test can open its job and write settings before the
    // bar exists. Later calls return the same bar, which keeps its build count and scroll position
    // between steps.
    TabControl& Tabs()
    {
        if (!pmTabs)
            pmTabs = std::make_unique<TabControl>(pmParent.get(), *pmTabModel);
        return *pmTabs;
    }
    // A QuickCompare job showing the displays.
    boost::shared_ptr<Auftrag> OpenJob(std::initializer_list<short> axDisplays)
    {
        boost::shared_ptr<Auftrag> plJob = boost::make_shared<Auftrag>();
        plJob->GetSeries().push_back(boost::make_shared<Serie>(LabMeasurement(50, 0, 0)));
        plJob->GetEinstellung().ClearOpenDisplays();
        for (short alDisplay : axDisplays)
            plJob->GetEinstellung().AddOpenDisplay(alDisplay);
        plJob->SetCurrentSeriePos(0);
        // The first display listed becomes the current one, so axDisplays must not be empty.
        plJob->SetCurrentDisplay(*axDisplays.begin());
        pmModel->SetQuickCompareJob(plJob);
        return plJob;
    }
    // Lists the tab menu's item ids in order, with -1 for a separator, so that one comparison
    // covers content, order and separator.
    std::vector<int> MenuIds()
    {
        std::vector<int> alIds;
        PopupMenu& rlMenu = Tabs().GetTabMenu();
        for (uint16_t i = 0; i < rlMenu.GetItemCount(); ++i)
            alIds.push_back(rlMenu.GetItemType(i) == MENUITEM_SEPARATOR ? -1 : rlMenu.GetItemId(i));
        return alIds;
    }

    std::unique_ptr<WorkWindow> pmParent;
    std::unique_ptr<TabControlModel> pmTabModel;
    std::unique_ptr<TabControl> pmTabs;
};

TEST_F(TabControlTest, AnUnchangedRefreshRebuildsNothingAndASelectionMovesTheCheck)
{
    // The bar is known by display number, the menu by display number plus 1: display 0 has item 1,
    // display 4 has item 5.
    boost::shared_ptr<Auftrag> plJob = OpenJob({0, 1, 3, 4, 5});
    Tabs().Refresh();
    EXPECT_EQ(Tabs().GetBuildCount(), 1u);
    EXPECT_EQ(Tabs().GetTabCount(), 5u);
    // The entries are the same as before, so the build count must stay at 1.
    Tabs().Refresh();
    EXPECT_EQ(Tabs().GetBuildCount(), 1u);
    EXPECT_TRUE(Tabs().GetTabMenu().IsItemChecked(1));
    // A selection only moves the check from item 1 to item 5; the tabs and the menu are not built
    // again for it.
    Tabs().SelectTab(4);
    EXPECT_EQ(Tabs().GetBuildCount(), 1u);
    EXPECT_EQ(Tabs().GetSelectedId(), 4);
    EXPECT_FALSE(Tabs().GetTabMenu().IsItemChecked(1));
    EXPECT_TRUE(Tabs().GetTabMenu().IsItemChecked(5));
    // ClearTabs forces a new build even though the entries have not changed.
    Tabs().ClearTabs();
    EXPECT_EQ(Tabs().GetBuildCount(), 2u);
}

TEST_F(TabControlTest, TheMenuLimitListsTheFirstTabsThenTheSearchItem)
{
    // The setting is written as text. "0" means no limit and no search item. "2" keeps display 0
    // and 1 (items 1 and 2), then a separator and the search item. "-1" reads as 65535, so all
    // five tabs fit but the menu still counts as limited and gets the search item. "many" is no
    // number and acts like 0.
    const struct
    {
        const char* pmLimit;
        std::vector<int> amMenu;
    } clCases[] = {{"0", {1, 2, 4, 5, 6}},
                   {"2", {1, 2, -1, TabControl::MenuSearchItem}},
                   {"-1", {1, 2, 4, 5, 6, -1, TabControl::MenuSearchItem}},
                   {"many", {1, 2, 4, 5, 6}}};
    OpenJob({0, 1, 3, 4, 5});
    for (const auto& rlCase : clCases)
    {
        AppConfig::Instance()->WriteKey(String("AdvancedSettings"), String("MaxTabMenuItems"), String(rlCase.pmLimit));
        // The job is the same in every round, so a plain Refresh would find nothing changed and
        // keep the old menu. ClearTabs makes the new limit take effect.
        Tabs().ClearTabs();
        EXPECT_EQ(MenuIds(), rlCase.amMenu) << rlCase.pmLimit;
        // The limit concerns the menu only; the bar keeps a button for each of the five displays.
        EXPECT_EQ(Tabs().GetTabBar().GetButtonCount(), 5u);
    }
}

TEST_F(TabControlTest, VisibleCountFollowsTheWidthLeftOfTheNavigationBar)
{
    OpenJob({0, 1, 3, 4, 5, 6, 7});
    Tabs().Refresh();
    const long alNavigation = Tabs().GetNavigationBar().GetBarSizePixel().Width();
    // A tab is 195 pixels wide and 8 pixels stay free; the integer division drops a tab that fits
    // only in part. With a navigation bar of 76 pixels, for example, 916 / 195 gives 4.
    EXPECT_EQ(Tabs().GetVisibleCount(), (1000 - alNavigation - 8) / 195)
        << pmParent->GetOutputSizePixel().Width() << " " << alNavigation;
    // Selecting the last tab (index 6) scrolls it in as the last one in view.
    Tabs().SelectTab(7);
    // With 4 tabs in view, for example, the first visible index is 6 - 4 + 1 = 3, and the tabs 3
    // to 6 are shown.
    EXPECT_EQ(Tabs().GetFirstVisible(), 6u - uint32_t(Tabs().GetVisibleCount()) + 1);
}

TEST_F(TabControlTest, TheFrontTabShowsItsBackgroundWithTheIconAt4_4)
{
    // Background 1043 is the look of the selected tab; 1143, used further down, is that of the
    // others.
    const Bitmap alFront = TabControl::ComposeTabBitmap(Bitmap(ResId(1043)), Bitmap(ResId(2028)), String("Lab"));
    const BitmapPixels alShown = BitmapTable::GetPixels(alFront);
    const BitmapPixels alBackground = BitmapTable::GetPixels(Bitmap(ResId(1043)));
    const BitmapPixels alIcon = BitmapTable::GetPixels(Bitmap(ResId(2028)));
    ASSERT_EQ(alShown.GetSizePixel(), Size(195, 24));
    // Two points outside the icon, near opposite corners, must show the bare background.
    EXPECT_EQ(alShown.GetPixel(0, 0), alBackground.GetPixel(0, 0));
    EXPECT_EQ(alShown.GetPixel(190, 20), alBackground.GetPixel(190, 20));
    // The icon's light ground is not drawn: the tab's background shows around its lines.
    const Color alGround = alIcon.GetPixel(0, 0);
    // Counts the icon pixels that differ from its ground colour. The checks after the loop need
    // some of both kinds, or the comparison would have tested only one of its two branches.
    int alLines = 0;
    for (long y = 0; y < 16; ++y)
        for (long x = 0; x < 30; ++x)
        {
            const bool alLine = alIcon.GetPixel(x, y) != alGround;
            alLines += alLine;
            // The icon is 30 by 16 pixels and its pixel (x, y) lands at (4 + x, 4 + y). A ground
            // pixel must leave the tab's background there instead.
            ASSERT_EQ(alShown.GetPixel(4 + x, 4 + y), alLine ? alIcon.GetPixel(x, y) : alBackground.GetPixel(4 + x, 4 + y))
                << x << "," << y;
        }
    ASSERT_GT(alLines, 0);
    ASSERT_LT(alLines, 30 * 16);

    // On the bar the selected tab shows the front look on the bar's background, the others the normal one.
    OpenJob({0, 3});
    Tabs().Refresh();
    ASSERT_EQ(Tabs().GetSelectedId(), 0);
    // Composes the picture expected on the bar, with the background taken through BarImage for
    // this bar rather than as the plain bitmap used above.
    const auto lLook = [&](uint32_t axBackground, int32_t axDisplay) {
        const TabControlModel::TabEntry alEntry = TabControlModel::MakeDisplayEntry(axDisplay);
        return BitmapTable::GetPixels(TabControl::ComposeTabBitmap(BarImage(axBackground, Tabs()), alEntry.GetBitmap(),
                                                                   String(alEntry.GetText())))
            .Rgb();
    };
    // A tab's button has the display number as its id, so the same number serves for both lambdas.
    const auto lShown = [&](uint16_t axId) {
        return BitmapTable::GetPixels(Tabs().GetTabBar().SearchButton(axId)->GetShownBitmap()).Rgb();
    };
    EXPECT_TRUE(lShown(0) == lLook(1043, 0));
    EXPECT_TRUE(lShown(3) == lLook(1143, 3));
    // Proves that the two backgrounds give different pictures; without this the checks before it
    // could pass for either look.
    EXPECT_FALSE(lShown(0) == lLook(1143, 0));
    Tabs().SelectTab(3);
    // Selecting tab 3 must repaint both tabs, the one that loses the front look as well as the one
    // that gains it.
    EXPECT_TRUE(lShown(0) == lLook(1143, 0));
    EXPECT_TRUE(lShown(3) == lLook(1043, 3));
}

TEST_F(TabControlTest, TheScrollButtonsShowAboveTheTabTheyCut)
{
    OpenJob({0, 1, 3, 4, 5, 6, 7});
    pmParent->Show();
    Tabs().Refresh();
    // If all tabs fitted, no tab would reach under the scroll buttons and the test would prove
    // nothing.
    ASSERT_LT(uint32_t(Tabs().GetVisibleCount()), 7u) << "the tabs do not fit";
    TOBitmapButtonBar& rlBar = Tabs().GetNavigationBar();
    for (uint16_t alId : {1, 2, 3})
    {
        SCOPED_TRACE(alId);
        const TOBitmapButton* plButton = rlBar.SearchButton(alId);
        ASSERT_TRUE(plButton && plButton->IsVisible());
        // The middle of the button as the bar shows it is the middle of its image.
        const Point alMiddle = rlBar.GetPosPixel() + plButton->GetPosPixel() + Point(11, 11);
        const BitmapPixels alImage = BitmapTable::GetPixels(plButton->GetShownBitmap());
        // Grabs the whole tab control, not the button alone, so the pixel comes from whatever lies
        // on top. A tab drawn over the button would show its own colour here.
        const QImage alShown = guiqt::OutputOf(&Tabs())->grab().toImage();
        EXPECT_EQ(QtConvert::FromQColor(QColor(alShown.pixel(int(alMiddle.X()), int(alMiddle.Y())))),
                  alImage.GetPixel(11, 11));
    }
}

TEST_F(TabControlTest, ASeriesCaptionStandsWholeInsideItsTab)
{
    // An empty bitmap stands for the missing icon, so any difference from the background comes
    // from the caption.
    const BitmapPixels alTab =
        BitmapTable::GetPixels(TabControl::ComposeTabBitmap(Bitmap(ResId(1143)), Bitmap(), String("Green")));
    const BitmapPixels alBackground = BitmapTable::GetPixels(Bitmap(ResId(1143)));
    ASSERT_EQ(alTab.GetSizePixel(), Size(195, 24));
    // The rows the caption's letters darken: all of them well inside the tab.
    long alFirst = -1, alLast = -1;
    // Rows are visited from top to bottom: alFirst keeps the first row with a changed pixel,
    // alLast is overwritten up to the last one.
    for (long y = 0; y < 24; ++y)
        for (long x = 0; x < 195; ++x)
            if (alTab.GetPixel(x, y) != alBackground.GetPixel(x, y))
            {
                alLast = y;
                if (alFirst < 0)
                    alFirst = y;
            }
    // Needed before the range checks: with nothing drawn, alLast would stay at -1 and pass the
    // upper bound.
    ASSERT_GE(alFirst, 0) << "the caption is drawn";
    // The tab has rows 0 to 23, so the limits 2 and 21 leave two clear rows above and below.
    EXPECT_GE(alFirst, 2);
    EXPECT_LE(alLast, 21) << "not cut at the tab's bottom";
}

// A series' tab has no icon: its caption alone, and no missing picture in the log.
TEST_F(TabControlTest, ASeriesTabWithoutIconAsksForNoPicture)
{
    // The job has a single series, hence the one button expected below.
    OpenJob({3})->SetEditingMode(SerieModus);
    // Emptied just before the build, so that lines logged earlier cannot fail the check.
    LogFile::Instance().ClearRecent();
    Tabs().Refresh();
    ASSERT_EQ(Tabs().GetTabBar().GetButtonCount(), 1);
    for (const std::string& rlLine : LogFile::Instance().RecentLines())
        EXPECT_EQ(rlLine.find("Bitmap not found"), std::string::npos) << rlLine;
}
} // namespace

// A click on a tab, on the scroll buttons and on a tab-menu item, as the user does.
TEST_F(TabControlTest, ATabAScrollButtonAndAMenuItemActAsClicked)
{
    OpenJob({0, 1, 3, 4, 5, 6, 7});
    Tabs().Refresh();
    pmParent->Show();
    TOBitmapButton* plTab = Tabs().GetTabBar().SearchButton(4);
    ASSERT_TRUE(plTab);
    plTab->Click();
    EXPECT_EQ(Tabs().GetSelectedId(), 4);
    // The click must reach the job as well, not just the bar's own selection.
    EXPECT_EQ(pmModel->GetCurrentJob()->GetCurrentDisplay(), 4);

    ASSERT_LT(uint32_t(Tabs().GetVisibleCount()), Tabs().GetTabCount()) << "the row can scroll";
    // The position is read rather than taken as 0, because selecting a tab can itself scroll the
    // row.
    const uint32_t alFirst = Tabs().GetFirstVisible();
    TOBitmapButton* plRight = Tabs().GetNavigationBar().SearchButton(3);
    TOBitmapButton* plLeft = Tabs().GetNavigationBar().SearchButton(1);
    ASSERT_TRUE(plRight && plLeft);
    plRight->Click();
    EXPECT_EQ(Tabs().GetFirstVisible(), alFirst + 1);
    plLeft->Click();
    EXPECT_EQ(Tabs().GetFirstVisible(), alFirst);

    // Display 6 has menu item 7, and the check has to leave item 5, that of the display 4 clicked
    // before.
    ASSERT_TRUE(ClickMenuItem(Tabs().GetTabMenu(), 6 + 1));
    EXPECT_EQ(Tabs().GetSelectedId(), 6);
    EXPECT_TRUE(Tabs().GetTabMenu().IsItemChecked(7));
    EXPECT_FALSE(Tabs().GetTabMenu().IsItemChecked(5));
}

namespace
{
// Answers the search's text question with the text.
std::unique_ptr<ModalAnswer<TextInputDialog>> SearchFor(const std::string& rxText)
{
    // The handler runs when the dialog opens, after this function has returned, so it captures the
    // text by value. The caller has to keep the returned object until the menu click is done.
    return std::make_unique<ModalAnswer<TextInputDialog>>([rxText](TextInputDialog& rxDialog) {
        rxDialog.GetEdit().SetText(String(rxText));
        rxDialog.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
}
} // namespace

// The menu's search item: one hit is selected at once; several are offered
// for a choice, and the chosen one is selected.
TEST_F(TabControlTest, TheSearchSelectsASingleHitAndOffersSeveralForAChoice)
{
    // Any limit other than 0 brings the search item into the menu; ClearTabs below rebuilds it
    // with this setting.
    AppConfig::Instance()->WriteKey(String("AdvancedSettings"), String("MaxTabMenuItems"), String("2"));
    OpenJob({0, 1, 3, 4, 5});
    Tabs().ClearTabs();
    const std::vector<TabControlModel::TabEntry> alEntries = pmTabModel->GetEntries();
    ASSERT_EQ(alEntries.size(), 5u);
    // A caption that no other one contains.
    auto lLower = [](std::string axText) {
        // The cast is needed because std::tolower is undefined for negative values, which a plain
        // char can hold for bytes beyond ASCII.
        for (char& rlChar : axText)
            rlChar = char(std::tolower(static_cast<unsigned char>(rlChar)));
        return axText;
    };
    const TabControlModel::TabEntry* plUnique = nullptr;
    // Each caption contains itself, so a count of 1 means that no other caption contains it. The
    // selected tab is passed over, since finding it would not show that the search moves the
    // selection. plUnique points into alEntries, which must stay unchanged.
    for (const auto& rlEntry : alEntries)
        if (std::count_if(alEntries.begin(), alEntries.end(), [&](const auto& rxOther) {
                return lLower(rxOther.GetText()).find(lLower(rlEntry.GetText())) != std::string::npos;
            }) == 1 && rlEntry.GetId() != Tabs().GetSelectedId())
            plUnique = &rlEntry;
    ASSERT_TRUE(plUnique);

    {
        // The block ends this answer before the next one for the same dialog type is set up.
        const auto alSearch = SearchFor(plUnique->GetText());
        ASSERT_TRUE(ClickMenuItem(Tabs().GetTabMenu(), TabControl::MenuSearchItem));
        EXPECT_TRUE(alSearch->Answered());
    }
    EXPECT_EQ(Tabs().GetSelectedId(), plUnique->GetId());

    // An empty text is found in every caption: the user chooses the third.
    const auto alSearch = SearchFor("");
    std::vector<std::string> alOffered;
    // Set up before the click, because the menu item runs both dialogs before it returns: first
    // the text question, answered by alSearch, then the wizard with the list of hits.
    ModalAnswer<Wizard> alChoice([&](Wizard& rxWizard) {
        auto* plStep = CurrentStep<ObjectSelectionStep<TabControl::TabItem>>(rxWizard);
        ASSERT_TRUE(plStep);
        ListBox& rlList = *plStep->GetListBox();
        for (uint16_t p = 0; p < rlList.GetEntryCount(); ++p)
            alOffered.push_back(rlList.GetEntry(p).ToStdString());
        // Position 2 is the third hit. An empty search keeps all tabs in their order, so it must
        // be alEntries[2].
        rlList.SelectEntryPos(2);
        rlList.Select();
        rxWizard.GetFinishButton().Click();
    });
    ASSERT_TRUE(ClickMenuItem(Tabs().GetTabMenu(), TabControl::MenuSearchItem));
    EXPECT_TRUE(alChoice.Answered()) << "several hits are offered";
    EXPECT_EQ(alOffered.size(), 5u);
    EXPECT_EQ(Tabs().GetSelectedId(), alEntries[2].GetId());
    // The setting lives in the shared AppConfig instance, not in the fixture, so it is put back to
    // 0, a full menu without search item.
    AppConfig::Instance()->WriteKey(String("AdvancedSettings"), String("MaxTabMenuItems"), String("0"));
}
