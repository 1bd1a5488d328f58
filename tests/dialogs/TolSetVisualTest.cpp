// The tolerance editor on a host window: what each mode shows, the coupling
// of plus and minus limits, the one-channel density mode and the placing.

#include "DialogFixture.h"

#include "dialogs/TolSetVisual.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/GroupBox.h"
#include "platform/gui/GuiQt.h"
#include "platform/gui/NumericField.h"
#include "platform/instrument/Toleranz.h"
#include "platform/util/Config.h"
#include "tests/platform/util/ui/UiTest.h"

#include <QTest>


namespace
{
// Drives the tolerance editor the way a user and its owner would, and checks what it shows and
// hands back. A test builds an editor with Make, passes a Toleranz in with SetData, changes it by
// key strokes or a mode choice, and reads fields, labels or GetData. Host window and Config belong
// to the fixture and are shared with the editor through bare pointers, so an editor must be gone
// before TearDown. Answers to message boxes have to be lined up before the call that raises them.
class TolSetVisualTest : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        pmConfig = std::make_unique<Config>();
        pmHost = std::make_unique<WorkWindow>(nullptr);
        pmHost->SetOutputSizePixel(Size(300, 200));
    }
    void TearDown() override
    {
        // The host window goes before the base is torn down. Left to the destructor of the
        // fixture, it would outlive TearDown.
        pmHost.reset();
        DialogTest::TearDown();
    }

    // The editor keeps to the caller's scope, which ends before TearDown destroys the host. An
    // empty title is more than a missing caption: it changes the placing and, in mode 7, the
    // number of channels shown.
    std::unique_ptr<TolSetVisual> Make(const char* pxTitle, Point axPos = Point(10, 10))
    {
        return std::make_unique<TolSetVisual>(pmHost.get(), pmConfig.get(), String(pxTitle), axPos, false);
    }
    // In the modes with plus and minus limits, values 0 to 2 are the plus limits and 3 to 5 the
    // minus limits of the same three components, so value 3 belongs to value 0.
    static Toleranz Tolerance(int axMode, std::array<float, 6> axValues)
    {
        Toleranz alTolerance;
        alTolerance.SetToleranceModus(axMode);
        alTolerance.SetV(axValues[0], axValues[1], axValues[2], axValues[3], axValues[4], axValues[5]);
        return alTolerance;
    }
    // The texts of the labels and separators shown, left to right, top to bottom.
    static std::vector<std::string> Shown(TolSetVisual& rxEditor)
    {
        // The key is Y before X, so sorting the pairs gives reading order. That is how a colon
        // lands between its neighbours, as in kL, colon, kC, although labels and colons are
        // collected in separate loops.
        std::vector<std::pair<std::pair<long, long>, std::string>> alShown;
        for (int i = 0; i < 6; ++i)
            if (rxEditor.GetLabel(i).IsVisible())
                alShown.push_back({{rxEditor.GetLabel(i).GetPosPixel().Y(), rxEditor.GetLabel(i).GetPosPixel().X()},
                                   rxEditor.GetLabel(i).GetText().ToStdString()});
        for (int i = 0; i < 2; ++i)
            if (rxEditor.GetColon(i).IsVisible())
                alShown.push_back({{rxEditor.GetColon(i).GetPosPixel().Y(), rxEditor.GetColon(i).GetPosPixel().X()},
                                   ":"});
        std::sort(alShown.begin(), alShown.end());
        std::vector<std::string> alTexts;
        for (const auto& rlEntry : alShown)
            alTexts.push_back(rlEntry.second);
        return alTexts;
    }
    // Goes through the Qt widget so that the field's own key handling runs. Ctrl+A and Delete
    // clear the old text first, or the new keys would be added to it; an empty text leaves the
    // field empty.
    static void Type(NumericField& rxField, const char* pxText)
    {
        QTest::keyClick(guiqt::OutputOf(&rxField), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(guiqt::OutputOf(&rxField), Qt::Key_Delete);
        QTest::keyClicks(guiqt::OutputOf(&rxField), pxText);
    }
    // Marking the entry does not stand for the user's choice, so the handler is called by hand.
    // The number is a position in the list, not a mode: entry 10 is mode 7 and entry 4 is mode 3.
    static void ChooseMode(TolSetVisual& rxEditor, uint16_t axEntry)
    {
        rxEditor.GetModeList().SelectEntryPos(axEntry);
        rxEditor.SelectModeHdl(nullptr);
    }

    std::unique_ptr<Config> pmConfig;
    std::unique_ptr<WorkWindow> pmHost;
};

