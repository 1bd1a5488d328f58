/*
 * A modal dialog edits four list settings, the ICC switch and the default tolerance, which has its
 * own embedded editor. One index from 0 to NrOfLists - 1 ties a row of cgKeys to its label, its
 * list and the value read for it. The constructor fills the lists and selects the stored
 * positions, then widens the window to suit the longest entry and has Resize lay the controls out.
 * OkHdl checks the tolerance before it writes through the same table, so a rejected tolerance
 * leaves the configuration untouched.
 */
#include "ui/settings/ProgrammEinstellungen.h"

#include "dialogs/TolSetVisual.h"
#include "platform/gui/WinBits.h"
#include "platform/util/ICCProfile.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/WindowPlacer.h"
#include "views/frame/MyMDIWindowList.h"

#include <algorithm>

namespace
{
struct ListKey
{
    // Group and key address the value in the user configuration; the default is text because
    // ReadKey returns text that is converted with ToLong.
    const char* pmGroup;
    const char* pmKey;
    const char* pmDefault;
    // An index into amTexts, not a text itself; both substrate lists share label 15.
    int amLabel;
};

// In the order of ProgrammEinstellungen::List.
constexpr ListKey cgKeys[] = {
    {"Density", "Substrate", "0", 15},
    {"DyeStrength", "Color", "0", 10},
    {"DyeStrength", "Method", "1", 6},
    {"DyeStrength", "Substrate", "0", 15},
};
constexpr long cgListHeight = 22;
// What a drop-down needs beside its text: the frame and the arrow.
constexpr long cgListChrome = 36;
} // namespace

ProgrammEinstellungen::ProgrammEinstellungen(Window* pxParent)
    : ModalDialog(pxParent, WinBits(0x20)), RegisterTopWindow(this), amDensityBox(this), amDyeBox(this), amIcc(this),
      amButtonBar(this, Point(0, 0), uint16_t(1)), amBottomBar(this)
{
    // Made in the body rather than the initializer list, so Resize has to cope with a null editor
    // until then.
    pmTolerance = std::make_unique<TolSetVisual>(this, UserConfig::Instance(), amTexts[3], Point(10, 10), false);
    SetText(amTexts[0]);
    ChangeHelpId(92, String("Settings_program.html"));
    SetOutputSizePixel(Size(400, 500));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &ProgrammEinstellungen::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &ProgrammEinstellungen::CancelHdl));
    pmTolerance->UpdateControls();

    amDensityBox.SetText(amTexts[1]);
    amDyeBox.SetText(amTexts[5]);
    const String alPaperWhite = TextSegment(String("AuftragAendernWin"))[27];
    // The position of an entry in its row is the number stored in the configuration. Swapping two
    // entries would change the meaning of settings already saved.
    const std::array<std::array<String, 2>, NrOfLists> alEntries{{{amTexts[16], alPaperWhite},
                                                                  {amTexts[11], amTexts[12]},
                                                                  {amTexts[7], amTexts[8]},
                                                                  {amTexts[16], alPaperWhite}}};
    for (size_t i = 0; i < NrOfLists; ++i)
    {
        pmLabels[i] = std::make_unique<FixedText>(this);
        pmLabels[i]->SetText(amTexts[cgKeys[i].amLabel]);
        pmLists[i] = std::make_unique<ListBox>(this, WB_DROPDOWN);
        pmLists[i]->Clear();
        for (const String& rlEntry : alEntries[i])
            pmLists[i]->InsertEntry(rlEntry);
        // The raw number is kept even when it matches no entry, since OkHdl falls back on it.
        amRead[i] = UserConfig::Instance()
                        ->ReadKey(String(cgKeys[i].pmGroup), String(cgKeys[i].pmKey), String(cgKeys[i].pmDefault))
                        .ToLong();
        // A position outside the entries selects none.
        if (amRead[i] >= 0 && amRead[i] < long(pmLists[i]->GetEntryCount()))
            pmLists[i]->SelectEntryPos(uint16_t(amRead[i]));
        pmLabels[i]->Show();
        pmLists[i]->Show();
    }
    amDensityBox.Show();
    amDyeBox.Show();

    String alIccText("ICC");
    if (ICCProfile::ProfileValid() && !ICCProfile::GetProfileName().IsEmpty())
        alIccText = String("ICC  (") + ICCProfile::GetProfileName() + String(")");
    amIcc.SetText(alIccText);
    if (ICCProfile::ProfileValid())
        amIcc.Enable();
    else
        amIcc.Disable();
    amIcc.Check(ICCProfile::ProfileEnabled());
    amIcc.Show();
    // The lists take the right half of the frames: wide enough for their longest entry.
    long alWidest = 0;
    for (const auto& rlEntries : alEntries)
        for (const String& rlEntry : rlEntries)
            alWidest = std::max(alWidest, GetTextWidth(rlEntry));
    const Size alSize = GetOutputSizePixel();
    // Solves the arithmetic of Resize for the list width, which comes out as half of (window width
    // - 50), less 35. With a longest entry of 200 pixels the window becomes 2 * (200 + 36 + 35) +
    // 50 = 592 wide, and Resize gives the lists 542 - 301 - 5 = 236, which is 200 plus the chrome.
    // A width that is already larger stays.
    SetOutputSizePixel(Size(std::max(alSize.Width(), 2 * (alWidest + cgListChrome + 35) + 50), alSize.Height()));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    Resize();
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);
}

