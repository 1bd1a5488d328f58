/*
 * Covers what OpenWindow does without a database: its tab-separated text record, its setters,
 * copying and the description of its members. PlacedWindow supplies a known window and
 * ExpectSamePlace compares two of them, leaving out the window state, which tests check on its
 * own. Writing and reading are held against the same literal line, so a mistake made alike in both
 * directions still shows.
 */
#include "TextRecord.h"

#include "domain/OpenWindow.h"

#include <gtest/gtest.h>

namespace
{
OpenWindow PlacedWindow(int32_t axDisplay)
{
    OpenWindow alWindow(axDisplay, 2);
    alWindow.SetPosition(Point(-4, 30));
    alWindow.SetSize(Size(500, 400));
    return alWindow;
}

void ExpectSamePlace(OpenWindow& rxActual, OpenWindow& rxExpected)
{
    EXPECT_EQ(rxActual.GetDisplay(), rxExpected.GetDisplay());
    EXPECT_EQ(rxActual.GetSeriePos(), rxExpected.GetSeriePos());
    EXPECT_EQ(rxActual.GetPosition(), rxExpected.GetPosition());
    EXPECT_EQ(rxActual.GetSize(), rxExpected.GetSize());
}
} // namespace

TEST(OpenWindowRecord, WritesOneListWithTenAndElevenExchanged)
{
    struct Case
    {
        int32_t amDisplay;
        std::string amLine;
    };
    // Display 10 is written as 11 and 11 as 10, while 12 stays 12. Reading exchanges them again,
    // so a line with 11 loads as display 10; changing one direction alone would swap the two
    // windows.
    const Case cgCases[] = {
        {10, "Win\t11\t2\t-4\t30\t500\t400\t0"},
        {11, "Win\t10\t2\t-4\t30\t500\t400\t0"},
        {12, "Win\t12\t2\t-4\t30\t500\t400\t0"},
    };
    for (const Case& rlCase : cgCases)
    {
        OpenWindow alWindow = PlacedWindow(rlCase.amDisplay);
        alWindow.SetWindowState(Maximized);
        EXPECT_EQ(RecordLines(alWindow), std::vector<std::string>{rlCase.amLine});

        RecordFile alFile({rlCase.amLine});
        OpenWindow alRead;
        // Minimized is neither the state that was written nor the default, so it is still there
        // afterwards only if read leaves the state alone.
        alRead.SetWindowState(Minimized);
        ASSERT_TRUE(alRead.read(*alFile));
        ExpectSamePlace(alRead, alWindow);
        EXPECT_EQ(alRead.GetWindowState(), Minimized);
    }
}

TEST(OpenWindowRecord, AShortOrMissingRecordChangesNothing)
{
    // The first line breaks off after 7, the second is complete but has another key. Their values
    // differ from those of the window, 3 against 39 for the display, so a read that assigned
    // fields before it had them all would show.
    for (const char* plLine : {"Win\t3\t1\t5\t6\t7", "Serie\t3\t1\t5\t6\t7\t8\t0"})
    {
        OpenWindow alWindow = PlacedWindow(39);
        RecordFile alFile({plLine});
        EXPECT_FALSE(alWindow.read(*alFile)) << plLine;
        OpenWindow alUnchanged = PlacedWindow(39);
        ExpectSamePlace(alWindow, alUnchanged);
    }
}

TEST(OpenWindowFields, SettersAnswerThePreviousValue)
{
    OpenWindow alWindow(16, 1);
    EXPECT_EQ(alWindow.SetDisplay(17), 16);
    EXPECT_EQ(alWindow.SetSeriePos(4), 1);
    EXPECT_EQ(alWindow.GetDisplay(), 17);
    EXPECT_EQ(alWindow.GetSeriePos(), 4);
    // State and size were not set here; these are the values the two-argument constructor leaves.
    EXPECT_EQ(alWindow.GetWindowState(), Normal);
    EXPECT_EQ(alWindow.GetSize(), Size(0, 0));
}

TEST(OpenWindowFields, CopiesTakeEveryFieldButNoDatabaseIdentity)
{
    OpenWindow alSource = PlacedWindow(31);
    alSource.SetWindowState(Minimized);
    // Gives the source an id that a copy must not take over, or two objects would stand for the
    // same row. An id of 0 means no row.
    alSource.SetDbId("OpenWindow", 4);

    OpenWindow alCopy(alSource);
    ExpectSamePlace(alCopy, alSource);
    EXPECT_EQ(alCopy.GetWindowState(), Minimized);
    EXPECT_EQ(alCopy.GetDbId("OpenWindow"), 0);

    OpenWindow alTarget;
    alSource.CopyThisTo(alTarget);
    ExpectSamePlace(alTarget, alSource);
    EXPECT_EQ(alTarget.GetWindowState(), Minimized);
    EXPECT_EQ(alTarget.GetDbId("OpenWindow"), 0);
}

TEST(OpenWindowFields, DescribesSevenMembersAndAnswersEveryIndex)
{
    OpenWindow alWindow;
    EXPECT_EQ(alWindow.GetNrOfMemberVars(), objectId().GetNrOfMemberVars() + 7);
    MemberVarSTRUCT alMember;
    // 77 is a marker. GetStructure answers true for index 0 and even for 1000 but leaves the
    // struct untouched, so true does not mean that a member was described.
    alMember.amKind = 77;
    EXPECT_TRUE(alWindow.GetStructure(0, alMember));
    EXPECT_TRUE(alWindow.GetStructure(1000, alMember));
    EXPECT_EQ(alMember.amKind, 77);
}
