/*
 * Builds, lays out and runs the modal dialog that edits a job. Execute copies the caller's job
 * into pmJob, fills the controls from it and starts the modal loop, which OkHdl ends with 1 and
 * CancelHdl with 0; that number decides whether the copy goes back. Until Execute runs, pmJob is
 * null, so handlers and layout code test it first. The read-only flag is enforced twice, by
 * disabled controls and by checks in handlers that can be reached in other ways. A hand-over to
 * the scanning table starts with the constructor and ends with the destructor, and commands may
 * suspend it in between.
 */
#include "dialogs/AuftragAendernWin.h"

#include "dialogs/AvorBalloonTexter.h"
#include "dialogs/OrvanaHandOver.h"
#include "dialogs/TolSetVisual.h"
#include "dialogs/WindowSizeKeeper.h"
#include "domain/Auftrag.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/CMetry.h"
#include "platform/gui/AppFonts.h"
#include "platform/gui/Application.h"
#include "platform/instrument/ui/FarbmusterControl.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/TransparentBitmap.h"
#include "platform/util/ui/WindowPlacer.h"
#include "views/base/DisplayServices.h"

#include <algorithm>

namespace
{
// Messages exchanged with the scanning table's partner.
constexpr unsigned short MSG_EDITOR_OPEN = 82;
constexpr unsigned short MSG_EDITOR_CLOSED = 83;
constexpr unsigned short MSG_NEW_SERIES = 81;
constexpr unsigned short MSG_EDITOR_GONE = 53;

constexpr WinBits DIALOG_STYLE = 52;
constexpr WinBits LIST_STYLE = WB_BORDER;

// The name button's images: normal, disabled and the two further states.
constexpr uint32_t NAME_BUTTON_BITMAP = 2801;
constexpr uint32_t NAME_BUTTON_DISABLED = 3101;
constexpr uint32_t NAME_BUTTON_EXTRA1 = 2901;
constexpr uint32_t NAME_BUTTON_EXTRA2 = 3001;
constexpr uint32_t PAPERWHITE_BITMAP = 2356;
// The images of the standard new, modify and delete buttons.
constexpr uint32_t NEW_BITMAP = 2357;
constexpr uint32_t MODIFY_BITMAP = 2358;
constexpr uint32_t DELETE_BITMAP = 2359;
constexpr uint32_t SEND_BITMAP = 1025;
constexpr uint32_t SEND_BITMAP_DISABLED = 1225;
// The command buttons hold the widest picture whole: the send-to-instrument
// one is 49 x 30, the others 32 x 32.
const Size cgCommandButton(52, 34);

Bitmap KeyedBitmap(uint32_t axId, const Window& rxWindow)
{
    return TransparentBitmap(ResId(axId), rxWindow, Point(0, 0), Point(0, 0));
}
} // namespace

