#pragma once
// Display kinds 16 to 20 and 24 to 27: a series as a table of the standard's
// row and one row per sample, with the sample numbers, verdicts and audit
// icons beside them. The kinds differ only in their value type.

#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/ScrollBar.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/GenericBalloonTextListBox.h"
#include "views/base/DisplayValueType.h"
#include "views/base/FramedPaneWindow.h"
#include "views/table/MySubWindow.h"

class MouseEvent;
class TPtMesswert;

// The plate behind the panes also carries the window's two labels, which
// would otherwise lie under it.
class TableWin : public FramedPaneWindow
{
public:
    TableWin(WorkWindow* pxParent, MDIApplication* pxApplication, uint32_t axDisplayID, const String& rxTitle,
             int axValueType, boost::shared_ptr<OpenWindow> rxRecord);
    ~TableWin() override;

    void Resize() override;
    Size GetMinSize() const override;
    void UpdateView() override;
    void CurrentSampleChanged(int axSamplePos) override;
    void Print(OutputDevice& rxDevice, const Point& rxTopLeft, const Size& rxSize) override;
    // 0 the reference line, 1 the current sample's, 2 the reference and every
    // sample of the filter window; other modes leave the clipboard alone.
    void Copy(int axMode, int axOption) override;
    bool CanCopy(int axMode) const override;
    void UpdateTitle(const boost::shared_ptr<Serie>& rxSerie) override;

    // Tab-separated lines ended by CR LF, appended to rxText.
    void GetReferenceText(String& rxText) const;
    // The sample at that position of the filter window; it is numbered by its
    // position in the series.
    void GetSampleText(String& rxText, int axPosition) const;

    // A click in a sample row makes that sample current in every series.
    void SelectSampleAt(const MouseEvent& rxEvent);
    // Offers the current sample to the drag; false without one.
    bool StartSampleDrag(uint16_t& rxOptions);
    // Offers the standard to the drag; false without a spectrum.
    bool StartStandardDrag(uint16_t& rxOptions);
    void EndDrag();

    // The reference and judgment labels, drawn shifted by rxOffset.
    void DrawLabels(OutputDevice& rxDevice, const Point& rxOffset) override;

    MyWindowTITEL& GetTitlePane() { return amTitle; }
    MyWindowREFERENZ& GetReferencePane() { return amReference; }
    MyWindowSAMPLES& GetSamplesPane() { return amSamples; }
    MyWindowOK& GetJudgmentPane() { return amJudgment; }
    MyWindowSAMPLE_NR& GetNumberPane() { return amNumbers; }
    MyWindowAuditrix& GetAuditPane() { return amAudit; }
    FixedText& GetSettingsLine() { return amSettingsLine; }
    ListBox& GetDensityFilterList() { return amFilterList; }

private:
    String BuildHead(const Serie& rxSerie) const;
    void SetSettingsLine();
    void SetCaption();
    void BindPanes();
    void SelectDensityFilterEntry();
    long DensityFilterSelected(void*);
    bool OffersDrag(const TPtMesswert& rxValue, uint16_t& rxOptions);

    TextSegment amTexts;
    TextSegment amStrengthTexts;
    int amMargin = 5;
    int amIndent = 3;
    MyWindowTITEL amTitle;
    MyWindowREFERENZ amReference;
    MyWindowSAMPLES amSamples;
    MyWindowOK amJudgment;
    MyWindowSAMPLE_NR amNumbers;
    MyWindowAuditrix amAudit;
    ScrollBar amScrollBar;
    FixedText amSettingsLine;
    GenericBalloonTextListBox<ListBox> amFilterList;
};

// The nine kinds: a display id (the number that job settings and window
// records store) and a value type each.
template <uint32_t Id, int ValueType>
class TableKind : public TableWin
{
public:
    static constexpr uint32_t DisplayID = Id;
    TableKind(WorkWindow* pxParent, MDIApplication* pxApplication, const String& rxTitle,
              boost::shared_ptr<OpenWindow> rxRecord)
        : TableWin(pxParent, pxApplication, Id, rxTitle, ValueType, std::move(rxRecord))
    {
    }
};
using LabTable = TableKind<16, VT_LAB>;
using LChTable = TableKind<17, VT_LCH>;
using LabChTable = TableKind<18, VT_LABCH>;
using LABqvTable = TableKind<19, VT_LABQV>;
using LCHqvTable = TableKind<20, VT_LCHQV>;
using LabEqualStrengthTable = TableKind<24, VT_EQUAL_STRENGTH>;
using MetamerieTable = TableKind<25, VT_METAMERISM>;
using DyeStrengthTable = TableKind<26, VT_DYE_STRENGTH>;
using DensityTable = TableKind<27, VT_DENSITY>;
