/*
 * A strip of tabs follows a TabControlModel, with a navigation bar at its right end and a menu for
 * reaching tabs. User actions set the active view in the model and then call Refresh, which
 * compares the model with the cached entries and selection and does just the work needed. New
 * entries go through BuildTabs, a new selection through SetSelectedTab. Resize derives the scroll
 * position and the visible tabs, and refreshes the navigation buttons. Tab ids, the tab count and
 * the first visible tab are shared by these steps, so their order matters.
 */
#include "ui/tabs/TabControl.h"

#include "ui/tabs/TabRules.h"

#include "platform/base/Assertion.h"
#include "platform/base/LogFile.h"
#include "platform/base/ResId.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/Brush.h"
#include "platform/gui/VirtualDevice.h"
#include "platform/util/AppConfig.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TextInputDialog.h"
#include "ui/tabs/BarImage.h"
#include "platform/wizard/ObjectSelectionStep.h"
#include "platform/wizard/Wizard.h"

#include <boost/make_shared.hpp>

#include <stdexcept>
#include <typeinfo>

namespace
{
// The least height of the strip; Resize takes the bar's own height when that is larger.
constexpr long TabHeight = 24;

struct NavigationImages
{
    uint16_t amId;
    uint32_t amNormal, amPressed, amActivated, amDisabled;
};
// The row index equals the button id. AddNavigationButton searches by id, but
// UpdateNavigationButtons takes row 1 directly, so the rows must stay in this order.
constexpr NavigationImages cgNavigationImages[] = {
    {0, 2029, 2029, 2029, 2029}, {1, 1044, 1344, 1144, 1244}, {2, 1046, 1346, 1146, 1246}, {3, 1045, 1345, 1145, 1245}};

void SetImages(TOBitmapButton& rxButton, const NavigationImages& rxImages, const Window& rxWindow)
{
    const auto lImage = [&](uint32_t axId) { return BarImage(axId, rxWindow); };
    rxButton.ChangeBitmap(lImage(rxImages.amNormal), BITMAPBUTTON_NORMAL);
    rxButton.ChangePressedBitmap(lImage(rxImages.amPressed));
    rxButton.ChangeActivatedBitmap(lImage(rxImages.amActivated));
    rxButton.ChangeBitmap(lImage(rxImages.amDisabled), BITMAPBUTTON_DISABLED);
}
} // namespace

TabControl::TabItem::TabItem(const TabControlModel::TabEntry& rxEntry) : amEntry(rxEntry)
{
    SetBezeichnung(String(rxEntry.GetText()));
}

TabControl::TabItem::~TabItem() = default;

bool TabControl::TabItem::GetIcon(Bitmap& rxIcon, int) const
{
    rxIcon = amEntry.GetBitmap();
    return true;
}

TabControl::TabControl(Window* pxParent, TabControlModel& rxModel)
    : Window(pxParent, 0), AbstractView(rxModel), amNavigationBar(this, Point(139, 0), Size(22, 22)),
      amTabBar(this, Point(0, 0), Size(TabRules::TabWidth, TabHeight))
{
    rxModel.RegisterView(*this);
    amTabMenu.ChangeSelectHdl(Link(this, &TabControl::TabMenuHdl));
    ChangeBackgroundBrush(Brush(Color::FromRgb8(200, 200, 200)));
    // The background brush is set first, because BarImage blends the resource with the window's
    // current background colour.
    amNormalBackground = BarImage(1143, *this);
    amFrontBackground = BarImage(1043, *this);
    SetSizePixel(Size(1000, 40));
    for (uint16_t alId = 0; alId <= 3; ++alId)
        AddNavigationButton(alId);
}

TabControl::~TabControl() { GetModel().UnregisterView(*this); }

// rmModel is held as the base type, so the cast is checked on each use; a model of another type is
// reported and ends in std::bad_cast.
TabControlModel& TabControl::GetModel()
{
    if (auto* plModel = dynamic_cast<TabControlModel*>(&rmModel))
        return *plModel;
    ShowAssertionDialog("bad cast : dynamic_cast<TabControlModel&>(rmModel)", ".\\Source\\TabControl", 587);
    throw std::bad_cast();
}

const TabControlModel& TabControl::GetModel() const
{
    if (auto* plModel = dynamic_cast<const TabControlModel*>(&rmModel))
        return *plModel;
    ShowAssertionDialog("bad cast : dynamic_cast<TabControlModel&>(rmModel)", ".\\Source\\TabControl", 603);
    throw std::bad_cast();
}

