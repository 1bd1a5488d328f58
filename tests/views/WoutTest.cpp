// The text writer on the recording device. Fixed pitch: every character is
// 7 wide and every text 13 high, so a blank is 7 and the default tab 56.

#include "views/base/Wout.h"

#include "platform/gui/RecordingDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Every text drawn, as "text@x,y" joined by "|".
std::string Drawn(const RecordingDevice& rxDevice)
{
    // The writer may draw one text in several calls, so the joined string shows where it was split
    // as well as where each piece landed.
    std::string alResult;
    for (const DrawCall& rlCall : rxDevice.GetCalls(DRAW_TEXT))
    {
        if (!alResult.empty())
            alResult += "|";
        alResult += rlCall.amText.ToStdString() + "@" + std::to_string(rlCall.amLogical[0].X()) + ","
                    + std::to_string(rlCall.amLogical[0].Y());
    }
    return alResult;
}

class WoutTest : public ::testing::Test
{
protected:
    // On a device 100 wide, 14 characters (98) fit on a line and the 15th would end at 105.
    WoutTest() { amDevice.SetFixedPitch(7, 13); }
    RecordingDevice amDevice{Size(100, 400)};
};

struct WriteCase
{
    // The name goes into the failure message, since all cases run through the same two checks.
    const char* amName;
    std::function<void(Wout&)> amSetUp;
    const char* amText;
    unsigned amMode;
    unsigned amTab;
    std::string amDrawn;
    // Point(0, 0) means that the position is not checked.
    Point amPosAfter;
};
} // namespace

TEST_F(WoutTest, StartsFromTheDeviceAndItsFont)
{
    Wout alWriter(&amDevice);
    EXPECT_EQ(alWriter.GetOutputDevice(), &amDevice);
    EXPECT_EQ(alWriter.GetPos(), Point(0, 0));
    EXPECT_EQ(alWriter.TabPosition(1), 56);
    EXPECT_EQ(alWriter.NextTabStop(0), 56);
    // The right margin is the device's width: 14 characters fit, 15 do not.
    alWriter.Write("aaaaaaaaaaaaaa", 0, 0);
    EXPECT_EQ(alWriter.GetPos(), Point(98, 0));
    // The writer stands at 98, and 98 + 7 is past 100, so the text goes to the start of the next
    // line and leaves the position at (7, 13).
    alWriter.Write("b", 0, 0);
    EXPECT_EQ(alWriter.GetPos(), Point(7, 13));
}

TEST_F(WoutTest, EveryModePlacesItsText)
{
    // The inner lambda keeps its own copy of axX, because it runs long after At has returned.
    auto At = [](long axX) { return [axX](Wout& rxWriter) { rxWriter.SetPos(Point(axX, 0)); }; };
    auto Tabs = [](std::vector<int> axWidths, long axX) {
        return [axWidths, axX](Wout& rxWriter) {
            rxWriter.SetTabs(int(axWidths.size()), axWidths.data());
            rxWriter.SetPos(Point(axX, 0));
        };
    };
    // Right aligned, "abc" is 21 wide and starts at 100 - 21 = 79. Centred between 10 and 90,
    // "abcd" starts at 50 - 14 = 36. Widths add up to stops and the last one repeats: 30 and 20
    // give 30, 50, 70. Mode 9 puts the separator on the stop, so "3.75" starts one character
    // before 60, at 53; without a point the text ends on the stop. With widths set, mode 6 at the
    // margin takes the margin itself as the next stop, while modes 7 and 8 go on to 60.
    const WriteCase alCases[] = {
        {"0 at x", At(10), "ab", 0, 0, "ab@10,0", Point(24, 0)},
        {"1 at the indent", [](Wout& rxWout) { rxWout.SetIndent(40); rxWout.SetPos(Point(5, 0)); }, "ab", 1, 0, "ab@40,0", Point(54, 0)},
        {"2 at the left margin", [](Wout& rxWout) { rxWout.SetLeftMargin(12); rxWout.SetIndent(40); rxWout.SetPos(Point(60, 0)); }, "ab", 2,
         0, "ab@12,0", Point(26, 0)},
        {"3 at x", At(30), "ab", 3, 0, "ab@30,0", Point(44, 0)},
        {"4 right aligned", At(0), "abc", 4, 0, "abc@79,0", Point(100, 0)},
        {"5 centred", [](Wout& rxWout) { rxWout.SetLeftMargin(10); rxWout.SetRightMargin(90); }, "abcd", 5, 0, "abcd@36,0",
         Point(64, 0)},
        {"6 next default stop", At(0), "ab", 6, 0, "ab@56,0", Point(70, 0)},
        {"6 next default stop after x", [](Wout& rxWout) { rxWout.SetRightMargin(200); rxWout.SetPos(Point(60, 0)); }, "a", 6, 0,
         "a@112,0", Point(119, 0)},
        {"6 next stop of the widths at the margin", Tabs({30}, 0), "ab", 6, 0, "ab@0,0", Point(14, 0)},
        {"6 named stop", Tabs({30, 20}, 0), "a", 6, 2, "a@50,0", Point(57, 0)},
        {"6 named stop past the widths", Tabs({30, 20}, 0), "a", 6, 3, "a@70,0", Point(77, 0)},
        {"7 centred on the named stop", Tabs({60}, 0), "abcd", 7, 1, "abcd@46,0", Point(74, 0)},
        {"7 centred on the next stop", Tabs({60}, 0), "abcd", 7, 0, "abcd@46,0", Point(74, 0)},
        {"8 right aligned at the named stop", Tabs({60}, 0), "abcd", 8, 1, "abcd@32,0", Point(60, 0)},
        {"8 right aligned at the next stop", Tabs({60}, 10), "abc", 8, 0, "abc@39,0", Point(60, 0)},
        {"9 separator on the named stop", Tabs({60}, 0), "3.75", 9, 1, "3.75@53,0", Point(81, 0)},
        {"9 separator on the next stop", At(0), "12.5", 9, 0, "12.5@42,0", Point(70, 0)},
        {"9 without separator right aligned", At(0), "42", 9, 0, "42@42,0", Point(56, 0)},
        {"9 comma is no separator", At(0), "3,7", 9, 0, "3,7@35,0", Point(56, 0)},
    };
    for (const WriteCase& rlCase : alCases)
    {
        // The device is shared by all cases and its calls add up, so they are dropped first; the
        // new writer keeps tabs and margins of one case out of the next.
        amDevice.Clear();
        Wout alWriter(&amDevice);
        rlCase.amSetUp(alWriter);
        alWriter.Write(rlCase.amText, rlCase.amMode, rlCase.amTab);
        EXPECT_EQ(Drawn(amDevice), rlCase.amDrawn) << rlCase.amName;
        if (rlCase.amPosAfter != Point(0, 0))
        {
            EXPECT_EQ(alWriter.GetPos(), rlCase.amPosAfter) << rlCase.amName;
        }
    }
}

