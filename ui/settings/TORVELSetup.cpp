/*
 * A modal dialog moves values between its controls and the instrument library, the illuminant
 * settings, the user configuration and the language. The constructor builds the layout and loads
 * the mean count, the check boxes and the calibration. Execute loads the colour system and the
 * illuminants on each call, and notes the language shown. After OK it runs Store, which writes the
 * values and compares the language with that note. The library may be absent: the controls then
 * show fallbacks and Store skips its part.
 */
#include "ui/settings/TORVELSetup.h"

#include "platform/base/Boxes.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/IllumClass.h"
#include "platform/colour/THSetting.h"
#include "platform/gui/WinBits.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/ui/IlluminantListBox.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/util/Language.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/NumEditor.h"
#include "platform/util/ui/WindowPlacer.h"

#include <algorithm>
#include <array>

namespace
{
// The colour systems in the order of the list.
constexpr std::array<int, 4> cgColorSystems{SPMLib::CIELab, SPMLib::CIELCh, SPMLib::LABqv, SPMLib::LCHqv};
// Runs parallel to cgColorSystems: the position picked in the list indexes that array, so both
// must keep the same order and length.
const char* const cgColorSystemNames[] = {"CIE-Lab", "CIE-LCh", "LABqv", "LCHqv"};

constexpr WinBits cgListStyle = 0x800;
// Left-aligned: centred labels stand apart from the controls they name.
constexpr WinBits cgLabelStyle = 0;
// A closed drop-down list; it opens as long as it needs.
constexpr long cgListHeight = 22;

// Turns a library value into its list position. A value not in the table gives
// LISTBOX_ENTRY_NOTFOUND, which Execute shows as no selection.
uint16_t ColorSystemPosition(int axColorSystem)
{
    for (size_t alPos = 0; alPos < cgColorSystems.size(); ++alPos)
        if (cgColorSystems[alPos] == axColorSystem)
            return uint16_t(alPos);
    return LISTBOX_ENTRY_NOTFOUND;
}

// An empty text leaves the control's own text alone, which is why lists and editors can be placed
// without one.
void Place(Window& rxControl, const Point& rxPos, const Size& rxSize, const String& rxText = String())
{
    if (!rxText.IsEmpty())
        rxControl.SetText(rxText);
    rxControl.SetPosSizePixel(rxPos, rxSize);
    rxControl.Show();
}
} // namespace

