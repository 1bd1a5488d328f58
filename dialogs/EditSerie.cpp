/*
 * Lets the user set a series' reference, name, tolerance and table position. Edit fills the base
 * dialog's temporary value from the series, opens the transaction and calls EditInTransaction,
 * which prepares the bar and runs the dialog. The handlers for averaging, stored standards and CxF
 * files put their result into that temporary value and call Refresh to show it. Measuring and
 * choosing a table position write to the series at once, and the transaction lets Cancel undo
 * that.
 */
#include "dialogs/EditSerie.h"

#include "dialogs/OrvanaHandOver.h"
#include "dialogs/ReferencePicks.h"
#include "dialogs/SelectAndEditStandard.h"
#include "dialogs/StandardDBModel.h"
#include "dialogs/ToleranceSelection.h"
#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "domain/Standard.h"
#include "domain/ToleranceFromSamples.h"
#include "platform/base/Boxes.h"
#include "platform/colour/ColorConverter.h"
#include "platform/colour/DensityVector.h"
#include "platform/gui/FileDialogModel.h"
#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/HelpTopicFiles.h"
#include "platform/util/UserConfig.h"
#include "platform/util/ui/TORVELBitmap.h"

namespace
{
constexpr uint32_t cgHelpIndex = 28;
constexpr float cgCheckFactor = 1.5F;
constexpr uint16_t cgDensityMode = 7;
constexpr int cgStandardSelectionMode = 1;
constexpr int cgStandardFunctions[] = {5, 6};
const Size cgScanTextSize(250, 20);
constexpr long cgScanTextFromBottom = 80;
// Yes and No, Yes preselected.
constexpr long cgYesNoYesFirst = 0x1040;

String SegmentText(const char* pxSegment, int axIndex) { return TextSegment(String(pxSegment))[axIndex]; }
String SerieText(int axIndex) { return SegmentText("EditSerie", axIndex); }

// A bitmap of the GUI's own resources, or one of the program's.
Bitmap GuiBitmap(uint32_t axId) { return TORVELBitmap(Bitmap(ResId(axId))); }
Bitmap OwnBitmap(uint32_t axId) { return Bitmap(ResId(axId)); }

// The pair (0, 0) stands for no position; one coordinate other than 0 is enough, so (0, 120)
// counts as stored.
bool IsStored(const Point& rxPosition) { return rxPosition.X() != 0 || rxPosition.Y() != 0; }

bool DensitySubstrate()
{
    return UserConfig::Instance()->ReadKey(String("Density"), String("Substrate"), String("0")).ToLong() != 0;
}
} // namespace

EditSerie::EditSerie(Window* pxParent, const String& rxTitle)
    : EditMesswertMitToleranz(pxParent, rxTitle, HelpIndex(cgHelpIndex, String())),
      amScanPositionText(this, WinBits(0x100)),
      amReferenceBar(this, ReferencePicks::BarPosition(*this), ReferencePicks::BarButtonSize())
{
    {
        TOBitmapButtonBar::LayoutHold alHold(amReferenceBar);
        auto Add = [&](const Bitmap& rxImage, const String& rxText, long (EditSerie::*pxHandler)(void*),
                       uint16_t axId, const Bitmap& rxDisabled) {
            TOBitmapButton* plButton =
                amReferenceBar.AddButton(rxImage, rxText, Link(this, pxHandler), axId, ReferencePicks::BUTTON_KIND,
                                         ReferencePicks::BUTTON_STYLE);
            if (!rxDisabled.IsEmpty())
                plButton->ChangeBitmap(rxDisabled, BITMAPBUTTON_DISABLED);
        };
        amReferenceBar.AddGap(2);
        Add(GuiBitmap(2376), SegmentText("StandardKartei", 0), &EditSerie::StandardKarteiHdl, BUTTON_STANDARD,
            OwnBitmap(2140));
        amReferenceBar.AddGap(2);
        Add(GuiBitmap(2376), SegmentText("ColorLibrary", 1), &EditSerie::DigitalStandardHdl, BUTTON_LIBRARY,
            OwnBitmap(2140));
        amReferenceBar.AddGap(2);
        Add(GuiBitmap(2230), SerieText(6), &EditSerie::CxFReferenceHdl, BUTTON_CXF, GuiBitmap(2231));
        amReferenceBar.AddGap(60);
        Add(OwnBitmap(1023), SerieText(2), &EditSerie::AverageSamplesHdl, BUTTON_AVERAGE, OwnBitmap(1123));
        amReferenceBar.AddGap(2);
        Add(OwnBitmap(1022), SerieText(3), &EditSerie::ToleranceFromSamplesHdl, BUTTON_TOLERANCE, OwnBitmap(1122));
        amReferenceBar.AddGap(7);
        amReferenceBar.AddGap(7);
        Add(Bitmap(ResId(1024)), SerieText(4), &EditSerie::ScanPositionHdl, BUTTON_SCAN_POSITION, Bitmap());
    }
    amScanPositionText.SetPosSizePixel(
        Point(GetCaption().GetPosPixel().X(), GetOutputSizePixel().Height() - cgScanTextFromBottom), cgScanTextSize);
    amScanPositionText.Show();
    ChangeHelpId(0, String("Defining_a_new_series.html"));
}

