/*
 * Builds the printer setup on the general folder dialog: the constructor fills in the stored
 * folder and adds a colour box, ChangePrinter ties in a printer, and TakeFolder stores the folder
 * and passes both choices on to that printer.
 */
#include "platform/gui/PrinterSetupDialog.h"

#include "platform/gui/PdfPrinter.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

namespace
{
String SetupText(int axIndex)
{
    return TextSegment(String("PrinterSetup"))[axIndex];
}

FolderSettingDialog::Texts DialogTexts()
{
    // Text 1 is left out here because it belongs to the colour box, which the constructor labels.
    return {SetupText(0), SetupText(2), SetupText(3), SetupText(4), SetupText(7), SetupText(5), SetupText(6)};
}
} // namespace

PrinterSetupDialog::PrinterSetupDialog(Window* pxParent, WinBits axStyle)
    : FolderSettingDialog(pxParent, axStyle, DialogTexts(), true, 24), amColour(this)
{
    GetFolderEdit().SetText(UserConfig::Instance()->ReadKey(String("Printer"), String("Folder"), String()));
    amColour.SetPosSizePixel(Point(12, GetExtraTop()), Size(416, 20));
    amColour.SetText(SetupText(1));
    amColour.Check(true);
    amColour.Show();
}

PrinterSetupDialog::~PrinterSetupDialog() = default;

void PrinterSetupDialog::ChangePrinter(Printer* pxPrinter)
{
    pmPrinter = pxPrinter;
    // A count of 2 clears the box and 16777216 ticks it; with a null printer the box keeps its
    // state.
    if (pmPrinter)
        amColour.Check(pmPrinter->GetColorCount() > 2);
}

bool PrinterSetupDialog::TakeFolder(const std::string& rxFolder)
{
    // Stored first, so that a failure leaves the printer untouched.
    if (!StoreSetting(*UserConfig::Instance(), "Printer", "Folder", rxFolder))
        return false;
    if (pmPrinter)
    {
        pmPrinter->SetColour(amColour.IsChecked());
        if (auto* plPdf = dynamic_cast<PdfPrinter*>(pmPrinter))
            plPdf->SetFolder(PdfPrinter::SettingFolder());
    }
    return true;
}