TORVELSetup::TORVELSetup(Window* pxParent, bool axEditorOption)
    : ModalDialog(pxParent, WinBits(0x124)), RegisterTopWindow(this), amLanguage(this, cgListStyle),
      amColorSystem(this, cgListStyle), amCalibration(this, cgListStyle), amMeasureAtInstrument(this, WinBits(0)),
      amAutoAssignment(this, WinBits(0)), amBottomBar(this)
{
    // Has to exist before the check boxes are placed, because their left edge is derived from its
    // position and size.
    pmCondition = std::make_unique<SpmSetVisual>(this, UserConfig::Instance(), amTexts[18], Point(5, 20), uint8_t(1),
                                                 0L, axEditorOption);
    pmMeanCount = std::make_unique<NumEditor>(this, 3);
    pmIllum1 = std::make_unique<IlluminantListBox>(this, cgListStyle);
    pmIllum2 = std::make_unique<IlluminantListBox>(this, cgListStyle);

    SetText(amTexts[0]);
    SetOutputSizePixel(Size(640, 470));
    ChangeHelpId(83, String("General_settings.html"));
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
    Language::InitListBox(amLanguage);

    AddLabel(amTexts[4], Point(15, 190), Size(270, 20));
    Place(amColorSystem, Point(90, 215), Size(100, cgListHeight));
    for (const char* plName : cgColorSystemNames)
        amColorSystem.InsertEntry(String(plName));
    AddLabel(amTexts[5], Point(15, 260), Size(270, 20));
    AddLabel(String("M1:"), Point(50, 285), Size(35, 20));
    Place(*pmIllum1, Point(90, 285), Size(100, cgListHeight));
    AddLabel(String("M2:"), Point(50, 315), Size(70, 20));
    Place(*pmIllum2, Point(90, 315), Size(100, cgListHeight));
    AddLabel(amTexts[3], Point(15, 360), Size(255, 20));
    Place(amLanguage, Point(50, 385), Size(140, cgListHeight));
    // The boxes beside the condition editor start right of it.
    const long alBoxX = std::max(290L, pmCondition->GetPosPixel().X() + pmCondition->GetSizePixel().Width() + 5);
    // Both boxes and the label between them end at x = 620 wherever they start: from 290 a box is
    // 330 wide, from 320 it is 300. The label starts 20 further in and is 20 narrower.
    Place(amAutoAssignment, Point(alBoxX, 95), Size(620 - alBoxX, 20), amTexts[13]);
    AddLabel(amTexts[14], Point(alBoxX + 20, 115), Size(600 - alBoxX, 20));
    Place(amMeasureAtInstrument, Point(alBoxX, 140), Size(620 - alBoxX, 20), amTexts[12]);
    AddLabel(amTexts[6], Point(290, 190), Size(320, 24));
    const FixedText& rlCountLabel = AddLabel(amTexts[7], Point(290, 215), Size(105, 24));
    const Point alCountAt = rlCountLabel.GetPosPixel();
    // Follows the label's actual geometry: a label at x = 290 that is 105 wide puts the editor at
    // x = 400.
    Place(*pmMeanCount, Point(alCountAt.X() + rlCountLabel.GetSizePixel().Width() + 5, alCountAt.Y() + 2),
          Size(60, 20));
    AddLabel(amTexts[8], Point(465, 215), Size(155, 24));
    AddLabel(amTexts[15], Point(290, 260), Size(320, 20));
    Place(amCalibration, Point(395, 285), Size(215, cgListHeight));

    const Size alSize = GetOutputSizePixel();
    // Adds 50 pixels below the controls, from 470 to 520, for the button bar that Execute places
    // at the bottom.
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + 50));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &TORVELSetup::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &TORVELSetup::CancelHdl));

    pmCondition->Show();
    const SPMLib* plLib = SPMLib::Instance();
    pmMeanCount->SetRange(1.0, 100.0);
    // Without the library the count shows 1, and the boxes below stay unchecked.
    pmMeanCount->SetValue(plLib ? plLib->GetSPMMeanCount() : 1);
    pmMeanCount->SetIntegerMode(true);
    amMeasureAtInstrument.Check(plLib && plLib->GetMessenAmSPM());
    amAutoAssignment.Check(plLib && plLib->GetAutoZuordnung() != 0);
    amCalibration.Clear();
    amCalibration.InsertEntry(amTexts[16]);
    amCalibration.InsertEntry(amTexts[17]);
    const int alCalibration = plLib ? plLib->GetCalibration() : 0;
    // A calibration outside the two entries selects none, and Store then leaves the library's
    // value as it is.
    if (alCalibration >= 0 && alCalibration < int(amCalibration.GetEntryCount()))
        amCalibration.SelectEntryPos(uint16_t(alCalibration));
}

// Stands here because the editor and illuminant list types are only declared in the header, and
// unique_ptr must see them complete to delete them.
TORVELSetup::~TORVELSetup() = default;

// pmLabels owns the label. The returned reference survives later additions, since the vector moves
// the pointers and not the labels.
FixedText& TORVELSetup::AddLabel(const String& rxText, const Point& rxPos, const Size& rxSize)
{
    pmLabels.push_back(std::make_unique<FixedText>(this, cgLabelStyle));
    Place(*pmLabels.back(), rxPos, rxSize, rxText);
    return *pmLabels.back();
}