EditSerie::~EditSerie() = default;

bool EditSerie::Edit(Serie& rxSerie, boost::shared_ptr<Auftrag> axJob)
{
    // Borrowed from the caller: the series must stay alive as long as handlers can run. The
    // temporary value is filled before the dialog starts because ScanPositionHdl tests it to
    // decide whether to measure.
    pmSerie = &rxSerie;
    amAuftrag = std::move(axJob);
    *GetTempMesswert() = rxSerie;

    // The copy has to be taken before EditInTransaction, whose handlers change the series
    // directly. The current sample position is carried over in a separate step.
    boost::shared_ptr<Serie> plCopy(new Serie);
    rxSerie.CopyThisTo(*plCopy);
    plCopy->SetCurSamplePos(rxSerie.GetCurSamplePos());
    rxSerie.BeginTransaction(plCopy);
    bool alOk = false;
    try
    {
        alOk = EditInTransaction(rxSerie);
    }
    catch (...)
    {
        rxSerie.AbortTransaction();
        throw;
    }
    alOk ? rxSerie.CommitTransaction() : rxSerie.AbortTransaction();
    return alOk;
}

bool EditSerie::EditInTransaction(Serie& rxSerie)
{
    const bool alTable = OrvanaHandOver::HasScanningTable();
    if (alTable)
    {
        // A stored position is only shown. Without one the user is asked before the dialog opens,
        // and refusing does not stop the edit, because the result is ignored.
        const Point alStored(rxSerie.GetXPosition(), rxSerie.GetYPosition());
        if (IsStored(alStored))
            ShowScanPosition(alStored);
        else
            ScanPositionHdl(nullptr);
    }
    if (rxSerie.GetNrOfSamples() == 0)
    {
        amReferenceBar.EnableButton(BUTTON_AVERAGE, false);
        amReferenceBar.EnableButton(BUTTON_TOLERANCE, false);
    }
    if (!alTable)
        if (TOBitmapButton* plButton = amReferenceBar.SearchButton(BUTTON_SCAN_POSITION))
            plButton->Hide();

    Toleranz alTolerance = rxSerie.GetToleranz();
    amReferenceBar.AlignRight(ReferencePicks::BAR_MARGIN);
    // The dialog changes the local tolerance by reference. It is written back after Cancel as
    // well, which has no lasting effect since Edit then aborts the transaction.
    const bool alOk = edit(rxSerie, alTolerance);
    rxSerie.SetToleranz(alTolerance);
    return alOk;
}

MeasuringCondition EditSerie::GetMeasuringCondition() const
{
    if (amAuftrag)
        return amAuftrag->MakeMeasuringCondition();
    if (pmSerie)
        return pmSerie->GetMeasuringCondition();
    return EditMesswertMitToleranz::GetMeasuringCondition();
}

long EditSerie::MessenClickHdl(void*)
{
    // Moving comes before the base class measures, so that the reading is taken at the series'
    // place. Without a table or a stored position nothing is moved here.
    if (pmSerie && OrvanaHandOver::HasScanningTable()
        && IsStored(Point(pmSerie->GetXPosition(), pmSerie->GetYPosition())))
    {
        MARWICKProtokoll alTable;
        alTable.SetDeviceOnline();
        alTable.MoveAbsolut(MARWICKProtokoll::TableCoordinates, pmSerie->GetXPosition(), pmSerie->GetYPosition());
    }
    EditMesswertMitToleranz::MessenClickHdl(nullptr);
    // The series takes the spectrum now and not on OK: ScanPositionHdl reads it from the series
    // right after this call to derive a name.
    if (pmSerie && GetTempMesswert()->IsSpectrum())
        pmSerie->SetSpectrum(GetTempMesswert()->GetSpectrum(), 0);
    return 0;
}

