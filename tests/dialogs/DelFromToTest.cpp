// The range dialog of the sample deletion: what it shows, what OK and
// Cancel give back, and fields that hold no whole number.

#include "DialogFixture.h"

#include "dialogs/DelFromTo.h"
#include "dialogs/DialogEditors.h"
#include "platform/util/TextSegment.h"
#include "tests/platform/util/ui/UiTest.h"

#include <climits>
#include <cstdint>
#include <limits>

namespace
{
// Every test here queues its user actions with Later before it calls Execute or AskDeleteRange.
// The queued call runs from the event loop that the open dialog turns, so queuing it afterwards
// would be too late: the call returns only when a button has closed the dialog.
class DelFromToTest : public DialogTest
{
protected:
    // Types the texts, ticks the box as asked and presses the button while
    // the dialog runs.
    void TypeAndPress(DelFromTo& rxDialog, const char* pxFirst, const char* pxLast, bool axTick, int axButton)
    {
        // The dialog is captured by reference and the texts as bare pointers, so both must live
        // until the queued call has run. The callers keep the dialog in the frame that runs
        // Execute and pass string literals.
        Later([&rxDialog, pxFirst, pxLast, axTick, axButton] {
            rxDialog.GetFirstField().SetText(String(pxFirst));
            rxDialog.GetLastField().SetText(String(pxLast));
            rxDialog.GetConfirmBox().Check(axTick);
            rxDialog.GetBottomBar().GetButton(axButton)->Click();
        });
    }
    // Read after the fixture loaded the language file.
    static TextSegment Texts() { return TextSegment(String("ControlPannel")); }
};

TEST_F(DelFromToTest, ShowsTheNumbersAndAsksAboutTheSeries)
{
    DelFromTo alDialog(pmParent.get());
    // Ticked before the run, so that the check inside can tell a box cleared by Execute from one
    // that nobody had ticked.
    alDialog.GetConfirmBox().Check(true);
    uint32_t alFirst = 3, alLast = 12;
    bool alConfirm = false;
    Later([&] {
        EXPECT_EQ(alDialog.GetText(), Texts()[54]);
        EXPECT_EQ(alDialog.GetQuestion().GetText(), Texts()[53] + String("Blue 2")) << "nothing in between";
        EXPECT_EQ(alDialog.GetConfirmBox().GetText(), Texts()[52]);
        EXPECT_FALSE(alDialog.GetConfirmBox().IsChecked()) << "cleared on every run";
        EXPECT_EQ(alDialog.GetFirstLabel().GetText(), Texts()[56]);
        EXPECT_EQ(alDialog.GetLastLabel().GetText(), Texts()[57]);
        EXPECT_EQ(alDialog.GetFirstField().GetText(), String("3"));
        EXPECT_EQ(alDialog.GetLastField().GetText(), String("12"));
        const Edit& rlLast = alDialog.GetLastField();
        // The width is derived from the last field: its left edge plus its own width plus a margin
        // of 20 pixels.
        EXPECT_EQ(alDialog.GetOutputSizePixel().Width(), rlLast.GetPosPixel().X() + rlLast.GetSizePixel().Width() + 20);
        EXPECT_FALSE(GrabPicture(alDialog, "DelFromTo").empty());
        alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_CANCEL)->Click();
    });
    EXPECT_FALSE(alDialog.Execute(String("Blue 2"), alFirst, alLast, alConfirm));
}

