/*
 * Chooses what the open windows show: series in job mode, display kinds in series mode. Each pane
 * fills its checks from the model's records of its own mode when the dialog is built, and later
 * edits stay in the controls. The mode buttons only swap which pane is visible, so ticks on the
 * hidden one survive and are read too. OK collects both panes, saves the arrange boxes and passes
 * the choices to the model in one call; Cancel passes nothing.
 */
#include "ui/settings/MyModalDialogSADIAG.h"

#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/OpenWindow.h"
#include "domain/Serie.h"
#include "model/TintWardenModel.h"
#include "platform/util/UserSettingAccessors.h"
#include "ui/settings/SettingsCommon.h"

#include <boost/make_shared.hpp>

#include <set>

namespace
{
// Texts 0 to 5 on the layout's controls, as both panes have them.
void SetPaneTexts(const TextSegment& rxTexts, BitmapPushButton& rxUncheck, BitmapPushButton& rxCheck,
                  BitmapPushButton& rxNext, BitmapPushButton& rxPrevious, GroupBox& rxFrame, CheckBox& rxArrange)
{
    rxUncheck.SetText(rxTexts[0]);
    rxCheck.SetText(rxTexts[1]);
    rxNext.SetText(rxTexts[2]);
    rxPrevious.SetText(rxTexts[3]);
    rxFrame.SetText(rxTexts[4]);
    rxArrange.SetText(rxTexts[5]);
    const Size alSize = rxArrange.GetSizePixel();
    rxArrange.SetSizePixel(Size(alSize.Width() - 2, alSize.Height()));
    rxUncheck.Show();
    rxCheck.Show();
    // Hidden until ShowPageButtons finds more than one page, so that function has to run after
    // this one.
    rxNext.Hide();
    rxPrevious.Hide();
}

// More than a page: the next-page button, and the previous one disabled.
void ShowPageButtons(int axCount, BitmapPushButton& rxNext, BitmapPushButton& rxPrevious)
{
    // A full page of 24 still needs no buttons; 25 entries do.
    if (axCount <= MyWindowSACTWIN::cgPageSize)
        return;
    rxNext.Show();
    rxPrevious.Show();
    rxPrevious.Disable();
}
} // namespace

// The list is made a child of the dialog, not of this pane, which is why Show and Hide have to
// handle it separately.
MyWindowSACTWIN::MyWindowSACTWIN(Window* pxDialog, TintWardenModel& rxModel)
    : WindowACTWIN(pxDialog, ResId(RESOURCE_ID), true), rmModel(rxModel),
      pmList(std::make_unique<CheckListBox<ListBox>>(pxDialog, WinBits(5)))
{
    SetPaneTexts(amTexts, amBitmapPushButton1, amBitmapPushButton2, amBitmapPushButton3, amBitmapPushButton5,
                 amGroupBox4, amCheckBox6);
    const boost::shared_ptr<Auftrag> alJob = rmModel.GetCurrentJob();
    const auto alRecords = rmModel.GetOpenWindows(0);
    // Without a job the count is 0, so the loop below never touches the null pointer.
    amCount = alJob ? alJob->GetNrOfSeries() : 0;
    pmList->SetPosSizePixel(Point(20, 110), Size(500, 200));
    for (int i = 0; i < amCount; ++i)
    {
        bool alShown = false;
        // A series counts as shown when some record has its position; the position is also the
        // list key that GetCheckedSeries asks for.
        for (const auto& rlRecord : alRecords)
            alShown = alShown || (rlRecord && rlRecord->GetSeriePos() == i);
        pmList->InsertEntry(i, alJob->GetSeries()[size_t(i)]->GetBezeichnung(), alShown);
    }
    Refresh();
    amCheckBox6.Check(ReadArrangeWin() != 0);
    ShowPageButtons(amCount, amBitmapPushButton3, amBitmapPushButton5);
    amBitmapPushButton2.SetClickHdl(Link(this, &MyWindowSACTWIN::CheckAllHdl));
    amBitmapPushButton1.SetClickHdl(Link(this, &MyWindowSACTWIN::UncheckAllHdl));
    amBitmapPushButton3.SetClickHdl(Link(this, &MyWindowSACTWIN::NextPageHdl));
    amBitmapPushButton5.SetClickHdl(Link(this, &MyWindowSACTWIN::PreviousPageHdl));
}

MyWindowSACTWIN::~MyWindowSACTWIN() = default;

void MyWindowSACTWIN::Show()
{
    WindowACTWIN::Show();
    pmList->Show();
}

void MyWindowSACTWIN::Hide()
{
    WindowACTWIN::Hide();
    pmList->Hide();
}