long EditSerie::HueRelayClickHdl(void*)
{
    // The base handler can refresh the dialog while it runs. Without the flag, Refresh would
    // replace the value's own condition with the dialog's, and the check below would compare that
    // condition with itself and find no difference.
    amTakingOver = true;
    EditMesswert::HueRelayClickHdl(nullptr);
    amTakingOver = false;
    TPtMesswert& rlTemp = *GetTempMesswert();
    // The warning does not reject the value. It has to come before the condition is overwritten;
    // Refresh then applies the job's condition to a valid value if there is a job.
    if (!FitsCondition(rlTemp, GetMeasuringCondition()))
        WarningBox(this, WB_OK, SegmentText("EditMesswertMitToleranz", 1)).Execute();
    if (pmSerie)
        rlTemp.SetMeasuringCondition(pmSerie->GetMeasuringCondition());
    Refresh();
    return 0;
}

void EditSerie::Refresh()
{
    TPtMesswert& rlTemp = *GetTempMesswert();
    if (rlTemp.IsValid() && !amTakingOver)
        rlTemp.SetMeasuringCondition(GetMeasuringCondition());
    // The set's own values: reading the controls would change its check factor.
    Toleranz alTolerance;
    float alCheckFactor = 0.0F;
    GetTolSetVisual().TolSet::GetData(alTolerance, alCheckFactor);
    // A density tolerance follows the reference: the channel is picked again from the current
    // spectrum. Other modes, and values without a spectrum, keep the channel as set.
    if (rlTemp.IsSpectrum() && alTolerance.GetToleranceModus() == cgDensityMode)
    {
        GetTolSetVisual().SetDensityChannel(DensityVector(rlTemp.GetSpectrum(), DensitySubstrate()).AutoFilter());
        GetTolSetVisual().UpdateControls();
    }
    EditMesswertMitToleranz::Refresh();
}

long EditSerie::ScanPositionHdl(void*)
{
    if (!pmSerie)
        return 0;
    MARWICKProtokoll alProtocol;
    Point alPosition(pmSerie->GetXPosition(), pmSerie->GetYPosition());
    if (!IsStored(alPosition) && !ReferencePicks::ReadTablePosition(alPosition))
        return 0;
    const bool alTable = OrvanaHandOver::HasScanningTable();
    if (alTable)
        alProtocol.SetDeviceOnline();
    long alResult = 0;
    if (ScanLib::ScanPosition(this, SerieText(0), SerieText(1), alPosition))
    {
        // The series takes 16-bit coordinates, so only values from 0 to 65535 come through the
        // cast unchanged. They are stored before the measurement below, because MessenClickHdl
        // moves the table to the series' position.
        pmSerie->SetXPosition((unsigned short)alPosition.X());
        pmSerie->SetYPosition((unsigned short)alPosition.Y());
        ShowScanPosition(alPosition);
        alResult = 1;
        // Only a dialog without a valid reference measures here; a new position alone does not
        // replace an existing one.
        if (!GetTempMesswert()->IsValid())
        {
            MessenClickHdl(nullptr);
            if (pmSerie->IsSpectrum())
                pmSerie->SetBezeichnung(ColorConverter::Farbzuordnung(pmSerie->GetSpectrum()));
        }
    }
    // Done after a cancelled choice as well as a confirmed one, so the table is put into
    // digitizing mode either way.
    if (alTable)
    {
        alProtocol.SetDeviceOnline();
        alProtocol.SetDigitizingMode();
        OrvanaHandOver::Send(MSG_EDITOR_OPEN);
    }
    return alResult;
}

void EditSerie::ShowScanPosition(const Point& rxPosition)
{
    // For the position (120, 45) the label is followed by ": ( 120 / 45 )".
    amScanPositionText.SetText(SerieText(4) + String(": ( ") + String(std::to_string(rxPosition.X())) + String(" / ")
                               + String(std::to_string(rxPosition.Y())) + String(" )"));
}

long EditSerie::AverageSamplesHdl(void*)
{
    if (!pmSerie || WarningBox(this, WB_OK_CANCEL, SerieText(5)).Execute() != RET_OK)
        return 0;
    PhysicalConditions alConditions;
    alConditions.SetActualFilterClass(pmSerie->GetSpectrum().GetPhysicalConditions().GetActualFilter());
    ReflectanceSpectrum alSum(0.0, alConditions);
    // Only the samples that have a spectrum count.
    int alSummed = 0;
    for (int i = 0; i < pmSerie->GetNrOfSamples(); ++i)
    {
        boost::shared_ptr<Sample> plSample;
        if (pmSerie->GetSample(plSample, i) != 0 || !plSample || !plSample->IsSpectrum())
            continue;
        for (int j = 0; j < SpectralBands::Count; ++j)
            alSum.SetValue(j, alSum[j] + plSample->GetSpectrum()[j]);
        ++alSummed;
    }
    if (alSummed == 0)
        return 0;
    // The mean is taken band by band over the counted samples: with 0.20, 0.40 and a third sample
    // without a spectrum, 0.60 / 2 gives 0.30. The return above keeps alSummed from being 0 here.
    for (int j = 0; j < SpectralBands::Count; ++j)
        alSum.SetValue(j, alSum[j] / alSummed);
    GetTempMesswert()->SetSpectrum(alSum, 0);
    Refresh();
    return 0;
}

