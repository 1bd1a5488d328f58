/*
 * Edits a tolerance in up to six pairs of label and field, whose meaning depends on the formula
 * chosen in the list. amValues keeps a row of values per mode; UpdateControls saves the fields
 * into the row shown last and then loads the row of amMode, which is why amShownMode and
 * amShownChannel are kept apart from the current ones. A mode change runs through CheckInput,
 * StoreFields and UpdateControls. GetData reads the fields without checking them, so CheckInput
 * belongs before it. In mode 7 an empty title reduces the view to one density channel.
 */
#include "dialogs/TolSetVisual.h"

#include "platform/base/Boxes.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/NumericField.h"
#include "platform/gui/Resource.h"
#include "platform/instrument/Toleranz.h"
#include "views/base/DisplayConstants.h"

#include <cmath>
#include <vector>

namespace
{
constexpr uint32_t cgListId = 821;
constexpr uint32_t cgFirstLabelId = 822;
constexpr uint32_t cgColonId = 834;
constexpr uint32_t cgCheckFactorLabelId = 836;
constexpr uint32_t cgCheckFactorFieldId = 837;
constexpr uint32_t cgGroupBoxId = 820;
// Separator 1 stands this much right of separator 0.
constexpr long cgColumn = 50;
// Pair 3 below pair 0.
constexpr long cgRow = 40;
constexpr long cgClosedListHeight = 22;
// A value field takes 0.00 to 99.99.
constexpr long cgMaxHundredths = 9999;

const ControlResource* Entry(const char* pxKind, uint32_t axId)
{
    // The layout is loaded at the first call and shared by all later ones. The result is null when
    // the layout or the entry is not found, which the callers have to test.
    static const boost::shared_ptr<const DialogResource> clLayout = Resource::Load(ResId(TolSetVisual::RESOURCE_ID));
    return clLayout ? clLayout->Find(pxKind, axId) : nullptr;
}

Point ResourcePos(const char* pxKind, uint32_t axId)
{
    const ControlResource* plEntry = Entry(pxKind, axId);
    return plEntry ? plEntry->amPos : Point();
}

// The caller owns the control. Without a resource entry it is still created, with style 0, so the
// member pointers are set in either case.
template <class T>
T* Build(Window* pxParent, const char* pxKind, uint32_t axId)
{
    const ControlResource* plEntry = Entry(pxKind, axId);
    T* plControl = new T(pxParent, plEntry ? plEntry->amStyle : 0);
    if (plEntry)
        guiqt::ApplyControlResource(*plControl, *plEntry);
    return plControl;
}

long ToHundredths(float axValue)
{
    // Rounds to the nearest hundredth, since a float is often slightly off: 0.29f times 100 is
    // about 28.9999992, which plain truncation would turn into 28 and this turns into 29.
    return long(std::floor(double(axValue) * 100.0 + 0.5));
}

// The labels of the pairs a mode shows, in pair order.
struct ModeView
{
    // Entries left out of an initializer are null, and ShowsPair takes a null label as a pair to
    // hide.
    std::array<const char*, 6> amLabels;
    int amColons; // 0 none, 1 separator 0, 2 both
    // True puts pair 3 to the right of pair 2, as a fourth value; false puts it below pair 0,
    // whose negative side it then holds in the modes with six labels.
    bool amPair3Right;
};

ModeView ViewOf(uint16_t axMode)
{
    switch (axMode)
    {
    case 0: return {{"dE*"}, 0, false};
    case 1: return {{"dL*", "da*", "db*", "-dL*", "-da*", "-db*"}, 0, false};
    case 2: return {{"dE"}, 0, false};
    case 3: return {{"dE", "l", "c"}, 1, false};
    case 4: return {{"dL", "da", "db", "-dL", "-da", "-db"}, 0, false};
    case 5: return {{"dE"}, 0, false};
    case 6:
    case 10: return {{"dE*", "kL", "kC", "kH"}, 2, true};
    case 7: return {{"dDb", "dDc", "dDm", "dDy"}, 0, true};
    case 8: return {{"dL", "dC", "dH", "-dL", "-dC", "-dH"}, 0, false};
    case 9: return {{"dLqv", "dCqv", "dHqv", "-dLqv", "-dCqv", "-dHqv"}, 0, false};
    default: return {{"dE*"}, 0, false};
    }
}

constexpr const char* cgChannelLabels[4] = {"dDb", "dDc", "dDm", "dDy"};
} // namespace

