/*
 * Checks where the driver's texts come from: the language file, or else the tables built in.
 * SetTextFilePath and SetLanguage set global state; GetText, TranslateDialog and TranslateTab then
 * look a number up in the section of that language. The tests rewrite the file between calls
 * without setting the path again, so they also rely on its being read anew for each lookup.
 */
#include "driver/DriverTexts.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/base/String.h"
#include "platform/mfc/CWnd.h"
#include "platform/winapi/ProfileString.h"
#include "tests/driver/Fifos.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace Kivex;

namespace
{
// A .qtx as the wide profile functions write it: UTF-16LE with a BOM.
void WriteQtx(const std::string& rxPath, const std::string& rxUtf8)
{
    // The low byte goes first, matching the mark FF FE: "[" becomes 5B 00.
    std::string alBytes = "\xFF\xFE";
    for (char16_t c : Utf8ToUtf16(rxUtf8))
    {
        alBytes += char(c & 0xFF);
        alBytes += char(c >> 8);
    }
    TempDir::WriteFile(rxPath, alBytes);
}

// A window tree in memory. A window owns its children, and GetChildren hands out bare pointers
// that last as long as the parent.
class FakeWindow : public CWnd
{
public:
    FakeWindow(int axId, std::string axText) : amId(axId), amText(std::move(axText)) {}
    void SetWindowText(const std::string& rxText) override { amText = rxText; }
    std::string GetWindowText() const override { return amText; }
    int GetDlgCtrlID() const override { return amId; }
    std::vector<CWnd*> GetChildren() const override
    {
        std::vector<CWnd*> alChildren;
        for (const auto& rlChild : amChildren)
            alChildren.push_back(rlChild.get());
        return alChildren;
    }
    FakeWindow& Add(int axId, const std::string& rxText)
    {
        amChildren.push_back(std::make_unique<FakeWindow>(axId, rxText));
        return *amChildren.back();
    }

private:
    int amId;
    std::string amText;
    std::vector<std::unique_ptr<FakeWindow>> amChildren;
};

class DriverTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Just the path is set; until a test writes the file there is none.
        amQtx = amDir / "Kivex.qtx";
        SetTextFilePath(amQtx);
        SetLanguage(0x0409);
    }
    // The path is global and must not point into the folder that is about to be removed.
    void TearDown() override { SetTextFilePath(""); }

    TempDir amDir;
    std::string amQtx;
};
} // namespace

TEST_F(DriverTextsTest, LanguageSections)
{
    // Mostly the section is the low ten bits of the language id in three hex digits: 0x0809 gives
    // 009. Chinese is split by region instead: 0x0C04 shares 404 with 0x0404, 0x1004 shares 804
    // with 0x0804, and the others stay at 004.
    const std::pair<uint16_t, const char*> clCases[] = {
        {0x0409, "009"}, {0x0809, "009"}, {0x0407, "007"}, {0x0807, "007"}, {0x040C, "00C"},
        {0x0411, "011"}, {0x0C04, "404"}, {0x0404, "404"}, {0x1004, "804"}, {0x0804, "804"},
        {0x0004, "004"}, {0x1404, "004"},
    };
    for (const auto& [alId, alSection] : clCases)
    {
        EXPECT_EQ(SetLanguage(alId), 1);
        EXPECT_EQ(LanguageSection(), alSection) << std::hex << alId;
    }
}

TEST_F(DriverTextsTest, TextLookup)
{
    WriteQtx(amQtx, "[007]\r\n74=Sende Auftrag...\r\n12=Zeile 1\\nZeile 2\\tTab\\rCR\r\n"
                    "15=\r\n108=Fortschritt\r\n[009]\r\n74=Sending the job\r\n");
    // The order of the lookup is the file's section, then the built-in table of the language, then
    // English. German 2 is not in the file and comes from the table, and German 15 falls through
    // to English. Numbers unknown everywhere, or negative, give an empty text. The file's \n, \t
    // and \r are written as two characters and come back as one.
    struct Case
    {
        uint16_t amLanguage;
        int amNumber;
        std::string amExpected;
    } clCases[] = {
        {0x0407, 74, "Sende Auftrag..."},
        {0x0407, 12, "Zeile 1\nZeile 2\tTab\rCR"},
        // Present but empty: the built-in text stays.
        {0x0407, 15, "Measurement Condition is incorrect.\nPlease move the Measurement Condition "
                     "Switch to the \"M0/M2/M3\" position."},
        {0x0407, 108, "Fortschritt"},
        {0x0407, 2, "Abbrechen"},
        {0x0409, 74, "Sending the job"},
        {0x0411, 74, "Sending Job..."},
        {0x0411, 2, "キャンセル"},
        {0x0C04, 1, "确定"},
        {0x0419, 6, "&Yes"}, // no Russian table: English
        {0x0409, 99, ""},
        {0x0409, -1, ""},
    };
    for (const auto& rlCase : clCases)
    {
        SetLanguage(rlCase.amLanguage);
        EXPECT_EQ(GetText(rlCase.amNumber), rlCase.amExpected)
            << std::hex << rlCase.amLanguage << " " << std::dec << rlCase.amNumber;
    }
}

