/*
 * Edits a measured value through amTempMesswert: edit fills it, runs the dialog and copies it back
 * on OK. Measuring and HueRelay replace that copy and end in Refresh, which redraws patch, fields
 * and text and drops typed numbers. Typing leaves the copy alone: LabModifyHdl only previews, and
 * CheckOK turns the numbers into the new copy. amLabTyped tells whether the fields or the copy
 * count at the moment.
 */
#include "platform/objui/EditMesswert.h"

#include "platform/base/Boxes.h"
#include "platform/colour/CMetry.h"
#include "platform/instrument/SPMLib.h"
#include "platform/objui/HueRelay.h"
#include "platform/util/StringHelpers.h"
#include "platform/util/TextSegment.h"

#include <cmath>

namespace
{
constexpr long cgButtonWidth = 120;
constexpr long cgButtonHeight = 24;
constexpr unsigned cgObjectTypes = 41;
// The L*a*b* row: a label above each field, the line of their origin below.
constexpr long cgLabFieldWidth = 64;
constexpr long cgLabGap = 8;
constexpr long cgValueLabelHeight = 16;
constexpr long cgValueFieldHeight = 22;
// Three fields, the two gaps between them and 30 more: 3 * 64 + 2 * 8 + 30 = 238 pixels.
constexpr long cgValueTextWidth = 3 * cgLabFieldWidth + 2 * cgLabGap + 30;
// In hundredths: L* 0 to 100, a* and b* -150 to 150.
constexpr long cgLabMin[3] = {0, -15000, -15000};
constexpr long cgLabMax[3] = {10000, 15000, 15000};
constexpr const char* cgLabNames[3] = {"L*", "a*", "b*"};

// Texts of the segment "ObjectIdEditor" beyond the base's: 7 and 8 the
// refusal, 9 to 11 where the values come from.
enum : int
{
    cgRangeText = 7,
    cgCorrectText = 8,
    cgFromSpectrumText = 9,
    cgLabValuesText = 10,
    cgNoValueText = 11
};

String EditorText(int axIndex) { return TextSegment(String("ObjectIdEditor"))[axIndex]; }

// Where the values shown come from, and their condition.
String OriginText(bool axFromSpectrum, const MeasuringCondition& rxCondition)
{
    String alText = EditorText(axFromSpectrum ? cgFromSpectrumText : cgLabValuesText);
    StringHelpers::Replace(alText, String("%CONDITIONS%"), EditMesswert::ConditionText(rxCondition));
    return alText;
}

// Gives the whole number a field with two decimals works in: 52.346 becomes 5235. It rounds
// because a float can lie just below its decimal: 0.29 times 100 is 28.99..., which a plain cast
// would cut to 28.
long Hundredths(float axValue) { return std::lround(double(axValue) * 100.0); }
} // namespace

