/*
 * Exercises the services made at program start: the choice of a country code from the command
 * line, the language made from a file, and the common release of the singletons. AppDir, Language
 * and TORVELConfig are reached through static Instance functions, which give null again after
 * THSingleton::DeleteAllSingleton. Callbacks registered by a test are run by that same call.
 */
#include "platform/util/AppDir.h"
#include "platform/util/Language.h"
#include "platform/util/THSingleton.h"
#include "platform/util/TORVELConfig.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Language, CountryCodeFromTheCommandLine)
{
    using Words = std::vector<std::string>;
    // No fallback code is passed for these cases, so 0 means that nothing was chosen. The option
    // matches in either case, and its value must be a whole number that fits 16 bits: 65535 is
    // taken, 70000 is not. A bad value leaves an earlier pair in force, while a later 0 cancels
    // it.
    const struct
    {
        Words amWords;
        uint16_t amCode;
    } cgCases[] = {
        {{}, 0},
        {{"-LNG", "49"}, 49},
        {{"-lng", "33"}, 33},
        {{"-LNG", "49", "-Lng", "81"}, 81},
        {{"-LNG", "49", "-LNG", "x"}, 49},
        {{"-LNG", "x"}, 0},
        {{"-LNG", "70000"}, 0},
        {{"-LNG", "65535"}, 65535},
        {{"-LNG", "-1"}, 0},
        {{"-LNG", "49", "-LNG", "0"}, 0},
        {{"-LNG"}, 0},
        {{"49", "-LNG"}, 0},
        {{"-LNG", ""}, 0},
        {{"-LNG", "4 9"}, 0},
    };
    for (const auto& rlCase : cgCases)
        EXPECT_EQ(Language::FindCountryCode(rlCase.amWords), rlCase.amCode) << ::testing::PrintToString(rlCase.amWords);
    EXPECT_EQ(Language::FindCountryCode({"-LNG", "x"}, 44), 44) << "bad input keeps what was chosen";
    EXPECT_EQ(Language::FindCountryCode({"-LNG", "0"}, 49), 49) << "0 is as if no code were given";
    // The 0 discards the 33 before it, and the result falls back to the 49 passed in.
    EXPECT_EQ(Language::FindCountryCode({"-LNG", "33", "-LNG", "0"}, 49), 49) << "the last pair wins";
    EXPECT_EQ(Language::FindCountryCode({"-LNG", "33"}, 49), 33);
}

TEST(Language, AMissingFileIsRefusedAndALanguageKnowsItsScript)
{
    TempDir alFolder;
    EXPECT_FALSE(Language::CreateLanguage(alFolder / "TW.LNG"));
    TempDir::WriteFile(alFolder / "TW.LNG", "[S]\n0=x\n");
    ASSERT_TRUE(Language::CreateLanguage(alFolder / "TW.LNG"));
    Language& rlLanguage = *Language::Instance();
    EXPECT_EQ(rlLanguage.GetCountryCode(), 0);
    rlLanguage.SetLanguageByCountryCode(81);
    EXPECT_TRUE(rlLanguage.IsJapanese());
    rlLanguage.SetLanguageByCountryCode(86);
    EXPECT_TRUE(rlLanguage.IsChinese());
    EXPECT_FALSE(rlLanguage.IsJapanese());
}

TEST(THSingleton, TheServicesAreReleasedTogetherTheLastMadeFirst)
{
    TempDir alFolder;
    TempDir::WriteFile(alFolder / "TW.LNG", "[S]\n");
    AppDir::CreateAppDir("/opt/tw/bin/tintward.bin", "/cfg", "/data");
    ASSERT_TRUE(Language::CreateLanguage(alFolder / "TW.LNG"));
    TORVELConfig::CreateTORVELConfig(alFolder / "Torvel.INI");
    std::vector<int> alOrder;
    // The callbacks write to the local alOrder, so they have to be run before this test returns.
    THSingleton::Register([&alOrder] { alOrder.push_back(1); });
    THSingleton::Register([&alOrder] { alOrder.push_back(2); });

    // The base name is the file name without its folder and ".bin"; the resource folder is
    // share/tintward beside the bin folder, so /opt/tw/bin leads to /opt/tw/share/tintward.
    EXPECT_EQ(AppDir::Instance()->GetBaseName(), "tintward");
    EXPECT_EQ(AppDir::Instance()->GetResourceDir(), "/opt/tw/share/tintward");
    EXPECT_EQ(AppDir::Instance()->GetHelpDir(), "/opt/tw/share/tintward/help");
    THSingleton::DeleteAllSingleton();
    EXPECT_EQ(alOrder, (std::vector<int>{2, 1}));
    EXPECT_EQ(AppDir::Instance(), nullptr);
    EXPECT_EQ(Language::Instance(), nullptr);
    EXPECT_EQ(TORVELConfig::Instance(), nullptr);

    // Made again after the release, each is released again.
    AppDir::CreateAppDir("tintward", "/cfg", "/data");
    THSingleton::DeleteAllSingleton();
    EXPECT_EQ(AppDir::Instance(), nullptr);
}
