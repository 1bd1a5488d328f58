// The question which tolerance a taken-over value keeps: its short texts,
// the dialog's choices and answers, and the case that needs no question.

#include "DialogFixture.h"
#include "ToleranceFixture.h"
#include "tests/platform/util/ui/UiTest.h"

#include "dialogs/ToleranceSelection.h"
#include "domain/TolSet.h"
#include "platform/objui/RadioSelectionDialog.h"
#include "platform/util/TextSegment.h"
#include "platform/util/UserConfig.h"

#include <boost/scope_exit.hpp>

namespace
{
// Checks which tolerance comes out of ToleranceSelection when a value arrives with one of its own.
// A test installs a chooser in place of the user, then calls SelectTolerance. If the offered
// tolerance reads differently from the default, the chooser receives the dialog, notes its texts
// and marks a choice or cancels. The result is a tolerance or, after a cancel, a null pointer. The
// chooser is set through a static call and uses the fixture's members, so it must be removed
// before the fixture goes.
class ToleranceSelectionTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SetDefaultTolerance();
    }
    void TearDown() override
    {
        ToleranceSelection::SetChooser({});
        DialogTest::TearDown();
    }
    // Installs a chooser that records the dialog and answers as scripted:
    // the choice to mark, or -1 for Cancel.
    void Answer(int axChoice)
    {
        // The choice is captured by value because the chooser runs long after Answer has returned.
        ToleranceSelection::SetChooser([this, axChoice](RadioSelectionDialog<ToleranceSource>& rxDialog) {
            ++amAsked;
            amTitle = rxDialog.GetText().ToStdString();
            amLabel = rxDialog.GetPrompt().GetText().ToStdString();
            // The list is emptied first, so that a second question replaces the texts of the first
            // and does not add to them.
            amChoices.clear();
            for (std::size_t i = 0; i < rxDialog.GetChoiceCount(); ++i)
                amChoices.push_back(rxDialog.GetChoice(i).GetText().ToStdString());
            // Read before SelectChoice below changes it.
            amPreselected = rxDialog.GetSelectedChoice();
            if (axChoice < 0)
                return false;
            rxDialog.SelectChoice(ToleranceSource(axChoice));
            return true;
        });
    }

    int amAsked = 0;
    std::string amTitle;
    std::string amLabel;
    std::vector<std::string> amChoices;
    // Starts as the choice the dialog is not expected to preselect, so a test looking for
    // OfferedTolerance passes only if a chooser really noted it.
    ToleranceSource amPreselected = DefaultTolerance;
};
} // namespace

TEST(ToleranceShortTextTest, OneDistanceModesShowTheirFirstValue)
{
    struct Case
    {
        int amMode;
        float amFirst;
        const char* pmValue; // after the mode's name
    };
    // Modes 1, 4, 8 and 9 have several limits and show just their name, as does 11. In mode 7 the
    // 0.125 is an exact tie and is shown as 0.13.
    const Case clCases[] = {
        {0, 1.5F, ": 1.50"}, {1, 1.5F, ""},      {2, 1.0F, ": 1.00"}, {3, 0.8F, ": 0.80"},
        {4, 1.0F, ""},       {5, 0.5F, ": 0.50"}, {6, 1.25F, ": 1.25"}, {7, 0.125F, ": 0.13"},
        {8, 1.0F, ""},       {9, 1.0F, ""},      {10, 2.0F, ": 2.00"}, {11, 2.0F, ""},
    };
    for (const Case& rlCase : clCases)
    {
        const Toleranz alTolerance = TestTolerance(rlCase.amMode, rlCase.amFirst);
        const std::string alText = alTolerance.GetToleranzString().ToStdString();
        // The name is what stands before the first semicolon of the long text; without a
        // semicolon, find gives npos and substr takes the whole text.
        const std::string alExpected = "(" + alText.substr(0, alText.find(';')) + rlCase.pmValue + ")";
        EXPECT_EQ(ToleranceShortText(alTolerance).ToStdString(), alExpected) << rlCase.amMode;
    }
    // The loop derives its names from GetToleranzString, so a name changed there would pass
    // unnoticed; these two lines hold fixed texts against that.
    EXPECT_EQ(ToleranceShortText(TestTolerance(1, 1.0F)).ToStdString(), "(CIELAB dLab*)");
    EXPECT_EQ(ToleranceShortText(TestTolerance(10, 1.0F)).ToStdString(), "(dE 2000: 1.00)") << "the formula's display name";
}

TEST_F(ToleranceSelectionTest, AToleranceReadingLikeTheDefaultIsTakenWithoutAQuestion)
{
    // A question would be cancelled and give a null pointer, so the test fails if one is asked.
    Answer(-1);
    const Toleranz alOffered = TestTolerance(0, 2.0F);
    const boost::shared_ptr<Toleranz> plChosen = ToleranceSelection(alOffered, "HueRelay").SelectTolerance();
    ASSERT_TRUE(plChosen);
    EXPECT_EQ(amAsked, 0);
    EXPECT_EQ(plChosen->GetToleranzString().ToStdString(), alOffered.GetToleranzString().ToStdString());
}