void TabControl::AddNavigationButton(uint16_t axId)
{
    const NavigationImages* plImages = nullptr;
    for (const auto& rlImages : cgNavigationImages)
        if (rlImages.amId == axId)
            plImages = &rlImages;
    if (!plImages)
        return;
    TOBitmapButton* plButton =
        amNavigationBar.AddButton(Bitmap(ResId(plImages->amNormal)), Link(this, &TabControl::NavigationButtonHdl), axId);
    amNavigationBar.AddGap(-2);
    SetImages(*plButton, *plImages, *this);
    // Button 2 carries the tab menu as its context menu and also opens it on a click, through
    // NavigationButtonHdl.
    if (axId == 2)
        plButton->ChangeContextMenu(&amTabMenu);
    plButton->ToTop();
    plButton->Show();
}

void TabControl::ModelChanged(const std::string&) { Refresh(); }

// Brings the view in line with the model. Calling it again with nothing changed costs a comparison
// and returns, so callers may do so freely after SetActiveView.
void TabControl::Refresh()
{
    AutoLog alLog("TabControl::Refresh", "View");
    const TabControlModel& rlModel = GetModel();
    const TabControlModel::TabEntries alEntries = rlModel.GetEntries();
    const int32_t alSelected = rlModel.GetSelectedId();
    if (alEntries == amCachedEntries && alSelected == amSelectedId)
        return;
    if (!(alEntries == amCachedEntries))
        BuildTabs(alEntries);
    // Must follow BuildTabs, which resets the selection to -1; this puts the model's selection
    // back and scrolls to it.
    SetSelectedTab(alSelected);
    SetVisible(true);
}

// Forgets the cached entries, so that Refresh sees a difference and builds the tabs again whenever
// the model has entries.
void TabControl::ClearTabs()
{
    amCachedEntries.clear();
    Refresh();
}

void TabControl::SelectTab(int32_t axId)
{
    GetModel().SetActiveView(axId);
    Refresh();
}

// Rebuilds strip and menu from scratch. While amBuilding is set, AddTab skips its own Resize, and
// one call at the end does the layout.
void TabControl::BuildTabs(const TabControlModel::TabEntries& rxEntries)
{
    ++amBuildCount;
    const uint16_t alLimit = TabRules::ParseMaxTabMenuItems(
        AppConfig::Instance()->ReadKey(String("AdvancedSettings"), String("MaxTabMenuItems"), String("0")));
    {
        // One layout of the bar and the strip after all tabs are in, not one per tab.
        TOBitmapButtonBar::LayoutHold alHold(amTabBar);
        amTabBar.Clear();
        amTabMenu.Clear();
        amTabLooks.clear();
        amTabCount = 0;
        amSeparatorPlaced = false;
        amFirstVisible = 0;
        // No tab has id -1, so the tabs added below start with their normal look.
        amSelectedId = -1;
        amBuilding = true;
        for (size_t i = 0; i < rxEntries.size(); ++i)
            AddTab(rxEntries[i], TabRules::TabFlags(i, alLimit));
        // With a limit other than 0 the menu also gets a search item. Its flag 2 keeps it out of
        // the strip.
        if (alLimit != 0)
            AddTab(TabControlModel::TabEntry(TabControlModel::SearchItemId, Bitmap(),
                                             TextSegment(String("TOBitmapButtonBar"))[31].ToStdString()),
                   2);
        amBuilding = false;
    }
    Resize();
    // The search item is not part of the list cached here, so it neither disturbs the comparison
    // in Refresh nor turns up in SearchTab.
    amCachedEntries = rxEntries;
}

namespace
{
// The icon drawn transparently: where it shows its key colour (the colour of
// its top-left pixel) the ground shows through.
Bitmap OnGround(const Bitmap& rxIcon, const Bitmap& rxGround)
{
    const BitmapPixels alIcon = BitmapTable::GetPixels(rxIcon);
    BitmapPixels alShown = BitmapTable::GetPixels(rxGround);
    // One index runs over both images below, so their sizes must agree; otherwise the icon is
    // returned as it is, without transparency.
    if (alIcon.GetSizePixel() != alShown.GetSizePixel() || alIcon.Rgb().empty())
        return rxIcon;
    const uint32_t alKey = alIcon.Rgb().front();
    // Pixels are compared by colour alone: the key colour is transparent inside the icon as well
    // as around it.
    for (size_t i = 0; i < alShown.Rgb().size(); ++i)
        if (alIcon.Rgb()[i] != alKey)
            alShown.Rgb()[i] = alIcon.Rgb()[i];
    return Bitmap(boost::make_shared<const BitmapPixels>(std::move(alShown)));
}
} // namespace