long EditSerie::ToleranceFromSamplesHdl(void*)
{
    if (!pmSerie)
        return 0;
    // The values as the controls show them; the check factor stays the set's.
    const float alCheckFactor = GetTolSetVisual().GetCheckFactor();
    Toleranz alTolerance;
    float alShownFactor = 0.0F;
    GetTolSetVisual().GetData(alTolerance, alShownFactor);
    if (ToleranceFromSamples(*pmSerie, *GetTempMesswert(), alTolerance))
        GetTolSetVisual().SetData(alTolerance, alCheckFactor);
    return 0;
}

long EditSerie::StandardKarteiHdl(void*)
{
    StandardDBModel alModel;
    alModel.SetSelectionMode(cgStandardSelectionMode);
    alModel.SetWindowName(SegmentText("StandardKartei", 0).ToStdString());
    for (int alFunction : cgStandardFunctions)
        alModel.EnableFunction(alFunction);
    alModel.SetHelpId(0, HelpTopicFiles::Loading_standards);
    {
        SelectAndEditStandard alIndex(this, alModel);
        if (!alIndex.ExecuteView())
            return 0;
    }
    const SelectObjectsModel::Objects alSelected = alModel.GetSelectedObjects();
    // Only the first selected object counts. The pointer is borrowed from alSelected, which
    // therefore has to live until the value has been copied.
    const Standard* plStandard = alSelected.empty() ? nullptr : dynamic_cast<const Standard*>(alSelected.front().get());
    if (!plStandard || !plStandard->IsValid())
        return 0;
    const boost::shared_ptr<Toleranz> plTolerance =
        ToleranceSelection(plStandard->GetToleranz(), SegmentText("ToleranceSelection", 2).ToStdString())
            .SelectTolerance();
    if (!plTolerance)
        return 0;
    String alMessage;
    // The box appears only when the check fails, and only No stops here. All questions come before
    // the first write, so leaving early changes nothing in the dialog.
    if (!CheckCondition(*plStandard, GetMeasuringCondition(), alMessage)
        && WarningBox(this, cgYesNoYesFirst, alMessage).Execute() == RET_NO)
        return 0;
    TPtMesswert& rlTemp = *GetTempMesswert();
    // Only the TPtMesswert part of the standard is copied; the tolerance comes from the selection
    // above and starts with a check factor of 1.5.
    rlTemp = *plStandard;
    rlTemp.SetMeasuringCondition(GetMeasuringCondition());
    GetNameField().SetText(plStandard->GetBezeichnung());
    GetInfoField().SetText(plStandard->GetZusatzInfo());
    GetTolSetVisual().SetData(*plTolerance, cgCheckFactor);
    Refresh();
    return 0;
}

long EditSerie::CxFReferenceHdl(void*)
{
    FileDialogModel alFiles(FileDialogModel::OPEN);
    alFiles.SetFileTypes({{"Color eXchange Format", "cxf"}});
    alFiles.SetFilter("cxf");
    alFiles.SetPath(CommunicationSettings::GetCommunicationSettings().GetJobInputPath(true));
    if (!FileDialogView(alFiles, this).ExecuteView())
        return 0;
    const MeasuringCondition alCondition = GetMeasuringCondition();
    // The wizard fills a separate value, so that a cancelled wizard or a refused condition leaves
    // the temporary value untouched.
    TPtMesswert alValue;
    if (!ReferencePicks::RunCxFWizard(SegmentText("SelectAuftrag", 11).ToStdString(),
                                      alCondition.GetPhysicalConditions().GetActualFilter().GetFilterType(),
                                      alFiles.GetFileName(), true, alValue))
        return 0;
    if (!CheckReferenceCondition(alValue))
        return 0;
    TPtMesswert& rlTemp = *GetTempMesswert();
    rlTemp = alValue;
    rlTemp.SetMeasuringCondition(alCondition);
    Refresh();
    // A name or info missing in the file keeps the field's text, whereas StandardKarteiHdl
    // overwrites both fields.
    if (!alValue.GetBezeichnung().IsEmpty())
        GetNameField().SetText(alValue.GetBezeichnung());
    if (!alValue.GetZusatzInfo().IsEmpty())
        GetInfoField().SetText(alValue.GetZusatzInfo());
    return 0;
}
