/*
 * Builds the strip that steps through the samples of the open job's current series and keeps its
 * fields in line with that job. Button clicks and Ctrl keys become a NavigationCommand and meet in
 * Navigate, which computes the step, sets the position and reports it through AfterMove; the
 * number entry sets the position itself. UpdateSampleFields reads the job anew and fills or
 * disables the controls, with amFilling set so that the edit handlers ignore those changes. The
 * buttons have to be created before UpdateModeButtons, AttachPresetsMenu and Resize run, because
 * these look them up or measure their bars.
 */
#include "ui/panel/NavigationControl.h"

#include "ui/panel/BarAccess.h"
#include "ui/panel/ControlPannel.h"
#include "ui/panel/MenuPresets.h"
#include "ui/tabs/TabControl.h"

#include "dialogs/SerieInfo.h"
#include "dialogs/objectIdInfoModeless.h"
#include "domain/Auftrag.h"
#include "domain/RefusedWrite.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/JobHandler.h"
#include "model/ManagePresetsDialog.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/base/LogFile.h"
#include "platform/base/ResId.h"
#include "platform/base/WaitHandler.h"
#include "platform/gui/Application.h"
#include "platform/gui/Brush.h"
#include "platform/gui/KeyCode.h"
#include "platform/gui/System.h"
#include "platform/users/AccessRights.h"
#include "ui/tabs/BarImage.h"
#include "views/frame/MyMDIWindowList.h"

namespace
{
// The key code doubles as the accelerator's item id: the constructor inserts each key under its
// own code with Ctrl added, and AcceleratorHdl finds the command by that id. A key added here is
// thus both registered and dispatched.
constexpr struct
{
    uint16_t amKey;
    NavigationCommand amCommand;
} cgKeys[] = {{KEY_LEFT, NavigationCommand::Previous},  {KEY_RIGHT, NavigationCommand::Next},
              {KEY_HOME, NavigationCommand::First},     {KEY_END, NavigationCommand::Last},
              {KEY_PAGEUP, NavigationCommand::PageBack}, {KEY_PAGEDOWN, NavigationCommand::PageForward}};

constexpr struct
{
    uint16_t amId;
    NavigationCommand amCommand;
} cgMoveButtons[] = {{NavigationControl::FirstButton, NavigationCommand::First},
                     {NavigationControl::PageBackButton, NavigationCommand::PageBack},
                     {NavigationControl::PreviousButton, NavigationCommand::Previous},
                     {NavigationControl::NextButton, NavigationCommand::Next},
                     {NavigationControl::PageForwardButton, NavigationCommand::PageForward},
                     {NavigationControl::LastButton, NavigationCommand::Last}};

// Menu texts mark their shortcut letter with a tilde, which has no use in a balloon; "~Job"
// becomes "Job".
String WithoutMnemonic(String axText)
{
    axText.EraseAllChars(u'~');
    return axText;
}

// The open job's current series, with the filter applied; null without one.
boost::shared_ptr<Serie> FilteredCurrentSerie(const boost::shared_ptr<Auftrag>& rxJob)
{
    boost::shared_ptr<Serie> plSerie;
    if (!rxJob)
        return plSerie;
    // The filter goes first, so that the window and the counts which callers read from the series
    // afterwards fit the filter settings now in force.
    rxJob->ApplyFilter();
    // A nonzero result is a failure; the reset makes null the one sign that callers have to test.
    if (rxJob->GetCurrentSerieChecked(plSerie) != 0)
        plSerie.reset();
    return plSerie;
}

void RefreshTabs()
{
    if (TabControl* plTabs = GetTabControl())
        plTabs->Refresh();
}
} // namespace