// There is no job yet at this point, so the controls that describe a series start hidden and only
// the name, the lists and the bars are shown. The order at the end matters: the accelerator and
// the hand-over can call handlers, so they are connected last, when the controls exist.
AuftragAendernWin::AuftragAendernWin(Window* pxParent, const String& rxTitle, unsigned long axHelpId)
    : ModalDialog(pxParent, DIALOG_STYLE), RegisterTopWindow(this), amTexts(String("AuftragAendernWin")),
      amNameLabel(this), amNameEdit(this, WB_BORDER), amNameButton(this, Size(20, 20)), amToleranceLabel(this),
      amSeriesName(this),
      pmTolSetVisual(std::make_unique<TolSetVisual>(this, UserConfig::Instance(), String(), Point(0, 0), false)),
      pmColorPatch(std::make_unique<FarbmusterControl>(this)), amColumnHeader(this),
      amPaperWhiteList(this, LIST_STYLE), amSeriesList(this, LIST_STYLE),
      amButtonBar(this, Point(0, 0), cgCommandButton, BarOrientation::Vertical), amBottomBar(this)
{
    amNameButton.ChangeBitmap(KeyedBitmap(NAME_BUTTON_BITMAP, *this), BITMAPBUTTON_NORMAL);
    amNameButton.ChangeBitmap(KeyedBitmap(NAME_BUTTON_DISABLED, *this), BITMAPBUTTON_DISABLED);
    amNameButton.ChangeActivatedBitmap(KeyedBitmap(NAME_BUTTON_EXTRA1, *this));
    amNameButton.ChangePressedBitmap(KeyedBitmap(NAME_BUTTON_EXTRA2, *this));
    pmTolSetVisual->SetEnabled(false);
    pmTolSetVisual->Hide();
    pmColorPatch->SetAuditrixInfoVisible(true);
    pmColorPatch->Hide();

    SetText(rxTitle);
    amNameLabel.SetText(TextSegment(String("AuftragNameDialog"))[1] + ":");
    amToleranceLabel.SetText(amTexts[4] + ":");
    amNameLabel.Show();
    amNameEdit.Show();
    amNameButton.Show();
    amToleranceLabel.Hide();
    amSeriesName.Hide();
    amColumnHeader.Show();
    amPaperWhiteList.Show();
    amSeriesList.Show();

    amNameEdit.ChangeModifyHdl(Link(this, &AuftragAendernWin::NameModifyHdl));
    amNameButton.ChangeClickHdl(Link(this, &AuftragAendernWin::NameButtonHdl));
    ChangeHelpId(uint32_t(axHelpId), String());
    WindowPlacer(pxParent, *this, WINDOWPLACER_CENTER);

    // The lists and the title line above them share one fixed-width font, so that the titles stand
    // over their columns of text.
    const Font alFixed = AppFonts::GetFixedAppFont();
    amPaperWhiteList.ChangeFont(alFixed);
    amSeriesList.ChangeFont(alFixed);
    amColumnHeader.ChangeFont(alFixed);

    // A double click does the same as the modify button. EnableControls takes this link away again
    // in a read-only dialog.
    amSeriesList.ChangeDoubleClickHdl(Link(this, &AuftragAendernWin::EditSeriesHdl));
    amSeriesList.EnableDropTarget(true);
    amSeriesList.amDragTextLink = Link(this, &AuftragAendernWin::DragTextHdl);
    amSeriesList.amQueryDropLink = Link(this, &AuftragAendernWin::QueryDropHdl);
    amSeriesList.amDropLink = Link(this, &AuftragAendernWin::DropHdl);
    // Moving a series within the list has a link of its own, apart from the drops handled by
    // DropHdl.
    amSeriesList.amInternalDropLink = Link(this, &AuftragAendernWin::MoveSeriesHdl);
    amSeriesList.SetStartDragActionHdl(Link(this, &AuftragAendernWin::StartDragHdl));
    amSeriesList.SetEndDragActionHdl(Link(this, &AuftragAendernWin::EndDragHdl));
    amSeriesList.ChangeSelectHdl(Link(this, &AuftragAendernWin::SeriesSelectHdl));
    amPaperWhiteList.ChangeSelectHdl(Link(this, &AuftragAendernWin::PaperWhiteSelectHdl));

    {
        // The standard buttons' captions, as the card indexes show them.
        const TextSegment alCardTexts(String("SelectObjects"));
        // The hold spans all additions to the bar and ends with this block, before the bar is
        // shown.
        TOBitmapButtonBar::LayoutHold alHold(amButtonBar);
        amButtonBar.AddGap(40);
        TOBitmapButton* plPaperWhite = amButtonBar.AddButton(
            Bitmap(ResId(PAPERWHITE_BITMAP)), Link(this, &AuftragAendernWin::PaperWhiteHdl), JOBEDIT_PAPERWHITE);
        plPaperWhite->SetBalloonText(amTexts[26]);
        amButtonBar.AddGap(15);
        amButtonBar.AddButton(Bitmap(ResId(NEW_BITMAP)), Link(this, &AuftragAendernWin::NewSeriesHdl), JOBEDIT_NEW)
            ->SetBalloonText(alCardTexts[0]);
        amButtonBar.AddGap(2);
        amButtonBar
            .AddButton(Bitmap(ResId(MODIFY_BITMAP)), Link(this, &AuftragAendernWin::EditSeriesHdl), JOBEDIT_MODIFY)
            ->SetBalloonText(alCardTexts[1]);
        amButtonBar.AddGap(2);
        amButtonBar
            .AddButton(Bitmap(ResId(DELETE_BITMAP)), Link(this, &AuftragAendernWin::DeleteSeriesHdl), JOBEDIT_DELETE)
            ->SetBalloonText(alCardTexts[2]);
        amButtonBar.AddGap(2);
        // The number returned is both the condition and the index of the balloon text: 0 leaves
        // the button out, while 14 or 28 adds it with that text. Code that looks up
        // JOBEDIT_SEND_REFERENCES must therefore expect that the button may not exist.
        if (const int alText = ReferenceButtonText())
        {
            TOBitmapButton* plSend = amButtonBar.AddButton(
                Bitmap(ResId(SEND_BITMAP)), Link(this, &AuftragAendernWin::SendReferencesHdl), JOBEDIT_SEND_REFERENCES);
            plSend->ChangeBitmap(Bitmap(ResId(SEND_BITMAP_DISABLED)), BITMAPBUTTON_DISABLED);
            plSend->SetBalloonText(amTexts[alText]);
        }
    }
    amButtonBar.Show();

    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &AuftragAendernWin::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &AuftragAendernWin::CancelHdl));
    amBottomBar.Show();

    amColumnHeader.SetText(MakeColumnHeader());

    // The same number serves as item id and as key code; HandleAccelerator compares the item id.
    amAccelerator.InsertItem(JOBEDIT_F3, KeyCode(JOBEDIT_F3));
    amAccelerator.ChangeSelectHdl(Link(this, &AuftragAendernWin::AccelHdl));
    // The application is given the address of a member, so the destructor has to remove it before
    // the member dies.
    Application::InsertAccel(&amAccelerator, 1);
    amAccelBusy = false;

    // From here on the partner can trigger NewSeriesHdl, which returns at once as long as there is
    // no job.
    SetScanningTableHandOver(true);
}

