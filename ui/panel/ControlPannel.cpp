/*
 * Builds the button strip, routes its clicks to JobHandler and mirrors the state of the job and
 * the instrument. CreateButtons fills the four bars by the user's rights, and Resize then places
 * them from their widths. A model change leads to Refresh, which sets button images and enabled
 * states and, with a job open, calls UpdateSampleInfo for the delete button, the navigation fields
 * and the status items. Buttons are found by id across the bars, and one that was not created is
 * simply skipped.
 */
#include "ui/panel/ControlPannel.h"

#include "ui/panel/PanelTexts.h"

#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "model/ControlPanelModel.h"
#include "model/FrameServices.h"
#include "model/JobHandler.h"
#include "model/TintWardenModel.h"
#include "platform/base/AccessControl.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/base/LogFile.h"
#include "platform/base/ResId.h"
#include "platform/gui/BitmapTable.h"
#include "platform/gui/Brush.h"
#include "platform/gui/System.h"
#include "platform/users/AccessRights.h"
#include "platform/util/Language.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/TORVELBitmap.h"
#include "ui/tabs/BarImage.h"

namespace
{
// The ids must be unique across the four bars, since SearchButton returns the first match and
// ButtonHdl tells the buttons apart by id alone.
enum PanelButton : uint16_t
{
    NewJob = 1,
    OpenJob = 2,
    EditJob = 3,
    Measure = 4,
    HueRelayMeasure = 5,
    DeleteSample = 6,
    Filter = 7,
    Print = 8,
    Instrument = 9,
    Formulation = 10,
    QuickCompare = 11,
};


// Works on its own copy and removes each listed character wherever it stands, which turns menu
// texts into balloon texts: "~New..." without "~." becomes "New".
String Without(String axText, const char* pxChars)
{
    for (const char* plChar = pxChars; *plChar; ++plChar)
        axText.EraseAllChars(char16_t(*plChar));
    return axText;
}

// Besides answering, this writes "0" back whenever deleting is allowed, so the key then stands in
// the configuration for someone to edit. Callers therefore touch the configuration even when they
// just ask.
bool DeleteSampleDisabled()
{
    UserConfig* plConfig = UserConfig::Instance();
    // Any non-zero integer bans deleting, a negative or an over-long one too.
    const bool alDisabled =
        plConfig->ReadKey(String("DisabledFunctions"), String("DeleteSample"), String("0")).ToLong() != 0;
    if (!alDisabled)
        plConfig->WriteKey(String("DisabledFunctions"), String("DeleteSample"), String("0"));
    return alDisabled;
}

bool IsNarrow()
{
    const Size alScreen = System::GetScreenSizePixel();
    // Either dimension being too small is enough: 800 by 600 is narrow at once, while 1024 by 768
    // passes both limits and leaves the decision to the "SmallScreen" setting.
    if (alScreen.Width() < 900 || alScreen.Height() < 750)
        return true;
    return UserConfig::Instance()->ReadKey(String("Settings"), String("SmallScreen"), String("0")) == String("1");
}
} // namespace

