/*
 * Checks the lifetime of the one SPMLib object and the settings it keeps in UserConfig. Setters
 * write to the section "SPMLib", and creating the library reads it again, replacing unusable
 * entries by defaults. Both the library and the settings are shared by the whole process, so each
 * test has to end the library it created.
 */
#include "platform/instrument/SPMLib.h"
#include "platform/util/UserConfig.h"

#include <gtest/gtest.h>

namespace
{
// Reads the stored text past the library. A missing key gives "-", which differs from the values
// the tests expect.
String Setting(const char* pxKey)
{
    return UserConfig::Instance()->ReadKey(String("SPMLib"), String(pxKey), String("-"));
}

// Ends the library a test made, so that the next test starts without one.
struct LibraryScope
{
    LibraryScope() = default;
    // A copy would end the library a second time, possibly while a test still uses it.
    LibraryScope(const LibraryScope&) = delete;
    LibraryScope& operator=(const LibraryScope&) = delete;
    ~LibraryScope() { SPMLib::DestroySPMLib(); }
};

TEST(SPMLib, ThereIsNoLibraryBeforeItIsCreated)
{
    EXPECT_EQ(SPMLib::Instance(), nullptr);
    SPMLib* plLib = SPMLib::CreateSPMLib(0);
    EXPECT_EQ(SPMLib::Instance(), plLib);
    SPMLib::DestroySPMLib();
    EXPECT_EQ(SPMLib::Instance(), nullptr);
}

TEST(SPMLib, SettingsAreWrittenAndReadBack)
{
    const LibraryScope alScope;
    SPMLib* plLib = SPMLib::CreateSPMLib(0);
    // These three defaults hold only if no other values are stored for the library yet.
    EXPECT_EQ(plLib->GetAutoZuordnung(), 0);
    EXPECT_EQ(plLib->GetSPMMeanCount(), 1);
    EXPECT_EQ(plLib->GetColorSystem(), SPMLib::CIELab);
    plLib->SetAutoZuordnung(1);
    // Above the upper limit: 250 is stored and read back as 100.
    plLib->SetSPMMeanCount(250);
    plLib->SetCalibration(1);
    plLib->SetMessenAmSPM(true);
    plLib->SetColorSystem(SPMLib::LCHqv);
    plLib->SetColorSystem(7); // no colour system: ignored
    EXPECT_EQ(Setting("MeanCount"), String("100"));
    EXPECT_EQ(Setting("ColorSystem"), String("12"));
    // Creating the library again makes it take its values from the settings written above.
    plLib = SPMLib::CreateSPMLib(0);
    EXPECT_EQ(plLib->GetAutoZuordnung(), 1);
    EXPECT_EQ(plLib->GetSPMMeanCount(), 100);
    EXPECT_EQ(plLib->GetCalibration(), 1);
    EXPECT_TRUE(plLib->GetMessenAmSPM());
    EXPECT_EQ(plLib->GetColorSystem(), SPMLib::LCHqv);
}

TEST(SPMLib, BadSettingsGiveTheDefaults)
{
    const LibraryScope alScope;
    // "7x" starts with a digit, so a reader that stops at the first bad character would give a
    // mean count of 7 instead of the default 1.
    for (const char* pxKey : {"AutoZuordnung", "MeanCount", "Calibration", "MessenAmSPM", "ColorSystem"})
        UserConfig::Instance()->WriteKey(String("SPMLib"), String(pxKey), String("7x"));
    // Replaces the "7x" for this key: 5 is a readable number but no colour system, a separate
    // reason to fall back.
    UserConfig::Instance()->WriteKey(String("SPMLib"), String("ColorSystem"), String("5"));
    SPMLib* plLib = SPMLib::CreateSPMLib(0);
    EXPECT_EQ(plLib->GetAutoZuordnung(), 0);
    EXPECT_EQ(plLib->GetSPMMeanCount(), 1);
    EXPECT_EQ(plLib->GetCalibration(), 0);
    EXPECT_FALSE(plLib->GetMessenAmSPM());
    EXPECT_EQ(plLib->GetColorSystem(), SPMLib::CIELab);
}
} // namespace