AuftragAendernWin::~AuftragAendernWin()
{
    // Everything that could still call into this dialog is disconnected first; only then is the
    // partner told that the editor is gone.
    Application::RemoveAccel(&amAccelerator);
    SetScanningTableHandOver(false);
    if (OrvanaHandOver::HasScanningTable())
        OrvanaHandOver::Send(MSG_EDITOR_GONE, PO_WAIT_RESCHEDULE);
}

// May be called before Execute, since EnableControls copes with a missing job. Execute sets the
// flag for a read-only job but does not clear it, so a dialog made read-only here stays so for an
// editable job too.
void AuftragAendernWin::SetReadOnly()
{
    amReadOnly = true;
    EnableControls();
}

bool AuftragAendernWin::Execute(boost::shared_ptr<Auftrag>& rxJob)
{
    // Each call starts with a fresh working copy. With a null rxJob the dialog edits an empty job;
    // nothing is copied back then, and the result can be reached only through GetJob.
    pmJob = boost::make_shared<Auftrag>();
    if (rxJob)
        rxJob->CopyThisTo(*pmJob);
    if (pmJob->IsReadOnly())
    {
        amReadOnly = true;
        EnableControls();
    }
    amNameEdit.SetText(pmJob->GetBezeichnung());
    EnableControls();
    const String alTitle = GetText();
    FillPaperWhiteList();
    SetText(alTitle + "  " + pmJob->MakeMeasuringCondition().GetText());
    ChangeHelpId(0, String(pmJob->HasSeries() ? "Modifying_current_job.html" : "Defining_a_new_series.html"));

    // The texter receives this call's working copy, so it has to be set anew whenever pmJob is
    // replaced.
    amSeriesList.SetBalloonTextFunction(boost::make_shared<AvorBalloonTexter>(BALLOON_WIDTH_LIMIT, pmJob));
    FillSeriesList();
    SeriesSelectHdl(nullptr);

    short alResult = 0;
    {
        // The keeper lives around the whole modal run, from before the first layout until after
        // the dialog has ended.
        WindowSizeKeeper alKeeper(this, "ModifyJob");
        Resize();
        // Placed again at the size it opens with, so that it lies over the main window.
        if (!alKeeper.Restored())
            WindowPlacer(GetParent(), *this, WINDOWPLACER_CENTER);
        // A paper white measured here is entered at once; a cancel leaves
        // the colorimetry's white as it found it, as it leaves the job.
        const ReflectanceSpectrum alWhiteBefore = CMetry::Instance().GetPaperSpectrum();
        {
            // Limited to the modal loop by its own block, so that the copying below runs outside
            // it.
            WaitHandler alNoWait(false);
            alResult = ModalDialog::Execute();
        }
        // This copy is the only step by which edits reach the caller's job. On cancel the working
        // copy is simply not used.
        if (alResult != 0 && rxJob)
            pmJob->CopyThisTo(*rxJob);
        if (alResult == 0)
            CMetry::Instance().EnterWhite(alWhiteBefore);
    }
    return alResult != 0;
}

