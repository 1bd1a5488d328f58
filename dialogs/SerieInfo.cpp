/*
 * Extends the measurement dialog for a series with its tolerance formula and number of samples,
 * and decides whether the note has to be written. The constructor fills the rows and, for a given
 * series, keeps the note's opening text; StoreZusatzInfo later compares the edited text with that
 * copy.
 */
#include "dialogs/SerieInfo.h"

#include "dialogs/MessWertInfoRows.h"
#include "domain/Serie.h"
#include "domain/TolSet.h"
#include "views/base/DisplayConstants.h"

SerieInfo::SerieInfo(Window* pxParent, const boost::shared_ptr<Serie>& rxSerie, const String& rxTitle,
                     const String& rxNameCaption)
    : MessWertInfo(pxParent, rxSerie, rxTitle, rxNameCaption)
{
    for (int alId : {6, 5, 16, 15, 8, 7})
        GetControl(alId).Show();
    GetControl(15).SetText(amTexts[17]);
    GetControl(7).SetText(amTexts[16]);
    GetControl(12).Hide();
    GetControl(11).Hide();
    // Without a series the captions set above stay while controls 6, 16 and 8 are blanked; the
    // return keeps the code below from dereferencing a null pointer.
    if (!rxSerie)
    {
        for (int alId : {6, 16, 8})
            GetControl(alId).SetText(String());
        return;
    }
    GetControl(16).SetText(GetToleranceText(rxSerie->GetToleranz()));
    MessWertInfoRows::FitToText(GetControl(16));
    GetControl(8).SetText(String(long(rxSerie->GetNrOfSamples())));
    MessWertInfoRows::FitToText(GetControl(8));
    amNoteAtOpen = rxSerie->GetZusatzInfo();
}

SerieInfo::~SerieInfo() = default;

bool SerieInfo::StoreZusatzInfo()
{
    // An unchanged note counts as success without a write, also when it was edited and then typed
    // back.
    if (GetNote().GetText() == amNoteAtOpen)
        return true;
    return objectIdInfo::StoreZusatzInfo();
}

String SerieInfo::GetToleranceText(const CXFTolerance& rxTolerance)
{
    using namespace ToleranceFormulaLabels;
    switch (rxTolerance.GetToleranceModus())
    {
    case 0: return cgCielabDE;
    case 1: return cgCielabDLab;
    case 2: return cgFmciiDE;
    case 3:
        // The factors come from entries 1 and 2 of the tolerance; entry 0 does not appear in the
        // text.
        return String("CMC ") + String(TolSet::FormatNumber(rxTolerance[1])) + String(" : ")
               + String(TolSet::FormatNumber(rxTolerance[2]));
    case 4: return String("dLABqv");
    case 5: return String("dEqv");
    case 6: return cgDE94;
    case 7: return cgDD;
    case 8: return String("CIELAB dLCH");
    case 9: return String("dLCHqv");
    case 10: return cgDE2000;
    default: return String();
    }
}