NavigationControl::NavigationControl(Window* pxParent)
    : Window(pxParent, 0), amTexts(String("ControlPannel")), amModeBar(this, Point(0, 0), Size(48, 20)),
      amBackBar(this, Point(0, 0), Size(32, 20)), amForwardBar(this, Point(0, 0), Size(32, 20)),
      amSeriesInfo(this, Size(20, 20)), amValueInfo(this, Size(20, 20)), amAuditIndicator(this, 0),
      amSampleNumber(this, 0x0501), amSampleName(this, 0x0101)
{
    ChangeBackgroundBrush(Brush(Color::FromRgb8(198, 197, 197)));
    amSampleNumber.ChangeBackgroundBrush(Brush(Color::FromRgb8(185, 185, 185)));
    amSampleName.ChangeBackgroundBrush(Brush(Color::FromRgb8(185, 185, 185)));
    amAudit1 = BarImage(1350, *this);
    amAudit2 = BarImage(1351, *this);
    amAuditIndicator.SetSizePixel(Size(12, 12));
    SetPosSizePixel(Point(0, 0), Size(808, 44));
    CreateButtons();
    // Only the size given here lasts, since Resize moves the field at the end of the constructor.
    // The name field gets both its place and its size anew there.
    amSampleNumber.SetPosSizePixel(Point(400, 5), Size(38, 18));
    // Five characters keep a typed number well inside the ranges of std::stoull and of the int
    // cast in SampleNumberHdl.
    amSampleNumber.SetMaxTextLen(5);
    amSampleNumber.Show();
    amSampleName.SetPosSizePixel(Point(575, 5), Size(138, 18));
    amSampleName.Show();
    amSampleNumber.ChangeModifyHdl(Link(this, &NavigationControl::SampleNumberHdl));
    amSampleName.ChangeModifyHdl(Link(this, &NavigationControl::SampleNameHdl));
    for (const auto& rlKey : cgKeys)
        amKeys.InsertItem(rlKey.amKey, KeyCode(rlKey.amKey, KEY_MOD1));
    amKeys.ChangeSelectHdl(Link(this, &NavigationControl::AcceleratorSelectHdl));
    // The application is given the address of a member, so the destructor has to take it out again
    // before amKeys is gone.
    Application::InsertAccel(&amKeys, 1);
    UpdateModeButtons();
    AttachPresetsMenu();
    Resize();
}

NavigationControl::~NavigationControl()
{
    Application::RemoveAccel(&amKeys);
    // The button holds the menu as a bare pointer and outlives this body, as the bar is destroyed
    // with the members. It is therefore detached before the menu is released.
    if (TOBitmapButton* plPresets = amModeBar.SearchButton(PresetsButton))
        plPresets->ChangeContextMenu(nullptr);
    pmPresetsMenu.reset();
}

// The presets button, present only with the right, carries the presets as its context menu.
void NavigationControl::AttachPresetsMenu()
{
    TOBitmapButton* plPresets = amModeBar.SearchButton(PresetsButton);
    if (!plPresets)
    {
        pmPresetsMenu.reset();
        return;
    }
    // The menu survives a rebuild of the buttons: it is made and given its handler at the first
    // need, and afterwards only attached to the new button.
    if (!pmPresetsMenu)
    {
        pmPresetsMenu = boost::shared_ptr<MenuPresets>(new MenuPresets);
        pmPresetsMenu->PushActivateHdl(Link(this, &NavigationControl::PresetsMenuActivateHdl));
    }
    plPresets->ChangeContextMenu(pmPresetsMenu.get());
}

// Filling at each opening shows presets that were added, removed or activated in the meantime,
// without anyone having to tell this control.
long NavigationControl::PresetsMenuActivateHdl(void*)
{
    pmPresetsMenu->Fill();
    return 0;
}

// The image numbers follow a pattern from axImage: plus 100 is activated, plus 200 disabled, plus
// 300 pressed. Job mode with 1047 thus takes 1147, 1247 and 1347. The handler is chosen by the
// bar's address: buttons of amModeBar call ModeButtonHdl, those of another bar MoveButtonHdl.
void NavigationControl::AddFamilyButton(TOBitmapButtonBar& rxBar, uint16_t axId, uint32_t axImage,
                                        const String& rxBalloon)
{
    const auto lImage = [&](uint32_t axId) { return BarImage(axId, *this); };
    const Link alLink = &rxBar == &amModeBar ? Link(this, &NavigationControl::ModeButtonHdl)
                                             : Link(this, &NavigationControl::MoveButtonHdl);
    TOBitmapButton* plButton = rxBar.AddButton(lImage(axImage), alLink, axId);
    plButton->ChangeBitmap(lImage(axImage), BITMAPBUTTON_NORMAL);
    plButton->ChangeActivatedBitmap(lImage(axImage + 100));
    plButton->ChangePressedBitmap(lImage(axImage + 300));
    plButton->ChangeBitmap(lImage(axImage + 200), BITMAPBUTTON_DISABLED);
    plButton->ToTop();
    plButton->SetBalloonText(rxBalloon);
}