TEST_F(TolSetVisualTest, EachModeShowsItsLabelsAndSeparators)
{
    struct Case
    {
        int amMode;
        std::vector<std::string> amShown;
        bool amPair3Right; // else below pair 0, or not shown
        std::string amEntry;
    };
    // The number in front is the mode. The blanks at the end of some entries are part of the text
    // compared. Mode 3 has one separator, modes 6 and 10 have two, and mode 7 shows four labels
    // without a separator.
    const Case clCases[] = {
        {0, {"dE*"}, false, "CIELAB dE*  "},
        {1, {"dL*", "da*", "db*", "-dL*", "-da*", "-db*"}, false, "CIELAB dLab*"},
        {2, {"dE"}, false, "FMCII dE    "},
        {3, {"dE", "l", ":", "c"}, false, "CMC l:c dE"},
        {4, {"dL", "da", "db", "-dL", "-da", "-db"}, false, "LABqv dLAB"},
        {5, {"dE"}, false, "LABqv dE"},
        {6, {"dE*", "kL", ":", "kC", ":", "kH"}, true, "dE* 94"},
        {7, {"dDb", "dDc", "dDm", "dDy"}, true, "dD"},
        {8, {"dL", "dC", "dH", "-dL", "-dC", "-dH"}, false, "CIE dLCH"},
        {9, {"dLqv", "dCqv", "dHqv", "-dLqv", "-dCqv", "-dHqv"}, false, "LCHqv dLCH"},
        {10, {"dE*", "kL", ":", "kC", ":", "kH"}, true, "dE 2000"},
    };
    // One editor serves all the cases, so each mode must also hide what the mode before it showed.
    auto plEditor = Make("Tolerance");
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amMode);
        plEditor->SetData(Tolerance(rlCase.amMode, {1, 1, 1, 1, 1, 1}), 1.0f);
        EXPECT_EQ(Shown(*plEditor), rlCase.amShown);
        EXPECT_EQ(plEditor->GetModeList().GetSelectEntry().ToStdString(), rlCase.amEntry);
        EXPECT_EQ(plEditor->GetSelectedMode(), rlCase.amMode);
        const Point alPair3 = plEditor->GetField(3).GetPosPixel();
        // Field 3 moves with the mode: 50 pixels right of field 2 where four values stand in a
        // row, otherwise 40 below field 0. The second place is checked even for modes that do not
        // show the field.
        if (rlCase.amPair3Right)
            EXPECT_EQ(alPair3, plEditor->GetField(2).GetPosPixel() + Point(50, 0));
        else
            EXPECT_EQ(alPair3, plEditor->GetField(0).GetPosPixel() + Point(0, 40));
        EXPECT_FALSE(plEditor->GetCheckFactorField().IsVisible());
    }
}

TEST_F(TolSetVisualTest, MinusLimitsFollowPlusLimitsWhileEqual)
{
    auto plEditor = Make("");
    plEditor->SetData(Tolerance(1, {2, 1.5f, 1.5f, 2, 1.5f, 1.5f}), 1.0f);
    // Fields 0 and 3 hold the 2.00 of dL*, the other four the 1.50 of da* and db*.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(plEditor->GetField(i).GetText().ToStdString(), i % 3 == 0 ? "2.00" : "1.50");
    // Fields 0 and 3 both read 2.00 at this point, so the minus limit takes over the new 2.50.
    Type(plEditor->GetField(0), "2.50");
    EXPECT_EQ(plEditor->GetField(3).GetText().ToStdString(), "2.50");
    // Typing a different minus limit breaks the coupling: with 1.00 against 2.50, the 3 typed next
    // into field 0 is not copied.
    Type(plEditor->GetField(3), "1.00");
    Type(plEditor->GetField(0), "3");
    EXPECT_EQ(plEditor->GetField(3).GetText().ToStdString(), "1.00");
    // Making the two equal again restores the coupling. The copy carries the text as typed, so
    // field 3 reads 4 and not 4.00.
    Type(plEditor->GetField(3), "3");
    Type(plEditor->GetField(0), "4");
    EXPECT_EQ(plEditor->GetField(3).GetText().ToStdString(), "4");

    // Mode 6 never copies between fields.
    plEditor->SetData(Tolerance(6, {3, 1, 1, 1, 0, 0}), 1.0f);
    Type(plEditor->GetField(0), "5");
    EXPECT_EQ(plEditor->GetField(3).GetText().ToStdString(), "1.00");
}

