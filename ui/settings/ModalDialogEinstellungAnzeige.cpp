/*
 * Lets the user tick which display kinds a job uses. The constructor makes one check box per kind,
 * numbered through all categories, so a box's index in amBoxes is its display id; storing, closing
 * and tidying all rely on that. The category list only decides which boxes are visible, and ticks
 * in hidden categories count too. On OK the ticks go into the job's settings first, and the
 * windows and records are then compared with the boxes before everything is refreshed.
 */
#include "ui/settings/ModalDialogEinstellungAnzeige.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/DisplayKinds.h"
#include "domain/GrundEinstellung.h"
#include "domain/OpenWindow.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/base/Boxes.h"
#include "ui/settings/SettingsCommon.h"
#include "views/base/MyMDIWindow.h"
#include "views/frame/MyMDIWindowList.h"

ModalDialogEinstellungAnzeige::ModalDialogEinstellungAnzeige(Window* pxParent)
    : ModalDialogEINST(pxParent, true), RegisterTopWindow(this), amDefault(this, WinBits(0x10)),
      amCategories(this, WinBits(0x19)), amButtonBar(this, Point(423, 255), Size(120, 25)), amBottomBar(this)
{
    amButtonBar.SetPosSizePixel(Point(423, 255), Size(120, 25));
    // The bar holds no buttons: shown, its background would cover the lower frame.
    amButtonBar.Hide();
    amCategories.SetPosSizePixel(Point(40, 45), Size(208, amGroupBox2.GetSizePixel().Height() + amGroupBox2.GetPosPixel().Y() - 70));
    PlaceBelowControlPanel(*this, pxParent);
    ChangeHelpId(101, String("Settings_displays.html"));
    SetText(amTexts[0]);
    amGroupBox2.SetText(amTexts[1]);
    amGroupBox1.SetText(amTexts[2]);
    amGroupBox1.SetSizePixel(Size(amGroupBox2.GetSizePixel().Width(), amGroupBox1.GetSizePixel().Height()));
    const Size alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + 40));
    amDefault.SetText(amTexts[3]);
    amDefault.SetPosSizePixel(Point(28, 275), Size(GetTextWidth(amTexts[3]) + 20, 20));
    amDefault.Show();
    amDefault.ToTop();
    amDefault.SetClickHdl(Link(this, &ModalDialogEinstellungAnzeige::DefaultClickHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &ModalDialogEinstellungAnzeige::OkClickHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD,
                          Link(this, &ModalDialogEinstellungAnzeige::CancelClickHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    amCategories.SetSelectHdl(Link(this, &ModalDialogEinstellungAnzeige::SelectHdl));
    amCategories.Show();

    // The two segments run in parallel: entry i of the second names the segment that holds the
    // kinds of category i.
    const TextSegment alNames(String("Anzeigen lang Hauptauswahl"));
    const TextSegment alSegments(String("MapSegmentIndexToSegmentName"));
    for (int i = 0; i < alNames.GetEntryCount(); ++i)
    {
        amCategories.InsertEntry(alNames[i]);
        // Ids run on from one category to the next: with 3 kinds in the first and 4 in the second
        // the starts are 0, 3 and finally 7, and the second kind of the second category has id 4.
        // A kind put in the middle shifts each later id.
        amCategoryStart.push_back(amBoxes.size());
        const TextSegment alKinds(alSegments[i]);
        long alRow = 0;
        for (int j = 0; j < alKinds.GetEntryCount(); ++j)
        {
            auto plBox = boost::make_shared<CheckBox>(this, WinBits(0x10));
            // Boxes of kinds without a window keep their place in the list only.
            if (IsValidDisplayID(uint16_t(amBoxes.size())))
            {
                // The row advances for placed boxes only, so a skipped kind leaves no gap: tops
                // are 43, 61, 79 and so on.
                plBox->SetPosSizePixel(Point(275, 43 + 18 * alRow++), Size(220, 16));
                plBox->SetText(alKinds[j]);
                if (i == 0)
                    plBox->Show();
            }
            amBoxes.push_back(plBox);
        }
    }
    amCategoryStart.push_back(amBoxes.size());
    if (amCategories.GetEntryCount() > 0)
        amCategories.SelectEntryPos(0);

    // An open job shows its own list, otherwise the basic settings are shown. Ids without a box
    // are passed over.
    const boost::shared_ptr<Auftrag> alJob = AppServices::Get().GetCurrentJob();
    const Einstellung* plShown = alJob ? &alJob->GetEinstellung() : BasicSettings();
    if (plShown)
        for (int i = 0, n = plShown->GetNrOfOpenDisplays(); i < n; ++i)
            if (CheckBox* plBox = GetBox(size_t(plShown->GetOpenDisplay(i))))
                plBox->Check();
}

ModalDialogEinstellungAnzeige::~ModalDialogEinstellungAnzeige() = default;

// A negative id turned into size_t becomes huge and fails the same bound check, so callers can
// pass list entries unchecked.
CheckBox* ModalDialogEinstellungAnzeige::GetBox(size_t axDisplayID) const
{
    return axDisplayID < amBoxes.size() ? amBoxes[axDisplayID].get() : nullptr;
}

bool ModalDialogEinstellungAnzeige::IsTicked(size_t axDisplayID) const
{
    const CheckBox* plBox = GetBox(axDisplayID);
    return plBox && plBox->IsChecked();
}

void ModalDialogEinstellungAnzeige::ShowCategory(uint16_t axCategory)
{
    // All boxes are hidden first, so a position past the last category leaves none visible.
    for (const auto& rlBox : amBoxes)
        rlBox->Hide();
    if (size_t(axCategory) + 1 >= amCategoryStart.size())
        return;
    for (size_t k = amCategoryStart[axCategory]; k < amCategoryStart[axCategory + 1]; ++k)
        if (IsValidDisplayID(uint16_t(k)))
            amBoxes[k]->Show();
}

long ModalDialogEinstellungAnzeige::SelectHdl(void*)
{
    ShowCategory(amCategories.GetSelectEntryPos());
    return 0;
}

void ModalDialogEinstellungAnzeige::StoreTicks(Einstellung& rxSettings) const
{
    // Emptying the list first is what removes kinds no longer ticked; the loop at the end only
    // adds.
    rxSettings.ClearOpenDisplays();
    rxSettings.ValidateOpenDisplays();
    for (size_t k = 0; k < amBoxes.size(); ++k)
        if (amBoxes[k]->IsChecked())
            rxSettings.AddOpenDisplay(short(k));
}

// Leaves the dialog open and the job alone; a later Cancel does not take the stored ticks back.
long ModalDialogEinstellungAnzeige::DefaultClickHdl(void*)
{
    if (Einstellung* plBasic = BasicSettings())
        StoreTicks(*plBasic);
    InfoBox(this, amTexts[4]).Execute();
    return 0;
}

void ModalDialogEinstellungAnzeige::CloseUntickedWindows(bool axAnyTicked)
{
    TintWardenModel& rlModel = JobHandler::Instance().GetModel();
    const boost::shared_ptr<Auftrag> alJob = rlModel.GetCurrentJob();
    const bool alJobMode = alJob && int(alJob->GetEditingMode()) == 0;
    // Removing a record shrinks the list: walk a copy.
    const MyMDIWindowList::WindowVector alWindows = GetWindowList().GetWindows();
    bool alFocus = false;
    for (auto alIt = alWindows.rbegin(); alIt != alWindows.rend(); ++alIt)
    {
        // IsTicked is false for a missing box as well, so the GetBox test is needed to spare
        // windows of kinds this dialog does not offer.
        if (!*alIt || IsTicked((*alIt)->GetDisplayID()) || !GetBox((*alIt)->GetDisplayID()))
            continue;
        if (alJobMode && axAnyTicked)
        {
            const auto& rlNow = GetWindowList().GetWindows();
            if (!rlNow.empty() && rlNow.back())
                rlNow.back()->Show();
            alFocus = true;
        }
        if (const boost::shared_ptr<OpenWindow> alRecord = (*alIt)->GetOpenWindow())
            rlModel.CloseOpenWindow(alRecord);
    }
    // Focus waits until the loop is over, so it goes to a window that is still in the list.
    const auto& rlLeft = GetWindowList().GetWindows();
    if (alFocus && !rlLeft.empty() && rlLeft.back())
        rlLeft.back()->GrabFocus();
}

void ModalDialogEinstellungAnzeige::TidyOtherModeRecords(bool axAnyTicked)
{
    const boost::shared_ptr<Auftrag> alJob = AppServices::Get().GetCurrentJob();
    if (!alJob)
        return;
    const bool alJobMode = int(alJob->GetEditingMode()) == 0;
    // Job mode tidies the series-mode records, series mode the job-mode ones.
    Auftrag::WindowList& rlRecords = alJob->GetOpenWindows(alJobMode);
    // Counting down keeps the open indices valid: erasing record 2 of 0 to 3 shifts only record 3,
    // which has been visited.
    for (size_t i = rlRecords.size(); i-- > 0;)
    {
        const boost::shared_ptr<OpenWindow> alRecord = rlRecords[i];
        if (!alRecord)
            continue;
        const size_t alDisplay = size_t(alRecord->GetDisplay());
        // A record of a kind without a box is left alone.
        if (!GetBox(alDisplay) || IsTicked(alDisplay))
            continue;
        // In series mode a job-mode record moves to a valid kind as long as something is ticked.
        // Series-mode records, and those of either mode when nothing is ticked, are removed.
        if (!alJobMode && axAnyTicked)
            alRecord->SetDisplay(alJob->GetValidCurrentDisplay());
        else
            rlRecords.erase(rlRecords.begin() + long(i));
    }
}

long ModalDialogEinstellungAnzeige::OkClickHdl(void*)
{
    const boost::shared_ptr<Auftrag> alJob = AppServices::Get().GetCurrentJob();
    if (alJob)
    {
        // The list must be filled before its entries are counted below. Without a job the ticks
        // are dropped and OK just closes the dialog.
        StoreTicks(alJob->GetEinstellung());
        const bool alAnyTicked = alJob->GetEinstellung().GetNrOfOpenDisplays() > 0;
        CloseUntickedWindows(alAnyTicked);
        TidyOtherModeRecords(alAnyTicked);
        JobHandler::Instance().RefreshAll();
    }
    EndDialog(1);
    return 0;
}

long ModalDialogEinstellungAnzeige::CancelClickHdl(void*)
{
    EndDialog(0);
    return 0;
}
