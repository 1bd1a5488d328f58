#pragma once
// The tabs of the main window's tab bar, answered afresh from the open job:
// one tab per display kind in job mode, one per series in series mode.

#include "platform/base/Bitmap.h"
#include "platform/util/AbstractModel.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class Serie;
class TintWardenModel;

class TabControlModel : public AbstractModel
{
public:
    // The id the tab bar keeps for its search item.
    static constexpr int32_t SearchItemId = 65001;

    class TabEntry
    {
    public:
        TabEntry(int32_t axId, const Bitmap& rxIcon, const std::string& rxText)
            : amId(axId), amIcon(rxIcon), amText(rxText)
        {
        }
        int32_t GetId() const { return amId; }
        const Bitmap& GetBitmap() const { return amIcon; }
        const std::string& GetText() const { return amText; }
        // The icon does not count.
        friend bool operator==(const TabEntry& rxLeft, const TabEntry& rxRight)
        {
            return rxLeft.amId == rxRight.amId && rxLeft.amText == rxRight.amText;
        }

    private:
        int32_t amId;
        Bitmap amIcon;
        std::string amText;
    };
    using TabEntries = std::vector<TabEntry>;

    explicit TabControlModel(TintWardenModel& rxModel) : rmModel(rxModel) {}

    using AbstractModel::RegisterView;
    // Views of the tab bar model hear the application model's changes.
    virtual void RegisterView(AbstractView& rxView);
    void UnregisterView(AbstractView& rxView) override;

    TabEntries GetEntries() const;
    // -1 when no tab is selected.
    int32_t GetSelectedId() const;
    // The open job's editing mode; asked only while a job is open.
    int32_t GetViewMode() const;
    void SetActiveView(int32_t axId);

    static TabEntry MakeDisplayEntry(int32_t axDisplayId);
    static TabEntry MakeSeriesEntry(size_t axSeriePos, const std::vector<boost::shared_ptr<Serie>>& rxSeries);
    static TabEntries BuildDisplayEntries(const std::vector<int>& rxIds);
    static TabEntries BuildSeriesEntries(const std::vector<int>& rxIds,
                                         const std::vector<boost::shared_ptr<Serie>>& rxSeries);
    // The resource of a display kind's icon; 0 for none.
    static uint32_t GetDisplayIconId(int32_t axDisplayId);

private:
    TintWardenModel& rmModel;
};