TEST_F(WoutTest, DecimalSeparatorsOfSuccessiveLinesLineUpOnTheStop)
{
    // This device keeps its own font, so the expected places are measured with GetTextWidth
    // instead of being written as numbers.
    RecordingDevice alProportional(Size(400, 400));
    for (RecordingDevice* plDevice : {&amDevice, &alProportional})
    {
        plDevice->SetOutputSizePixel(Size(400, 400));
        Wout alWriter(plDevice);
        alWriter.Write("3.75", 9, 1);
        alWriter.NewLine();
        alWriter.Write("120.5", 9, 1);
        std::vector<DrawCall> alTexts = plDevice->GetCalls(DRAW_TEXT);
        // ASSERT ends the test here if a text is missing or split, before the two elements are
        // indexed.
        ASSERT_EQ(alTexts.size(), 2u);
        // The start of the text plus the width of the digits before the point is where the point
        // stands. At the fixed pitch "3.75" starts at 49 and "120.5" at 35, and both points fall
        // on 56.
        long alFirst = alTexts[0].amLogical[0].X() + plDevice->GetTextWidth("3");
        long alSecond = alTexts[1].amLogical[0].X() + plDevice->GetTextWidth("120");
        EXPECT_EQ(alFirst, alWriter.TabPosition(1));
        EXPECT_EQ(alSecond, alWriter.TabPosition(1));
        EXPECT_GT(alTexts[1].amLogical[0].Y(), alTexts[0].amLogical[0].Y());
    }
}