// Every keystroke stays where it was typed; a decimal comma shows as the
// point. What is no value of 0.00 to 99.99 is refused with a box that names
// the range, the field keeping what was typed.
TEST_F(TolSetVisualTest, FieldsKeepEveryKeystrokeAndRefuseWhatIsNoValueWithABox)
{
    auto plEditor = Make("");
    NumericField& rlField = plEditor->GetField(0);
    struct Case
    {
        const char* pmTyped;
        const char* pmShown;
        float amTaken; // below 0: refused
    };
    // Two decimals are the limit, so 1.234 is refused although it lies within the range. In "1,5,"
    // both commas become points, and the resulting "1.5." is no number.
    const Case clCases[] = {
        {"15", "15", 15.0F},         {"30.00", "30.00", 30.0F}, {"12.5", "12.5", 12.5F},  {"1,5", "1.5", 1.5F},
        {"99.99", "99.99", 99.99F},  {"0", "0", 0.0F},          {"100", "100", -1},       {"99.995", "99.995", -1},
        {"1.234", "1.234", -1},      {"-1", "-1", -1},          {"abc", "abc", -1},       {"", "", -1},
        {"1,5,", "1.5.", -1},
    };
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.pmTyped);
        // Sets the field afresh, so that a text refused in one case is not carried into the next.
        plEditor->SetData(Tolerance(0, {1.0F, 0, 0, 0, 0, 0}), 1.0F);
        Type(rlField, rlCase.pmTyped);
        EXPECT_EQ(rlField.GetText().ToStdString(), rlCase.pmShown);
        // An answer is lined up for a refusal only. AllAnswered then proves that the box really
        // came.
        if (rlCase.amTaken < 0)
            pmBoxes->Expect(RET_OK);
        EXPECT_EQ(plEditor->CheckInput(), rlCase.amTaken >= 0);
        EXPECT_TRUE(pmBoxes->AllAnswered());
        EXPECT_EQ(rlField.GetText().ToStdString(), rlCase.pmShown) << "never changed";
        if (rlCase.amTaken < 0)
        {
            EXPECT_EQ(pmBoxes->ShownTexts().back(),
                      "A tolerance value must be a number from 0.00 to 99.99.\n\nPlease correct the value.");
            EXPECT_EQ(pmBoxes->Shown().back().amKind, BoxKind::Error);
            continue;
        }
        Toleranz alBack;
        float alFactor = 0;
        plEditor->GetData(alBack, alFactor);
        EXPECT_FLOAT_EQ(alBack[0], rlCase.amTaken);
    }
    // A value beyond the range shows and comes back as it is, once allowed.
    plEditor->SetData(Tolerance(0, {125.0F, 0, 0, 0, 0, 0}), 1.0F);
    EXPECT_EQ(rlField.GetText().ToStdString(), "125.00");
    pmBoxes->Expect(RET_OK);
    EXPECT_FALSE(plEditor->CheckInput());
    Toleranz alBack;
    float alFactor = 0;
    // GetData hands out 125 although CheckInput has just refused it, so the range holds only for a
    // caller that asks CheckInput first.
    plEditor->GetData(alBack, alFactor);
    EXPECT_FLOAT_EQ(alBack[0], 125.0F);
}