void NavigationControl::CreateButtons()
{
    const TextSegment alModes(String("AnzeigeModusMenu"));
    AddFamilyButton(amModeBar, JobModeButton, 1047, WithoutMnemonic(alModes[0]));
    AddFamilyButton(amModeBar, SeriesModeButton, 1048, WithoutMnemonic(alModes[1]));
    // One right governs both buttons. Without it neither is created, and AttachPresetsMenu,
    // finding no presets button, drops the menu.
    if (AccessControl::UserHasAccessRight(AccessRights::TW_Jobs_Displays()))
    {
        AddFamilyButton(amModeBar, DisplaysButton, 1049, WithoutMnemonic(TextSegment(String("JobMenu"))[7]));
        AddFamilyButton(amModeBar, PresetsButton, 1060, TextSegment(String("Presets"))[1]);
    }
    // The rows stand in the order in which the buttons are added to their bars. This is not the
    // order of the ids: next is 105, page forward 104 and last 103.
    const struct
    {
        TOBitmapButtonBar* pmBar;
        uint16_t amId;
        uint32_t amImage;
        int amText;
    } clMoves[] = {{&amBackBar, FirstButton, 1032, 47},       {&amBackBar, PageBackButton, 1033, 45},
                   {&amBackBar, PreviousButton, 1034, 43},    {&amForwardBar, NextButton, 1037, 44},
                   {&amForwardBar, PageForwardButton, 1036, 46}, {&amForwardBar, LastButton, 1035, 48}};
    for (const auto& rlMove : clMoves)
        AddFamilyButton(*rlMove.pmBar, rlMove.amId, rlMove.amImage, amTexts[rlMove.amText]);
    for (TOBitmapButton* plInfo : {&amSeriesInfo, &amValueInfo})
    {
        // Here pressed lies 200 and disabled 300 above the normal picture, the reverse of the
        // pattern in AddFamilyButton, so that method cannot serve these two buttons.
        plInfo->ChangeBitmap(Bitmap(ResId(2801)), BITMAPBUTTON_NORMAL);
        plInfo->ChangeActivatedBitmap(Bitmap(ResId(2901)));
        plInfo->ChangePressedBitmap(Bitmap(ResId(3001)));
        plInfo->ChangeBitmap(Bitmap(ResId(3101)), BITMAPBUTTON_DISABLED);
        plInfo->ToTop();
        plInfo->Show();
    }
    amSeriesInfo.SetBalloonText(amTexts[39]);
    amValueInfo.SetBalloonText(amTexts[40]);
    amSeriesInfo.ChangeClickHdl(Link(this, &NavigationControl::SeriesInfoHdl));
    amValueInfo.ChangeClickHdl(Link(this, &NavigationControl::ValueInfoHdl));
}

void NavigationControl::RebuildButtons()
{
    // CreateButtons only adds, so without clearing the bars first each call would leave the
    // buttons there twice. Resize comes last because it measures the filled bars.
    for (TOBitmapButtonBar* plBar : {&amModeBar, &amBackBar, &amForwardBar})
        plBar->Clear();
    CreateButtons();
    UpdateModeButtons();
    AttachPresetsMenu();
    Resize();
}

void NavigationControl::Refresh()
{
    AutoLog alLog("NavigationControl::Refresh", "View");
    for (uint16_t alId : {JobModeButton, SeriesModeButton})
        if (TOBitmapButton* plButton = amModeBar.SearchButton(alId))
            plButton->Show();
    UpdateModeButtons();
}

void NavigationControl::UpdateModeButtons()
{
    TOBitmapButton* plJobMode = amModeBar.SearchButton(JobModeButton);
    TOBitmapButton* plSeriesMode = amModeBar.SearchButton(SeriesModeButton);
    if (!plJobMode || !plSeriesMode)
        return;
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    // Minus one stands for no open job. In that case, and in an editing mode other than 0 or 1,
    // both buttons end up disabled with their plain disabled pictures.
    const int alMode = plJob ? int(plJob->GetEditingMode()) : -1;
    if (alMode == 0 || alMode == 1)
    {
        // The pressed pictures, 1047 + 300 and 1048 + 300, serve as the disabled ones here, so
        // that the button of the mode in force looks pushed in. In mode 0 the job button is
        // disabled and the series button can be clicked; in mode 1 it is the other way round.
        plJobMode->ChangeBitmap(BarImage(1347, *this), BITMAPBUTTON_DISABLED);
        plSeriesMode->ChangeBitmap(BarImage(1348, *this),
                                   BITMAPBUTTON_DISABLED);
        amModeBar.EnableButton(JobModeButton, alMode == 1);
        amModeBar.EnableButton(SeriesModeButton, alMode == 0);
        return;
    }
    plJobMode->ChangeBitmap(BarImage(1247, *this), BITMAPBUTTON_DISABLED);
    plSeriesMode->ChangeBitmap(BarImage(1248, *this), BITMAPBUTTON_DISABLED);
    amModeBar.EnableButton(JobModeButton, false);
    amModeBar.EnableButton(SeriesModeButton, false);
}

