#pragma once
// The tolerance editor that dialogs embed: a tolerance set shown one mode at
// a time, as a drop-down list of the modes, up to six value fields with
// their labels and ":" separators, an optional check-factor field and,
// with a title, a frame. Its controls are children of the host window.

#include "domain/TolSet.h"
#include "platform/base/Geometry.h"
#include "platform/base/String.h"
#include "platform/gui/Link.h"
#include "platform/gui/ListBox.h"
#include "platform/util/TextSegment.h"

#include <array>

class FixedText;
class GroupBox;
class NumericField;
class Window;

class TolSetVisual : public TolSet
{
public:
    static constexpr uint32_t RESOURCE_ID = 820;

    // With a title, rxPos is the frame's top-left corner; without one, the list's.
    TolSetVisual(Window* pxParent, Config* pxConfig, const String& rxTitle, const Point& rxPos,
                 bool axShowCheckFactor);
    TolSetVisual(Window* pxParent, Config* pxConfig, const Toleranz& rxTolerance, const String& rxTitle,
                 float axCheckFactor, const Point& rxPos, bool axShowCheckFactor);
    ~TolSetVisual() override;

    void SetData(const Toleranz& rxTolerance, float axCheckFactor) override;
    void GetData(Toleranz& rxTolerance, float& rxCheckFactor) override;

    void UpdateControls();
    // Whether every field shown holds a value of 0.00 to 99.99; at the first
    // that does not, an error box names the range and the field takes the
    // focus. Hosts ask before they take the values.
    bool CheckInput();
    void SetPosPixel(const Point& rxPos);
    void SetGroupBoxWidth(long axWidth);
    void SetDensityChannel(int axChannel);
    void Hide();
    void EnableInput(bool axEnable);
    void SetEnabled(bool axEnable);
    Link ChangeModifyHdl(const Link& rxLink);

    long SelectModeHdl(void*);
    long ModifyHdl(void* pxField);
    uint16_t GetSelectedMode() const;

    // For tests and hosts.
    ListBox& GetModeList() { return amModeList; }
    FixedText& GetLabel(int axPair) { return *pmLabels[axPair]; }
    NumericField& GetField(int axPair) { return *pmFields[axPair]; }
    FixedText& GetColon(int axIndex) { return *pmColon[axIndex]; }
    FixedText& GetCheckFactorLabel() { return *pmCheckFactorLabel; }
    NumericField& GetCheckFactorField() { return *pmCheckFactorField; }
    GroupBox& GetGroupBox() { return *pmGroupBox; }
    int GetDensityChannel() const { return amDensityChannel; }

private:
    void BuildControls(const Point& rxPos, bool axShowCheckFactor);
    // Whether mode 7 shows one channel only.
    bool ShowsOneChannel() const;
    // Whether the mode shows pair axPair.
    bool ShowsPair(uint16_t axMode, int axPair) const;
    void SelectModeEntry(uint16_t axMode);
    void StoreFields(uint16_t axMode);
    void StoreFields(uint16_t axMode, int axChannel);
    void Couple(int axPair);
    std::array<Window*, 17> AllControls() const;

    Link amChangeHdl;
    TextSegment amText;
    String amEntryCIEdLCH;
    String amEntryQVdLCH;
    std::array<bool, 3> amCoupled{};
    int32_t amDensityChannel = 0;
    // The mode and density channel whose values the fields show; -1 before
    // the first redraw and after a new tolerance was set.
    int amShownMode = -1;
    int32_t amShownChannel = 0;
    ListBox amModeList;
    std::array<FixedText*, 6> pmLabels{};
    std::array<FixedText*, 2> pmColon{};
    std::array<NumericField*, 6> pmFields{};
    FixedText* pmCheckFactorLabel = nullptr;
    NumericField* pmCheckFactorField = nullptr;
    GroupBox* pmGroupBox = nullptr;
    bool amShowCheckFactor = false;
    String amTitle;
};