// The language position is noted before the dialog runs, because Store recognises a change by
// comparing with it. The restart flag is reset so that an earlier answer does not carry over.
bool TORVELSetup::Execute()
{
    amRestartRequested = false;
    amLanguageShown = amLanguage.GetSelectEntryPos();
    const SPMLib* plLib = SPMLib::Instance();
    const uint16_t alColorSystem = plLib ? ColorSystemPosition(plLib->GetColorSystem()) : LISTBOX_ENTRY_NOTFOUND;
    if (alColorSystem == LISTBOX_ENTRY_NOTFOUND)
        amColorSystem.SetNoSelection();
    else
        amColorSystem.SelectEntryPos(alColorSystem);
    // The first entry stands as the selection if SetSelection below changes nothing; an empty list
    // is left alone.
    for (IlluminantListBox* plList : {pmIllum1.get(), pmIllum2.get()})
        if (plList->GetEntryCount() > 0)
            plList->SelectEntryPos(0);
    pmIllum1->SetSelection(THSetting::Instance().GetIllumClass1().GetIlluminant());
    pmIllum2->SetSelection(THSetting::Instance().GetIllumClass2().GetIlluminant());
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    // CancelHdl ends the dialog with 0, OkHdl with 1, so Store is reached just for a nonzero
    // result.
    if (ModalDialog::Execute() == 0)
        return false;
    Store();
    return true;
}

void TORVELSetup::Store()
{
    WaitHandler alWait(true);
    // A list without a selection leaves its value as it is.
    THSetting& rlProperties = THSetting::Instance();
    const auto alIllum1 = pmIllum1->GetSelection();
    const auto alIllum2 = pmIllum2->GetSelection();
    // Both classes are set in one call, so a list without a selection has to pass the current
    // class back in.
    rlProperties.SetIllumClasses(alIllum1 ? IllumClass(alIllum1) : rlProperties.GetIllumClass1(),
                                 alIllum2 ? IllumClass(alIllum2) : rlProperties.GetIllumClass2());
    pmCondition->WriteDataToConfig();
    if (SPMLib* plLib = SPMLib::Instance())
    {
        const uint16_t alColorSystem = amColorSystem.GetSelectEntryPos();
        // Positions 0 to 3 index the table; any other leaves the library's colour system
        // unchanged.
        if (alColorSystem < cgColorSystems.size())
            plLib->SetColorSystem(cgColorSystems[alColorSystem]);
        plLib->SetSPMMeanCount(int(pmMeanCount->GetValue()));
        plLib->SetMessenAmSPM(amMeasureAtInstrument.IsChecked());
        plLib->SetAutoZuordnung(amAutoAssignment.IsChecked() ? 1 : 0);
        const uint16_t alCalibration = amCalibration.GetSelectEntryPos();
        if (alCalibration != LISTBOX_ENTRY_NOTFOUND)
            plLib->SetCalibration(alCalibration);
    }
    const uint16_t alLanguage = amLanguage.GetSelectEntryPos();
    // An unchanged or missing choice ends here, with amRestartRequested still false from Execute.
    if (alLanguage == amLanguageShown || alLanguage == LISTBOX_ENTRY_NOTFOUND)
        return;
    // Covers the question below, where the user has to answer; it is destroyed before alWait, in
    // reverse order of construction.
    WaitHandler alQuestion(false);
    Language* plLanguage = Language::Instance();
    // If the language cannot be set, no question is asked and no restart is requested.
    if (!plLanguage || !plLanguage->SetLanguage(alLanguage))
        return;
    // Asked in the language just chosen.
    const TextSegment alTexts(String("TORVELSetup"));
    QueryBox alBox(this, 0x1040, alTexts[10] + String("\n\n") + alTexts[11]);
    amRestartRequested = alBox.Execute() == RET_YES;
}

long TORVELSetup::OkHdl(void*)
{
    EndDialog(1);
    return 0;
}

long TORVELSetup::CancelHdl(void*)
{
    EndDialog(0);
    return 0;
}