TolSetVisual::TolSetVisual(Window* pxParent, Config* pxConfig, const String& rxTitle, const Point& rxPos,
                           bool axShowCheckFactor)
    : TolSet(pxConfig), amText(String("TolSetVisual")), amEntryCIEdLCH(amText[1]), amEntryQVdLCH(amText[2]),
      amModeList(pxParent, WB_DROPDOWN), amTitle(rxTitle)
{
    BuildControls(rxPos, axShowCheckFactor);
}

TolSetVisual::TolSetVisual(Window* pxParent, Config* pxConfig, const Toleranz& rxTolerance, const String& rxTitle,
                           float axCheckFactor, const Point& rxPos, bool axShowCheckFactor)
    : TolSet(pxConfig, rxTolerance, axCheckFactor), amText(String("TolSetVisual")), amEntryCIEdLCH(amText[1]),
      amEntryQVdLCH(amText[2]), amModeList(pxParent, WB_DROPDOWN), amTitle(rxTitle)
{
    BuildControls(rxPos, axShowCheckFactor);
}

// The controls made by Build belong to this object; the list box is a member and is destroyed with
// it.
TolSetVisual::~TolSetVisual()
{
    for (FixedText* plLabel : pmLabels)
        delete plLabel;
    for (NumericField* plField : pmFields)
        delete plField;
    for (FixedText* plColon : pmColon)
        delete plColon;
    delete pmCheckFactorLabel;
    delete pmCheckFactorField;
    delete pmGroupBox;
}

void TolSetVisual::BuildControls(const Point& rxPos, bool axShowCheckFactor)
{
    amDensityChannel = 0;
    if (const ControlResource* plEntry = Entry("ListBox", cgListId))
    {
        // The resource's height is the opened list's; closed it is one line.
        guiqt::ApplyControlResource(amModeList, *plEntry);
        amModeList.SetSizePixel(Size(plEntry->amSize.Width(), cgClosedListHeight));
    }
    Window* plParent = amModeList.GetParent();
    // Every keystroke stays; CheckInput refuses what is no value of the range.
    auto alSetUpField = [](NumericField& rxField) {
        // The fields count in hundredths: with two decimal digits the value 250 reads 2.50, hence
        // the conversions by 100 wherever a field is read or set.
        rxField.SetDecimalDigits(2);
        rxField.SetMin(0);
        rxField.SetMax(cgMaxHundredths);
        rxField.SetLast(cgMaxHundredths);
        rxField.SetStrictFormat(false);
    };
    for (uint32_t i = 0; i < 6; ++i)
    {
        // Label and field ids alternate: pair 0 has 822 and 823, pair 5 has 832 and 833.
        pmLabels[i] = Build<FixedText>(plParent, "FixedText", cgFirstLabelId + 2 * i);
        pmFields[i] = Build<NumericField>(plParent, "NumericField", cgFirstLabelId + 2 * i + 1);
        alSetUpField(*pmFields[i]);
    }
    for (FixedText*& rlColon : pmColon)
    {
        // Both colons come from the same resource entry; SetPosPixel moves the second one a column
        // to the right.
        rlColon = Build<FixedText>(plParent, "FixedText", cgColonId);
        rlColon->SetText(String(":"));
    }
    pmCheckFactorLabel = Build<FixedText>(plParent, "FixedText", cgCheckFactorLabelId);
    pmCheckFactorField = Build<NumericField>(plParent, "NumericField", cgCheckFactorFieldId);
    alSetUpField(*pmCheckFactorField);
    pmGroupBox = Build<GroupBox>(plParent, "GroupBox", cgGroupBoxId);
    // This needs all controls built and must come before UpdateControls, which places pair 3
    // relative to pairs 0 and 2.
    SetPosPixel(rxPos);
    amShowCheckFactor = axShowCheckFactor;
    using namespace ToleranceFormulaLabels;
    // The order here must agree with the table in SelectModeEntry, and the texts with those
    // GetSelectedMode compares.
    for (const String& rlEntry : {cgCielabDE, cgCielabDLab, amEntryCIEdLCH, cgFmciiDE, cgCmcDE, cgLabqvDLab,
                                  cgLabqvDE, amEntryQVdLCH, cgDE94, cgDE2000, cgDD})
        amModeList.InsertEntry(rlEntry);
    pmCheckFactorLabel->SetText(amText[0]);
    pmCheckFactorField->SetValue(ToHundredths(amCheckFactor));
    pmGroupBox->SetText(amTitle);
    amModeList.SetSelectHdl(Link(this, &TolSetVisual::SelectModeHdl));
    for (NumericField* plField : pmFields)
        plField->SetModifyHdl(Link(this, &TolSetVisual::ModifyHdl));
    // The group box stays below the controls it frames.
    pmGroupBox->ToTop();
    for (Window* plControl : AllControls())
        if (plControl != pmGroupBox)
            plControl->ToTop();
    UpdateControls();
}

