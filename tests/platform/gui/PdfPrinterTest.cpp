// The program's printer, reached as the utility library's MyPrinter.

#include "platform/gui/PdfPrinter.h"

#include "PdfInfo.h"
#include "platform/base/LogFile.h"
#include "platform/gui/PdfFileCheck.h"
#include "tests/platform/util/TempDir.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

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

    // Five pages of text through MyPrinter, more than the PDF engine holds
    // back before it writes; End's answer.
    static bool PrintFivePages(MyPrinter& rxPrinter)
    {
        if (!rxPrinter.Start(true))
            return false;
        rxPrinter.Titel();
        rxPrinter.WriteString("Job 4711", 0);
        rxPrinter.WriteLn(1);
        rxPrinter.Normal();
        for (int i = 0; i < 300; ++i)
        {
            rxPrinter.WriteString("Line " + String(i), 0);
            rxPrinter.WriteLn(1);
        }
        return rxPrinter.End();
    }

    TempDir amDir;
};

std::string FileText(const std::filesystem::path& rxPath)
{
    std::ifstream alIn(rxPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(alIn), std::istreambuf_iterator<char>());
}

std::size_t LogLinesWith(const std::string& rxPart)
{
    const std::vector<std::string> alLines = LogFile::Instance().RecentLines();
    return std::size_t(std::count_if(alLines.begin(), alLines.end(),
                                     [&](const std::string& rxLine) { return rxLine.find(rxPart) != std::string::npos; }));
}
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

// A job whose file cannot be written whole, as on a full disk, is told by
// End and the log, and leaves no file, neither under a name of the prints
// nor a temporary one; the next job, with room again, is printed.
TEST_F(PdfPrinterTest, AJobThatCannotBeWrittenWholeLeavesNoFileAndIsTold)
{
    MyPrinter* plPrinter = MyPrinter::Instance();
    ASSERT_TRUE(PrintFivePages(*plPrinter));
    ASSERT_EQ(Files().size(), 1u);
    const auto alWhole = std::filesystem::file_size(Files()[0]);
    std::filesystem::remove(Files()[0]);
    // No byte, the first half, all but the end mark.
    for (const std::uintmax_t alRoom : {std::uintmax_t(0), alWhole / 2, alWhole - 4})
    {
        SCOPED_TRACE(alRoom);
        LogFile::Instance().ClearRecent();
        bool alPrinted = true;
        {
            FileSizeLimit alLimit(alRoom);
            alPrinted = PrintFivePages(*plPrinter);
        }
        EXPECT_FALSE(alPrinted);
        EXPECT_TRUE(Files().empty()) << Files()[0];
        EXPECT_EQ(plPrinter->GetDocumentName(), "");
        EXPECT_EQ(LogLinesWith("is not whole"), 1u);
        EXPECT_EQ(LogLinesWith("was not printed; nothing of it is left in " + amDir.Path().string()), 1u);
    }
    ASSERT_TRUE(PrintFivePages(*plPrinter));
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(plPrinter->GetDocumentName(), Files()[0]);
    ExpectPdfPages(Files()[0], 5);
}

// The check finds a file whole only as the printer wrote it: cut anywhere,
// or with a piece missing or changed before its table, it is not.
TEST_F(PdfPrinterTest, APdfFileIsWholeOnlyAsItWasWritten)
{
    ASSERT_TRUE(PrintFivePages(*MyPrinter::Instance()));
    const std::string alWhole = FileText(Files()[0]);
    EXPECT_EQ(PdfFileFault(Files()[0]), "");
    const std::size_t alTable = alWhole.rfind("xref", alWhole.rfind("startxref") - 1);
    const std::size_t alObject = alWhole.find(" 0 obj", alWhole.size() / 2);
    ASSERT_NE(alTable, std::string::npos);
    ASSERT_NE(alObject, std::string::npos);
    std::string alChanged = alWhole;
    alChanged[alObject + 1] = '1';
    const struct
    {
        const char* pmName;
        std::string amText;
    } clCases[] = {
        {"empty", ""},
        {"cut after the header", alWhole.substr(0, 20)},
        {"cut in the middle", alWhole.substr(0, alWhole.size() / 2)},
        {"cut in the table", alWhole.substr(0, alTable + 40)},
        {"cut in the end mark", alWhole.substr(0, alWhole.size() - 3)},
        {"a piece missing before the table", alWhole.substr(0, 100) + alWhole.substr(110)},
        {"an object's number changed", alChanged},
    };
    const std::filesystem::path alPath = amDir.Path() / "check.pdf";
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        std::ofstream(alPath, std::ios::binary | std::ios::trunc) << rlCase.amText;
        EXPECT_NE(PdfFileFault(alPath.string()), "");
    }
    EXPECT_NE(PdfFileFault((amDir.Path() / "missing.pdf").string()), "");
}
