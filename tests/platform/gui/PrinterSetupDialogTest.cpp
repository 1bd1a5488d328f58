// The printer setup: colour or grey pages and the folder of the PDF files,
// kept in the user setting "Printer"/"Folder".

#include "platform/gui/PrinterSetupDialog.h"

#include "GuiTest.h"
#include "PdfInfo.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/gui/PdfPrinter.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/util/TempDir.h"
#include "tests/platform/util/ui/UiTest.h"
#include "tests/support/TestPaths.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
// Each test starts with an empty folder setting, a printer installed on amData and a box runner
// whose report callback fails the test.
class PrinterSetupDialogTest : public GuiTest
{
protected:
    PrinterSetupDialogTest()
    {
        Text::LoadText(TestPaths::Source("resources/TW.LNG"), 0);
        // The setting is emptied before Install because a stored folder wins over the one given to
        // Install. A value left from elsewhere would send the pages past amData.
        UserConfig::Instance()->WriteKey(String("Printer"), String("Folder"), String());
        PdfPrinter::Install(amData.Path().string());
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
    ~PrinterSetupDialogTest() override
    {
        // A folder chosen here is a temporary one: later printers must not look for it.
        UserConfig::Instance()->WriteKey(String("Printer"), String("Folder"), String());
        // Box runner, printer instance and factory are set through static calls and outlive the
        // fixture, so they are put back here for the next test.
        BoxRunner::Install({});
        MyPrinter::SetInstance({});
        MyPrinter::SetFactory({});
    }

    // The default "-" differs from an empty value, so a test that expects an empty setting cannot
    // pass on the default.
    static String Setting() { return UserConfig::Instance()->ReadKey(String("Printer"), String("Folder"), String("-")); }
    PdfPrinter& ThePrinter() { return dynamic_cast<PdfPrinter&>(*MyPrinter::Instance()); }

    // Prints one red page and answers the files of the folder.
    std::vector<fs::path> PrintRedPage(const fs::path& rxFolder)
    {
        PdfPrinter& rlPrinter = ThePrinter();
        EXPECT_TRUE(rlPrinter.Start(true));
        rlPrinter.ChangeFillInBrush(Brush(Color(COL_LIGHTRED)));
        // The rectangle runs from the first writing position to the last, so the page's centre,
        // which CentrePixel reads, lies inside the fill.
        rlPrinter.DrawRect(Rectangle(rlPrinter.curPos(), rlPrinter.maxCurPos()));
        rlPrinter.End();
        // The folder is listed after End, when the job's file is complete. Each entry counts, so
        // files of earlier jobs are answered too.
        std::vector<fs::path> alFiles;
        for (const auto& rlEntry : fs::directory_iterator(rxFolder))
            alFiles.push_back(rlEntry.path());
        return alFiles;
    }

    // amData is the folder given to Install, amOther the one a user enters in the dialog.
    TempDir amData;
    TempDir amOther;
    boost::shared_ptr<ScriptedBoxRunner> pmBoxes;
};

// The centre pixel of the first page as pdftoppm renders it; empty without pdftoppm.
std::optional<std::array<int, 3>> CentrePixel(const fs::path& rxPdf, const fs::path& rxFolder)
{
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        return std::nullopt;
    const fs::path alImage = rxFolder / "page";
    int alStatus = 0;
    // With -singlefile the output is named page.ppm, without a page number. At 10 dpi an A4 page
    // is only about 83 by 117 pixels.
    CommandOutput("pdftoppm -r 10 -f 1 -l 1 -singlefile '" + rxPdf.string() + "' '" + alImage.string() + "'", alStatus);
    std::ifstream alFile(alImage.string() + ".ppm", std::ios::binary);
    std::string alMagic;
    int alWidth = 0, alHeight = 0, alMax = 0;
    alFile >> alMagic >> alWidth >> alHeight >> alMax;
    // Reading alMax stops before the single whitespace byte that ends the PPM header. Left unread,
    // it would shift each colour value by one byte.
    alFile.get();
    if (alMagic != "P6" || alWidth <= 0 || alHeight <= 0)
        return std::nullopt;
    // P6 stores rows from the top with three bytes a pixel here. For 83 by 117 pixels the centre
    // is pixel 58 * 83 + 41 = 4855, so 14565 bytes are skipped.
    alFile.seekg(std::streamoff((alHeight / 2 * alWidth + alWidth / 2) * 3), std::ios::cur);
    std::array<int, 3> alPixel{};
    for (int& rlValue : alPixel)
        rlValue = alFile.get();
    return alPixel;
}
} // namespace