// Only the fields the mode shows count, and a mode change waits until they
// hold values.
TEST_F(TolSetVisualTest, HiddenFieldsAreNotCheckedAndAModeChangeWaitsForValues)
{
    auto plEditor = Make("");
    plEditor->SetData(Tolerance(0, {1.0F, 0, 0, 0, 0, 0}), 1.0F);
    // Field 4 is hidden in mode 0 and gets its text directly instead of by key strokes.
    plEditor->GetField(4).SetText(String("abc"));
    EXPECT_TRUE(plEditor->CheckInput()) << "mode 0 shows one field";
    Type(plEditor->GetField(0), "150");
    // 150 is above 99.99, so the handler raises the box and leaves the mode as it was.
    pmBoxes->Expect(RET_OK);
    ChooseMode(*plEditor, 1);
    EXPECT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(plEditor->GetSelectedMode(), 0) << "the mode stays";
    EXPECT_EQ(plEditor->GetField(0).GetText().ToStdString(), "150");
    Type(plEditor->GetField(0), "15");
    ChooseMode(*plEditor, 1);
    EXPECT_EQ(plEditor->GetSelectedMode(), 1);
    ChooseMode(*plEditor, 0);
    // The 15 typed in mode 0 returns as 15.00: on a mode change the field is taken as a value and
    // written anew with two decimals.
    EXPECT_EQ(plEditor->GetField(0).GetText().ToStdString(), "15.00");
}

TEST_F(TolSetVisualTest, ValuesRoundToHundredths)
{
    auto plEditor = Make("");
    // 1.125 is exact in binary, so this is a true tie; rounding half to even would show 1.12.
    plEditor->SetData(Tolerance(0, {1.125f, 0, 0, 0, 0, 0}), 1.0f);
    EXPECT_EQ(plEditor->GetField(0).GetText().ToStdString(), "1.13");
}

