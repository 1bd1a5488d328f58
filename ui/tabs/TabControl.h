#pragma once
// The strip of tabs below the control panel: one tab per entry of the tab
// bar model, the selected one in front, scroll buttons and a menu of the
// tabs at the right end, and a caption search when the menu is limited.

#include "ui/tabs/TabControlModel.h"

#include "platform/gui/Menu.h"
#include "platform/gui/Window.h"
#include "platform/objdb/objectId.h"
#include "platform/util/AbstractModel.h"
#include "platform/util/ui/TOBitmapButtonBar.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <map>
#include <vector>

class TabControl : public Window, public AbstractView
{
public:
    // A tab as an object of the selection step.
    class TabItem : public objectId
    {
    public:
        explicit TabItem(const TabControlModel::TabEntry& rxEntry);
        ~TabItem() override;
        bool GetIcon(Bitmap& rxIcon, int axKind) const override;
        const TabControlModel::TabEntry& GetEntry() const { return amEntry; }

    private:
        TabControlModel::TabEntry amEntry;
    };

    static constexpr uint16_t MenuSearchItem = TabControlModel::SearchItemId + 1;

    TabControl(Window* pxParent, TabControlModel& rxModel);
    ~TabControl() override;

    void Refresh();
    void ClearTabs();
    void SelectTab(int32_t axId);
    void Resize() override;
    void ModelChanged(const std::string& rxHint) override;
    TabControlModel& GetModel();
    const TabControlModel& GetModel() const;

    // For tests and the benchmark.
    uint32_t GetTabCount() const { return amTabCount; }
    int32_t GetVisibleCount() const { return amVisibleCount; }
    uint32_t GetFirstVisible() const { return amFirstVisible; }
    int32_t GetSelectedId() const { return amSelectedId; }
    uint32_t GetBuildCount() const { return amBuildCount; }
    PopupMenu& GetTabMenu() { return amTabMenu; }
    TOBitmapButtonBar& GetTabBar() { return amTabBar; }
    TOBitmapButtonBar& GetNavigationBar() { return amNavigationBar; }
    long NavigationButtonHdl(void* pxButton);
    long TabMenuHdl(void* pxMenu);
    void SearchTab();

    static Bitmap ComposeTabBitmap(const Bitmap& rxBackground, const Bitmap& rxIcon, const String& rxCaption);

private:
    void BuildTabs(const TabControlModel::TabEntries& rxEntries);
    void AddTab(const TabControlModel::TabEntry& rxEntry, int axFlags);
    void UpdateTabLook(int32_t axId);
    void SetSelectedTab(int32_t axId);
    void ShowSelectedTab();
    int32_t FindTabIndex(int32_t axId) const;
    void CollectTabIds();
    void AddNavigationButton(uint16_t axId);
    void UpdateNavigationButtons();
    void ChooseTab(const std::vector<boost::shared_ptr<TabItem>>& rxHits);
    long TabButtonHdl(void* pxButton);

    TabControlModel::TabEntries amCachedEntries;
    int32_t amSelectedId = -1;
    TOBitmapButtonBar amNavigationBar;
    TOBitmapButtonBar amTabBar;
    uint32_t amTabCount = 0;
    int32_t amVisibleCount = 0;
    uint32_t amFirstVisible = 0;
    std::array<int32_t, 100> amTabIds{};
    PopupMenu amTabMenu;
    bool amSeparatorPlaced = false;
    Bitmap amNormalBackground;
    Bitmap amFrontBackground;
    // Each tab's normal and front image.
    std::map<int32_t, std::pair<Bitmap, Bitmap>> amTabLooks;
    uint32_t amBuildCount = 0;
    bool amBuilding = false;
};