long NavigationControl::ModeButtonHdl(void* pxButton)
{
    const uint16_t alId = static_cast<TOBitmapButton*>(pxButton)->GetId();
    if (alId == JobModeButton || alId == SeriesModeButton)
    {
        // Disabled at once, so that the button cannot be clicked again while the view changes.
        // UpdateModeButtons below then sets both buttons by the mode the job really has.
        amModeBar.EnableButton(alId, false);
        WaitHandler alWait;
        JobHandler::Instance().SetViewMode(alId == JobModeButton ? 0 : 1);
    }
    else if (alId == DisplaysButton)
        JobHandler::Instance().ShowSeriesDisplayActivation();
    else if (alId == PresetsButton)
    {
        ManagePresetsDialog alDialog(GetParent() ? GetParent()->GetParent() : nullptr);
        alDialog.Execute();
    }
    UpdateModeButtons();
    RefreshTabs();
    return 0;
}

bool NavigationControl::Navigate(NavigationCommand axCommand)
{
    // Cleared first, so that GetStep gives 0 after a refused move, also when there is no job or no
    // sample passes the filter.
    amStep = 0;
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    const boost::shared_ptr<Serie> plSerie = FilteredCurrentSerie(plJob);
    if (!plSerie || !plSerie->HasFilteredSamples())
        return false;
    NavigationPosition alAt;
    // ComputeNavigationStep takes the position counted from one, while the series counts from
    // zero; amFirst stays an index. At index 4 of a longer series Next is computed from position 5
    // and gives 1, so 4 + 1 = 5 is the new index.
    alAt.amPosition = plSerie->GetCurSamplePos() + 1;
    alAt.amFirst = plSerie->GetFirstFilterPos();
    alAt.amFiltered = plSerie->GetNrOfFilteredSamples();
    alAt.amSeriesCount = plSerie->GetNrOfSamples();
    alAt.amFilterMode = plJob->GetEinstellung().GetFilterData().FilterMode;
    amStep = ComputeNavigationStep(axCommand, alAt);
    if (amStep == 0)
        return false;
    plJob->SetCurSamplePosInAllSeries(plSerie->GetCurSamplePos() + amStep);
    AfterMove();
    return true;
}

void NavigationControl::AfterMove()
{
    // With a control panel the update goes through the panel; without one the control fills its
    // own fields. The window list then gets the index read back from the series, not one computed
    // from amStep.
    if (ControlPannel* plPanel = GetControlPanel())
        plPanel->UpdateSampleInfo();
    else
        UpdateSampleFields();
    boost::shared_ptr<Serie> plSerie;
    if (const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob())
        if (plJob->GetCurrentSerieChecked(plSerie) == 0)
            GetWindowList().CurrentSampleChanged(plSerie->GetCurSamplePos());
}

long NavigationControl::MoveButtonHdl(void* pxButton)
{
    const uint16_t alId = static_cast<TOBitmapButton*>(pxButton)->GetId();
    for (const auto& rlMove : cgMoveButtons)
        if (rlMove.amId == alId)
            Navigate(rlMove.amCommand);
    return 0;
}

long NavigationControl::AcceleratorSelectHdl(void* pxAccelerator)
{
    // amBusy drops a key that arrives while an earlier one is still being handled. The result is 1
    // whether or not a move was run.
    if (JobHandler::GetCurrentJob() && !amBusy)
    {
        amBusy = true;
        AcceleratorHdl(*static_cast<Accelerator*>(pxAccelerator));
        amBusy = false;
    }
    return 1;
}

void NavigationControl::AcceleratorHdl(Accelerator& rxAccelerator)
{
    const uint16_t alKey = rxAccelerator.GetCurItemId();
    for (const auto& rlKey : cgKeys)
        if (rlKey.amKey == alKey)
            Navigate(rlKey.amCommand);
}

