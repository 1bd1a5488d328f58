/*
 * Keeps one reusable window in step with the current sample of the open job. A refresh first runs
 * the base class half, which settles an edited note and then binds the new sample, and after that
 * fills the measurement rows. Saving goes the other way: bind to the current sample, store the
 * note, then refresh through the registered window. The object is held by a weak pointer, so each
 * use locks it first and treats a vanished object as nothing to store. OK and Cancel only hide the
 * window.
 */
#include "dialogs/objectIdInfoModeless.h"

#include "dialogs/MessWertInfoRows.h"
#include "domain/AppServices.h"
#include "domain/Auftrag.h"
#include "domain/Sample.h"
#include "domain/Serie.h"
#include "platform/base/Boxes.h"

using namespace MessWertInfoRows;

namespace
{
// A plain pointer that nothing here deletes. Whoever destroys the window must set it to null,
// because SaveZusatzInfo calls through it.
MessWertInfoModeless* pgWindow = nullptr;

// The layout's member of each control id.
constexpr int cgIndexOfId[18] = {0, 0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 6, 7, 16};
} // namespace

MessWertInfoModeless* GetMeasurementInfoWindow()
{
    return pgWindow;
}

void SetMeasurementInfoWindow(MessWertInfoModeless* pxWindow)
{
    pgWindow = pxWindow;
}