TEST_F(PrinterSetupDialogTest, OkTakesTheFolderAndGreyPagesForTheNextJob)
{
    PrinterSetupDialog alDialog(nullptr, 4);
    alDialog.ChangePrinter(&ThePrinter());
    EXPECT_TRUE(alDialog.GetColourBox().IsChecked());
    EXPECT_EQ(alDialog.GetFolderEdit().GetText(), String());
    EXPECT_FALSE(GrabPicture(alDialog, "printer-setup").empty());
    alDialog.GetColourBox().Check(false);
    // The blanks around the folder are trimmed before it is stored, while the trailing slash is
    // kept.
    alDialog.GetFolderEdit().SetText(String("  " + amOther.Path().string() + "/ "));
    alDialog.OkHdl(nullptr);

    EXPECT_EQ(Setting(), String(amOther.Path().string() + "/"));
    EXPECT_EQ(ThePrinter().GetColorCount(), 2);
    // The new folder serves the next job without another Install: the file lands in amOther and
    // amData stays empty.
    const std::vector<fs::path> alFiles = PrintRedPage(amOther.Path());
    ASSERT_EQ(alFiles.size(), 1u);
    EXPECT_TRUE(fs::is_empty(amData.Path()));
    TempDir alRender;
    const auto alPixel = CentrePixel(alFiles[0], alRender.Path());
    // The skip ends the test here, so the second dialog below is only tested where pdftoppm is
    // installed.
    if (!alPixel)
        GTEST_SKIP() << "pdftoppm is not installed";
    // Grey means three nearly equal channels, although the page was filled with light red.
    EXPECT_NEAR((*alPixel)[0], (*alPixel)[1], 2);
    EXPECT_NEAR((*alPixel)[1], (*alPixel)[2], 2);

    // The next dialog shows the setting, and colour back on prints red.
    PrinterSetupDialog alAgain(nullptr, 4);
    alAgain.ChangePrinter(&ThePrinter());
    EXPECT_FALSE(alAgain.GetColourBox().IsChecked());
    EXPECT_EQ(alAgain.GetFolderEdit().GetText(), Setting());
    alAgain.GetColourBox().Check(true);
    alAgain.OkHdl(nullptr);
    // The grey print has to go first, since PrintRedPage lists the whole folder and its first
    // entry could otherwise be the old file.
    fs::remove(alFiles[0]);
    const auto alRed = CentrePixel(PrintRedPage(amOther.Path()).at(0), alRender.Path());
    ASSERT_TRUE(alRed);
    EXPECT_GT((*alRed)[0], (*alRed)[1] + 100);
}

TEST_F(PrinterSetupDialogTest, AFolderThatCannotServeIsRefusedAndNothingChanges)
{
    TempDir::WriteFile(amOther / "file", "x");
    // One path does not exist, the other exists but is a plain file.
    for (const std::string& rlFolder : {amOther / "missing", amOther / "file"})
    {
        SCOPED_TRACE(rlFolder);
        PrinterSetupDialog alDialog(nullptr, 4);
        alDialog.ChangePrinter(&ThePrinter());
        alDialog.GetColourBox().Check(false);
        alDialog.GetFolderEdit().SetText(String(rlFolder));
        // The answer is queued before OkHdl, because the message box is run inside that call.
        pmBoxes->Expect(RET_OK);
        alDialog.OkHdl(nullptr);
        ASSERT_EQ(pmBoxes->ShownTexts().size(), 1u);
        EXPECT_NE(pmBoxes->ShownTexts().back().find(rlFolder), std::string::npos);
        // A fresh runner starts with no shown texts, so the next round can again expect exactly
        // one.
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
        // A refused folder holds back the whole dialog: the unchecked colour box has no effect on
        // the printer either.
        EXPECT_EQ(Setting(), String());
        EXPECT_EQ(ThePrinter().GetFolder(), amData.Path().string());
        EXPECT_GT(ThePrinter().GetColorCount(), 2);
    }
}

TEST_F(PrinterSetupDialogTest, AnEmptyFolderReturnsToTheDataFolderAndCancelKeepsAll)
{
    // The stored folder is written before Install, which then prefers it to amData.
    UserConfig::Instance()->WriteKey(String("Printer"), String("Folder"), String(amOther.Path().string()));
    PdfPrinter::Install(amData.Path().string());
    EXPECT_EQ(ThePrinter().GetFolder(), amOther.Path().string());

    PrinterSetupDialog alCancelled(nullptr, 4);
    alCancelled.ChangePrinter(&ThePrinter());
    alCancelled.GetFolderEdit().SetText(String());
    alCancelled.GetColourBox().Check(false);
    alCancelled.CancelHdl(nullptr);
    EXPECT_EQ(Setting(), String(amOther.Path().string()));
    EXPECT_GT(ThePrinter().GetColorCount(), 2);

    PrinterSetupDialog alDialog(nullptr, 4);
    alDialog.ChangePrinter(&ThePrinter());
    // A lone blank is trimmed to nothing and so counts as an empty folder.
    alDialog.GetFolderEdit().SetText(String(" "));
    alDialog.OkHdl(nullptr);
    EXPECT_EQ(Setting(), String());
    // The printer still knows the folder given to Install and falls back to it at once.
    EXPECT_EQ(ThePrinter().GetFolder(), amData.Path().string());
    EXPECT_EQ(PrintRedPage(amData.Path()).size(), 1u);
}
