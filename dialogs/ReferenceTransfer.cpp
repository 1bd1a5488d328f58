/*
 * Sends a job's series to the connected instrument as references. Run asks the user what to send,
 * Transfer checks the measuring condition, sends the references and then two switch codes, and
 * ShowRefusal reports at the end. A step that fails or is declined returns false up to Run, which
 * then sends the closing code. The refusal is shared state: the first refused step writes it and
 * later ones leave it alone, so the box names the cause and not a consequence.
 */
#include "dialogs/ReferenceTransfer.h"

#include "domain/Auftrag.h"
#include "domain/Serie.h"
#include "platform/base/Boxes.h"
#include "platform/base/WaitHandler.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SPMProtokoll.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserSettingAccessors.h"
#include "platform/util/WaitVisualizer.h"
#include "layouts/SettingsDialog.h"

#include <algorithm>

namespace
{
const String cgSegment("AuftragAendernWin");
constexpr int cgCodeArgument = 2;
constexpr int cgValueType = 68;
enum Codes
{
    CodeSwitchOn = 2,
    CodeSwitchOff = 3,
    CodeAutoOn = 8,
    CodeEnd = 9,
    CodeReferencesStart = 22,
    CodeReferencesEnd = 23
};
// Texts of the refusal boxes, followed by the series' name or the number.
constexpr int cgRefusedReference = 50;
constexpr int cgRefusedCode = 51;
constexpr int cgRefusedValue = 52;
} // namespace

ReferenceTransfer::ReferenceTransfer(Window* pxParent, Auftrag& rxJob) : pmParent(pxParent), rmJob(rxJob) {}

void ReferenceTransfer::Run()
{
    SPMLib* plLib = SPMLib::Instance();
    if (!plLib)
        return;
    amSmall = plLib->GetInstrumentType() == SmallInstrumentType;
    const TextSegment alTexts(cgSegment);
    unsigned char alPreset[2] = {1, 0};
    ReadToSPMSettings(alPreset[0], alPreset[1]);

    SettingsDialog alDialog(pmParent, alTexts[15], alTexts[16]);
    alDialog.AddEntry(alTexts[17], alPreset[0] != 0);
    if (!amSmall && !plLib->UsesJobFiles())
        alDialog.AddEntry(alTexts[18], alPreset[1] != 0);
    if (!amSmall)
        alDialog.AddEntry(alTexts[25], plLib->GetAutoZuordnung() != 0);
    if (alDialog.Execute() == 0)
        return;
    WriteToSPMSettings(alDialog.IsChecked(0) ? 1 : 0, alDialog.IsChecked(1) ? 1 : 0);

    if (!Transfer(alDialog.IsChecked(0), alDialog.IsChecked(1), alDialog.IsChecked(2)))
        Code(CodeEnd);
    ShowRefusal();
}

bool ReferenceTransfer::Transfer(bool axReferences, bool axSwitch, bool axAutoAssign)
{
    if (!SPMLib::Instance()->CheckSettings(rmJob.MakeMeasuringCondition()))
        return false;
    if (axReferences && !SendReferences())
        return false;
    if (!Code(!amSmall && axSwitch ? CodeSwitchOn : CodeSwitchOff))
        return false;
    // Without automatic assignment this already sends code 9, and Run adds no second one. The
    // result is not passed on, but a refusal is still kept for the box.
    Code(!amSmall && axAutoAssign ? CodeAutoOn : CodeEnd);
    return true;
}

bool ReferenceTransfer::SendReferences()
{
    const TextSegment alTexts(cgSegment);
    int alCount = rmJob.GetNrOfSeries();
    // With 12 series the user is asked whether to go on, and then only the series 0 to 8 are sent.
    if (amSmall && alCount > SmallInstrumentReferences)
    {
        if (WarningBox(pmParent, WB_YES_NO, alTexts[20] + "\n\n" + alTexts[21]).Execute() != RET_YES)
            return false;
        alCount = SmallInstrumentReferences;
    }
    else if (alCount == 0)
        return true;
    if (WarningBox(pmParent, WB_OK_CANCEL, alTexts[19]).Execute() != RET_OK)
        return false;

    WaitHandler alWait(true);
    bool alOk = true;
    if (!amSmall)
    {
        if (!SPMProtokoll().SetValNr(cgValueType, 0))
        {
            alOk = false;
            if (!amRefusedText)
            {
                amRefusedText = cgRefusedValue;
                amRefused = String(cgValueType);
            }
        }
        // After a refused value number the start code is not sent, and the loop below does not run
        // either.
        alOk = alOk && Code(CodeReferencesStart);
    }
    WaitVisualizer alProgress(pmParent, alTexts[22], alTexts[24], true, true);
    const boost::shared_ptr<Serie> plCurrent = rmJob.GetCurrentSerie();
    boost::shared_ptr<Serie> plSerie;
    // An abort by the user leaves alOk true, so the end code still follows and Transfer goes on to
    // the switches; a refused download makes it false and skips both.
    for (int i = 0; alOk && !alProgress.Aborted() && i < alCount && rmJob.GetSerie(plSerie, i) == 0; ++i)
    {
        // The share includes the series about to be sent: the third of four shows 0.75 before its
        // download starts.
        alProgress.DisplayProgress(double(i + 1) / alCount, alTexts[24] + plSerie->GetBezeichnung());
        alOk = SPMLib::Instance()->ReferenzDownload(i, plSerie->GetBezeichnung(), *plSerie, plSerie->GetToleranz());
        if (!alOk && !amRefusedText)
        {
            amRefusedText = cgRefusedReference;
            amRefused = plSerie->GetBezeichnung();
        }
    }
    // Done after an abort or a refusal too, so the job keeps its current series on those paths as
    // well.
    if (plCurrent)
        rmJob.SelectSerie(plCurrent);
    if (!amSmall)
        alOk = alOk && Code(CodeReferencesEnd);
    return alOk;
}

bool ReferenceTransfer::Code(int axType)
{
    if (SPMProtokoll().MeasControlDownload(axType, cgCodeArgument))
        return true;
    if (!amRefusedText)
    {
        amRefusedText = cgRefusedCode;
        amRefused = String(axType);
    }
    return false;
}

void ReferenceTransfer::ShowRefusal() const
{
    if (amRefusedText)
        ErrorBox(pmParent, WB_OK, TextSegment(cgSegment)[amRefusedText] + amRefused).Execute();
}