ControlPannel::ControlPannel(Window* pxParent, ControlPanelModel& rxModel)
    : Window(pxParent, 0), AbstractView(rxModel), amTexts(String("ControlPannel")),
      amJobBar(this, Point(11, 9), Size(68, 79)), amSampleBar(this, Point(230, 9), Size(68, 79)),
      amViewBar(this, Point(449, 9), Size(68, 79)), amToolsBar(this, Point(668, 9), Size(68, 79)),
      amNavigation(this), amLogo(this, 0)
{
    rxModel.RegisterView(*this, "GeneralUpdate");
    SetPosSizePixel(Point(0, 0), Size(1012, 127));
    SetText(String("Window"));
    ChangeBackgroundBrush(Brush(Color::FromRgb8(200, 200, 200)));
    const Bitmap alLogo = BarImage(2002, *this);
    // The size is taken from the bitmap resource itself, not from the image BarImage returned.
    const Size alLogoSize = BitmapTable::GetSizePixel(Bitmap(ResId(2002)));
    amLogo.SetBitmap(alLogo);
    amLogo.SetPosSizePixel(Point(GetSizePixel().Width() - alLogoSize.Width(), 0), alLogoSize);
    amLogo.Show();
    amNavigation.SetPosPixel(Point(0, 91));
    amNavigation.Hide();
    // The recent jobs are built anew each time the popup is activated, so the list is current when
    // it appears.
    amRecentJobs.ChangeActivateHdl(Link([this](void*) {
        JobHandler::Instance().BuildJobMenu(&amRecentJobs);
        return 0L;
    }));
    amRecentJobs.ChangeSelectHdl(Link([this](void*) {
        JobHandler::Instance().AuftragMenuHdl(&amRecentJobs);
        return 0L;
    }));
    amRecentJobs.Activate();
    // Called for its side effect of writing the key; the answer is not needed here.
    DeleteSampleDisabled();
    // The order matters: Resize needs the bars filled to know their widths, and Refresh needs both
    // the buttons and an up-to-date instrument status.
    CreateButtons();
    Resize();
    rxModel.RefreshInstrumentStatus();
    Refresh();
}

ControlPannel::~ControlPannel() = default;

// The cast holds because the constructor accepts nothing but a ControlPanelModel and passes that
// same object to AbstractView.
ControlPanelModel& ControlPannel::GetPanelModel() { return static_cast<ControlPanelModel&>(rmModel); }

// The index runs from 0 to 3 in the order job, sample, view, tools, and the caller must stay
// within it.
TOBitmapButtonBar& ControlPannel::GetBar(int axIndex)
{
    TOBitmapButtonBar* clBars[] = {&amJobBar, &amSampleBar, &amViewBar, &amToolsBar};
    return *clBars[axIndex];
}

// Null is an ordinary answer: a button the user has no right to was never created.
TOBitmapButton* ControlPannel::SearchButton(uint16_t axId) const
{
    for (const TOBitmapButtonBar* plBar : {&amJobBar, &amSampleBar, &amViewBar, &amToolsBar})
        if (TOBitmapButton* plButton = plBar->SearchButton(axId))
            return plButton;
    return nullptr;
}

void ControlPannel::EnableButton(uint16_t axId, bool axEnable)
{
    if (TOBitmapButton* plButton = SearchButton(axId))
        axEnable ? plButton->Enable() : plButton->Disable();
}

// Sets the four images of a button from one base number: 1040 gives 1040 normal, 1140 activated,
// 1240 disabled and 1340 pressed. Audit status 1 lays bitmap 1350 over each of them and status 2
// lays 1351; with other values the plain images are used.
void ControlPannel::SetFamily(TOBitmapButton& rxButton, uint32_t axImage, int axAuditStatus)
{
    const Bitmap alOverlay = axAuditStatus == 1 ? Bitmap(ResId(1350)) : Bitmap(ResId(1351));
    const Size alOverlaySize = BitmapTable::GetSizePixel(alOverlay);
    const auto lImage = [&](uint32_t axId, long axDx, long axDy) -> Bitmap {
        const Bitmap alBase = BarImage(axId, *this);
        if (axAuditStatus != 1 && axAuditStatus != 2)
            return alBase;
        TORVELBitmap alImage(alBase);
        // The overlay sits near the lower left corner, measured up from the bottom. With an image
        // 79 high and an overlay 16 high, an offset of 6 puts its top at 57. The pressed image
        // uses 7 and 5, which moves the overlay one pixel right and one down.
        alImage.AddTransparentOverlay(alOverlay, Point(0, 0),
                                      Point(axDx, alImage.GetSizePixel().Height() - alOverlaySize.Height() - axDy));
        return alImage;
    };
    rxButton.ChangeBitmap(lImage(axImage, 6, 6), BITMAPBUTTON_NORMAL);
    rxButton.ChangeActivatedBitmap(lImage(axImage + 100, 6, 6));
    rxButton.ChangePressedBitmap(lImage(axImage + 300, 7, 5));
    rxButton.ChangeBitmap(lImage(axImage + 200, 6, 6), BITMAPBUTTON_DISABLED);
}