TEST_F(DelFromToTest, OkGivesTheNumbersAndTheFlagCancelKeepsThem)
{
    struct Case
    {
        const char* amFirst;
        const char* amLast;
        bool amTick;
        int amButton;
        bool amResult;
        uint32_t amWantFirst, amWantLast;
        bool amWantConfirm;
    };
    constexpr uint32_t cgMax = std::numeric_limits<uint32_t>::max();
    // Every row starts from 1, 5 and false. Cancel keeps these although 7, 9 and a tick were
    // entered. 6 and 2 come back in that order, so the dialog neither sorts nor refuses a reversed
    // range. The blanks around 3 are dropped, 0 is allowed, and 99999999999 is above 4294967295
    // and is therefore cut to that maximum.
    const Case alCases[] = {
        {"7", "9", true, BOTTOMBUTTON_CANCEL, false, 1, 5, false},
        {"2", "4", true, BOTTOMBUTTON_OK, true, 2, 4, true},
        {"6", "2", false, BOTTOMBUTTON_OK, true, 6, 2, false},
        {" 3 ", "0", false, BOTTOMBUTTON_OK, true, 3, 0, false},
        {"1", "99999999999", false, BOTTOMBUTTON_OK, true, 1, cgMax, false},
    };
    for (const Case& rlCase : alCases)
    {
        DelFromTo alDialog(pmParent.get());
        uint32_t alFirst = 1, alLast = 5;
        bool alConfirm = false;
        TypeAndPress(alDialog, rlCase.amFirst, rlCase.amLast, rlCase.amTick, rlCase.amButton);
        EXPECT_EQ(alDialog.Execute(String("S"), alFirst, alLast, alConfirm), rlCase.amResult) << rlCase.amFirst;
        EXPECT_EQ(alFirst, rlCase.amWantFirst) << rlCase.amFirst;
        EXPECT_EQ(alLast, rlCase.amWantLast) << rlCase.amFirst;
        EXPECT_EQ(alConfirm, rlCase.amWantConfirm) << rlCase.amFirst;
    }
    // No row may raise a box, not even the reversed, zero or too large numbers.
    EXPECT_TRUE(pmBoxes->Shown().empty());
}

TEST_F(DelFromToTest, AFieldWithoutAWholeNumberKeepsTheDialogOpen)
{
    // Each text fails in its own way: letters, nothing at all, a sign, a decimal point, an
    // exponent.
    for (const char* pxJunk : {"abc", "", "-1", "2.5", "1e3"})
    {
        DelFromTo alDialog(pmParent.get());
        uint32_t alFirst = 1, alLast = 5;
        bool alConfirm = false;
        // The box opens inside the first click on OK, so its answer has to be scripted before
        // Execute starts.
        pmBoxes->Expect(RET_OK);
        Later([&] {
            alDialog.GetLastField().SetText(String(pxJunk));
            alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
            // The click comes back once the box is answered. The dialog must still be running
            // then, so that the 4 and the second OK can end it.
            EXPECT_TRUE(alDialog.IsInExecute()) << pxJunk;
            alDialog.GetLastField().SetText(String("4"));
            alDialog.GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
        });
        EXPECT_TRUE(alDialog.Execute(String("S"), alFirst, alLast, alConfirm));
        EXPECT_EQ(alFirst, 1u);
        EXPECT_EQ(alLast, 4u) << "not read as 0";
        ASSERT_EQ(pmBoxes->Shown().size(), 1u) << pxJunk;
        // Only this is checked: the caller fits the numbers to the series.
        EXPECT_EQ(pmBoxes->Shown()[0].amText, Texts()[58]);
        EXPECT_EQ(Texts()[58], String("The sample numbers must be whole numbers."));
        EXPECT_TRUE(pmBoxes->AllAnswered());
        // A new runner for the next text makes Shown() start empty again, which keeps the expected
        // size of 1 right in each round.
        BoxRunner::Install({});
        pmBoxes = ScriptedBoxRunner::InstallNew([](const std::string& rxWhat) { ADD_FAILURE() << rxWhat; });
    }
}

TEST_F(DelFromToTest, TheEditorsAskThroughTheDialogAndFitTheNumbersToAnInt)
{
    DialogEditors alEditors;
    int alFirst = 1, alLast = 8;
    bool alConfirm = false;
    // The dialog is created inside AskDeleteRange, so the test can reach it only as the active top
    // window.
    Later([] {
        auto* plDialog = dynamic_cast<DelFromTo*>(RegisterTopWindow::GetActiveTopWindow());
        ASSERT_TRUE(plDialog);
        EXPECT_EQ(plDialog->GetLastField().GetText(), String("8"));
        plDialog->GetFirstField().SetText(String("4294967295"));
        plDialog->GetConfirmBox().Check(true);
        plDialog->GetBottomBar().GetButton(BOTTOMBUTTON_OK)->Click();
    });
    ASSERT_TRUE(alEditors.AskDeleteRange(pmParent.get(), String("S"), alFirst, alLast, alConfirm));
    // 4294967295 fits the dialog's uint32_t but not an int; it must arrive as INT_MAX and not wrap
    // round to -1.
    EXPECT_EQ(alFirst, INT_MAX);
    EXPECT_EQ(alLast, 8);
    EXPECT_TRUE(alConfirm);
}
} // namespace
