// The number editor: values kept within the range, whole numbers in integer
// mode, the decimals it was made with otherwise, typing beyond the range
// refused, a decimal comma read as the point.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/gui/WorkWindow.h"
#include "platform/util/ui/NumEditor.h"

#include <QTest>

namespace
{
class NumEditorTest : public UiTest
{
protected:
    NumEditorTest() : amHost(nullptr) {}
    WorkWindow amHost;
};
} // namespace

TEST_F(NumEditorTest, KeepsValuesWithinTheRangeInBothModes)
{
    const struct
    {
        bool amInteger;
        double amSet, amGot;
        const char* amShown;
    } alCases[] = {
        {true, 1, 1, "1"},          {true, 100, 100, "100"},  {true, 150, 100, "100"},
        {true, 0, 1, "1"},          {true, 42.7, 43, "43"},   {false, 2.5, 2.5, "2.500"},
        {false, 99.9994, 99.999, "99.999"}, {false, -3, 1, "1.000"},
    };
    for (const auto& rlCase : alCases)
    {
        SCOPED_TRACE(rlCase.amSet);
        NumEditor alEditor(&amHost, 3);
        alEditor.SetRange(1.0, 100.0);
        alEditor.SetIntegerMode(rlCase.amInteger);
        alEditor.SetValue(rlCase.amSet);
        EXPECT_DOUBLE_EQ(alEditor.GetValue(), rlCase.amGot);
        EXPECT_EQ(alEditor.GetText().ToStdString(), rlCase.amShown);
    }
}

TEST_F(NumEditorTest, AModeChangeKeepsTheValueAndTypingBeyondTheRangeIsRefused)
{
    NumEditor alEditor(&amHost, 3);
    alEditor.SetRange(1.0, 100.0);
    alEditor.SetValue(7.25);
    alEditor.SetIntegerMode(true);
    EXPECT_DOUBLE_EQ(alEditor.GetValue(), 7);
    EXPECT_TRUE(alEditor.IsValidInput(String("100")));
    EXPECT_FALSE(alEditor.IsValidInput(String("101")));
    EXPECT_FALSE(alEditor.IsValidInput(String("2.5"))) << "no decimals in integer mode";
}

// A German keyboard's decimal key gives a comma: typed, it shows as the
// point; a text set with a comma reads as with the point.
TEST_F(NumEditorTest, ADecimalCommaReadsAsThePoint)
{
    NumEditor alEditor(&amHost, 2);
    alEditor.SetRange(0.0, 50.0);
    alEditor.SetText(String());
    QTest::keyClicks(guiqt::OutputOf(&alEditor), "12,5");
    EXPECT_EQ(alEditor.GetText().ToStdString(), "12.5");
    EXPECT_DOUBLE_EQ(alEditor.GetValue(), 12.5);
    EXPECT_TRUE(alEditor.HoldsValue());
    alEditor.SetText(String("3,25"));
    EXPECT_DOUBLE_EQ(alEditor.GetValue(), 3.25);
    // A second separator stays refused in a strict field.
    QTest::keyClicks(guiqt::OutputOf(&alEditor), ",");
    EXPECT_EQ(alEditor.GetText().ToStdString(), "3.25");

    // A field without the strict format keeps every keystroke; HoldsValue tells.
    NumericField alField(&amHost);
    alField.SetDecimalDigits(2);
    alField.SetMax(9999);
    QTest::keyClicks(guiqt::OutputOf(&alField), "1,5");
    EXPECT_EQ(alField.GetText().ToStdString(), "1.5");
    EXPECT_EQ(alField.GetValue(), 150);
    EXPECT_TRUE(alField.HoldsValue());
    for (const char* plText : {"100", "1.234", "", "x", "-1", "."})
    {
        alField.SetText(String(plText));
        EXPECT_FALSE(alField.HoldsValue()) << plText;
    }
}