void ControlPannel::AddPanelButton(TOBitmapButtonBar& rxBar, uint16_t axId, uint32_t axImage,
                                   const String& rxBalloon)
{
    // The bitmap passed here is provisional; SetFamily replaces it at once with the full set of
    // images.
    TOBitmapButton* plButton = rxBar.AddButton(Bitmap(ResId(axImage)), Link(this, &ControlPannel::ButtonHdl), axId);
    SetFamily(*plButton, axImage, 0);
    plButton->ToTop();
    plButton->SetBalloonText(rxBalloon);
}

// Clears each bar before filling it, so it can run again after rights or texts change. New buttons
// do not carry over the state of the old ones; Refresh sets that.
void ControlPannel::CreateButtons()
{
    const auto lHas = [](const AccessRight& rxRight) { return AccessControl::UserHasAccessRight(rxRight); };
    const TextSegment alJobMenu(String("JobMenu"));
    amJobBar.Clear();
    if (lHas(AccessRights::TW_Jobs_New()))
        AddPanelButton(amJobBar, NewJob, 1028, Without(alJobMenu[0], "~."));
    AddPanelButton(amJobBar, OpenJob, 1029, Without(alJobMenu[1], "~"));
    // Clearing the bar discarded the previous button, so the recent jobs popup is attached to the
    // new one each time.
    if (TOBitmapButton* plOpen = amJobBar.SearchButton(OpenJob))
        plOpen->ChangeContextMenu(&amRecentJobs);
    if (lHas(AccessRights::TW_Jobs_Modify()))
        AddPanelButton(amJobBar, EditJob, 1027, amTexts[49]);
    amSampleBar.Clear();
    if (lHas(AccessRights::TW_Samples_Measure()))
        AddPanelButton(amSampleBar, Measure, 1009, amTexts[35]);
    if (lHas(AccessRights::TW_Samples_HueRelay()))
        AddPanelButton(amSampleBar, HueRelayMeasure, 1011, amTexts[36]);
    if (lHas(AccessRights::TW_Samples_Delete()))
        AddPanelButton(amSampleBar, DeleteSample, 1021, amTexts[34]);
    amViewBar.Clear();
    AddPanelButton(amViewBar, Filter, 1018, amTexts[38]);
    if (lHas(AccessRights::TW_Jobs_Print()))
        AddPanelButton(amViewBar, Print, 1038, Without(alJobMenu[8], "~"));
    amToolsBar.Clear();
    if (lHas(AccessRights::TW_Settings_SPM()))
        AddPanelButton(amToolsBar, Instrument, 1010, String("DIZ"));
    // This button depends on whether a formulation program is available, not on a right, and its
    // balloon names that program in place of the placeholder.
    if (JobHandler::Instance().IsFormulationAvailable())
    {
        String alBalloon = TextSegment(String("CommunicationSettings"))[10];
        alBalloon.SearchAndReplaceAll(String("%APPLICATION%"), TextSegment(String("THVApplications"))[0]);
        AddPanelButton(amToolsBar, Formulation, 1031, alBalloon);
    }
    AddPanelButton(amToolsBar, QuickCompare, 1030, TextSegment(String("JobOptions"))[4]);
}

// The bars may have become wider or narrower, so they are laid out again after the buttons are
// replaced.
void ControlPannel::RebuildButtons()
{
    CreateButtons();
    amNavigation.RebuildButtons();
    Resize();
}