TEST_F(DriverTextsTest, FileForms)
{
    // Keys are compared as text with the blanks around them removed: "0074" is not 74, but " 74 =
    // y " is, and gives "y".
    struct Case
    {
        const char* amName;
        std::string amBytes;
        std::string amExpected;
    } clCases[] = {
        {"no file", "", "Sending Job..."},
        {"UTF-8 without BOM", "[007]\n74=Übertragung\n", "Übertragung"},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[007]\n74=Übertragung\n", "Übertragung"},
        {"section and key ignore case", "[007]\n0074=x\n 74 = y \n", "y"},
        {"other section only", "[00C]\n74=Envoi\n", "Sending Job..."},
    };
    SetLanguage(0x0407);
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        // Empty bytes mean no file at all, so the one from the case before has to go.
        std::remove(amQtx.c_str());
        if (!rlCase.amBytes.empty())
            TempDir::WriteFile(amQtx, rlCase.amBytes);
        EXPECT_EQ(GetText(74), rlCase.amExpected);
    }
    WriteQtx(amQtx, "[007]\r\n74=" + std::string(2500, 'x') + "\r\n");
    // Long texts are cut: of 2500 characters 1999 are left.
    EXPECT_EQ(GetText(74).size(), 1999u);
}

TEST_F(DriverTextsTest, TranslateDialog)
{
    FakeWindow alDialog(0, "Progress");
    // The control ids serve as text numbers, and 108 is the number for the title. Two controls may
    // share an id, and both must be translated.
    alDialog.Add(1092, "Measuring");
    alDialog.Add(1092, "Measuring too");
    alDialog.Add(2, "Cancel");
    alDialog.Add(1160, "Stays");

    TranslateDialog(108, alDialog);
    EXPECT_EQ(alDialog.GetWindowText(), "Progress") << "no text file: English stays";

    WriteQtx(amQtx, "[007]\r\n108=Fortschritt\r\n1092=Messung\r\n2=Abbrechen\r\n");
    SetLanguage(0x0407);
    TranslateDialog(108, alDialog);
    auto alChildren = alDialog.GetChildren();
    EXPECT_EQ(alDialog.GetWindowText(), "Fortschritt");
    EXPECT_EQ(alChildren[0]->GetWindowText(), "Messung");
    EXPECT_EQ(alChildren[1]->GetWindowText(), "Messung");
    EXPECT_EQ(alChildren[2]->GetWindowText(), "Abbrechen");
    // 1160 has no text in the file, so the control keeps its own.
    EXPECT_EQ(alChildren[3]->GetWindowText(), "Stays");
}

TEST_F(DriverTextsTest, TranslateTab)
{
    struct Sheet : CPropertySheet
    {
        int SetTabText(int axTab, const std::string& rxText) override
        {
            amCalls.push_back(std::to_string(axTab) + "=" + rxText);
            // Refuses tabs from 2 on, so that a 0 from the sheet can be seen coming through
            // TranslateTab.
            return axTab < 2 ? 1 : 0;
        }
        std::vector<std::string> amCalls;
    } alSheet;
    EXPECT_EQ(TranslateTab(0, 1092, alSheet), 0) << "no text: the tab stays";
    WriteQtx(amQtx, "[007]\r\n1092=Messung\r\n");
    SetLanguage(0x0407);
    EXPECT_EQ(TranslateTab(1, 1092, alSheet), 1);
    EXPECT_EQ(TranslateTab(5, 1092, alSheet), 0) << "the sheet's answer";
    EXPECT_EQ(TranslateTab(0, 9999, alSheet), 0);
    // Two entries for four calls: without a text the sheet is not asked.
    EXPECT_EQ(alSheet.amCalls, (std::vector<std::string>{"1=Messung", "5=Messung"}));
}

// A language file that is no regular file within its bound gives the texts
// built in, at once.
TEST_F(DriverTextsTest, ALanguageFileThatIsNoRegularFileGivesTheBuiltInTexts)
{
    WriteQtx(amQtx, "[009]\r\n74=Sending the job\r\n");
    ASSERT_EQ(GetText(74), "Sending the job");
    // One byte over the bound while the valid section still stands at the start, so the size alone
    // makes the file unusable.
    std::filesystem::resize_file(amQtx, PROFILE_FILE_MAX_BYTES + 1);
    EXPECT_EQ(GetText(74), "Sending Job...");
    std::filesystem::remove(amQtx);
    Fifos::HeldFifo alFifo(amQtx);
    ASSERT_TRUE(alFifo.IsOpen());
    std::string alText;
    // A read that waited for the FIFO's writer would hang the caller; alText is filled by
    // reference and compared afterwards.
    EXPECT_TRUE(Fifos::EndsAtOnce([&] { alText = GetText(74); }, [&] { alFifo.Release(); }));
    EXPECT_EQ(alText, "Sending Job...");
}