// Places all controls from the output size. The left column is C wide, where 60 stands for three
// margins of 20: left edge, gap to the command bar and right edge. With W = 840 and a bar 52 wide,
// C is 728, so the column runs from 20 to 748 and the bar starts at 768.
void AuftragAendernWin::Resize()
{
    const Size alSize = GetOutputSizePixel();
    const long W = alSize.Width();
    const long H = alSize.Height();
    // Only a dimension that is too small is raised: 900 x 400 becomes 900 x 450. Nothing is placed
    // in this call, so the layout needs another Resize at the new size.
    if (W < MIN_WIDTH || H < MIN_HEIGHT)
    {
        SetOutputSizePixel(Size(std::max(W, MIN_WIDTH), std::max(H, MIN_HEIGHT)));
        return;
    }
    const Size alBar = amButtonBar.GetBarSizePixel();
    const long C = W - 60 - alBar.Width();

    amNameLabel.SetPosSizePixel(Point(20, 20), Size(C, 20));
    // The edit ends at C - 10 and the button, 20 wide, runs from C to C + 20, which is also the
    // right edge of the list below.
    amNameEdit.SetPosSizePixel(Point(20, 43), Size(C - 30, 20));
    amNameButton.SetPosPixel(Point(C, 42));
    amColumnHeader.SetPosSizePixel(Point(20, 78), Size(C, 20));
    // The list takes all the spare height. It ends at H - 249, 15 pixels above the paper-white
    // line, whose position counts from the bottom like that of the controls under it. At the
    // minimum height of 450 the list is still 100 pixels high; below 350 its height would turn
    // negative.
    amSeriesList.SetPosSizePixel(Point(20, 101), Size(C, H - 350));
    amPaperWhiteList.SetPosSizePixel(Point(20, H - 234), Size(C, 20));
    amSeriesName.SetPosSizePixel(Point(20, H - 189), Size(310, 16));
    amToleranceLabel.SetPosSizePixel(Point(340, H - 189), Size(250, 16));
    pmColorPatch->ChangePosPixel(Point(20, H - 169));
    pmTolSetVisual->SetPosPixel(Point(340, H - 169));

    // A resize can arrive before Execute has set a job, and a job need not have a current series.
    if (pmJob && pmJob->GetCurrentSerie())
        pmTolSetVisual->UpdateControls();

    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    // The command bar stands at the right edge, as high as the dialog so that
    // the paper-white button can sit beside the paper-white line.
    amButtonBar.SetPosSizePixel(Point(W - 20 - alBar.Width(), 0), Size(alBar.Width(), H));
    if (TOBitmapButton* plPaperWhite = amButtonBar.SearchButton(JOBEDIT_PAPERWHITE))
    {
        // Beside the paper-white line, but never over the buttons above it.
        long alBelowOthers = 0;
        // Finds the lowest edge of the other buttons plus a gap of 2. The paper-white button
        // itself must be left out, or its own position would push it further down with each
        // resize.
        for (uint16_t i = 0; i < amButtonBar.GetButtonCount(); ++i)
            if (const TOBitmapButton* plButton = amButtonBar.GetButton(i); plButton && plButton != plPaperWhite)
                alBelowOthers = std::max(alBelowOthers, plButton->GetPosPixel().Y() + plButton->GetSizePixel().Height() + 2);
        // Normally the button starts 3 pixels above the paper-white line. At H = 450 that is 213;
        // if the other buttons reached down to 250, it would move to 252 instead.
        plPaperWhite->SetPosPixel(Point(plPaperWhite->GetPosPixel().X(), std::max(H - 237, alBelowOthers)));
    }
    Invalidate();
}