TEST_F(WoutTest, AlignedTextThatDoesNotFitBreaksWhileWrapping)
{
    struct Case { const char* amName; unsigned amMode; unsigned amTab; long amX; bool amWrap; std::string amDrawn; };
    // One width of 60 repeats, so the second stop is 120, past the right margin of 100.
    const int alTabs[] = {60};
    // Right aligned "abc" would start at 79, and it breaks with x at 90 but also with x at 79: the
    // start has to lie to the right of x. For the tab modes the end counts: mode 8 at stop 120
    // starts at 99 but ends at 120. A broken text loses its alignment and starts at the left
    // margin of the next line; without wrapping it keeps its computed place.
    const Case alCases[] = {
        {"4 start left of x", 4, 0, 90, true, "abc@0,13"},
        {"4 start left of x, no wrap", 4, 0, 90, false, "abc@79,0"},
        {"4 start at x", 4, 0, 79, true, "abc@0,13"},
        {"5 start left of x", 5, 0, 50, true, "abc@0,13"},
        {"6 end past the margin", 6, 0, 70, true, "abc@0,13"},
        {"6 end past the margin, no wrap", 6, 0, 70, false, "abc@120,0"},
        {"7 end past the margin", 7, 2, 0, true, "abc@0,13"},
        {"8 stop past the margin", 8, 2, 0, true, "abc@0,13"},
        {"8 stop past the margin, no wrap", 8, 2, 0, false, "abc@99,0"},
        {"9 end past the margin", 9, 2, 0, true, "1.5@0,13"},
        {"9 end past the margin, no wrap", 9, 2, 0, false, "1.5@113,0"},
    };
    for (const Case& rlCase : alCases)
    {
        amDevice.Clear();
        Wout alWriter(&amDevice);
        alWriter.SetTabs(1, alTabs);
        alWriter.SetWrap(rlCase.amWrap);
        alWriter.SetPos(Point(rlCase.amX, 0));
        // Mode 9 gets a text with a point, so that the alignment on the separator is what is
        // tried: 120 - 7 = 113.
        alWriter.Write(rlCase.amMode == 9 ? "1.5" : "abc", rlCase.amMode, rlCase.amTab);
        EXPECT_EQ(Drawn(amDevice), rlCase.amDrawn) << rlCase.amName;
    }
}

TEST_F(WoutTest, HangingIndentContinuesAtTheIndent)
{
    Wout alWriter(&amDevice);
    alWriter.SetIndent(40);
    alWriter.SetPos(Point(70, 0));
    // Mode 2 ignores the x of 70 and starts at the left margin; the lines after it start at the
    // indent. The blank after "cccc" would end at 105 and is dropped, while the one after "dddd"
    // ends at 75 and is drawn before "eeee", which would reach 103, breaks.
    alWriter.Write("aaaa bbbb cccc dddd eeee", 2, 0);
    EXPECT_EQ(Drawn(amDevice),
              "aaaa@0,0| @28,0|bbbb@35,0| @63,0|cccc@70,0|dddd@40,13| @68,13|eeee@40,26");
    EXPECT_EQ(alWriter.GetPos(), Point(68, 26));
}

TEST_F(WoutTest, ModeThreeAndUnknownModesContinueAtTheLeftMargin)
{
    // Mode 0 first leaves the wrap width at right margin minus indent (60);
    // mode 3 sets it to the whole line, an unknown mode leaves it.
    for (unsigned alMode : {3u, 12u})
    {
        amDevice.Clear();
        Wout alWriter(&amDevice);
        alWriter.SetIndent(40);
        // Draws nothing; it is here for the wrap width that mode 0 leaves behind.
        alWriter.Write("", 0, 0);
        alWriter.SetPos(Point(50, 0));
        alWriter.Write("abcdefghi", alMode, 0);
        // The word is 63 wide. Against the whole line of 100 it fits, so mode 3 moves it down in
        // one piece. Against the 60 left by mode 0 it is too wide for any line, so the unknown
        // mode splits it where it stands: "g" ends at 99 and "h" goes to the next line.
        std::string alExpected = alMode == 3 ? "abcdefghi@0,13"
                                             : "a@50,0|b@57,0|c@64,0|d@71,0|e@78,0|f@85,0|g@92,0|h@0,13|i@7,13";
        EXPECT_EQ(Drawn(amDevice), alExpected) << alMode;
    }
}

TEST_F(WoutTest, WordWiderThanTheLineIsSplitBetweenCharacters)
{
    Wout alWriter(&amDevice);
    alWriter.SetRightMargin(30);
    // Four characters take 28 of the 30, so the word fills three lines. The blank after "l" would
    // end at 35 and is dropped, and "xy", which fits a line, is drawn in one call again.
    alWriter.Write("abcdefghijkl xy", 3, 0);
    EXPECT_EQ(Drawn(amDevice), "a@0,0|b@7,0|c@14,0|d@21,0|e@0,13|f@7,13|g@14,13|h@21,13|i@0,26|j@7,26|k@14,26|l@21,26|"
                               "xy@0,39");
}

TEST_F(WoutTest, BlanksAtTheLineEndAreDroppedAndAWordMayEndOnTheMargin)
{
    Wout alWriter(&amDevice);
    alWriter.SetRightMargin(28);
    // "abcd" ends exactly on the margin of 28 and still fits. The three blanks behind it are
    // neither drawn nor carried over, so "ef" starts at 0.
    alWriter.Write("abcd   ef", 0, 0);
    EXPECT_EQ(Drawn(amDevice), "abcd@0,0|ef@0,13");
    EXPECT_EQ(alWriter.GetPos(), Point(14, 13));
}

