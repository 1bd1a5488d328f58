#pragma once
// The measuring-condition editor that dialogs and wizard pages embed: a
// pane of drop-down lists for illuminant, observer, density standard,
// physical filter and white base on a condition of its own (an SpmSet). A
// choice of the user changes the condition at once; GetData gives it. With
// a title the pane carries a frame of that title.

#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/instrument/SpmSet.h"

#include <array>
#include <memory>
#include <vector>

class FixedText;
class GroupBox;
class ListBox;
class Window;

class SpmSetVisual : public SpmSet
{
public:
    enum Row { IlluminantRow, ObserverRow, DStdRow, FilterRow, WBaseRow, NrOfRows };
    static constexpr long WIDTH = 300;

    // The condition of the settings (set 0). The option byte, the value and
    // the flag are kept for the callers; the editor shows every row.
    SpmSetVisual(Window* pxParent, Config* pxConfig, const String& rxTitle, const Point& rxPos, uint8_t axOption,
                 long axValue, bool axFlag);
    // A copy of a condition set.
    SpmSetVisual(Window* pxParent, const SpmSet& rxSet, const String& rxTitle, uint8_t axOption, bool axFlag);
    SpmSetVisual(Window* pxParent, const SpmSet& rxSet, const String& rxTitle, const Point& rxPos,
                 uint8_t axOption, bool axFlag);
    ~SpmSetVisual();
    SpmSetVisual(const SpmSetVisual&) = delete;
    SpmSetVisual& operator=(const SpmSetVisual&) = delete;

    // Shows the condition in the lists.
    void SetData(const MeasuringCondition& rxCondition);
    // The filter list no longer takes a choice; the filter stays as it is.
    void SetPhysicalFilterFixed();
    bool IsPhysicalFilterFixed() const { return amFilterFixed; }

    void SetPosPixel(const Point& rxPos);
    Point GetPosPixel() const;
    Size GetSizePixel() const;
    void Show();
    void Hide();
    bool IsVisible() const;

    // For hosts and tests.
    Window& GetPane() { return *pmPane; }
    ListBox& GetList(Row axRow) { return *pmLists[axRow]; }
    FixedText& GetLabel(Row axRow) { return *pmLabels[axRow]; }

private:
    void Build(const String& rxTitle, const Point& rxPos);
    void FillLists();
    void ShowCondition();
    long SelectHdl(void* pxList);

    std::unique_ptr<Window> pmPane;
    std::unique_ptr<GroupBox> pmFrame;
    std::array<std::unique_ptr<FixedText>, NrOfRows> pmLabels;
    std::array<std::unique_ptr<ListBox>, NrOfRows> pmLists;
    std::vector<std::string> amIlluminants;
    std::vector<std::string> amDStds;
    std::vector<ValueFilterType> amFilters;
    bool amFilterFixed = false;
};
