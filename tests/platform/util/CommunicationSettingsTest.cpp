#include "TempDir.h"

#include "platform/util/AppConfig.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/PostOffice.h"

#include <gtest/gtest.h>

namespace
{
struct PartnerCase
{
    const char* amFile;
    const char* amOrvana;
    const char* amRecipeForge; // nullptr: not configured
};

TEST(CommunicationSettingsTest, PartnersAreNamedByTheApplicationSettingsOnly)
{
    const PartnerCase clCases[] = {
        {"", "", nullptr},
        {"[Communication]\nOrvana=Orvana\nRecipeForge=RecipeForge\n", "Orvana", "RecipeForge"},
        {"[communication]\norvana= MeasureServer \n", "MeasureServer", nullptr},
        {"[Communication]\nOrvana=\nRecipeForge=\"  \"\n", "", nullptr},
        {"[Other]\nOrvana=Orvana\nRecipeForge=Formula\n", "", nullptr},
    };
    for (const PartnerCase& rlCase : clCases)
    {
        TempDir alFolder;
        TempDir::WriteFile(alFolder / "tintward.ini", rlCase.amFile);
        AppConfig::CreateAppConfig(alFolder / "tintward.ini", "1");
        const CommunicationSettings& rlSettings = CommunicationSettings::GetCommunicationSettings();
        EXPECT_EQ(rlSettings.GetOrvanaName(), rlCase.amOrvana) << rlCase.amFile;
        const boost::shared_ptr<PostOfficeApplication> plForge = rlSettings.FindRecipeForge();
        if (rlCase.amRecipeForge)
        {
            ASSERT_TRUE(plForge) << rlCase.amFile;
            EXPECT_EQ(plForge->GetId(), rlCase.amRecipeForge);
        }
        else
            EXPECT_FALSE(plForge) << rlCase.amFile;
    }
}

TEST(CommunicationSettingsTest, ChangedSettingTakesEffectAtOnce)
{
    TempDir alFolder;
    AppConfig::CreateAppConfig(alFolder / "tintward.ini", "1");
    const CommunicationSettings& rlSettings = CommunicationSettings::GetCommunicationSettings();
    EXPECT_FALSE(rlSettings.FindRecipeForge());
    AppConfig::Instance()->WriteKey("Communication", "RecipeForge", "Formula");
    ASSERT_TRUE(rlSettings.FindRecipeForge());
    EXPECT_EQ(rlSettings.FindRecipeForge()->GetId(), "Formula");
}
} // namespace
