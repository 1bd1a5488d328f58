/*
 * Checks radio button dialogs at two levels: the pixel arithmetic, which runs as a plain test
 * without a window, and live dialogs, which run on the UiTest fixture. A layout case feeds text
 * sizes in and compares the positions and sizes that come out. A dialog test queues its clicks
 * with Later before it calls Execute, then compares the answer with what was clicked.
 */
#include "tests/platform/util/ui/UiTest.h"

#include "platform/objui/AskDBBackup.h"
#include "platform/objui/RadioSelectionDialog.h"

namespace
{
using RadioSelectionTest = UiTest;

struct LayoutCase
{
    const char* pmName;
    Size amPrompt;
    std::vector<Size> amChoices;
    long amWidth;
    long amHeight;
    long amFirstRow;
    long amPromptHeight; // 0: hidden
};
} // namespace

TEST(RadioSelectionLayout, SizesFollowTheTexts)
{
    // The figures fit buttons as wide as their text plus 30, at least 220, in a dialog 30 wider:
    // 300 gives 330 and 360. Rows are 20 apart with 90 added below, so two rows without a prompt
    // give 20 + 40 + 90 = 150. A prompt gets 250 - 40 = 210 to wrap in, so 450 takes three lines,
    // 3 * 16 + 4 = 52, and moves the first row to 52 + 22 = 74.
    const LayoutCase clCases[] = {
        {"two short choices", Size(0, 16), {Size(40, 16), Size(60, 16)}, 250, 150, 20, 0},
        {"a long choice", Size(0, 16), {Size(300, 16), Size(60, 16)}, 360, 150, 20, 0},
        {"a wide prompt", Size(450, 16), {Size(40, 16)}, 250, 52 + 22 + 20 + 90, 74, 52},
        {"a narrow prompt", Size(150, 16), {Size(40, 16), Size(40, 16)}, 250, 20 + 22 + 40 + 90, 42, 20},
    };
    for (const LayoutCase& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmName);
        const RadioSelectionLayout alLayout = RadioSelectionLayout::Compute(rlCase.amPrompt, rlCase.amChoices);
        EXPECT_EQ(alLayout.amWidth, rlCase.amWidth);
        EXPECT_EQ(alLayout.amHeight, rlCase.amHeight);
        EXPECT_EQ(alLayout.amChoicePos.at(0), Point(20, rlCase.amFirstRow));
        EXPECT_EQ(alLayout.amPromptShown, rlCase.amPromptHeight != 0);
        if (rlCase.amPromptHeight != 0)
        {
            EXPECT_EQ(alLayout.amPromptSize, Size(rlCase.amWidth - 40, rlCase.amPromptHeight));
        }
    }
    // An earlier button is not widened by a later, longer text.
    const RadioSelectionLayout alGrowing = RadioSelectionLayout::Compute(Size(0, 16), {Size(40, 16), Size(300, 16)});
    EXPECT_EQ(alGrowing.amChoiceSize[0], Size(220, 16));
    EXPECT_EQ(alGrowing.amChoiceSize[1], Size(330, 16));
    EXPECT_EQ(alGrowing.amChoicePos[1], Point(20, 40));
}

TEST_F(RadioSelectionTest, ChoicesTheirMarksAndTheAnswer)
{
    RadioSelectionDialog<bool> alDialog(nullptr);
    alDialog.SetText(String("Restore the database"));
    alDialog.GetPrompt().SetText(String("Who is to own the restored data?"));
    alDialog.AddChoice(String("the owners recorded in the backup"), true);
    alDialog.AddChoice(String("me (ann)"), false);
    EXPECT_EQ(alDialog.GetChoice(0).GetText().ToStdString(), "The owners recorded in the backup");
    EXPECT_EQ(alDialog.GetChoice(1).GetText().ToStdString(), "Me (ann)");
    EXPECT_FALSE(alDialog.GetSelection()) << "nothing marked";
    // Marking the second choice first gives the next call something to change: the mark has to
    // move back to choice 0.
    alDialog.SetSelection(1);
    alDialog.SetSelection(5); // beyond the choices: the first
    EXPECT_TRUE(alDialog.GetChoice(0).IsChecked());
    EXPECT_FALSE(alDialog.GetChoice(1).IsChecked());
    Later([&] {
        alDialog.GetChoice(1).Check(true);
        EXPECT_TRUE(Grab(alDialog, "RadioSelectionDialog"));
        alDialog.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
    EXPECT_TRUE(alDialog.Execute());
    // False is the value of choice 1, marked by the queued step; choice 0, marked before Execute,
    // would answer true.
    EXPECT_FALSE(alDialog.GetSelection());
    EXPECT_TRUE(alDialog.GetPrompt().IsVisible());
    EXPECT_GE(alDialog.GetOutputSizePixel().Width(), 250);
    Later([&] { alDialog.GetButtonBar().GetButton(BOTTOMBUTTON_CANCEL)->Click(); });
    EXPECT_FALSE(alDialog.Execute());
}

TEST_F(RadioSelectionTest, RestoreQuestionAnswersDeleteKeepOrCancel)
{
    struct Case
    {
        int amChoice; // -1: Cancel
        short amAnswer;
    };
    for (const Case& rlCase : {Case{0, AskDBBackup::DELETE_FIRST}, Case{1, AskDBBackup::KEEP_DATA},
                               Case{-1, AskDBBackup::CANCEL}})
    {
        AskDBBackup alDialog(nullptr, false);
        // As keeping is marked from the start, the Cancel case also shows that Cancel outweighs
        // the mark.
        EXPECT_TRUE(alDialog.GetChoice(1).IsChecked()) << "keeping is marked";
        Later([&] {
            if (rlCase.amChoice < 0)
                alDialog.GetButtonBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
            else
            {
                alDialog.GetChoice(rlCase.amChoice).Check(true);
                alDialog.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
            }
        });
        EXPECT_EQ(alDialog.Execute(), rlCase.amAnswer);
    }
}