// The check factor field is not among these, so Hide and SetEnabled handle it separately. The cast
// is needed because the list box is a const member inside this const method.
std::array<Window*, 17> TolSetVisual::AllControls() const
{
    return {pmGroupBox,  const_cast<ListBox*>(&amModeList),
            pmLabels[0], pmLabels[1], pmLabels[2], pmLabels[3], pmLabels[4], pmLabels[5],
            pmFields[0], pmFields[1], pmFields[2], pmFields[3], pmFields[4], pmFields[5],
            pmColon[0],  pmColon[1],  pmCheckFactorLabel};
}

bool TolSetVisual::ShowsOneChannel() const
{
    return amMode == 7 && amTitle.IsEmpty();
}

void TolSetVisual::SetData(const Toleranz& rxTolerance, float axCheckFactor)
{
    // The new tolerance replaces what the fields show.
    amShownMode = -1;
    TolSet::SetData(rxTolerance, axCheckFactor);
    // Entry 4 of the density row carries the value of the single channel across the interface: it
    // is copied to the current channel here, and GetData fills it from field 0.
    if (amMode == 7 && amDensityChannel >= 0 && amDensityChannel < 4)
        amValues[7][amDensityChannel] = amValues[7][4];
    UpdateControls();
}

void TolSetVisual::StoreFields(uint16_t axMode)
{
    // This suits callers whose fields show the current channel; UpdateControls passes the channel
    // shown last, because the current one may already have changed.
    StoreFields(axMode, amDensityChannel);
}

void TolSetVisual::StoreFields(uint16_t axMode, int axChannel)
{
    // A mode beyond the table has no row, so nothing is stored.
    if (axMode >= NrOfModes)
        return;
    if (axMode == 7 && amTitle.IsEmpty())
    {
        // Field 0 may stand for channel 2, say, so storing all six fields by position would
        // overwrite other channels.
        if (axChannel >= 0 && axChannel < 4)
            amValues[7][axChannel] = float(pmFields[0]->GetValue()) / 100.0f;
        return;
    }
    // Hidden fields are stored too; this keeps their values because UpdateControls loads every
    // field from the row.
    for (int i = 0; i < 6; ++i)
        amValues[axMode][i] = float(pmFields[i]->GetValue()) / 100.0f;
}

void TolSetVisual::GetData(Toleranz& rxTolerance, float& rxCheckFactor)
{
    // The mode has to be settled first, since ShowsOneChannel and the row to store into depend on
    // it.
    amMode = GetSelectedMode();
    if (ShowsOneChannel())
        amValues[7][4] = float(pmFields[0]->GetValue()) / 100.0f;
    StoreFields(amMode);
    amCheckFactor = float(pmCheckFactorField->GetValue()) / 100.0f;
    TolSet::GetData(rxTolerance, rxCheckFactor);
}