TEST_F(TolSetVisualTest, UntitledDensityModeShowsOneChannel)
{
    // The empty title is needed for the single channel; the titled editor in the mode table above
    // shows all four densities in mode 7.
    auto plEditor = Make("");
    plEditor->SetDensityChannel(2);
    plEditor->SetData(Tolerance(7, {0.1f, 0.2f, 0.3f, 0.4f, 0, 0}), 1.0f);
    EXPECT_EQ(Shown(*plEditor), (std::vector<std::string>{"dDm"}));
    // The field shows value 4 of the tolerance, which is 0 here, and not the 0.3 stored for
    // channel 2.
    EXPECT_EQ(plEditor->GetField(0).GetText().ToStdString(), "0.00");
    Type(plEditor->GetField(0), "0.07");
    Toleranz alBack;
    float alFactor = 0;
    plEditor->GetData(alBack, alFactor);
    EXPECT_EQ(alBack.GetToleranceModus(), 7);
    // The 0.07 typed comes back twice, as value 2 for the channel set and as value 4 for the one
    // shown, while the other channels keep what SetData gave them.
    const float clExpected[6] = {0.1f, 0.2f, 0.07f, 0.4f, 0.07f, 0};
    for (unsigned short i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(alBack[i], clExpected[i]) << i;

    // Value 4 of a tolerance is the channel shown.
    plEditor->SetDensityChannel(1);
    plEditor->SetData(Tolerance(7, {0, 0, 0, 0, 0.08f, 0}), 1.0f);
    EXPECT_EQ(Shown(*plEditor), (std::vector<std::string>{"dDc"}));
    EXPECT_EQ(plEditor->GetField(0).GetText().ToStdString(), "0.08");
}

TEST_F(TolSetVisualTest, ModeChangesKeepWhatWasTyped)
{
    auto plEditor = Make("Tolerance");
    plEditor->SetData(Tolerance(7, {0.05f, 0.05f, 0.05f, 0.05f, 0, 0}), 1.0f);
    // The value typed in mode 7 has to survive a visit to mode 0, so the editor must keep values
    // for each mode and not just those in its fields.
    Type(plEditor->GetField(1), "0.09");
    ChooseMode(*plEditor, 0);
    EXPECT_EQ(plEditor->GetMode(), 0);
    ChooseMode(*plEditor, 10);
    EXPECT_EQ(plEditor->GetMode(), 7);
    EXPECT_EQ(plEditor->GetField(1).GetText().ToStdString(), "0.09");

    ChooseMode(*plEditor, 1);
    // The same for a minus limit: field 4 is not shown in mode 0, and its 0.50 must be back once
    // mode 1 is chosen again.
    Type(plEditor->GetField(4), "0.50");
    ChooseMode(*plEditor, 0);
    ChooseMode(*plEditor, 1);
    EXPECT_EQ(plEditor->GetField(4).GetText().ToStdString(), "0.50");
}

TEST_F(TolSetVisualTest, PlacedByTheListOrByTheFrame)
{
    auto plUntitled = Make("", Point(40, 50));
    EXPECT_EQ(plUntitled->GetModeList().GetPosPixel(), Point(40, 50));
    EXPECT_FALSE(plUntitled->GetGroupBox().IsVisible());
    plUntitled.reset();
    auto plTitled = Make("Tolerance", Point(40, 50));
    EXPECT_EQ(plTitled->GetGroupBox().GetPosPixel(), Point(40, 50));
    // With a frame, the position given is the frame's, and the list sits 19 pixels right of it and
    // 30 below: 40 + 19 = 59 and 50 + 30 = 80.
    EXPECT_EQ(plTitled->GetModeList().GetPosPixel(), Point(59, 80));
    EXPECT_TRUE(plTitled->GetGroupBox().IsVisible());
    EXPECT_EQ(plTitled->GetGroupBox().GetText().ToStdString(), "Tolerance");
    plTitled->SetGroupBoxWidth(260);
    EXPECT_EQ(plTitled->GetGroupBox().GetSizePixel(), Size(260, 140));
}

TEST_F(TolSetVisualTest, InputDisabledLeavesLabelsAlone)
{
    auto plEditor = Make("");
    plEditor->EnableInput(false);
    EXPECT_FALSE(plEditor->GetModeList().IsEnabled());
    EXPECT_FALSE(plEditor->GetField(0).IsEnabled());
    EXPECT_TRUE(plEditor->GetLabel(0).IsEnabled());
    plEditor->EnableInput(true);
    EXPECT_TRUE(plEditor->GetField(0).IsEnabled());
    plEditor->Hide();
    EXPECT_FALSE(plEditor->GetModeList().IsVisible());
    EXPECT_FALSE(plEditor->GetField(0).IsVisible());
}

TEST_F(TolSetVisualTest, WritingTakesTheControls)
{
    const std::string alFile = amFolder.File("tolerance.ini");
    // A Config on a file of its own, since the values are to be read back from disk. It is
    // declared before the editor that points to it and so outlives it.
    Config alConfig(alFile);
    TolSetVisual alEditor(pmHost.get(), &alConfig, String("Tolerance"), Point(10, 10), false);
    ChooseMode(alEditor, 4);
    Type(alEditor.GetField(0), "4.25");
    ASSERT_TRUE(alEditor.WriteToConfig());
    // A second Config reads the file again, so the checks see what was written and not what the
    // first one holds in memory.
    Config alAgain(alFile);
    TolSet alRead(&alAgain);
    // Entry 4 of the list stands for mode 3, and the 4.25 typed is the first value of that mode.
    EXPECT_EQ(alRead.GetMode(), 3);
    EXPECT_FLOAT_EQ(alRead.GetValue(3, 0), 4.25f);
}

TEST_F(TolSetVisualTest, Grab)
{
    // The host is shown before the picture is taken, and the two boxes checked are the places of
    // the list and the frame within it.
    pmHost->Show();
    auto plEditor = Make("Tolerance");
    plEditor->SetData(Tolerance(1, {2, 1.5f, 1.5f, 2, 1.5f, 1.5f}), 1.0f);
    const QImage alPicture = GrabImage(*pmHost, "TolSetVisual");
    EXPECT_TRUE(IsDrawn(alPicture, BoxIn(*pmHost, plEditor->GetModeList())));
    EXPECT_TRUE(IsDrawn(alPicture, BoxIn(*pmHost, plEditor->GetGroupBox())));
}
} // namespace