long NavigationControl::SampleNumberHdl(void*)
{
    if (amFilling)
        return 0;
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    const boost::shared_ptr<Serie> plSerie = FilteredCurrentSerie(plJob);
    const String alText = amSampleNumber.GetText();
    // An emptied field is left alone, so that the user can delete the old number before typing
    // another.
    if (!plSerie || alText.IsEmpty() || !plSerie->HasFilteredSamples())
        return 0;
    if (alText.IsNumeric())
    {
        const unsigned long long alValue = std::stoull(alText.ToStdString());
        const long long alFirst = plSerie->GetFirstFilterPos();
        const long long alEnd = alFirst + plSerie->GetNrOfFilteredSamples();
        // Accepted numbers run from alFirst + 1 to alEnd. For a window that starts at index 10 and
        // holds 5 samples these are 11 to 15: 20 beeps and goes to the last sample, 10 beeps and
        // goes to the first, and 12 sets index 11.
        if ((long long)alValue > alEnd)
        {
            Sound::Beep(0);
            plSerie->GotoLastFiltered();
        }
        else if ((long long)alValue <= alFirst)
        {
            Sound::Beep(0);
            plSerie->GotoFirstFiltered();
        }
        else
            plJob->SetCurSamplePosInAllSeries(int(alValue) - 1);
    }
    else
        Sound::Beep(0);
    Refresh();
    // Writes the position reached back into the field, which replaces an entry that was out of
    // range or not a number.
    UpdateSampleFields();
    GetWindowList().CurrentSampleChanged(plSerie->GetCurSamplePos());
    return 0;
}

long NavigationControl::SampleNameHdl(void*)
{
    if (amFilling)
        return 0;
    // Renaming changes the job: the lock is taken here first, and the model
    // tells why it cannot be; the job's row as stored refuses a group the
    // user may not write, told in the box. The lock may show the job anew.
    const String alTyped = amSampleName.GetText();
    // If the lock is refused, the field is filled again from the sample, as the typed text would
    // otherwise stand there without having been taken over.
    if (JobHandler::GetCurrentJob() && !JobHandler::Instance().GetModel().LockCurrentJob())
    {
        UpdateSampleFields();
        return 0;
    }
    // Fetched only after the lock, so that the sample renamed belongs to the job as it is now and
    // not to one held from before.
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    const boost::shared_ptr<Serie> plSerie = FilteredCurrentSerie(plJob);
    boost::shared_ptr<Sample> plSample;
    if (plSerie && plSerie->GetCurSample(plSample) == 0 && plSample && plSerie->HasFilteredSamples())
    {
        const String alFormer = plSample->GetBezeichnung();
        plSample->SetBezeichnung(alTyped);
        // In a series that is not in the database yet the new designation stays in memory; Store
        // runs only for a series that is there already.
        if (!plSerie->IsInDatabase())
            return 0;
        if (const PtErrorCode alStored = plSample->Store(PT_DEPTH_OBJECT); alStored != PT_OK)
        {
            // The former designation goes back into the sample before the fields are filled,
            // because UpdateSampleFields reads it from there. The message comes last.
            plSample->SetBezeichnung(alFormer);
            UpdateSampleFields();
            RefusedWrite::TellFailed(this, alFormer, alStored, false);
        }
        return 0;
    }
    // There is no sample to rename, so the typed text is removed. amFilling keeps this SetText
    // from running the handler's work again.
    amFilling = true;
    amSampleName.SetText(String());
    amFilling = false;
    return 0;
}

long NavigationControl::SeriesInfoHdl(void*)
{
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    if (!plJob)
        return 0;
    // The tabs are refreshed even if the job has no current series and no box was shown; without a
    // job the handler has already returned.
    if (const boost::shared_ptr<Serie> plSerie = plJob->GetCurrentSerie())
        SerieInfo(this, plSerie, amTexts[18], amTexts[19]).Execute();
    RefreshTabs();
    return 0;
}

long NavigationControl::ValueInfoHdl(void*)
{
    // The window is fetched, not made here, so its texts and its sample are set anew at each click
    // before it is shown.
    if (MessWertInfoModeless* plWindow = GetMeasurementInfoWindow())
    {
        plWindow->SetTexts(amTexts[15], amTexts[16]);
        plWindow->ShowCurrentSample();
        plWindow->Show();
    }
    RefreshTabs();
    return 0;
}