Bitmap TabControl::ComposeTabBitmap(const Bitmap& rxBackground, const Bitmap& rxIcon, const String& rxCaption)
{
    const Size alSize = BitmapTable::GetSizePixel(rxBackground);
    VirtualDevice alDevice;
    // If the device cannot take the size, the tab shows its background without icon or caption.
    if (!alDevice.SetOutputSizePixel(alSize))
        return rxBackground;
    alDevice.DrawBitmap(Point(0, 0), rxBackground);
    // A series has no icon of its own: its tab shows the caption alone, in
    // the middle of the tab's height, where the icon's margin would leave it
    // half below the tab.
    if (rxIcon.IsEmpty())
    {
        // A text of 14 pixels in a tab of 24 starts at 5; a text taller than the tab starts at 0
        // instead of above the edge.
        const long alTop = std::max(0L, (alSize.Height() - alDevice.GetTextHeight()) / 2);
        alDevice.DrawText(Point(8, alTop), rxCaption);
        return alDevice.GetBitmap(Point(0, 0), alSize);
    }
    const Size alIcon = BitmapTable::GetSizePixel(rxIcon);
    // The vertical margin serves as the left one too. In a tab 24 high, an icon of 16 by 16 has a
    // margin of 4, sits at (4, 4), and the caption starts at x = 2 * 4 + 16 = 24.
    const long alMargin = (alSize.Height() - alIcon.Height()) / 2;
    // The ground is read back from the device, so the background must have been drawn already.
    alDevice.DrawBitmap(Point(alMargin, alMargin), OnGround(rxIcon, alDevice.GetBitmap(Point(alMargin, alMargin), alIcon)));
    alDevice.DrawText(Point(2 * alMargin + alIcon.Width(), alMargin), rxCaption);
    return alDevice.GetBitmap(Point(0, 0), alSize);
}

// axFlags is a bit set: 1 puts the entry in the strip, 2 in the menu, 3 in both.
void TabControl::AddTab(const TabControlModel::TabEntry& rxEntry, int axFlags)
{
    const String alCaption(rxEntry.GetText());
    if (axFlags & 1)
    {
        TOBitmapButton* plButton =
            amTabBar.AddButton(amNormalBackground, Link(this, &TabControl::TabButtonHdl), uint16_t(rxEntry.GetId()));
        amTabBar.AddGap(-2);
        const Bitmap alNormal = ComposeTabBitmap(amNormalBackground, rxEntry.GetBitmap(), alCaption);
        const Bitmap alFront = ComposeTabBitmap(amFrontBackground, rxEntry.GetBitmap(), alCaption);
        // Both looks are kept by id, normal first and front second, so that UpdateTabLook can
        // switch a tab without drawing it again.
        amTabLooks[rxEntry.GetId()] = {alNormal, alFront};
        plButton->ChangeBitmap(alNormal, BITMAPBUTTON_NORMAL);
        plButton->ChangeActivatedBitmap(alNormal);
        plButton->ChangePressedBitmap(alFront);
        plButton->SetText(alCaption);
        plButton->SetBalloonText(alCaption);
        plButton->Enable();
        plButton->ToTop();
        plButton->Show();
        UpdateTabLook(rxEntry.GetId());
    }
    if (axFlags & 2)
    {
        // One separator is placed per build, ahead of the first menu entry with an id of 65000 or
        // more.
        if (rxEntry.GetId() >= 65000 && !amSeparatorPlaced)
        {
            amTabMenu.InsertSeparator();
            amSeparatorPlaced = true;
        }
        // Menu ids are one higher than entry ids, so entry 0 becomes item 1; TabMenuHdl takes the
        // one off again.
        amTabMenu.InsertItem(uint16_t(rxEntry.GetId() + 1), alCaption);
    }
    // This also counts entries that went into the menu alone; CollectTabIds, called by Resize,
    // replaces it with the number of buttons.
    ++amTabCount;
    if (!amBuilding)
        Resize();
}

// Gives a tab its front or normal look depending on amSelectedId. Negative ids are stopped before
// the cast, which would turn -1 into 65535; an id without a button, as for a tab in the menu
// alone, changes nothing.
void TabControl::UpdateTabLook(int32_t axId)
{
    TOBitmapButton* plButton = axId < 0 ? nullptr : amTabBar.SearchButton(uint16_t(axId));
    const auto plLook = amTabLooks.find(axId);
    if (plButton && plLook != amTabLooks.end())
        plButton->ChangeBitmap(axId == amSelectedId ? plLook->second.second : plLook->second.first,
                               BITMAPBUTTON_NORMAL);
}