long ControlPannel::ButtonHdl(void* pxButton)
{
    JobHandler& rlJobs = JobHandler::Instance();
    switch (static_cast<TOBitmapButton*>(pxButton)->GetId())
    {
    case OpenJob:
        rlJobs.SelectAndOpenJob();
        break;
    case Measure:
        rlJobs.MeasureSample();
        break;
    case Filter:
        rlJobs.EditMeasurementFilter();
        break;
    case HueRelayMeasure:
        rlJobs.MeasureFromHueRelay();
        break;
    case DeleteSample:
        // Also when the click came through while the settings disable the
        // button; the command tells why a job may not be changed.
        if (!DeleteSampleDisabled())
            rlJobs.DeleteCurrentSample();
        break;
    case Print:
        rlJobs.PrintCurrentWindow();
        break;
    case Instrument:
        // The connection may have changed during this command, so the status is read again before
        // Refresh chooses the button image.
        rlJobs.ShowOrvana();
        GetPanelModel().RefreshInstrumentStatus();
        Refresh();
        break;
    case Formulation:
        rlJobs.StartFormulation();
        break;
    case QuickCompare:
    {
        // Pressed while its wizard runs; a cancelled wizard leaves the mode as it was.
        ShowQuickCompareImage(*static_cast<TOBitmapButton*>(pxButton), true);
        // ShowQuickCompareImage has already shown the button as pressed; the Refresh that follows
        // returns it to the mode the model reports, whether the wizard finished or was cancelled.
        rlJobs.StartQuickCompareSetupWizard();
        Refresh();
        break;
    }
    case NewJob:
        rlJobs.CreateNewJob(false);
        break;
    case EditJob:
        rlJobs.EditJob(5);
        break;
    default:
        break;
    }
    return 0;
}

// Enforces a minimum size, then lines the bars up without gaps from x = 11: if the first is 150
// wide, the second starts at 161. Missing buttons thus leave no holes between bars. The logo keeps
// 12 pixels from the right edge, and the navigation bar takes the full width.
void ControlPannel::Resize()
{
    const long alMinWidth = IsNarrow() ? 740 : 1012;
    const Size alSize = GetSizePixel();
    SetSizePixel(Size(std::max(alSize.Width(), alMinWidth), std::max(alSize.Height(), 127L)));
    long alX = 11;
    for (TOBitmapButtonBar* plBar : {&amJobBar, &amSampleBar, &amViewBar, &amToolsBar})
    {
        plBar->SetPosPixel(Point(alX, 9));
        alX += plBar->GetBarSizePixel().Width();
    }
    amLogo.SetPosPixel(Point(GetSizePixel().Width() - amLogo.GetSizePixel().Width() - 12, amLogo.GetPosPixel().Y()));
    amNavigation.SetSizePixel(Size(GetSizePixel().Width(), amNavigation.GetSizePixel().Height()));
    amNavigation.ToTop(0);
}

void ControlPannel::ModelChanged(const std::string&) { Refresh(); }

// Pressed while QuickCompare is on, or its wizard runs.
void ControlPannel::ShowQuickCompareImage(TOBitmapButton& rxButton, bool axOn)
{
    // Image 1330 is the pressed picture of the 1030 family, used for both states while the mode is
    // on so that passing the mouse over it changes nothing. Off restores 1030 and 1130, the normal
    // and activated pictures SetFamily would choose.
    rxButton.ChangeBitmap(BarImage(axOn ? 1330 : 1030, *this), BITMAPBUTTON_NORMAL);
    rxButton.ChangeActivatedBitmap(BarImage(axOn ? 1330 : 1130, *this));
}