void NavigationControl::ShowAudit(int axStatus)
{
    // Only 1 and 2 have a picture. Another status empties the bitmap as well as hiding the
    // indicator, so that no sign of a former sample is kept.
    if (axStatus == 1 || axStatus == 2)
    {
        amAuditIndicator.SetBitmap(axStatus == 1 ? amAudit1 : amAudit2);
        amAuditIndicator.Show();
        amAuditIndicator.ToTop(0);
        return;
    }
    amAuditIndicator.SetBitmap(Bitmap());
    amAuditIndicator.Hide();
}

void NavigationControl::UpdateSampleFields()
{
    amFilling = true;
    // These are switched off first and on again only where the state allows it, so a branch that
    // does nothing more, such as the one without a job, leaves them disabled. Without a job the
    // two text fields keep their content.
    amValueInfo.Disable();
    amBackBar.Disable();
    amForwardBar.Disable();
    amSeriesInfo.Disable();
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    if (plJob)
    {
        const boost::shared_ptr<Serie> plSerie = FilteredCurrentSerie(plJob);
        if (!plSerie)
        {
            amSampleName.SetText(String());
            amSampleNumber.SetText(amTexts[8]);
            amSampleNumber.SetSelection(Selection(32767));
            Hide();
        }
        else
        {
            if (!IsVisible())
                Show();
            // A highest filter index below the lowest means an empty window, for which the
            // position is 0.
            const bool alWindow = plSerie->GetMaxFilterPos() >= plSerie->GetMinFilterPos();
            const int alPosition = alWindow ? plSerie->GetCurSamplePos() + 1 : 0;
            amSeriesInfo.Enable();
            if (plSerie->HasFilteredSamples())
            {
                amValueInfo.Enable();
                amBackBar.Enable();
                amForwardBar.Enable();
                // alPosition counts from one, GetMaxFilterPos from zero. With 19 as the highest
                // index, position 20 reaches 19 + 1 and switches the forward bar off.
                if (alPosition == 1)
                    amBackBar.Disable();
                if (alPosition >= plSerie->GetMaxFilterPos() + 1)
                    amForwardBar.Disable();
                boost::shared_ptr<Sample> plSample;
                if (plSerie->GetCurSample(plSample) == 0 && plSample)
                {
                    amSampleName.SetText(plSample->GetBezeichnung());
                    amSampleNumber.SetText(String(plSerie->GetCurSamplePos() + 1));
                    amSampleNumber.SetSelection(Selection(32767));
                    ShowAudit(int(plSample->GetAuditrixStatus()));
                }
                else
                    ShowAudit(0);
            }
            else
            {
                amSampleName.SetText(amTexts[6]);
                amSampleNumber.SetText(amTexts[8]);
                amSampleNumber.SetSelection(Selection(32767));
                ShowAudit(0);
            }
        }
    }
    amFilling = false;
    Refresh();
}

void NavigationControl::Resize()
{
    const long alWidth = GetSizePixel().Width();
    amModeBar.SetPosPixel(Point(10, amBackBar.GetPosPixel().Y()));
    // Laid out from the right edge to the left: alX is the left edge of the control placed last,
    // and each step takes off the gap and the next control's width. At a width of 808 it starts
    // with 803, and the audit indicator, 12 wide, goes to 803 - 17 = 786. A wider control shifts
    // those placed after it.
    long alX = alWidth - 5;
    alX -= 5 + amAuditIndicator.GetSizePixel().Width();
    amAuditIndicator.SetPosPixel(Point(alX, 2));
    alX -= 5 + amValueInfo.GetSizePixel().Width();
    amValueInfo.SetPosPixel(Point(alX, 2));
    alX -= 205;
    amSampleName.SetPosSizePixel(Point(alX, 4), Size(200, 18));
    alX -= 35 + amForwardBar.GetBarSizePixel().Width();
    amForwardBar.SetPosPixel(Point(alX, 2));
    alX -= 5 + amSampleNumber.GetSizePixel().Width();
    amSampleNumber.SetPosPixel(Point(alX, 4));
    alX -= 5 + amBackBar.GetBarSizePixel().Width();
    amBackBar.SetPosPixel(Point(alX, 2));
    alX -= 5 + amSeriesInfo.GetSizePixel().Width();
    amSeriesInfo.SetPosPixel(Point(alX, 2));
}
