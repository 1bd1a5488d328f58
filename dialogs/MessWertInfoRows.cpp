/*
 * Fills and places the parts that the measured-value dialogs share, working on controls the caller
 * passes in and keeping no state. The rows are reached through the caller's lookup by control id,
 * so each id used here must exist in the caller's layout. PlacePatchAndBar makes room for the
 * bottom bar, and PlaceWindow later moves the window and sets the bar. StoreNote changes the
 * object first and takes the change back if the database does not accept it.
 */
#include "dialogs/MessWertInfoRows.h"

#include "domain/AppServices.h"
#include "domain/RefusedWrite.h"
#include "platform/colour/ColorVector.h"
#include "platform/gui/FixedText.h"
#include "platform/instrument/TPtMesswert.h"
#include "platform/instrument/ui/FarbmusterControl.h"
#include "platform/objdb/objectId.h"
#include "platform/gui/System.h"
#include "platform/util/TextSegment.h"
#include "platform/util/ui/TOBottomBitmapButtonBar.h"
#include "views/base/DatabaseErrorBox.h"

#include <algorithm>

namespace MessWertInfoRows
{
String CreatedText(const objectId& rxObject, int axBlanks)
{
    String alText = rxObject.GetDateStr();
    for (int i = 0; i < axBlanks; ++i)
        alText.Append(u' ');
    alText.Append(rxObject.GetTimeStr(false));
    return alText;
}

void FitToText(FixedText& rxText)
{
    // The device measures in its own font, which may be smaller than the
    // label's: a text never gets less room than the layout gave it.
    const Size alText = rxText.GetTextSize(rxText.GetText());
    // Width and height are compared separately: a label of 100 x 12 with a text of 140 x 10
    // becomes 140 x 12. The label never shrinks, so a shorter text set later keeps the larger
    // size.
    const Size alNow = rxText.GetSizePixel();
    rxText.SetSizePixel(Size(std::max(alText.Width(), alNow.Width()), std::max(alText.Height(), alNow.Height())));
}

void FitName(FixedText& rxName, long axWidth)
{
    // One pixel is added per line: a text height of 12 gives 2 * 13 = 26.
    const long alHeight = rxName.GetTextSize(rxName.GetText()).Height();
    rxName.SetSizePixel(Size(axWidth, 2 * (alHeight + 1)));
}

void ShowMeasurement(const TextOf& rxText, FarbmusterControl& rxPatch, const TPtMesswert& rxValue,
                     const TextSegment& rxTexts)
{
    auto alShow = [&](int axId, const String& rxValueText) {
        rxText(axId).SetText(rxValueText);
        rxText(axId).Show();
    };
    switch (rxValue.GetDataType())
    {
    case 4:
    {
        const LABVector alLab = rxValue.GetLab();
        const PhysicalConditions& rlPhysical = alLab.GetPhysicalConditions();
        rxText(6).SetText(rxTexts[8]);
        alShow(8, String(rlPhysical.GetWBase()));
        alShow(12, String(rlPhysical.GetActualFilter()));
        alShow(9, rxTexts[13]);
        alShow(10, alLab.GetIllum().GetDisplayString());
        alShow(13, rxTexts[14]);
        alShow(14, String(alLab.GetObserver()));
        break;
    }
    case 2:
    {
        // These rows may still show the illuminant and observer of an L*a*b* value displayed
        // before.
        for (int alId : {9, 10, 13, 14})
            rxText(alId).Hide();
        const PhysicalConditions& rlPhysical = rxValue.GetSpectrum().GetPhysicalConditions();
        rxText(6).SetText(rxTexts[9]);
        alShow(8, String(rlPhysical.GetWBase()));
        alShow(12, String(rlPhysical.GetActualFilter()));
        break;
    }
    default:
        // Returns before the patch is touched, so rows and patch go on showing the same earlier
        // value.
        return;
    }
    rxPatch.SetMeasurement(rxValue);
    rxPatch.Show();
}
} // namespace MessWertInfoRows

namespace MessWertInfoRows
{
void PlacePatchAndBar(Window& rxWindow, FarbmusterControl& rxPatch)
{
    rxPatch.SetAuditrixInfoVisible(true);
    rxPatch.ChangePosPixel(Point(300, 20));
    const Size alSize = rxWindow.GetOutputSizePixel();
    // Each call adds the bar's height again, so call this once per window.
    rxWindow.SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + TOBottomBitmapButtonBar::BAR_HEIGHT));
}

void PlaceWindow(Window& rxWindow, TOBottomBitmapButtonBar& rxBar)
{
    const long alMenuBar = System::GetMenuBarHeightPixel();
    rxWindow.SetPosPixel(Point(alMenuBar, 3 * alMenuBar + 10));
    const Size alSize = rxWindow.GetOutputSizePixel();
    rxWindow.SetOutputSizePixel(Size(alSize.Width(), alSize.Height() + AppServices::Get().GetMenuBarOffset()));
    // The bar is placed after the window has grown; placed earlier, it would sit above the new
    // bottom edge.
    rxBar.PlaceBottom();
    rxBar.Align();
}

NoteStore StoreNote(objectId& rxObject, const String& rxNote, Window* pxParent)
{
    // Kept for the way back, as the new note must be in the object before Store can write it.
    const String alFormer = rxObject.GetZusatzInfo();
    rxObject.SetZusatzInfo(rxNote);
    // An object not yet in the database only carries the note in memory, and this also counts as
    // Stored.
    if (!rxObject.GetIsStored())
        return NoteStore::Stored;
    const PtErrorCode alError = rxObject.Store(PT_DEPTH_OBJECT);
    if (alError == 0)
        return NoteStore::Stored;
    // The former note is back before a box opens, so whatever reads the object meanwhile does not
    // see the unstored one.
    rxObject.SetZusatzInfo(alFormer);
    if (RefusedWrite::Tell(pxParent))
        return NoteStore::Refused;
    DatabaseErrorBox(pxParent).Show(int(alError));
    return NoteStore::Failed;
}
} // namespace MessWertInfoRows