// Lays the controls out from the base's placeholder down: the patch with two buttons to its right,
// the value row, then the button bar. The labels and fields are made in the body, so ShowValues,
// which writes into them, can only follow the loop.
EditMesswert::EditMesswert(Window* pxParent, const String& rxTitle, const HelpIndex& rxHelp, bool)
    : ObjectIdEditor(pxParent, rxTitle, rxHelp), amPatch(this), amMeasureButton(this), amHueRelayButton(this),
      amSmallButton(this), amValueText(this)
{
    const TextSegment alTexts(String("ObjectIdEditor"));
    const Point alFree = GetPlaceholder().GetPosPixel();
    amPatch.SetPosPixel(alFree);
    amPatch.Show();
    const long alButtonX = alFree.X() + FarbmusterControl::PATCH_SIZE + 10;
    amMeasureButton.SetPosSizePixel(Point(alButtonX, alFree.Y()), Size(cgButtonWidth, cgButtonHeight));
    amMeasureButton.SetText(alTexts[3]);
    amMeasureButton.SetClickHdl(Link(this, &EditMesswert::MessenClickHdlLink));
    amMeasureButton.Show();
    amHueRelayButton.SetPosSizePixel(Point(alButtonX, alFree.Y() + cgButtonHeight + 4),
                                     Size(cgButtonWidth, cgButtonHeight));
    amHueRelayButton.SetText(alTexts[4]);
    amHueRelayButton.SetClickHdl(Link(this, &EditMesswert::HueRelayClickHdlLink));
    amHueRelayButton.Show();
    amSmallButton.Hide();
    for (size_t i = 0; i < 3; ++i)
    {
        pmLabLabels[i] = std::make_unique<FixedText>(this);
        pmLabLabels[i]->SetText(String(cgLabNames[i]));
        pmLabLabels[i]->Show();
        pmLabFields[i] = std::make_unique<NumericField>(this, WB_RIGHT);
        pmLabFields[i]->SetDecimalDigits(2);
        pmLabFields[i]->SetMin(cgLabMin[i]);
        pmLabFields[i]->SetMax(cgLabMax[i]);
        pmLabFields[i]->SetModifyHdl(Link(this, &EditMesswert::LabModifyHdl));
        pmLabFields[i]->Show();
    }
    amValueText.Show();
    const long alBottom =
        PlaceValueFields(Point(alFree.X(), alFree.Y() + FarbmusterControl::PATCH_SIZE + 6));
    const Size alSize = GetOutputSizePixel();
    // The window grows by what was placed below alFree plus a margin of 12: the patch, 6, the 76
    // of PlaceValueFields and 12, so PATCH_SIZE + 94. The button bar is placed after this, when
    // the height is final.
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + alBottom - alFree.Y() + 12));
    GetButtonBar().PlaceBottom();
    GetButtonBar().Align();
    ShowValues();
}

EditMesswert::~EditMesswert() = default;

// Refresh before RunDialog also clears amLabTyped, so numbers typed in an earlier, cancelled run
// cannot count in this one. Both buttons are enabled or disabled once here, before the dialog
// opens.
bool EditMesswert::edit(TPtMesswert& rxValue)
{
    amTempMesswert = rxValue;
    GetNameField().SetText(rxValue.GetBezeichnung());
    GetInfoField().SetText(rxValue.GetZusatzInfo());
    HueRelay::Instance().IsConfigured() ? amHueRelayButton.Enable() : amHueRelayButton.Disable();
    SPMLib::Instance() ? amMeasureButton.Enable() : amMeasureButton.Disable();
    Refresh();
    if (!RunDialog())
        return false;
    // The value keeps its ids; the rest is the temporary value's.
    rxValue = amTempMesswert;
    // The two texts are set after the assignment, which would otherwise leave those of the
    // temporary copy, not what the user entered.
    rxValue.SetBezeichnung(GetNameField().GetText());
    rxValue.SetZusatzInfo(GetInfoField().GetText());
    return true;
}

long EditMesswert::AccelHdl(void*)
{
    return 0;
}

bool EditMesswert::IsConditionFree() const
{
    return true;
}

// The links need a fixed member; this one passes the click to the virtual MessenClickHdl, so an
// override in a derived editor is reached.
long EditMesswert::MessenClickHdlLink(void* pxButton)
{
    return MessenClickHdl(pxButton);
}

long EditMesswert::MessenClickHdl(void*)
{
    SPMLib* plLib = SPMLib::Instance();
    if (!plLib)
        return 0;
    // Measures into a second copy, so a failed measurement cannot leave amTempMesswert half
    // changed.
    TPtMesswert alMeasured = amTempMesswert;
    if (!plLib->Measure(this, alMeasured, GetMeasuringCondition()))
        return 0; // the instrument library has told why
    amTempMesswert = alMeasured;
    Refresh();
    return 1;
}

// Asks HueRelay for each kind in the set, in rising order, until one yields a measured value. An
// empty answer or an object of another class makes the cast null, and the search goes on. Answers
// 1 when a value was taken, else 0.
long EditMesswert::HueRelayClickHdl(void*)
{
    const FlagSet alKinds = GetHueRelayFlags();
    for (unsigned alKind = 0; alKind < alKinds.GetSize(); ++alKind)
    {
        if (!(alKinds & alKind))
            continue;
        const boost::shared_ptr<objectId> plObject = HueRelay::Instance().GetObject(int(alKind));
        if (const TPtMesswert* plValue = dynamic_cast<const TPtMesswert*>(plObject.get()))
        {
            ApplyMeasurementValue(*plValue);
            return 1;
        }
    }
    return 0;
}