// Passes the job its own current series again, so the selection stays where it is, and asks for a
// repaint.
void MyWindowSACTWIN::Refresh()
{
    if (const boost::shared_ptr<Auftrag> alJob = rmModel.GetCurrentJob())
        alJob->SelectSerie(alJob->GetCurrentSerie());
    Invalidate();
}

// Goes by key up to amCount, so checks on entries out of view are included.
void MyWindowSACTWIN::GetCheckedSeries(std::vector<int>& rxSeries) const
{
    rxSeries.clear();
    for (int i = 0; i < amCount; ++i)
        if (pmList->IsChecked(i))
            rxSeries.push_back(i);
}

long MyWindowSACTWIN::CheckAllHdl(void*)
{
    for (int i = 0; i < amCount; ++i)
        pmList->SetCheck(i, true);
    Refresh();
    return 0;
}

long MyWindowSACTWIN::UncheckAllHdl(void*)
{
    for (int i = 0; i < amCount; ++i)
        pmList->SetCheck(i, false);
    Refresh();
    return 0;
}

long MyWindowSACTWIN::NextPageHdl(void*)
{
    ++amPage;
    amBitmapPushButton5.Enable();
    if (amCount / cgPageSize <= amPage)
        amBitmapPushButton3.Disable();
    Refresh();
    return 0;
}

long MyWindowSACTWIN::PreviousPageHdl(void*)
{
    --amPage;
    amBitmapPushButton3.Enable();
    if (amPage <= 0)
        amBitmapPushButton5.Disable();
    Refresh();
    return 0;
}

MyWindowAACTWIN::MyWindowAACTWIN(Window* pxDialog, TintWardenModel& rxModel)
    : WindowACTWIN(pxDialog, ResId(RESOURCE_ID), true), rmModel(rxModel)
{
    SetPaneTexts(amTexts, amBitmapPushButton1, amBitmapPushButton2, amBitmapPushButton3, amBitmapPushButton5,
                 amGroupBox4, amCheckBox6);
    // A set, because several records may show the same kind and only membership matters.
    std::set<int> alShown;
    for (const auto& rlRecord : rmModel.GetOpenWindows(1))
        if (rlRecord)
            alShown.insert(rlRecord->GetDisplay());
    const boost::shared_ptr<Auftrag> alJob = rmModel.GetCurrentJob();
    const int alCount = alJob ? alJob->GetEinstellung().GetNrOfOpenDisplays() : 0;
    const TextSegment alNames(String("Anzeigen Kurzname"));
    for (int i = 0; i < alCount; ++i)
    {
        // The settings give the order of the boxes, while the id picks the name, so the names must
        // stand in id order.
        const int alDisplay = alJob->GetEinstellung().GetOpenDisplay(i);
        auto plBox = boost::make_shared<CheckBox>(pxDialog, WinBits(0x10));
        plBox->SetText(alNames[alDisplay]);
        // Boxes fill columns of 8 from top to bottom: the one at i = 10 is in column 1, row 2, at
        // x 20 + 175 = 195 and y 120 + 48 = 168.
        const int k = i % MyWindowSACTWIN::cgPageSize;
        plBox->SetPosSizePixel(Point(20 + 175 * (k / 8), 120 + 24 * (k % 8)), Size(160, 17));
        plBox->Check(alShown.count(alDisplay) > 0);
        amBoxes.emplace_back(alDisplay, plBox);
    }
    amCheckBox6.Check(ReadArrangeWinSerie() != 0);
    ShowPageButtons(alCount, amBitmapPushButton3, amBitmapPushButton5);
    amBitmapPushButton2.SetClickHdl(Link(this, &MyWindowAACTWIN::CheckAllHdl));
    amBitmapPushButton1.SetClickHdl(Link(this, &MyWindowAACTWIN::UncheckAllHdl));
}

MyWindowAACTWIN::~MyWindowAACTWIN() = default;

// The boxes are children of the dialog too; raising them after the pane is shown keeps it from
// covering them.
void MyWindowAACTWIN::Show()
{
    WindowACTWIN::Show();
    for (const auto& rlBox : amBoxes)
    {
        rlBox.second->Show();
        rlBox.second->ToTop();
    }
}

void MyWindowAACTWIN::Hide()
{
    WindowACTWIN::Hide();
    for (const auto& rlBox : amBoxes)
        rlBox.second->Hide();
}

// Searches by id, as the index in amBoxes is only the place in the settings' list; null for a kind
// the settings lack.
CheckBox* MyWindowAACTWIN::GetBox(int axDisplayID) const
{
    for (const auto& rlBox : amBoxes)
        if (rlBox.first == axDisplayID)
            return rlBox.second.get();
    return nullptr;
}

void MyWindowAACTWIN::GetCheckedDisplays(std::vector<int>& rxDisplays) const
{
    rxDisplays.clear();
    for (const auto& rlBox : amBoxes)
        if (rlBox.second->IsChecked())
            rxDisplays.push_back(rlBox.first);
}