// Defined here, where TolSetVisual is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ProgrammEinstellungen::~ProgrammEinstellungen() = default;

void ProgrammEinstellungen::Resize()
{
    ModalDialog::Resize();
    // Until the constructor has made the editor and the first list there is nothing to place.
    if (!pmTolerance || !pmLists[0])
        return;
    const long alW = GetOutputSizePixel().Width() - 50;
    const long alL = alW / 2;
    const long alX = alL + 30;
    const long alLW = alW - alX - 5;
    pmTolerance->SetPosPixel(Point(15, 15));
    pmTolerance->SetGroupBoxWidth(alW);
    amDensityBox.SetPosSizePixel(Point(15, 170), Size(alW, 55));
    amDyeBox.SetPosSizePixel(Point(15, 240), Size(alW, 115));
    const long alLabelY[NrOfLists] = {195, 265, 295, 325};
    const long alListY[NrOfLists] = {187, 265, 295, 325};
    for (size_t i = 0; i < NrOfLists; ++i)
    {
        pmLabels[i]->SetPosSizePixel(Point(25, alLabelY[i]), Size(alL, 16));
        // The closed drop-down's height; its list opens below as long as it needs.
        pmLists[i]->SetPosSizePixel(Point(alX, alListY[i]), Size(alLW, cgListHeight));
    }
    amIcc.SetPosSizePixel(Point(25, 370), Size(alW, 20));
}

long ProgrammEinstellungen::OkHdl(void*)
{
    // A rejected tolerance returns without EndDialog, so the dialog stays open and no setting is
    // written.
    if (!pmTolerance->CheckInput())
        return 0;
    pmTolerance->WriteToConfig();
    for (size_t i = 0; i < NrOfLists; ++i)
    {
        const uint16_t alPos = pmLists[i]->GetSelectEntryPos();
        // Without a selection the number read at the start goes back unchanged: a stored 5 in a
        // list of two entries selects nothing and is saved as 5 again unless the user picks an
        // entry.
        const long alValue = alPos == LISTBOX_ENTRY_NOTFOUND ? amRead[i] : long(alPos);
        UserConfig::Instance()->WriteKey(String(cgKeys[i].pmGroup), String(cgKeys[i].pmKey), String(alValue));
    }
    ICCProfile::EnableProfile(amIcc.IsChecked());
    // Comes after the writes, so that windows updating now find the new settings.
    GetWindowList().UpdateAll();
    EndDialog(1);
    return 0;
}

long ProgrammEinstellungen::CancelHdl(void*)
{
    EndDialog(0);
    return 0;
}
