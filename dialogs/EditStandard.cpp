/*
 * Edits a standard's value and tolerance. Edit may measure first through MeasureAtTable, runs the
 * inherited dialog until the value has a name, and only then writes to the standard.
 * CxFReferenceHdl works while the dialog is open and replaces its temporary value.
 */
#include "dialogs/EditStandard.h"

#include "dialogs/EditKunde.h"
#include "dialogs/OrvanaHandOver.h"
#include "dialogs/ReferencePicks.h"
#include "platform/base/Boxes.h"
#include "domain/Standard.h"
#include "platform/colour/ColorConverter.h"
#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/ui/TORVELBitmap.h"

namespace
{
constexpr uint32_t cgHelpIndex = 62;

String SegmentText(const char* pxSegment, int axIndex) { return TextSegment(String(pxSegment))[axIndex]; }
} // namespace

EditStandard::EditStandard(Window* pxParent, const String& rxTitle)
    : EditMesswertMitToleranz(pxParent, rxTitle, HelpIndex(cgHelpIndex, String())),
      amReferenceBar(this, ReferencePicks::BarPosition(*this), ReferencePicks::BarButtonSize())
{
    {
        TOBitmapButtonBar::LayoutHold alHold(amReferenceBar);
        // The handler is a member of the base class, so the object pointer is given the base type
        // to match it.
        EditMesswertMitToleranz* plBase = this;
        amReferenceBar.AddButton(TORVELBitmap(Bitmap(ResId(2376))), SegmentText("ColorLibrary", 1),
                                 Link(plBase, &EditMesswertMitToleranz::DigitalStandardHdl), BUTTON_LIBRARY,
                                 ReferencePicks::BUTTON_KIND, ReferencePicks::BUTTON_STYLE);
        amReferenceBar.AddButton(TORVELBitmap(Bitmap(ResId(2230))), SegmentText("EditSerie", 6),
                                 Link(this, &EditStandard::CxFReferenceHdl), BUTTON_CXF, ReferencePicks::BUTTON_KIND,
                                 ReferencePicks::BUTTON_STYLE);
        amReferenceBar.AddGap(2);
    }
    amReferenceBar.AlignRight(ReferencePicks::BAR_MARGIN);
    ChangeHelpId(0, String("Defining_standards.html"));
}

EditStandard::~EditStandard() = default;

bool EditStandard::Edit(Standard& rxStandard)
{
    // The dialog works on a copy: a cancelled edit leaves the standard as
    // it was, also after a measurement before the dialog.
    TPtMesswert alValue = rxStandard;
    if (!alValue.IsSpectrum() && OrvanaHandOver::HasScanningTable())
        MeasureAtTable(alValue);
    Toleranz alTolerance = rxStandard.GetToleranz();
    // A standard is known by its name: the editor stays until it has one.
    for (;;)
    {
        // Cancel leaves on any round with nothing written. Both locals live outside the loop, so a
        // round refused for its blank name starts again with what was entered.
        if (!edit(alValue, alTolerance))
            return false;
        if (!IsBlank(alValue.GetBezeichnung()))
            break;
        ErrorBox(this, WB_OK, SegmentText("Standard", 3)).Execute();
    }
    // The cast limits the assignment to the value part of the standard; the tolerance follows on
    // its own.
    static_cast<TPtMesswert&>(rxStandard) = alValue;
    rxStandard.SetToleranz(alTolerance);
    return true;
}

void EditStandard::MeasureAtTable(TPtMesswert& rxValue)
{
    Point alPosition;
    // Giving up here or below leaves rxValue without a spectrum, and Edit still opens the dialog.
    if (!ReferencePicks::ReadTablePosition(alPosition))
        return;
    MARWICKProtokoll().SetDeviceOnline();
    if (!ScanLib::ScanPosition(this, SegmentText("EditSerie", 4), SegmentText("MesswertDlg", 0), alPosition))
        return;
    EditMesswertMitToleranz::MessenClickHdl(nullptr);
    // Only the spectrum is taken over, and it must come first, because the name is derived from
    // it.
    rxValue.SetSpectrum(GetTempMesswert()->GetSpectrum(), 0);
    rxValue.SetBezeichnung(ColorConverter::Farbzuordnung(rxValue.GetSpectrum()));
}

long EditStandard::CxFReferenceHdl(void*)
{
    TPtMesswert alValue;
    const ValueFilterType alFilter =
        GetMeasuringCondition().GetPhysicalConditions().GetActualFilter().GetFilterType();
    // Unlike in EditSerie, the value keeps its own condition and no check is made, as the
    // condition is free here.
    if (!ReferencePicks::RunCxFWizard(SegmentText("SelectAndEditStandard", 3).ToStdString(), alFilter, std::string(),
                                      std::nullopt, alValue))
        return 0;
    *GetTempMesswert() = alValue;
    Refresh();
    return 0;
}
