// The program settings: the lists from their keys (the method's default its
// second entry), OK writing all four keys and the ICC flag, Cancel none, a
// stored position outside the entries kept as read, and a default tolerance
// beyond its range refused.

#include "JobHandlerFixture.h"

#include "dialogs/TolSetVisual.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/KSSpectrum.h"
#include "platform/gui/NumericField.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/UserConfig.h"
#include "tests/platform/util/ui/UiTest.h"
#include "ui/settings/ProgrammEinstellungen.h"

namespace
{
// The rows stand in the order of the dialog's List values, so one index serves both
// GetList(List(i)) and Stored(i). Colorant, for example, is row 1 and is stored under
// DyeStrength/Color. A row moved here alone would compare a list with another list's key.
const char* const cgKeys[][2] = {
    {"Density", "Substrate"}, {"DyeStrength", "Color"}, {"DyeStrength", "Method"}, {"DyeStrength", "Substrate"}};

class ProgramSettingsTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        // The groups are emptied after the base set-up, so that the dialogs built in the tests
        // find no value left by an earlier test and show their defaults.
        JobHandlerTest::SetUp();
        for (const char* plGroup : {"Density", "DyeStrength", "ICC"})
            UserConfig::Instance()->EmptyGroup(String(plGroup));
    }
    static String Stored(int axKey)
    {
        // The fallback "missing" keeps an absent key apart from a stored "0", which is what a list
        // at its first entry writes.
        return UserConfig::Instance()->ReadKey(String(cgKeys[axKey][0]), String(cgKeys[axKey][1]), String("missing"));
    }
};
} // namespace

TEST_F(ProgramSettingsTest, AnEmptyConfigurationShowsTheDefaultsAndOkWritesAllFourKeys)
{
    ProgrammEinstellungen alDialog(nullptr);
    const uint16_t alShown[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(alDialog.GetList(ProgrammEinstellungen::List(i)).GetSelectEntryPos(), alShown[i]) << i;
        // The dialog is already built here, so this also shows that displaying a default does not
        // store it.
        EXPECT_EQ(Stored(i), String("missing"));
    }
    EXPECT_FALSE(alDialog.GetIccBox().IsEnabled()) << "no profile is valid";
    EXPECT_EQ(alDialog.GetIccBox().GetText(), String("ICC"));
    EXPECT_FALSE(GrabPicture(alDialog, "program-settings").empty());
    // One list is moved off its default, so that OK is seen to store the selection: the shown 0,
    // 0, 1, 0 becomes the written 0, 1, 1, 0.
    alDialog.GetList(ProgrammEinstellungen::Colorant).SelectEntryPos(1);
    alDialog.OkHdl(nullptr);
    const char* const alWritten[] = {"0", "1", "1", "0"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Stored(i), String(alWritten[i])) << i;
    // The flag is written as "0" although its box is disabled.
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("ICC"), String("Enabled"), String("missing")), String("0"));
}

TEST_F(ProgramSettingsTest, CancelStoresNothingAndAPositionOutsideTheEntriesIsKeptAsRead)
{
    // The method list has two entries, at 0 and 1, so 7 selects none of them.
    UserConfig::Instance()->WriteKey(String("DyeStrength"), String("Method"), String("7"));
    UserConfig::Instance()->WriteKey(String("ICC"), String("Enabled"), String("1"));
    {
        // The block ends the cancelled dialog before the next one is built from the same
        // configuration.
        ProgrammEinstellungen alDialog(nullptr);
        alDialog.GetList(ProgrammEinstellungen::Colorant).SelectEntryPos(1);
        alDialog.CancelHdl(nullptr);
    }
    EXPECT_EQ(Stored(1), String("missing"));
    ProgrammEinstellungen alDialog(nullptr);
    EXPECT_EQ(alDialog.GetList(ProgrammEinstellungen::Method).GetSelectEntryPos(), LISTBOX_ENTRY_NOTFOUND);
    EXPECT_TRUE(alDialog.GetIccBox().IsChecked()) << "disabled, but showing the flag";
    alDialog.OkHdl(nullptr);
    // With no entry selected, OK writes back the 7 that was read and not the list's not-found
    // position.
    EXPECT_EQ(Stored(2), String("7"));
    EXPECT_EQ(UserConfig::Instance()->ReadKey(String("ICC"), String("Enabled"), String("missing")), String("1"));
}

TEST_F(ProgramSettingsTest, TheMethodListNamesEachStoredValueAsTheColourLibraryComputesIt)
{
    ProgrammEinstellungen alDialog(nullptr);
    ListBox& rlMethods = alDialog.GetList(ProgrammEinstellungen::Method);
    ASSERT_EQ(rlMethods.GetEntryCount(), 2);
    // The library's own constants serve as entry positions, so the order of the entries must
    // follow their values; the selected position is what gets stored.
    EXPECT_EQ(rlMethods.GetEntry(KS_MaxAbsorption), String("Absorption maximum"));
    EXPECT_EQ(rlMethods.GetEntry(KS_Tristimulus), String("Colour depth"));
    EXPECT_EQ(rlMethods.GetSelectEntry(), String("Colour depth")) << "the default, stored value 1";
}

// A default tolerance beyond the fields' range is refused with the box that
// names the range; the dialog stays and nothing is written until it is mended.
TEST_F(ProgramSettingsTest, ADefaultToleranceBeyondTheRangeIsRefusedAndNothingWritten)
{
    ProgrammEinstellungen alDialog(nullptr);
    TolSetVisual& rlTolerance = alDialog.GetToleranceEditor();
    rlTolerance.GetField(0).SetText(String("150"));
    // The answer is queued before OkHdl, because the box comes up and is answered inside that
    // call.
    pmBoxes->Expect(RET_OK);
    alDialog.OkHdl(nullptr);
    ASSERT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(pmBoxes->ShownTexts().back(),
              "A tolerance value must be a number from 0.00 to 99.99.\n\nPlease correct the value.");
    // The refused tolerance holds back the list keys too, so it is checked before the first of
    // them is written.
    EXPECT_EQ(Stored(0), String("missing")) << "nothing written";
    EXPECT_EQ(rlTolerance.GetField(0).GetText(), String("150"));

    // The comma is taken as the decimal sign: "15,5" is read back below as 15.5.
    rlTolerance.GetField(0).SetText(String("15,5"));
    alDialog.OkHdl(nullptr);
    // Still the one box of the first attempt, so the corrected value raised none.
    EXPECT_EQ(pmBoxes->Shown().size(), 1u);
    EXPECT_EQ(Stored(0), String("0"));
    Toleranz alStored;
    float alFactor = 0;
    TolSet(UserConfig::Instance()).GetData(alStored, alFactor);
    EXPECT_EQ(alStored.GetToleranceModus(), rlTolerance.GetMode());
    EXPECT_FLOAT_EQ(alStored[0], 15.5F);
}