long MyWindowAACTWIN::CheckAllHdl(void*)
{
    for (const auto& rlBox : amBoxes)
        rlBox.second->Check(true);
    return 0;
}

long MyWindowAACTWIN::UncheckAllHdl(void*)
{
    for (const auto& rlBox : amBoxes)
        rlBox.second->Check(false);
    return 0;
}

// Both panes get rxModel rather than rmModel, because rmModel is declared after them and is not
// yet bound when they are built.
MyModalDialogSADIAG::MyModalDialogSADIAG(Window* pxParent, TintWardenModel& rxModel)
    : ModalDialog(pxParent, WinBits(0x24)), RegisterTopWindow(this), amModeBox(this), amJobMode(this),
      amSeriesMode(this), amSeries(this, rxModel), amDisplays(this, rxModel), rmModel(rxModel), amBottomBar(this)
{
    SetText(amTexts[0]);
    amModeBox.SetText(amTexts[1]);
    amJobMode.SetText(amTexts[2]);
    amSeriesMode.SetText(amTexts[3]);
    PlaceBelowControlPanel(*this, pxParent);
    SetOutputSizePixel(Size(570, 441));
    const boost::shared_ptr<Auftrag> alJob = rmModel.GetCurrentJob();
    // No open job counts as job mode.
    const bool alSeriesMode = alJob && int(alJob->GetEditingMode()) == 1;
    if (alSeriesMode)
    {
        amSeriesMode.Check();
        amSeries.Hide();
        amDisplays.Show();
    }
    else
    {
        amJobMode.Check();
        amDisplays.Hide();
        amSeries.Show();
    }
    amJobMode.SetClickHdl(Link(this, &MyModalDialogSADIAG::JobModeClickHdl));
    amSeriesMode.SetClickHdl(Link(this, &MyModalDialogSADIAG::SeriesModeClickHdl));
    Size alSize = GetOutputSizePixel();
    // The height grows twice, here by the menu bar offset and later by 40 for the button bar: an
    // offset of 20 takes it from 441 to 501. The bar is placed only after that.
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + AppServices::Get().GetMenuBarOffset()));
    amModeBox.SetPosSizePixel(Point(10, 10), Size(385, 70));
    amJobMode.SetPosSizePixel(Point(20, 30), Size(370, 20));
    amSeriesMode.SetPosSizePixel(Point(20, 50), Size(370, 20));
    amModeBox.Show();
    amJobMode.Show();
    amSeriesMode.Show();
    alSize = GetOutputSizePixel();
    SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + 40));
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &MyModalDialogSADIAG::OkButtonHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &MyModalDialogSADIAG::CancelButtonHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    ChangeHelpId(0, String("Selecting_the_type_of_display.html"));
}

MyModalDialogSADIAG::~MyModalDialogSADIAG() = default;

// The old pane is hidden before the new one appears, as they share the same area. The casts give
// the conditional operator one common type, since neither pane class derives from the other.
void MyModalDialogSADIAG::ShowMode(bool axSeriesMode)
{
    (axSeriesMode ? amJobMode : amSeriesMode).Check(false);
    (axSeriesMode ? static_cast<Window&>(amSeries) : amDisplays).Hide();
    (axSeriesMode ? amSeriesMode : amJobMode).Check();
    (axSeriesMode ? static_cast<Window&>(amDisplays) : amSeries).Show();
}

// A click that leaves the button unchecked changes nothing.
long MyModalDialogSADIAG::JobModeClickHdl(void*)
{
    if (amJobMode.IsChecked())
        ShowMode(false);
    return 0;
}

long MyModalDialogSADIAG::SeriesModeClickHdl(void*)
{
    if (amSeriesMode.IsChecked())
        ShowMode(true);
    return 0;
}

long MyModalDialogSADIAG::OkButtonHdl(void*)
{
    std::vector<int> alSeries, alDisplays;
    amSeries.GetCheckedSeries(alSeries);
    amDisplays.GetCheckedDisplays(alDisplays);
    // The arrange boxes are kept for the next arrangement and the next run.
    WriteArrangeWin(amSeries.GetArrangeBox().IsChecked() ? 1 : 0);
    WriteArrangeWinSerie(amDisplays.GetArrangeBox().IsChecked() ? 1 : 0);
    // The mode is 1 for series mode and 0 for job mode, the same coding as the editing mode read
    // in the constructor. The arrange settings are already written when the model gets the
    // choices.
    rmModel.SetOpenViews(alDisplays, alSeries, amSeriesMode.IsChecked() ? 1 : 0);
    EndDialog(1);
    return 0;
}

long MyModalDialogSADIAG::CancelButtonHdl(void*)
{
    EndDialog(0);
    return 0;
}
