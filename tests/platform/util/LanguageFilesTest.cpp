// The language files present beside the language file, switching to one of
// them by its position, and the code stored for the next start.

#include "platform/util/Language.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/util/TempDir.h"
#include "tests/support/OtherNodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Puts one language file, two translations and several near misses into a fresh folder. Language
// and Text are set up per test and freed in TearDown, because their static functions keep state
// beyond a single test.
class LanguageFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The chosen country code is stored in this configuration, so it has to exist before a
        // test switches the language.
        UserConfig::CreateUserConfig(amFolder / "user.ini", "6.12");
        amBase = amFolder / "TW.LNG";
        // The base file has two greetings and translation 49 only the first, which makes the
        // fallback for index 1 visible. Translation 33 has no [Language] section and so no name of
        // its own.
        TempDir::WriteFile(amBase, "[Language]\n0=English\n[Greeting]\n0=Hello\n1=Goodbye\n");
        TempDir::WriteFile(amFolder / "TW049.LNG", "[Language]\n0=Deutsch\n[Greeting]\n0=Hallo\n");
        TempDir::WriteFile(amFolder / "TW033.LNG", "[Greeting]\n0=Bonjour\n");
        // Names the text loader would never open as a translation.
        for (const char* plDecoy : {"TW49.LNG", "TW000.LNG", "TWx.LNG", "tw044.lng", "TW044.TXT", "XTW050.LNG"})
            TempDir::WriteFile(amFolder / plDecoy, "[Greeting]\n0=Decoy\n");
        // A folder whose name fits the pattern exactly: the name alone must not be enough to get
        // into the list.
        std::filesystem::create_directory(amFolder / "TW081.LNG");
        ASSERT_TRUE(Language::CreateLanguage(amBase));
        ASSERT_TRUE(Text::LoadText(amBase, 0));
    }
    void TearDown() override
    {
        Language::DeleteLanguage();
        Text::FreeResources();
    }
    static std::string Stored()
    {
        return UserConfig::Instance()->ReadKey("Language", "CountryCode", "<none>").ToStdString();
    }
    static std::string Greeting(int axIndex) { return TextSegment(String("Greeting"))[axIndex].ToStdString(); }

    TempDir amFolder;
    std::string amBase;
};
} // namespace

TEST_F(LanguageFilesTest, TheFileItselfComesFirstThenItsTranslationsByCode)
{
    const std::vector<LanguageFile> alFiles = Language::Instance()->GetLanguageFiles();
    ASSERT_EQ(alFiles.size(), 3u);
    // Ordered by code, although 49 was written before 33. Code 0 stands for the language file
    // itself, and a translation without a language name is listed under its file name.
    const struct
    {
        uint16_t amCode;
        const char* amFile;
        const char* amName;
    } alExpected[] = {{0, "TW.LNG", "English"}, {33, "TW033.LNG", "TW033.LNG"}, {49, "TW049.LNG", "Deutsch"}};
    for (size_t i = 0; i < alFiles.size(); ++i)
    {
        EXPECT_EQ(alFiles[i].amCountryCode, alExpected[i].amCode) << i;
        EXPECT_EQ(std::filesystem::path(alFiles[i].amPath).filename(), alExpected[i].amFile) << i;
        EXPECT_EQ(alFiles[i].amName, alExpected[i].amName) << i;
    }
    EXPECT_EQ(Language::Instance()->GetLanguagePosition(), 0);
    // Only the folder carries code 81, so this code has no place in the list and the position is
    // -1.
    Language::Instance()->SetLanguageByCountryCode(81);
    EXPECT_EQ(Language::Instance()->GetLanguagePosition(), -1) << "a folder is no language file";
}

TEST_F(LanguageFilesTest, ALanguageChosenByPositionIsLoadedAndFoundAgainAtTheNextStart)
{
    // Position 2 is the third entry of the list 0, 33, 49 and therefore code 49; positions and
    // codes must not be mixed up.
    ASSERT_TRUE(Language::Instance()->SetLanguage(2));
    EXPECT_EQ(Language::Instance()->GetCountryCode(), 49);
    EXPECT_EQ(Greeting(0), "Hallo");
    EXPECT_EQ(Greeting(1), "Goodbye") << "a text the translation lacks stays in the file's own language";
    EXPECT_EQ(Stored(), "49");
    EXPECT_EQ(Language::GetStoredCountryCode(), 49);
    // Without arguments the second parameter is the result; with "-LNG" "33" the argument beats
    // the stored 49.
    EXPECT_EQ(Language::FindCountryCode({}, Language::GetStoredCountryCode()), 49);
    EXPECT_EQ(Language::FindCountryCode({"-LNG", "33"}, Language::GetStoredCountryCode()), 33) << "-LNG wins";

    ASSERT_TRUE(Language::Instance()->SetLanguage(0));
    EXPECT_EQ(Greeting(0), "Hello");
    EXPECT_EQ(Stored(), "0");
    // A stored 0 is a real choice, so the default 7 is not used.
    EXPECT_EQ(Language::GetStoredCountryCode(7), 0);
}

TEST_F(LanguageFilesTest, APositionOutsideTheListChangesNothing)
{
    ASSERT_TRUE(Language::Instance()->SetLanguage(1));
    // Three entries make 0 to 2 valid; 3 is the first position behind the list. Position 1 was
    // chosen before, so code 33 must survive each refusal.
    for (int alPosition : {-1, 3, 1000})
    {
        EXPECT_FALSE(Language::Instance()->SetLanguage(alPosition)) << alPosition;
        EXPECT_EQ(Language::Instance()->GetCountryCode(), 33);
        EXPECT_EQ(Greeting(0), "Bonjour");
        EXPECT_EQ(Stored(), "33");
    }
    // No number, a value above the 65535 a 16-bit code can hold, a negative one and an empty text
    // all lead to the default 44.
    for (const char* plStored : {"abc", "70000", "-5", ""})
    {
        UserConfig::Instance()->WriteKey("Language", "CountryCode", plStored);
        EXPECT_EQ(Language::GetStoredCountryCode(44), 44) << plStored;
    }
}

// A language file or a translation that is no regular file is refused or
// passed over at once, never waited on.
TEST(LanguageFileNodes, AreRefusedOrPassedOverWithoutWaiting)
{
    for (OtherNodes::Kind alKind : OtherNodes::cgAll)
    {
        SCOPED_TRACE(OtherNodes::Name(alKind));
        TempDir alFolder;
        UserConfig::CreateUserConfig(alFolder / "user.ini", "6.12");
        ASSERT_TRUE(OtherNodes::Make(alFolder / "XX.LNG", alKind));
        EXPECT_FALSE(Language::CreateLanguage(alFolder / "XX.LNG"));
        EXPECT_FALSE(Text::LoadText(alFolder / "XX.LNG", 0));

        TempDir::WriteFile(alFolder / "TW.LNG", "[Language]\n0=English\n[Greeting]\n0=Hello\n");
        ASSERT_TRUE(OtherNodes::Make(alFolder / "TW049.LNG", alKind));
        ASSERT_TRUE(Language::CreateLanguage(alFolder / "TW.LNG"));
        // Loading still succeeds when only the translation is unusable; the texts then come from
        // the language file.
        ASSERT_TRUE(Text::LoadText(alFolder / "TW.LNG", 49));
        EXPECT_EQ(TextSegment(String("Greeting"))[0].ToStdString(), "Hello");
        // Freed inside the loop, because the next kind creates both again.
        Language::DeleteLanguage();
        Text::FreeResources();
    }
}
