/*
 * Fills one shared layout for three modal dialogs. The base constructor places the bars, hides the
 * rows that only some dialogs use and fills name, created text and note; the derived constructors
 * then show and fill their own rows through GetControl. OK closes the dialog only when the note
 * was stored, Cancel closes it without taking the note over. The shared pointer keeps the object
 * alive as long as the dialog exists.
 */
#include "dialogs/objectIdInfo.h"

#include "dialogs/MessWertInfoRows.h"
#include "domain/Kunde.h"
#include "platform/instrument/TPtMesswert.h"

using namespace MessWertInfoRows;

objectIdInfo::objectIdInfo(Window* pxParent, const boost::shared_ptr<objectId>& rxObject, const String& rxTitle,
                           const String& rxNameCaption)
    : ModalDialogMESSWERTINFO(pxParent, ResId(RESOURCE_ID), true), RegisterTopWindow(this),
      amTexts(String("ObjectInfo")), pmObject(rxObject), amButtonBar(this, Point(375, 20), Size(120, 30)),
      amBottomBar(this), amPatch(this)
{
    PlacePatchAndBar(*this, amPatch);
    amBottomBar.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD, Link(this, &objectIdInfo::OkHdl));
    amBottomBar.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD, Link(this, &objectIdInfo::CancelHdl));
    amBottomBar.PlaceBottom();
    amBottomBar.Align();
    SetText(rxTitle);
    // Rows 5 to 16 are left to the derived dialogs, which must show each one they use. Rows 1 to 4
    // and 17 stay visible in all of them.
    for (int alId = 5; alId <= 16; ++alId)
        GetControl(alId).Hide();
    amPatch.Hide();
    amFixedText1.SetText(rxNameCaption);
    amFixedText3.SetText(amTexts[5]);
    amFixedText17.SetText(amTexts[6]);
    if (pmObject)
    {
        amFixedText2.SetText(pmObject->GetBezeichnung());
        amFixedText4.SetText(CreatedText(*pmObject, 3));
        amMultiLineEdit1.SetText(pmObject->GetZusatzInfo());
    }
    else
    {
        amFixedText2.SetText(String());
        amFixedText4.SetText(String());
        amMultiLineEdit1.SetText(String());
    }
    PlaceWindow(*this, amBottomBar);
}

objectIdInfo::~objectIdInfo() = default;

FixedText& objectIdInfo::GetControl(int axId)
{
    FixedText* const clTexts[] = {
        nullptr,         &amFixedText1,  &amFixedText2,  &amFixedText3,  &amFixedText4,  &amFixedText5,
        &amFixedText6,   &amFixedText7,  &amFixedText8,  &amFixedText9,  &amFixedText10, &amFixedText11,
        &amFixedText12,  &amFixedText13, &amFixedText14, &amFixedText15, &amFixedText16, &amFixedText17,
    };
    // The array index is the control id. An id outside 1 to 17, such as 0 or 18, gives control 1,
    // so the null in slot 0 is not reached.
    return *clTexts[axId >= 1 && axId <= 17 ? axId : 1];
}

bool objectIdInfo::StoreZusatzInfo()
{
    // With no object there is nothing to store; true lets OK close the dialog.
    if (!pmObject)
        return true;
    const NoteStore alStored = StoreNote(*pmObject, amMultiLineEdit1.GetText(), this);
    // A refused note is never stored: the field shows the note as stored.
    if (alStored == NoteStore::Refused)
        amMultiLineEdit1.SetText(pmObject->GetZusatzInfo());
    // A refused and a failed store both give false and keep the dialog open. After a failure the
    // typed note is still in the field for another try.
    return alStored == NoteStore::Stored;
}

long objectIdInfo::OkHdl(void*)
{
    if (StoreZusatzInfo())
        EndDialog(1);
    return 0;
}

long objectIdInfo::CancelHdl(void*)
{
    EndDialog(0);
    return 0;
}

MessWertInfo::MessWertInfo(Window* pxParent, const boost::shared_ptr<TPtMesswert>& rxValue, const String& rxTitle,
                           const String& rxNameCaption)
    : objectIdInfo(pxParent, rxValue, rxTitle, rxNameCaption)
{
    // Pairs of control id and index into the dialog texts: caption 5 gets text 7, caption 7 text
    // 11 and caption 11 text 12.
    for (auto [alId, alText] : {std::pair{5, 7}, {7, 11}, {11, 12}})
    {
        GetControl(alId).SetText(amTexts[alText]);
        GetControl(alId).Show();
        FitToText(GetControl(alId));
    }
    for (int alId : {8, 6, 12})
        GetControl(alId).Show();
    FitName(GetControl(2), GetControl(4).GetSizePixel().Width());
    GetPatch().SetAuditrixInfoVisible(true);
    GetPatch().Show();
    if (!rxValue)
    {
        // Without a value, row 6 carries a fixed text, the other value rows are emptied and the
        // patch shown above is hidden again.
        GetControl(6).SetText(amTexts[10]);
        GetControl(8).SetText(String());
        GetControl(12).SetText(String());
        GetPatch().Hide();
        return;
    }
    GetControl(2).SetText(rxValue->GetBezeichnung());
    // Replaces the created text that the base constructor made with 3 by one made with 6, so the
    // width has to be fitted again.
    GetControl(4).SetText(CreatedText(*rxValue, 6));
    FitToText(GetControl(4));
    GetControl(6).Show();
    // The lambda hands over access by control id, so the same row code also serves the modeless
    // window, whose controls are stored differently.
    ShowMeasurement([this](int axId) -> FixedText& { return GetControl(axId); }, GetPatch(), *rxValue, amTexts);
}

MessWertInfo::~MessWertInfo() = default;

KundeInfo::KundeInfo(Window* pxParent, const boost::shared_ptr<Kunde>& rxCustomer, const String& rxTitle,
                     const String& rxNameCaption)
    : objectIdInfo(pxParent, rxCustomer, rxTitle, rxNameCaption), amAddress(this, WinBits(256))
{
    FixedText& rlCaption = GetControl(15);
    amAddress.ChangeBackgroundBrush(rlCaption.GetBackgroundBrush());
    amAddress.ChangeFont(rlCaption.GetFont());
    // The address has a control of its own at the place of control 16, which stays hidden. It is
    // as wide as the note and takes brush and font from caption 15 to match the rows around it.
    amAddress.SetPosSizePixel(GetControl(16).GetPosPixel(), Size(GetNote().GetSizePixel().Width(), 75));
    rlCaption.SetText(amTexts[21]);
    amAddress.Show();
    rlCaption.Show();
    if (rxCustomer)
        amAddress.SetText(rxCustomer->GetAddress());
}

KundeInfo::~KundeInfo() = default;