void TabControl::SetSelectedTab(int32_t axId)
{
    const int32_t alOld = amSelectedId;
    // Set before the looks are updated, since UpdateTabLook compares with it: the old tab then
    // falls back to normal and the new one comes to the front.
    amSelectedId = axId;
    amTabMenu.CheckItem(uint16_t(alOld + 1), false);
    amTabMenu.CheckItem(uint16_t(axId + 1), true);
    UpdateTabLook(alOld);
    UpdateTabLook(axId);
    ShowSelectedTab();
}

// Gives a position in the strip, or -1 when the id has no recorded button there.
int32_t TabControl::FindTabIndex(int32_t axId) const
{
    for (uint32_t i = 0; i < amTabCount && i < amTabIds.size(); ++i)
        if (amTabIds[i] == axId)
            return int32_t(i);
    return -1;
}

void TabControl::ShowSelectedTab()
{
    const uint32_t alBefore = amFirstVisible;
    // Uses the visible count left by the last Resize; a layout follows only if the first visible
    // tab has moved.
    amFirstVisible = TabRules::ScrollToSelected({amFirstVisible, amVisibleCount, amTabCount}, FindTabIndex(amSelectedId));
    if (amFirstVisible != alBefore)
        Resize();
}

// Reads the ids back from the bar in button order. Ids beyond the size of amTabIds are not
// recorded, while amTabCount still covers the buttons.
void TabControl::CollectTabIds()
{
    const uint16_t alCount = amTabBar.GetButtonCount();
    for (uint16_t i = 0; i < alCount && i < amTabIds.size(); ++i)
        amTabIds[i] = amTabBar.GetButton(i)->GetId();
    amTabCount = alCount;
}

void TabControl::Resize()
{
    const long alWidth = GetParent() ? GetParent()->GetOutputSizePixel().Width() : GetSizePixel().Width();
    const long alNavigation = amNavigationBar.GetBarSizePixel().Width();
    const long alHeight = std::max(amTabBar.GetBarSizePixel().Height(), TabHeight);
    const int32_t alVisible = int32_t(TabRules::VisibleCount(alWidth, alNavigation));
    SetSizePixel(Size(alWidth, alHeight));
    amNavigationBar.SetPosPixel(Point(alWidth - alNavigation - 8, 0));
    CollectTabIds();
    // Needs the tab count just collected and the visible count for the new width, so both are
    // worked out first.
    amFirstVisible = TabRules::ScrollToFill({amFirstVisible, alVisible, amTabCount});
    // Scrolling moves the whole strip left: with a first visible tab of 2 it starts two tab widths
    // outside the window, and tab 2 lands at x = 0. Tabs before it need no hiding.
    amTabBar.SetPosPixel(Point(-TabRules::TabWidth * long(amFirstVisible), 0));
    for (uint32_t i = 0; i < amTabCount; ++i)
    {
        TOBitmapButton* plButton = amTabBar.GetButton(uint16_t(i));
        if (!plButton || i < amFirstVisible)
            continue;
        // The bound is inclusive, so one tab more than alVisible is shown, the one partly covered
        // by the navigation bar. With first 2 and 5 visible, tabs 2 to 7 are shown and tab 8 is
        // hidden.
        if (int64_t(i) <= int64_t(amFirstVisible) + alVisible)
        {
            plButton->Show();
            plButton->ToTop();
        }
        else
            plButton->Hide();
    }
    amVisibleCount = alVisible;
    UpdateNavigationButtons();
    // The tab cut by the navigation buttons lies below them.
    amNavigationBar.ToTop();
}