void TolSetVisual::UpdateControls()
{
    // What was typed into the fields survives a redraw.
    if (amShownMode >= 0)
        StoreFields(uint16_t(amShownMode), amShownChannel);
    // For a mode outside the table the fields are loaded from row 0, so row 0 is also noted as the
    // one to save into next time.
    amShownMode = amMode < NrOfModes ? amMode : 0;
    amShownChannel = amDensityChannel;
    pmGroupBox->SetVisible(!amTitle.IsEmpty());
    amModeList.Show();
    SelectModeEntry(uint16_t(amShownMode));
    for (int i = 0; i < 6; ++i)
    {
        pmLabels[i]->Hide();
        pmFields[i]->Hide();
        // Every field holds its row entry, shown or not.
        pmFields[i]->SetValue(ToHundredths(amValues[amMode < NrOfModes ? amMode : 0][i]));
    }
    for (FixedText* plColon : pmColon)
        plColon->Hide();
    const ModeView alView = ViewOf(amMode);
    // Pair 3 is placed from where its neighbour stands now. With label 0 at (10, 20) label 3 goes
    // to (10, 60); with label 2 at (110, 20) and the right-hand layout it goes to (160, 20).
    if (alView.amPair3Right)
    {
        pmLabels[3]->SetPosPixel(pmLabels[2]->GetPosPixel() + Point(cgColumn, 0));
        pmFields[3]->SetPosPixel(pmFields[2]->GetPosPixel() + Point(cgColumn, 0));
    }
    else
    {
        pmLabels[3]->SetPosPixel(pmLabels[0]->GetPosPixel() + Point(0, cgRow));
        pmFields[3]->SetPosPixel(pmFields[0]->GetPosPixel() + Point(0, cgRow));
    }
    for (int i = 0; i < 6; ++i)
    {
        if (!ShowsPair(amMode, i))
            continue;
        pmLabels[i]->SetText(String(alView.amLabels[i]));
        pmLabels[i]->Show();
        pmFields[i]->Show();
    }
    // The loop above put entry 0 into field 0; here the channel's own label and value replace it.
    // Channel 2 gives "dDm" and entry 2, a channel outside 0 to 3 falls back to 0.
    if (ShowsOneChannel())
    {
        const int alChannel = amDensityChannel >= 0 && amDensityChannel < 4 ? amDensityChannel : 0;
        pmLabels[0]->SetText(String(cgChannelLabels[alChannel]));
        pmFields[0]->SetValue(ToHundredths(amValues[7][alChannel]));
    }
    for (int i = 0; i < alView.amColons; ++i)
        pmColon[i]->Show();
    pmCheckFactorLabel->SetVisible(amShowCheckFactor);
    pmCheckFactorField->SetVisible(amShowCheckFactor);
    // In modes 6, 7 and 10 pair 3 is a value of its own and not the negative side of pair 0, so
    // coupling does not apply.
    if (amMode != 6 && amMode != 7 && amMode != 10)
        for (int i = 0; i < 3; ++i)
            Couple(i);
}

void TolSetVisual::SelectModeEntry(uint16_t axMode)
{
    // The entry of the mode by its text.
    static constexpr uint16_t clEntryOfMode[NrOfModes] = {0, 1, 3, 4, 5, 6, 8, 10, 2, 7, 9};
    // The table gives the list position of a mode: mode 8 has position 2, the third entry
    // inserted. A mode outside the table selects the first entry.
    amModeList.SelectEntry(amModeList.GetEntry(clEntryOfMode[axMode < NrOfModes ? axMode : 0]));
}

bool TolSetVisual::ShowsPair(uint16_t axMode, int axPair) const
{
    return ViewOf(axMode).amLabels[size_t(axPair)] && !(ShowsOneChannel() && axPair > 0);
}

bool TolSetVisual::CheckInput()
{
    std::vector<NumericField*> alShown;
    // The list may already show a newly picked mode while the fields still belong to the old one,
    // so the mode shown last decides which fields count.
    const uint16_t alShownMode = uint16_t(amShownMode < 0 ? amMode : amShownMode);
    for (int i = 0; i < 6; ++i)
        if (ShowsPair(alShownMode, i))
            alShown.push_back(pmFields[i]);
    if (amShowCheckFactor)
        alShown.push_back(pmCheckFactorField);
    // The check stops at the first field without a valid value, and selects its whole text so that
    // typing replaces it.
    for (NumericField* plField : alShown)
        if (!plField->HoldsValue())
        {
            ErrorBox(amModeList.GetParent(), WB_OK, amText[3] + String("\n\n") + amText[4]).Execute();
            plField->GrabFocus();
            plField->SetSelection(Selection(0, long(plField->GetText().Len())));
            return false;
        }
    return true;
}

void TolSetVisual::Couple(int axPair)
{
    // Pairs i and i + 3 are the two sides of one limit. Equal values, such as 1.00 for both dL*
    // and -dL*, couple them, and ModifyHdl then lets the second follow the first.
    amCoupled[axPair] = pmFields[axPair]->GetValue() == pmFields[axPair + 3]->GetValue();
}

void TolSetVisual::SetPosPixel(const Point& rxPos)
{
    // Without a title the frame is hidden and the list box itself lands on rxPos: with the list at
    // (10, 15) in the layout and rxPos (100, 50), everything shifts by (90, 35). With a title
    // rxPos is the origin of the whole layout.
    const Point alOffset = amTitle.IsEmpty() ? rxPos - ResourcePos("ListBox", cgListId) : rxPos;
    pmGroupBox->SetPosPixel(ResourcePos("GroupBox", cgGroupBoxId) + alOffset);
    amModeList.SetPosPixel(ResourcePos("ListBox", cgListId) + alOffset);
    for (uint32_t i = 0; i < 6; ++i)
    {
        pmLabels[i]->SetPosPixel(ResourcePos("FixedText", cgFirstLabelId + 2 * i) + alOffset);
        pmFields[i]->SetPosPixel(ResourcePos("NumericField", cgFirstLabelId + 2 * i + 1) + alOffset);
    }
    pmColon[0]->SetPosPixel(ResourcePos("FixedText", cgColonId) + alOffset);
    pmColon[1]->SetPosPixel(ResourcePos("FixedText", cgColonId) + alOffset + Point(cgColumn, 0));
    pmCheckFactorLabel->SetPosPixel(ResourcePos("FixedText", cgCheckFactorLabelId) + alOffset);
    pmCheckFactorField->SetPosPixel(ResourcePos("NumericField", cgCheckFactorFieldId) + alOffset);
}