TEST_F(WoutTest, WithoutWrappingNothingBreaks)
{
    Wout alWriter(&amDevice);
    alWriter.SetWrap(false);
    alWriter.SetPos(Point(80, 0));
    // The text goes out in one call, blank included, and runs past the right margin: 80 + 9 * 7 =
    // 143.
    alWriter.Write("abcd efgh", 0, 0);
    EXPECT_EQ(Drawn(amDevice), "abcd efgh@80,0");
    EXPECT_EQ(alWriter.GetPos(), Point(143, 0));
}

TEST_F(WoutTest, EmptyTextDrawsNothingAndStays)
{
    for (unsigned alMode : {0u, 3u})
    {
        Wout alWriter(&amDevice);
        // x is on the right margin, where a text of any width would have to break; an empty one
        // must not.
        alWriter.SetPos(Point(100, 20));
        alWriter.Write("", alMode, 0);
        EXPECT_EQ(alWriter.GetPos(), Point(100, 20));
    }
    // Asks for calls of every kind, not just texts, and covers both writers, as they share the
    // device.
    EXPECT_TRUE(amDevice.GetCalls().empty());
}

TEST_F(WoutTest, LinesAdvanceByTheTruncatedFactor)
{
    Wout alWriter(&amDevice, 1.5);
    alWriter.SetLeftMargin(5);
    alWriter.SetPos(Point(50, 100));
    // 13 * 1.5 is 19.5, cut to 19.
    EXPECT_EQ(alWriter.GetNextLineY(), 119);
    alWriter.NewLine();
    EXPECT_EQ(alWriter.GetPos(), Point(5, 119));
    // A factor given here counts for this one line: 6.5 becomes 6, and 1.55 below gives 20.15, so
    // 20.
    alWriter.NewLine(Fraction(1, 2));
    EXPECT_EQ(alWriter.GetPos(), Point(5, 125));
    alWriter.NewLine(Fraction(1.55));
    EXPECT_EQ(alWriter.GetPos(), Point(5, 145));
    // A line broken in the middle of a text advances by the factor too.
    alWriter.SetRightMargin(20);
    // "ab" ends at 19, inside the margin of 20, and "cd" has to break. It advances by the writer's
    // own 19 again and starts at 0, not at the left margin of 5.
    alWriter.Write("ab cd", 0, 0);
    EXPECT_EQ(Drawn(amDevice), "ab@5,145|cd@0,164");
}

TEST_F(WoutTest, NumbersAreWrittenAsDecimalText)
{
    Wout alWriter(&amDevice);
    // The seven texts run to 175, past the width of 100, and would break otherwise.
    alWriter.SetWrap(false);
    alWriter.Write(-42, 0, 0);
    // The value is too big for a signed 32-bit number, and 65535 below for a signed short, so a
    // signed conversion of that width would show as a wrong text.
    alWriter.Write(4000000000UL, 0, 0);
    alWriter.Write(short(-7), 0, 0);
    alWriter.Write((unsigned short)65535, 0, 0);
    alWriter.Write(123L, 0, 0);
    alWriter.Write(7u, 0, 0);
    alWriter.Write('x', 0, 0);
    EXPECT_EQ(Drawn(amDevice), "-42@0,0|4000000000@21,0|-7@91,0|65535@105,0|123@140,0|7@161,0|x@168,0");
}

TEST_F(WoutTest, TabStopsNeverStallOnWidthsOfZero)
{
    const int alZero[] = {20, 0};
    Wout alWriter(&amDevice);
    alWriter.SetTabs(2, alZero);
    // The last width repeats, and steps of 0 from 20 would never reach 1000; the last stop is
    // returned instead.
    EXPECT_EQ(alWriter.NextTabStop(1000), 20);
    EXPECT_EQ(alWriter.TabPosition(5), 20);
    // The stops are 30, 20, 45 and then every 25. The one after 25 is 30 although a smaller stop
    // follows it, and the first at or past 1000000 is 45 + 39999 * 25 = 1000020.
    const int alSteps[] = {30, -10, 25};
    alWriter.SetTabs(3, alSteps);
    EXPECT_EQ(alWriter.NextTabStop(25), 30);
    EXPECT_EQ(alWriter.NextTabStop(31), 45);
    EXPECT_EQ(alWriter.NextTabStop(1000000), 1000020);
    // A count of 0 brings the default tab of 56 back, whatever the array holds.
    alWriter.SetTabs(0, alSteps);
    EXPECT_EQ(alWriter.NextTabStop(-5), 56);

    // With characters of width 0 the default tab is 0 too, so the search has to end without
    // advancing.
    RecordingDevice alNoWidth;
    alNoWidth.SetFixedPitch(0, 13);
    Wout alEmpty(&alNoWidth);
    EXPECT_EQ(alEmpty.NextTabStop(100), 0);
}
