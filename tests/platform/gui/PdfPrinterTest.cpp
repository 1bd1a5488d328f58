// The program's printer, reached as the utility library's MyPrinter.

#include "platform/gui/PdfPrinter.h"

#include "PdfInfo.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
class PdfPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override { PdfPrinter::Install(amDir.Path().string()); }
    void TearDown() override
    {
        MyPrinter::SetInstance({});
        MyPrinter::SetFactory({});
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> alFiles;
        for (const auto& rlEntry : std::filesystem::directory_iterator(amDir.Path()))
            alFiles.push_back(rlEntry.path().string());
        return alFiles;
    }

    TempDir amDir;
};
} // namespace

TEST_F(PdfPrinterTest, PagePrintedThroughMyPrinterIsAOnePagePdf)
{
    MyPrinter* plPrinter = MyPrinter::Instance();
    // The views draw on it as an output device and cast it back.
    auto* plDevice = dynamic_cast<OutputDevice*>(plPrinter);
    ASSERT_NE(plDevice, nullptr);
    EXPECT_EQ(dynamic_cast<MyPrinter*>(plDevice), plPrinter);

    plPrinter->DefHeadLine(true);
    plPrinter->DefFootNote(true);
    ASSERT_TRUE(plPrinter->Start(true));
    EXPECT_GE(plPrinter->GetColorCount(), 3);
    plPrinter->Titel();
    plPrinter->WriteString("Job 4711", 0);
    plPrinter->WriteLn(1);
    plPrinter->Normal();
    plPrinter->WriteString("Customer", 0);
    plPrinter->WriteString("Pellucor", 700);
    plPrinter->WriteLn(2);
    Point alTop = plPrinter->curPos();
    Point alBottom = plPrinter->maxCurPos();
    plDevice->DrawRect(Rectangle(alTop, alBottom));
    plPrinter->End();

    std::vector<std::string> alFiles = Files();
    ASSERT_EQ(alFiles.size(), 1u);
    ExpectPdfPages(alFiles[0], 1);
    std::string alText = PdfText(alFiles[0]);
    for (const char* plWord : {"Job 4711", "Customer", "Pellucor", "TintWard"})
        EXPECT_NE(alText.find(plWord), std::string::npos) << plWord;
}

TEST_F(PdfPrinterTest, WritingStaysInsideTheBandsAndBreaksPages)
{
    MyPrinter* plPrinter = MyPrinter::Instance();
    plPrinter->DefHeadLine(true);
    plPrinter->DefFootNote(true);
    ASSERT_TRUE(plPrinter->Start(true));
    // A4 less its margins, in tenths of a millimetre, less head and foot.
    Point alTop = plPrinter->curPos();
    Point alBottom = plPrinter->maxCurPos();
    EXPECT_GT(alTop.Y(), 0);
    EXPECT_NEAR(double(alBottom.X()), 1800, 10);
    EXPECT_LT(alBottom.Y(), 2670);
    EXPECT_GT(alBottom.Y(), 2400);
    for (int i = 0; i < 100; ++i)
    {
        plPrinter->WriteString(String(i), 0);
        plPrinter->WriteLn(1);
        EXPECT_LE(plPrinter->curPos().Y(), alBottom.Y());
    }
    plPrinter->NewPage();
    EXPECT_EQ(plPrinter->curPos(), alTop);
    plPrinter->End();
    std::vector<std::string> alFiles = Files();
    ASSERT_EQ(alFiles.size(), 1u);
    // About 60 lines of 3.5 mm fit a page: 100 lines and a new page make three.
    ExpectPdfPages(alFiles[0], 3);
}

TEST_F(PdfPrinterTest, EveryJobGetsItsOwnFile)
{
    MyPrinter* plPrinter = MyPrinter::Instance();
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(plPrinter->Start(true));
        plPrinter->WriteString("Job", 0);
        plPrinter->End();
    }
    std::vector<std::string> alFiles = Files();
    ASSERT_EQ(alFiles.size(), 3u);
    for (const std::string& rlFile : alFiles)
        ExpectPdfPages(rlFile, 1);
}

TEST_F(PdfPrinterTest, MissingFolderFailsTheStart)
{
    PdfPrinter::Install((amDir.Path() / "missing").string());
    MyPrinter* plPrinter = MyPrinter::CreateMyPrinter(String());
    EXPECT_FALSE(plPrinter->Start(true));
    EXPECT_FALSE(dynamic_cast<Printer*>(plPrinter)->IsPrinting());
    plPrinter->WriteString("lost", 0);
    plPrinter->End();
    EXPECT_TRUE(Files().empty());
}