void TolSetVisual::SetGroupBoxWidth(long axWidth)
{
    pmGroupBox->SetSizePixel(Size(axWidth, pmGroupBox->GetSizePixel().Height()));
}

void TolSetVisual::SetDensityChannel(int axChannel)
{
    // UpdateControls still saves the typed value under the old channel, which it remembers in
    // amShownChannel, before it loads the new one.
    amDensityChannel = axChannel;
    UpdateControls();
}

void TolSetVisual::Hide()
{
    for (Window* plControl : AllControls())
        plControl->Hide();
    pmCheckFactorField->Hide();
}

void TolSetVisual::EnableInput(bool axEnable)
{
    // Enabling goes to all controls, while disabling input leaves the labels and the frame as they
    // are; SetEnabled(false) disables those too.
    if (axEnable)
    {
        SetEnabled(true);
        return;
    }
    amModeList.Disable();
    for (NumericField* plField : pmFields)
        plField->Disable();
    pmCheckFactorField->Disable();
}

void TolSetVisual::SetEnabled(bool axEnable)
{
    for (Window* plControl : AllControls())
        axEnable ? plControl->Enable() : plControl->Disable();
    axEnable ? pmCheckFactorField->Enable() : pmCheckFactorField->Disable();
}

// The previous link is returned so that the caller can put it back. While a link is set, ModifyHdl
// leaves the coupling of the pairs to it.
Link TolSetVisual::ChangeModifyHdl(const Link& rxLink)
{
    Link alPrevious = amChangeHdl;
    amChangeHdl = rxLink;
    return alPrevious;
}

long TolSetVisual::SelectModeHdl(void*)
{
    // What the fields hold goes into the mode being left, or the mode stays.
    if (!CheckInput())
    {
        // The list has already moved to the new entry, so it is set back to the mode that still
        // holds; the change link is not called.
        SelectModeEntry(amMode);
        return 0;
    }
    // This must run before amMode is replaced, or the old formula's numbers would land in the new
    // formula's row.
    StoreFields(amMode);
    amMode = GetSelectedMode();
    UpdateControls();
    // The link gets this object here but the edited field in ModifyHdl, so a handler can tell a
    // mode change from typing.
    if (amChangeHdl.IsSet())
        amChangeHdl.Call(this);
    return 0;
}

long TolSetVisual::ModifyHdl(void* pxField)
{
    if (amChangeHdl.IsSet())
    {
        amChangeHdl.Call(pxField);
        return 0;
    }
    if (amMode == 6 || amMode == 7 || amMode == 10)
        return 0;
    for (int i = 0; i < 3; ++i)
    {
        // With both sides at 1.00, typing 1.50 into dL* also puts it into -dL*. Typing 2.00 into
        // -dL* ends the coupling, and making the two equal again from that side restores it. The
        // text is copied, not the value, so half-typed input looks the same in both.
        if (pxField == pmFields[i] && amCoupled[i])
            pmFields[i + 3]->SetText(pmFields[i]->GetText());
        else if (pxField == pmFields[i + 3])
            Couple(i);
    }
    return 0;
}

// The mode is found by the entry's text, so the list texts must differ from one another; no
// selection or an unknown text gives mode 0.
uint16_t TolSetVisual::GetSelectedMode() const
{
    if (amModeList.GetSelectEntryCount() == 0)
        return 0;
    const String alText = amModeList.GetSelectEntry(0);
    using namespace ToleranceFormulaLabels;
    const std::pair<const String*, uint16_t> clModes[] = {
        {&cgCielabDE, 0},     {&cgCielabDLab, 1}, {&amEntryCIEdLCH, 8}, {&cgFmciiDE, 2}, {&cgCmcDE, 3}, {&cgLabqvDLab, 4},
        {&cgLabqvDE, 5},      {&amEntryQVdLCH, 9}, {&cgDE94, 6},        {&cgDE2000, 10}, {&cgDD, 7},
    };
    for (const auto& [plText, alMode] : clModes)
        if (alText == *plText)
            return alMode;
    return 0;
}