void ControlPannel::Refresh()
{
    AutoLog alLog("ControlPanel::Refresh", "View");
    TintWardenModel& rlModel = JobHandler::Instance().GetModel();
    if (TOBitmapButton* plQuick = SearchButton(QuickCompare))
        ShowQuickCompareImage(*plQuick, rlModel.IsQuickCompareJob());
    const boost::shared_ptr<Auftrag> plJob = rlModel.GetCurrentJob();
    const bool alOpen = bool(plJob);
    ControlPanelModel& rlPanel = GetPanelModel();
    // Offered as the job menu offers them: the commands tell why a job
    // may not be changed.
    EnableButton(EditJob, alOpen);
    // Measuring needs a connected instrument as well as an open job, unlike the other job buttons
    // here.
    EnableButton(Measure, alOpen && rlPanel.IsInstrumentConnected());
    EnableButton(HueRelayMeasure, alOpen);
    // Provisional: with a job open, UpdateSampleInfo below decides again from the filtered samples
    // and the configuration.
    EnableButton(DeleteSample, alOpen);
    EnableButton(Filter, alOpen);
    EnableButton(Print, alOpen);
    if (TOBitmapButton* plInstrument = SearchButton(Instrument))
    {
        // Connected shows the 1040 family with the audit overlay, disconnected the 1010 family
        // without one.
        if (rlPanel.IsInstrumentConnected())
            SetFamily(*plInstrument, 1040, int(rlPanel.GetAuditrixStatus()));
        else
            SetFamily(*plInstrument, 1010, 0);
    }
    amNavigation.SetVisible(alOpen);
    if (alOpen)
    {
        FrameServices::Get().SetStatusText(2, plJob->MakeMeasuringCondition().GetText());
        UpdateSampleInfo();
    }
    Show();
}

// Can be called without Refresh when just the current sample changes. Deleting is switched off
// first, so that each early return leaves it off, and is allowed again once a filtered sample is
// known to exist.
void ControlPannel::UpdateSampleInfo()
{
    EnableButton(DeleteSample, false);
    amNavigation.UpdateSampleFields();
    TintWardenModel& rlModel = JobHandler::Instance().GetModel();
    const boost::shared_ptr<Auftrag> plJob = rlModel.GetCurrentJob();
    if (!plJob)
        return;
    // The filter is applied before the series is asked for its filter range and filtered samples,
    // so the values read below reflect it.
    plJob->ApplyFilter();
    boost::shared_ptr<Serie> plSerie;
    FrameServices& rlFrame = FrameServices::Get();
    // Zero means success here. Without a current series the status texts are cleared rather than
    // left showing the previous one.
    if (plJob->GetCurrentSerieChecked(plSerie) != 0 || !plSerie)
    {
        rlFrame.ClearStatusTexts();
        return;
    }
    // Positions count from 0 and are shown from 1, so the first sample gives 1. A filter range
    // whose maximum lies below its minimum is empty and gives 0.
    const int alPosition = plSerie->GetMaxFilterPos() >= plSerie->GetMinFilterPos() ? plSerie->GetCurSamplePos() + 1 : 0;
    const bool alJapanese = Language::Instance() && Language::Instance()->IsJapanese();
    const String alCounter = MakeCounterText(amTexts, alPosition, plSerie->GetNrOfSamples(), alJapanese);
    if (plSerie->HasFilteredSamples())
    {
        EnableButton(DeleteSample, !DeleteSampleDisabled());
        boost::shared_ptr<Sample> plSample;
        if (plSerie->GetCurSample(plSample) == 0 && plSample)
        {
            rlFrame.SetStatusText(4, plSample->GetBezeichnung());
            rlFrame.SetStatusText(3, alCounter);
        }
    }
    else
    {
        // With no sample passing the filter, the series name takes the place of the sample name.
        rlFrame.SetStatusText(4, plSerie->GetBezeichnung());
        rlFrame.SetStatusText(3, alCounter);
    }
    MeasuringCondition alCondition;
    plJob->GetMeasuringCondition(alCondition);
    rlFrame.SetStatusText(2, alCondition.GetText());
    rlFrame.SetStatusText(5, GetFilterText());
}

// Gives an empty text when no job is open, so it can be called at any time.
String ControlPannel::GetFilterText() const
{
    const boost::shared_ptr<Auftrag> plJob = JobHandler::GetCurrentJob();
    if (!plJob)
        return String();
    const FilterData alFilter(plJob->GetEinstellung().GetFilterData());
    return MakeFilterText(amTexts, alFilter);
}