void TabControl::UpdateNavigationButtons()
{
    if (TOBitmapButton* plSpacer = amNavigationBar.SearchButton(0))
    {
        plSpacer->ToTop();
        plSpacer->Show();
    }
    if (TOBitmapButton* plLeft = amNavigationBar.SearchButton(1))
    {
        // At the left end the button shows its disabled image in all states but stays enabled; a
        // click then does nothing, because NavigationButtonHdl checks the position itself.
        if (amFirstVisible == 0)
            SetImages(*plLeft, {1, 1244, 1244, 1244, 1244}, *this);
        else
            SetImages(*plLeft, cgNavigationImages[1], *this);
        plLeft->Enable();
    }
    // Enabled while tabs remain to the right: of 10 tabs with 7 visible, a first tab of 2 leaves 8
    // and enables it, 3 leaves 7 and disables it. The unsigned subtraction relies on
    // amFirstVisible not exceeding amTabCount.
    amNavigationBar.EnableButton(3, amTabCount - amFirstVisible > uint32_t(amVisibleCount));
    // When the tabs all fit, buttons 1 to 3 are hidden, the menu button among them.
    const bool alScrolls = uint32_t(amVisibleCount) < amTabCount;
    for (uint16_t alId = 1; alId <= 3; ++alId)
        if (TOBitmapButton* plButton = amNavigationBar.SearchButton(alId))
        {
            if (alScrolls)
            {
                plButton->ToTop();
                plButton->Show();
            }
            else
                plButton->Hide();
        }
}

long TabControl::TabButtonHdl(void* pxButton)
{
    SelectTab(static_cast<TOBitmapButton*>(pxButton)->GetId());
    return 1;
}

long TabControl::NavigationButtonHdl(void* pxButton)
{
    switch (static_cast<TOBitmapButton*>(pxButton)->GetId())
    {
    case 1:
        if (amFirstVisible > 0)
        {
            --amFirstVisible;
            Resize();
        }
        break;
    case 3:
        // Computed signed, so fewer tabs than fit give a negative limit and no scrolling: 3 tabs
        // with 5 visible give 0 < -2, which is false.
        if (int64_t(amFirstVisible) < int64_t(amTabCount) - amVisibleCount)
        {
            ++amFirstVisible;
            Resize();
        }
        break;
    case 2:
    {
        const Point alCorner = amNavigationBar.OutputToScreenPixel(Point(0, 0));
        // Opens 100 pixels left of and above the bar's corner, converted through screen
        // coordinates because the bar and this window have different origins.
        amTabMenu.Execute(this, ScreenToOutputPixel(Point(alCorner.X() - 100, alCorner.Y() - 100)));
        break;
    }
    default:
        break;
    }
    return 1;
}

long TabControl::TabMenuHdl(void*)
{
    // Undoes the offset from AddTab: item 1 is entry 0.
    const uint16_t alId = uint16_t(amTabMenu.GetCurItemId() - 1);
    if (alId == TabControlModel::SearchItemId)
        SearchTab();
    else
    {
        GetModel().SetActiveView(alId);
        Refresh();
    }
    return 1;
}

// Searches the cached entries, which include tabs that are in the menu alone. No hit ends without
// a message, a single hit is activated at once, and several go to ChooseTab.
void TabControl::SearchTab()
{
    const TextSegment alMyApp(String("MyApp"));
    const String alPrompt = GetModel().GetViewMode() == 0 ? alMyApp[12] : alMyApp[11];
    TextInputDialog alDialog(this, TextSegment(String("TOBitmapButtonBar"))[31], alPrompt, String());
    if (alDialog.Execute() != 1)
        return;
    std::vector<boost::shared_ptr<TabItem>> alHits;
    for (const auto& rlEntry : TabRules::Search(amCachedEntries, alDialog.GetText()))
        alHits.push_back(boost::make_shared<TabItem>(rlEntry));
    if (alHits.empty())
        return;
    if (alHits.size() == 1)
    {
        GetModel().SetActiveView(alHits.front()->GetEntry().GetId());
        Refresh();
        return;
    }
    ChooseTab(alHits);
}

// Lets the user pick among several hits in a wizard with one step. The choice is read from the
// repository after Run, so the repository is declared first and outlives step and wizard.
void TabControl::ChooseTab(const std::vector<boost::shared_ptr<TabItem>>& rxHits)
{
    ObjectRepository<TabItem> alRepository(rxHits);
    const TextSegment alMyApp(String("MyApp"));
    const String alDirections = GetModel().GetViewMode() == 0 ? alMyApp[14] : alMyApp[13];
    auto plStep = boost::make_shared<ObjectSelectionStep<TabItem>>(alRepository, alDirections.ToStdString());
    SingleWizard alWizard(TextSegment(String("ControlPannel"))[3].ToStdString(), plStep, 1);
    if (!alWizard.Run())
        return;
    const std::vector<boost::shared_ptr<TabItem>> alSelected = alRepository.GetSelectedObjects();
    if (alSelected.empty())
        return;
    // If several objects are selected, the first one counts.
    GetModel().SetActiveView(alSelected.front()->GetEntry().GetId());
    Refresh();
}
