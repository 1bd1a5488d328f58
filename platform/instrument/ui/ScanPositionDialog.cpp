/*
 * Lets the user enter a table position, try it out on the table and confirm it. The X and Y fields
 * hold the position throughout: the constructor fills them, MoveHdl sends them to the table and
 * overwrites them with the reported position, and Execute hands them to the caller. Install
 * registers a function with SPMLib that runs the dialog this way.
 */
#include "platform/instrument/ui/ScanPositionDialog.h"

#include "platform/instrument/MARWICKProtokoll.h"
#include "platform/instrument/SPMLib.h"
#include "platform/util/TextSegment.h"

namespace
{
constexpr long cgWidth = 320;
constexpr long cgFieldWidth = 90;
constexpr long cgRow = 30;
} // namespace

ScanPositionDialog::ScanPositionDialog(Window* pxParent, const String& rxTitle, const String& rxPrompt,
                                       const Point& rxPosition)
    : ModalDialog(pxParent), amPrompt(this), amXLabel(this), amXField(this), amYLabel(this), amYField(this),
      amMoveButton(this), amButtons(this)
{
    // The order of these texts matters: 0 and 1 label the X and Y fields, 2 is the text of the
    // move button.
    const TextSegment alTexts(String("ScanPositionDialog"));
    SetText(rxTitle);
    amPrompt.SetPosSizePixel(Point(10, 10), Size(cgWidth - 20, 20));
    amPrompt.SetText(rxPrompt);
    amPrompt.Show();
    NumericField* alFields[2] = {&amXField, &amYField};
    FixedText* alLabels[2] = {&amXLabel, &amYLabel};
    const long alValues[2] = {rxPosition.X(), rxPosition.Y()};
    for (int i = 0; i < 2; ++i)
    {
        // The X row lies at 40 and the Y row at 70.
        const long alY = 40 + i * cgRow;
        alLabels[i]->SetPosSizePixel(Point(10, alY + 3), Size(30, 20));
        alLabels[i]->SetText(alTexts[i]);
        alLabels[i]->Show();
        // The lower limit makes room for negative coordinates.
        alFields[i]->SetMin(-0x7fffffff);
        alFields[i]->SetPosSizePixel(Point(45, alY), Size(cgFieldWidth, 22));
        alFields[i]->SetValue(alValues[i]);
        alFields[i]->Show();
    }
    amMoveButton.SetPosSizePixel(Point(45 + cgFieldWidth + 20, 40), Size(110, 24));
    amMoveButton.SetText(alTexts[2]);
    amMoveButton.SetClickHdl(Link(this, &ScanPositionDialog::MoveHdl));
    amMoveButton.Show();
    // Two rows of 30 below the top 40 and a gap of 10 give 110 pixels, plus the height of the
    // button bar.
    SetOutputSizePixel(Size(cgWidth, 40 + 2 * cgRow + 10 + TOBottomBitmapButtonBar::BAR_HEIGHT));
    amButtons.AddButton(BOTTOMBUTTON_OK, BOTTOMBUTTON_STANDARD);
    amButtons.AddButton(BOTTOMBUTTON_CANCEL, BOTTOMBUTTON_STANDARD);
    amButtons.PlaceBottom();
    amButtons.Align();
}

ScanPositionDialog::~ScanPositionDialog() = default;

Point ScanPositionDialog::GetPosition() const
{
    return Point(amXField.GetValue(), amYField.GetValue());
}

long ScanPositionDialog::MoveHdl(void*)
{
    MARWICKProtokoll alTable;
    const Point alWanted = GetPosition();
    if (!alTable.MoveAbsolut(MARWICKProtokoll::TableCoordinates, alWanted.X(), alWanted.Y()))
        return 0;
    long alX = 0;
    long alY = 0;
    long alZ = 0;
    // When the position cannot be read back, the fields keep the wanted one and the move still
    // counts as done. The Z value is fetched because the call delivers it, but it is not shown.
    if (alTable.OutputActualPosition(MARWICKProtokoll::TableCoordinates, alX, alY, alZ))
    {
        amXField.SetValue(alX);
        amYField.SetValue(alY);
    }
    return 1;
}

bool ScanPositionDialog::Execute(Point& rxPosition)
{
    // Any result other than 1 leaves the caller's position untouched, even if the table was moved
    // in the meantime.
    if (ModalDialog::Execute() != 1)
        return false;
    rxPosition = GetPosition();
    return true;
}

void ScanPositionDialog::Install()
{
    // rxPosition serves twice, as the start value for the fields and as the place for the result.
    // The dialog is a temporary that lives until its Execute has returned.
    SPMLib::SetScanPositionRunner(
        [](Window* pxParent, const String& rxTitle, const String& rxPrompt, Point& rxPosition)
        { return ScanPositionDialog(pxParent, rxTitle, rxPrompt, rxPosition).Execute(rxPosition); });
}