TEST_F(ToleranceSelectionTest, TheAnswerChoosesACopyOrNothing)
{
    const Toleranz alOffered = TestTolerance(3, 0.8F, 2.0F);
    struct Case
    {
        int amChoice;
        const char* pmExpected; // null: cancelled
    };
    const std::string alOfferedText = alOffered.GetToleranzString().ToStdString();
    const std::string alDefaultText = TestTolerance(0, 2.0F).GetToleranzString().ToStdString();
    // Choice 0 must give the offered tolerance and 1 the default. The empty text beside -1 marks
    // the cancelled case, where no tolerance comes back.
    for (const auto& [alChoice, alExpected] : {std::pair{0, alOfferedText}, std::pair{1, alDefaultText},
                                                std::pair{-1, std::string()}})
    {
        SCOPED_TRACE(alChoice);
        Answer(alChoice);
        const boost::shared_ptr<Toleranz> plChosen = ToleranceSelection(alOffered, "CxF").SelectTolerance();
        EXPECT_EQ(amAsked, 1);
        // Set back before the cancelled case leaves the round, so that each round counts its own
        // question.
        amAsked = 0;
        if (alExpected.empty())
        {
            EXPECT_FALSE(plChosen);
            continue;
        }
        ASSERT_TRUE(plChosen);
        EXPECT_EQ(plChosen->GetToleranzString().ToStdString(), alExpected);
    }
    // These checks see the last question, the cancelled one; the chooser notes everything before
    // it returns false.
    EXPECT_EQ(amPreselected, OfferedTolerance);
    const TextSegment alTexts(String("ToleranceSelection"));
    EXPECT_EQ(amTitle, alTexts[0].ToStdString());
    EXPECT_EQ(amLabel, alTexts[1].ToStdString());
    // A choice is the source's name, two blanks and the short text. The name of the second comes
    // from the text segment, as do title and prompt.
    EXPECT_EQ(amChoices, (std::vector<std::string>{"CxF  (CMC l:c dE: 0.80)",
                                                   alTexts[3].ToStdString() + "  (CIELAB dE*: 2.00)"}));
}

TEST_F(ToleranceSelectionTest, TheDefaultIsAFreshCopyEachTime)
{
    Answer(1);
    const ToleranceSelection alQuestion(TestTolerance(1, 1.0F), "standard");
    const boost::shared_ptr<Toleranz> plFirst = alQuestion.SelectTolerance();
    const boost::shared_ptr<Toleranz> plSecond = alQuestion.SelectTolerance();
    ASSERT_TRUE(plFirst && plSecond);
    // Two separate objects from the same question, which the change to the first and the look at
    // the second then confirm.
    EXPECT_NE(plFirst.get(), plSecond.get());
    (*plFirst)[0] = 9.0F;
    EXPECT_EQ((*plSecond)[0], 2.0F) << "changing one answer changes no other";
    // Nine characters take in the eight of the word and the first blank after it. The source was
    // passed as "standard".
    EXPECT_EQ(amChoices.at(0).substr(0, 9), "Standard ") << "the first letter is raised";
}

TEST_F(ToleranceSelectionTest, TheDialogIsLaidOutByItsTexts)
{
    // The real dialog, answered from the event loop: OK at once takes the
    // offered tolerance.
    const Toleranz alOffered = TestTolerance(3, 0.8F, 2.0F);
    ToleranceSelection::SetChooser([this](RadioSelectionDialog<ToleranceSource>& rxDialog) {
        // Queued first, because ExecuteSelection below returns only when the dialog closes. The
        // reference to the dialog stays valid as this runs while the dialog is still open.
        Later([this, &rxDialog] {
            const long alWidth = rxDialog.GetOutputSizePixel().Width();
            // The three numbers are the left edge of the choices, the step from one to the next,
            // and how much narrower a choice is than the dialog.
            amChoices = {std::to_string(rxDialog.GetChoice(0).GetPosPixel().X()),
                         std::to_string(rxDialog.GetChoice(1).GetPosPixel().Y() - rxDialog.GetChoice(0).GetPosPixel().Y()),
                         std::to_string(alWidth - rxDialog.GetChoice(1).GetSizePixel().Width())};
            // Whole-number division: a prompt 450 pixels wide counts as 2 lines, and its height
            // less two text heights must leave 20.
            const long alLines = rxDialog.GetTextWidth(rxDialog.GetPrompt().GetText()) / 200;
            amLabel = std::to_string(rxDialog.GetPrompt().GetSizePixel().Height() -
                                     rxDialog.GetTextHeight() * alLines);
            EXPECT_FALSE(GrabPicture(rxDialog, "ToleranceSelection").empty());
            rxDialog.GetButtonBar().GetButton(BOTTOMBUTTON_OK)->Click();
        });
        // OK makes this true, and as no choice was marked, the preselected offered tolerance is
        // taken.
        return rxDialog.ExecuteSelection();
    });
    const boost::shared_ptr<Toleranz> plChosen = ToleranceSelection(alOffered, "CxF").SelectTolerance();
    ASSERT_TRUE(plChosen);
    EXPECT_EQ(plChosen->GetToleranzString().ToStdString(), alOffered.GetToleranzString().ToStdString());
    EXPECT_EQ(amChoices, (std::vector<std::string>{"20", "20", "30"}));
    EXPECT_EQ(amLabel, "20") << "text lines of 200 pixels, 20 more";
}