// Brings the controls in line with the read-only flag and with whether the job has a series, so it
// has to run again when either changes. A missing job counts as one without series. Cancel is not
// touched and stays usable in a read-only dialog.
void AuftragAendernWin::EnableControls()
{
    const bool alEdit = !amReadOnly;
    const bool alHasSeries = pmJob && pmJob->HasSeries();
    alEdit ? amNameEdit.Enable() : amNameEdit.Disable();
    alEdit ? amNameButton.Enable() : amNameButton.Disable();
    amButtonBar.EnableButton(JOBEDIT_PAPERWHITE, alEdit);
    amButtonBar.EnableButton(JOBEDIT_NEW, alEdit);
    amButtonBar.EnableButton(JOBEDIT_MODIFY, alEdit && alHasSeries);
    amButtonBar.EnableButton(JOBEDIT_DELETE, alEdit && alHasSeries);
    amBottomBar.EnableButton(BOTTOMBUTTON_OK, alEdit);
    // This is one-way: the links and the drop target are removed here, and no branch of this
    // method sets them again.
    if (amReadOnly)
    {
        amSeriesList.ChangeDoubleClickHdl(Link());
        amSeriesList.EnableDropTarget(false);
        amPaperWhiteList.ChangeSelectHdl(Link());
    }
}

long AuftragAendernWin::OkHdl(void*)
{
    // A read-only dialog can only be cancelled, whatever reaches this handler.
    if (amReadOnly)
        return 0;
    {
        // The wait state covers only the update of the displays and is over before the dialog
        // ends.
        WaitHandler alWait(true);
        DisplayServices::Get().UpdateAll();
    }
    EndDialog(1);
    return 0;
}

long AuftragAendernWin::CancelHdl(void*)
{
    // Execute takes 0 as cancel: it drops the working copy and enters the earlier paper white
    // again.
    EndDialog(0);
    return 0;
}

// The accelerator is registered with the application, so the handler acts only while this dialog
// is active. The busy flag ignores a second F3 while the first is still at work, for example with
// a selection or a warning box open. The result is 1 even when the key is ignored.
long AuftragAendernWin::AccelHdl(void* pxAccelerator)
{
    if (IsActive() && !amAccelBusy)
    {
        amAccelBusy = true;
        HandleAccelerator(static_cast<Accelerator*>(pxAccelerator));
        amAccelBusy = false;
    }
    return 1;
}

void AuftragAendernWin::HandleAccelerator(Accelerator* pxAccelerator)
{
    if (pxAccelerator && pxAccelerator->GetCurItemId() == JOBEDIT_F3)
        LoadFromHueRelay(nullptr);
}

// Switches the link to the scanning table on or off and does nothing where there is no table.
// Switching off destroys the object; switching on reopens one that is still active and otherwise
// creates a new one. Commands can therefore ask for "on" repeatedly without checking the state
// first.
void AuftragAendernWin::SetScanningTableHandOver(bool axOn)
{
    if (!OrvanaHandOver::HasScanningTable())
        return;
    if (!axOn)
    {
        pmHandOver.reset();
        return;
    }
    if (pmHandOver && pmHandOver->IsActive())
    {
        pmHandOver->Reopen();
        return;
    }
    // The callback holds a bare pointer to this dialog, so the object must not outlive it. It
    // ignores the event's content and runs the same command as the new button, including that
    // command's read-only check.
    pmHandOver = std::make_unique<OrvanaHandOver>(MSG_EDITOR_OPEN, MSG_EDITOR_CLOSED, MSG_NEW_SERIES,
                                                  [this](TORVELEvent*) { return NewSeriesHdl(nullptr); });
}