objectIdInfoModeless::objectIdInfoModeless(Window* pxParent, const boost::shared_ptr<objectId>& rxObject,
                                           const String& rxTitle, const String& rxNameCaption)
    : ModelessDialogMESSWERTINFO(pxParent, true), amTexts(String("ObjectInfo")),
      amButtonBar(this, Point(375, 20), Size(120, 30)), amBottomBar(this), amPatch(this)
{
    PlacePatchAndBar(*this, amPatch);
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &objectIdInfoModeless::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &objectIdInfoModeless::CancelHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_SAVE, BOTTOMBUTTON_STANDARD, Link(this, &objectIdInfoModeless::SaveHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    // Save stays disabled until NoteModifyHdl reports an edit.
    amBottomBar.EnableButton(BOTTOMBUTTON_SAVE, false);
    amMultiLineEdit1.SetModifyHdl(Link(this, &objectIdInfoModeless::NoteModifyHdl));
    pmObject = rxObject;
    SetTexts(rxTitle, rxNameCaption);
    PlaceWindow(*this, amBottomBar);
}

objectIdInfoModeless::~objectIdInfoModeless() = default;

FixedText& objectIdInfoModeless::GetControl(int axId)
{
    // The layout keeps ids 15 and 16 at indexes 6 and 7, which moves ids 7 to 14 up by one: id 7
    // is at 8, id 14 at 15. An id outside 1 to 17 gives control 1.
    return amFixedTexts[cgIndexOfId[axId >= 1 && axId <= 17 ? axId : 1]];
}

void objectIdInfoModeless::SetTexts(const String& rxTitle, const String& rxNameCaption)
{
    SetText(rxTitle);
    GetControl(1).SetText(rxNameCaption);
}

// Without a job, a current series or a readable sample it returns true with the fields unchanged,
// since false is kept for a note that could not be saved.
bool objectIdInfoModeless::ShowCurrentSample()
{
    const boost::shared_ptr<Auftrag> plJob = AppServices::Get().GetCurrentJob();
    if (!plJob)
        return true;
    boost::shared_ptr<Serie> plSerie;
    if (plJob->GetCurrentSerieChecked(plSerie) != 0)
        return true;
    boost::shared_ptr<Sample> plSample;
    if (plSerie->GetCurSample(plSample) != 0)
        return true;
    if (!plSample)
    {
        pmObject.reset();
        return true;
    }
    // Must come before any field changes: it compares the note field with the object still bound,
    // and the typed text is overwritten further down. On false the old sample stays shown and
    // bound.
    if (!AskSaveZusatzInfo())
        return false;
    GetControl(3).SetText(amTexts[5]);
    GetControl(17).SetText(amTexts[6]);
    GetControl(2).SetText(plSample->GetBezeichnung());
    GetControl(4).SetText(CreatedText(*plSample, 3));
    FitToText(GetControl(4));
    amMultiLineEdit1.SetText(plSample->GetZusatzInfo());
    amBottomBar.EnableButton(BOTTOMBUTTON_SAVE, false);
    // Bound only after the fields are filled, so from here on the note field and the bound object
    // belong together.
    pmObject = plSample;
    return true;
}

bool objectIdInfoModeless::StoreIntoBound()
{
    const boost::shared_ptr<objectId> plObject = pmObject.lock();
    // The object may have been released meanwhile; then there is nothing to store and callers go
    // on as after a success.
    if (!plObject)
        return true;
    const NoteStore alStored = StoreNote(*plObject, amMultiLineEdit1.GetText(), this);
    // A refused note is never stored: the field shows the note as stored,
    // so that the next sample shown asks nothing about it.
    if (alStored == NoteStore::Refused)
    {
        amMultiLineEdit1.SetText(plObject->GetZusatzInfo());
        amBottomBar.EnableButton(BOTTOMBUTTON_SAVE, false);
    }
    return alStored == NoteStore::Stored;
}

bool objectIdInfoModeless::AskSaveZusatzInfo()
{
    const boost::shared_ptr<objectId> plObject = pmObject.lock();
    // Compares the texts instead of keeping a changed flag, so an edit that was typed and taken
    // back raises no question.
    if (!plObject || amMultiLineEdit1.GetText().Compare(plObject->GetZusatzInfo()) == COMPARE_EQUAL)
        return true;
    if (QueryBox(this, WB_YES_NO, TextSegment(String("DB"))[21]).Execute() == RET_YES)
        return StoreIntoBound();
    // After No the field goes back to the stored note; otherwise the next refresh would find the
    // same difference and ask again.
    amMultiLineEdit1.SetText(plObject->GetZusatzInfo());
    return true;
}

void objectIdInfoModeless::SaveZusatzInfo()
{
    // Does nothing in the base class; the measured-value window binds itself to the job's current
    // sample here, and the store below goes to that object.
    BindToCurrent();
    // After a failed store the window keeps the typed note for another try;
    // a refused one it shows as stored.
    if (!StoreIntoBound())
        return;
    // Goes through the registered window because ShowCurrentSample is not virtual: called on this
    // object, it would run only the base class half.
    if (MessWertInfoModeless* plWindow = GetMeasurementInfoWindow())
        plWindow->ShowCurrentSample();
}

long objectIdInfoModeless::OkHdl(void*)
{
    SaveZusatzInfo();
    Hide();
    return 0;
}

long objectIdInfoModeless::SaveHdl(void*)
{
    SaveZusatzInfo();
    return 0;
}

long objectIdInfoModeless::CancelHdl(void*)
{
    // Puts the stored note back, so that the hidden window holds no edit that a later refresh
    // would ask about.
    if (const boost::shared_ptr<objectId> plObject = pmObject.lock())
        amMultiLineEdit1.SetText(plObject->GetZusatzInfo());
    Hide();
    return 0;
}

long objectIdInfoModeless::NoteModifyHdl(void*)
{
    amBottomBar.EnableButton(BOTTOMBUTTON_SAVE, true);
    return 0;
}

MessWertInfoModeless::MessWertInfoModeless(Window* pxParent, const boost::shared_ptr<objectId>& rxObject,
                                           const String& rxTitle, const String& rxNameCaption)
    : objectIdInfoModeless(pxParent, rxObject, rxTitle, rxNameCaption)
{
}

MessWertInfoModeless::~MessWertInfoModeless() = default;

void MessWertInfoModeless::ShowCurrentSample()
{
    const boost::shared_ptr<Auftrag> plJob = AppServices::Get().GetCurrentJob();
    // The qualified call runs the base class half. When it returns false, the measurement rows
    // must stay as they are, since they still belong to the sample whose note is unsaved.
    if (!plJob || !objectIdInfoModeless::ShowCurrentSample())
        return;
    // Rows 15 and 16 are not used in this window; the customer dialog has its address there.
    GetControl(15).Hide();
    GetControl(16).Hide();
    boost::shared_ptr<Serie> plSerie;
    if (plJob->GetCurrentSerieChecked(plSerie) != 0)
    {
        for (int alId = 5; alId <= 16; ++alId)
            GetControl(alId).Hide();
        GetPatch().Hide();
        return;
    }
    boost::shared_ptr<Sample> plSample;
    if (plSerie->GetCurSample(plSample) != 0)
        return;
    if (!plSample)
    {
        // Without a current sample the rows get the same texts as in the modal dialog opened
        // without a value.
        GetControl(6).SetText(amTexts[10]);
        GetControl(8).SetText(String());
        GetControl(12).SetText(String());
        GetPatch().Hide();
        return;
    }
    for (int alId = 1; alId <= 17; ++alId)
        GetControl(alId).Invalidate();
    GetPatch().Invalidate();
    // Pairs of control id and text index. The rows must be shown again each time, as an earlier
    // refresh without a series may have hidden them.
    for (auto [alId, alText] : {std::pair{5, 7}, {7, 11}, {11, 12}})
    {
        GetControl(alId).SetText(amTexts[alText]);
        GetControl(alId).Show();
    }
    for (int alId : {8, 6, 12})
        GetControl(alId).Show();
    GetControl(2).SetText(plSample->GetBezeichnung());
    FitName(GetControl(2), GetControl(2).GetSizePixel().Width());
    GetControl(2).Show();
    GetPatch().Show();
    GetControl(4).SetText(CreatedText(*plSample, 3));
    FitToText(GetControl(4));
    GetControl(4).Show();
    ShowMeasurement([this](int axId) -> FixedText& { return GetControl(axId); }, GetPatch(), *plSample, amTexts);
}

void MessWertInfoModeless::BindToCurrent()
{
    const boost::shared_ptr<Auftrag> plJob = AppServices::Get().GetCurrentJob();
    if (!plJob)
        return;
    const boost::shared_ptr<Serie> plSerie = plJob->GetCurrentSerie();
    if (!plSerie)
        return;
    boost::shared_ptr<Sample> plSample;
    // After a failed read the window is bound to no object, and StoreIntoBound then returns true
    // without storing. Without a job or series the old binding stays.
    if (plSerie->GetCurSample(plSample) != 0)
        plSample.reset();
    Bind(plSample);
}
