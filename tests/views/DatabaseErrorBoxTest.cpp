/*
 * Checks the texts the database error box shows, fed by a language file written to a temporary
 * folder and by scripted box replies.
 */
#include "views/base/DatabaseErrorBox.h"

#include "platform/base/ScriptedBoxRunner.h"
#include "platform/util/TextSegment.h"

#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>

TEST(DatabaseErrorBox, LostConnectionHasItsTextsOthersTheirCode)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "TW.LNG", "[PoetError]\n0=The database cannot be reached.\n1=Check the connection.\n");
    ASSERT_TRUE(Text::LoadText(alDir / "TW.LNG", 0));
    auto alBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    // Each Show call below takes one scripted reply, hence three.
    for (int i = 0; i < 3; ++i)
        alBoxes->Expect(RET_OK);

    DatabaseErrorBox alBox(nullptr);
    EXPECT_TRUE(alBox.Show(-2034));
    EXPECT_TRUE(alBox.Show(2034));
    EXPECT_TRUE(alBox.Show(17));

    const std::vector<BoxRequest>& rlShown = alBoxes->Shown();
    ASSERT_EQ(rlShown.size(), 3u);
    EXPECT_EQ(rlShown[0].amKind, BoxKind::Info);
    EXPECT_EQ(rlShown[0].amText, String("The database cannot be reached.\nCheck the connection."));
    // The sign does not matter: 2034 gives the text of -2034.
    EXPECT_EQ(rlShown[1].amText, rlShown[0].amText);
    EXPECT_EQ(rlShown[2].amText, String("Database PtERROR : 17"));
    // Runner and texts are set through static calls, so both are released for later tests.
    BoxRunner::Install({});
    Text::FreeResources();
}
