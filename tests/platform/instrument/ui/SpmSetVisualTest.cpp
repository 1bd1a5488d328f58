// The measuring-condition editor: the lists show the condition, a user's
// choice changes it, a fixed filter stays, and the pane looks right.

#include "../MeasurementFixture.h"

#include "platform/gui/FixedText.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/WorkWindow.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/util/Config.h"
#include "tests/platform/util/ui/UiTest.h"

namespace
{
// Hosts the editor in a window of fixed size; the tests reach the editor's lists by row and
// compare the condition it returns.
class SpmSetVisualTest : public UiTest
{
protected:
    SpmSetVisualTest() : amHost(nullptr) { amHost.SetOutputSizePixel(Size(340, 220)); }

    // A choice of the user in one list.
    static void Choose(SpmSetVisual& rxEditor, SpmSetVisual::Row axRow, const String& rxEntry)
    {
        // Select() follows the new position to stand for the user's action, which the editor is to
        // react to. A missing entry ends only this helper, not the test that called it.
        ListBox& rlList = rxEditor.GetList(axRow);
        const uint16_t alPos = rlList.GetEntryPos(rxEntry);
        ASSERT_NE(alPos, LISTBOX_ENTRY_NOTFOUND) << rxEntry.ToStdString();
        rlList.SelectEntryPos(alPos);
        rlList.Select();
    }

    WorkWindow amHost;
};
} // namespace

TEST_F(SpmSetVisualTest, TheListsShowTheConditionAndAChoiceChangesIt)
{
    // Each part is set on purpose, so the check after the choices also shows that the illuminant
    // F2 and Status A, which nobody touched, are kept.
    const MeasuringCondition alCondition = TestCondition("F2", TwoDeg, D8eFilter, Pap, "Status A");
    SpmSetVisual alEditor(&amHost, SpmSet(alCondition), String(), 1, true);
    EXPECT_EQ(alEditor.GetData(), alCondition);
    EXPECT_EQ(alEditor.GetList(SpmSetVisual::ObserverRow).GetSelectEntry().ToStdString(),
              ObserverClass(TwoDeg).GetText().ToStdString());
    EXPECT_EQ(alEditor.GetList(SpmSetVisual::WBaseRow).GetSelectEntry().ToStdString(), "Paper");
    EXPECT_EQ(alEditor.GetLabel(SpmSetVisual::FilterRow).GetText().ToStdString(), "Filter:");

    Choose(alEditor, SpmSetVisual::ObserverRow, ObserverClass(TenDeg).GetText());
    Choose(alEditor, SpmSetVisual::WBaseRow, String("Absolute"));
    Choose(alEditor, SpmSetVisual::FilterRow, ActualFilterClass(PolFilter).GetShownName());
    // Three choices in turn must add up: a later one may not reset the observer or white base
    // chosen before it.
    MeasuringCondition alExpected = TestCondition("F2", TenDeg, PolFilter, Abs, "Status A");
    EXPECT_EQ(alEditor.GetData(), alExpected);

    // Another condition shown replaces the choice.
    alEditor.SetData(alCondition);
    EXPECT_EQ(alEditor.GetList(SpmSetVisual::WBaseRow).GetSelectEntry().ToStdString(), "Paper");
    EXPECT_EQ(alEditor.GetData(), alCondition);
}

TEST_F(SpmSetVisualTest, AFixedFilterStaysAsItCameIn)
{
    // A filter the list does not offer is shown all the same.
    const MeasuringCondition alCondition = TestCondition("D50", TwoDeg, CalCheckFilter);
    SpmSetVisual alEditor(&amHost, SpmSet(alCondition), String(), 1, true);
    EXPECT_EQ(alEditor.GetList(SpmSetVisual::FilterRow).GetSelectEntry().ToStdString(),
              ActualFilterClass(CalCheckFilter).GetShownName().ToStdString());
    EXPECT_FALSE(alEditor.IsPhysicalFilterFixed());
    alEditor.SetPhysicalFilterFixed();
    EXPECT_TRUE(alEditor.IsPhysicalFilterFixed());
    EXPECT_FALSE(alEditor.GetList(SpmSetVisual::FilterRow).IsEnabled());
    // Choose() works on the list directly, so it gets past the disabled state. The test thus shows
    // that the editor itself holds on to the fixed filter, not just that the list is greyed out.
    Choose(alEditor, SpmSetVisual::FilterRow, ActualFilterClass(NoFilter).GetShownName());
    EXPECT_EQ(alEditor.GetData(), alCondition);
}

TEST_F(SpmSetVisualTest, TheConditionOfTheSettingsIsReadAndWritten)
{
    Config alConfig;
    // The settings have to be written before the editor is built, since its constructor reads
    // them.
    SpmSet alWriter(&alConfig, 0);
    alWriter.SetData(TestCondition("F11", TwoDeg, UVCutFilter));
    ASSERT_TRUE(alWriter.WriteDataToConfig());
    SpmSetVisual alEditor(&amHost, &alConfig, String("Default condition"), Point(5, 20), 1, 0, false);
    EXPECT_EQ(alEditor.GetData(), TestCondition("F11", TwoDeg, UVCutFilter));
    EXPECT_EQ(alEditor.GetPosPixel(), Point(5, 20));
    Choose(alEditor, SpmSetVisual::FilterRow, ActualFilterClass(PolFilter).GetShownName());
    ASSERT_TRUE(alEditor.WriteDataToConfig());
    // A new SpmSet reads the condition back from the settings, so the check does not depend on
    // what the editor holds in memory. F11 and the observer must have come through the change of
    // filter.
    EXPECT_EQ(SpmSet(&alConfig, 0).GetData(), TestCondition("F11", TwoDeg, PolFilter));
}

TEST_F(SpmSetVisualTest, PlacedAndGrabbed)
{
    SpmSetVisual alEditor(&amHost, SpmSet(TestCondition("D65", TenDeg, NoFilter)), String("Conditions"), 1, true);
    // The width is the editor's own constant and does not follow the 340 pixels of the host.
    EXPECT_EQ(alEditor.GetSizePixel().Width(), SpmSetVisual::WIDTH);
    alEditor.SetPosPixel(Point(20, 10));
    EXPECT_EQ(alEditor.GetPosPixel(), Point(20, 10));
    alEditor.Show();
    EXPECT_TRUE(alEditor.IsVisible());
    // The grab takes the host, so the picture shows the editor at its place (20, 10) within it.
    EXPECT_TRUE(Grab(amHost, "SpmSetVisual"));
}