FlagSet EditMesswert::GetHueRelayFlags() const
{
    return FlagSet(TPtMesswert::MeasuredValueType, cgObjectTypes);
}

// Replaces the whole copy, but not the texts in the name and info fields; edit takes those from
// the fields on OK.
void EditMesswert::ApplyMeasurementValue(const TPtMesswert& rxValue)
{
    amTempMesswert = rxValue;
    Refresh();
}

MeasuringCondition EditMesswert::GetMeasuringCondition() const
{
    return CMetry::Instance().GetMeasuringConditions();
}

void EditMesswert::Refresh()
{
    if (amTempMesswert.IsValid())
    {
        amPatch.SetMeasuringCondition(GetMeasuringCondition());
        amPatch.SetMeasurement(amTempMesswert);
    }
    else
        amPatch.ClearMeasurement();
    amLabTyped = false;
    ShowValues();
}

// Typed numbers stay in their fields, as ShowValues would overwrite them with the copy's.
// TypedValue reads the condition afresh, so on OK they belong to the new one.
void EditMesswert::UpdateMeasuringCondition()
{
    amPatch.SetMeasuringCondition(GetMeasuringCondition());
    if (!amLabTyped)
        ShowValues();
}

// With the corner at X 10 the columns start at 10, 82 and 154, a step of 64 + 8. Below the
// corner's Y the fields start at 18, the text at 44, and the bottom is at 76.
long EditMesswert::PlaceValueFields(const Point& rxTopLeft)
{
    const long alFieldTop = rxTopLeft.Y() + cgValueLabelHeight + 2;
    for (size_t i = 0; i < 3; ++i)
    {
        const long alX = rxTopLeft.X() + long(i) * (cgLabFieldWidth + cgLabGap);
        pmLabLabels[i]->SetPosSizePixel(Point(alX, rxTopLeft.Y()), Size(cgLabFieldWidth, cgValueLabelHeight));
        pmLabFields[i]->SetPosSizePixel(Point(alX, alFieldTop), Size(cgLabFieldWidth, cgValueFieldHeight));
    }
    // Two lines: a long condition or the hint without a value wraps.
    const long alTextTop = alFieldTop + cgValueFieldHeight + 4;
    amValueText.SetPosSizePixel(Point(rxTopLeft.X(), alTextTop), Size(cgValueTextWidth, 2 * cgValueLabelHeight));
    return alTextTop + 2 * cgValueLabelHeight;
}

void EditMesswert::ShowValues()
{
    if (!amTempMesswert.IsValid())
    {
        // Blank fields, not zeros: 0 is a proper value of all three.
        for (const auto& rlField : pmLabFields)
            rlField->SetText(String());
        amValueText.SetText(EditorText(cgNoValueText));
        return;
    }
    // A spectrum gives its values under the editor's condition, L*a*b*
    // values are their own condition's.
    const MeasuringCondition alCondition =
        amTempMesswert.IsSpectrum() ? GetMeasuringCondition() : amTempMesswert.GetMeasuringCondition();
    LABVector alLab;
    amTempMesswert.GetLab(alLab, alCondition);
    for (size_t i = 0; i < 3; ++i)
        pmLabFields[i]->SetValue(Hundredths(alLab[int(i)]));
    amValueText.SetText(OriginText(amTempMesswert.IsSpectrum(), alCondition));
}

// Starts from the temporary copy, so what the calls below do not replace is kept. On a refusal
// rxValue is untouched and rxRefused is the index of the first bad field; on success rxRefused is
// not set.
bool EditMesswert::TypedValue(TPtMesswert& rxValue, int& rxRefused) const
{
    float alLab[3] = {};
    for (size_t i = 0; i < 3; ++i)
    {
        if (!pmLabFields[i]->HoldsValue())
        {
            rxRefused = int(i);
            return false;
        }
        alLab[i] = float(pmLabFields[i]->GetValue()) / 100.0F;
    }
    const MeasuringCondition alCondition = GetMeasuringCondition();
    rxValue = amTempMesswert;
    // The old values must go before SetLab: a spectrum left in place would make the value count as
    // measured from it.
    rxValue.ClearValues();
    rxValue.SetMeasuringCondition(alCondition);
    rxValue.SetLab(LABVector(alLab[0], alLab[1], alLab[2], alCondition));
    // Typed, not measured: no instrument vouches for them.
    rxValue.SetInstrumentInfo(InstrumentInfo());
    rxValue.SetAuditrixStatus(AuditrixStatus0);
    return true;
}

long EditMesswert::LabModifyHdl(void*)
{
    // Set before the check, so that an unfinished entry counts as typed too: CheckOK then refuses
    // it instead of quietly keeping the old value. Until the entry is complete, patch and line
    // stay as they were.
    amLabTyped = true;
    TPtMesswert alTyped;
    int alRefused = 0;
    if (!TypedValue(alTyped, alRefused))
        return 0;
    // The patch and the line show what OK will keep.
    amPatch.SetMeasuringCondition(alTyped.GetMeasuringCondition());
    amPatch.SetMeasurement(alTyped);
    amValueText.SetText(OriginText(false, alTyped.GetMeasuringCondition()));
    return 0;
}

bool EditMesswert::CheckOK()
{
    // Nothing typed: the copy stays as it is. Reading the fields back would round its values to
    // hundredths and lose a spectrum.
    if (!amLabTyped)
        return ObjectIdEditor::CheckOK();
    TPtMesswert alTyped;
    int alRefused = 0;
    if (!TypedValue(alTyped, alRefused))
    {
        ErrorBox(this, WB_OK, EditorText(cgRangeText) + String("\n\n") + EditorText(cgCorrectText)).Execute();
        NumericField& rlField = *pmLabFields[size_t(alRefused)];
        rlField.GrabFocus();
        // Selects the whole text, so the next key replaces the refused entry.
        rlField.SetSelection(Selection(0, long(rlField.GetText().Len())));
        return false;
    }
    amTempMesswert = alTyped;
    // The numbers are in the copy now. Should the base refuse the OK, the next try uses the copy
    // and does not convert them again.
    amLabTyped = false;
    return ObjectIdEditor::CheckOK();
}

// A value with a spectrum passes even if it holds L*a*b* values too, and so does one with neither.
// Otherwise the illuminants are compared by name, then the observers: D65/10° fits neither D50/10°
// nor D65/2°.
bool EditMesswert::FitsCondition(const TPtMesswert& rxValue, const MeasuringCondition& rxCondition)
{
    if (!rxValue.IsLab() || rxValue.IsSpectrum())
        return true;
    const MeasuringCondition& rlOwn = rxValue.GetMeasuringCondition();
    if (rlOwn.GetIllum().GetName() != rxCondition.GetIllum().GetName())
        return false;
    return rlOwn.GetObserver() == rxCondition.GetObserver();
}

String EditMesswert::ConditionText(const MeasuringCondition& rxCondition)
{
    return String(rxCondition.GetIllum().GetName()) + "/" + rxCondition.GetObserver().GetText();
}

// rxMessage is written only when the answer is false; a fitting value leaves the caller's text
// alone.
bool EditMesswert::CheckCondition(const TPtMesswert& rxValue, const MeasuringCondition& rxCondition,
                                  String& rxMessage) const
{
    if (FitsCondition(rxValue, rxCondition))
        return true;
    rxMessage = TextSegment(String("ObjectIdEditor"))[6];
    StringHelpers::Replace(rxMessage, String("%SAMPLE_CONDITIONS%"), ConditionText(rxValue.GetMeasuringCondition()));
    StringHelpers::Replace(rxMessage, String("%JOB_CONDITIONS%"), ConditionText(rxCondition));
    return false;
}
