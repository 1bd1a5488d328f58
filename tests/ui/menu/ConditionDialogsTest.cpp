// The default measuring-condition dialogs: OK hands back or writes the
// edited condition (and tolerance set), Cancel leaves everything as it was,
// a tolerance value beyond its range is refused.

#include "JobHandlerFixture.h"

#include "dialogs/TolSetVisual.h"
#include "domain/TolSet.h"
#include "platform/base/ScriptedBoxRunner.h"
#include "platform/colour/MeasuringCondition.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/NumericField.h"
#include "platform/instrument/Toleranz.h"
#include "platform/instrument/SpmSet.h"
#include "platform/instrument/ui/SpmSetVisual.h"
#include "platform/util/Config.h"
#include "tests/platform/util/ui/UiTest.h"
#include "ui/settings/ConditionDialog.h"
#include "ui/settings/DlgPreset1.h"
#include "ui/settings/DlgPreset2.h"

#include <QTimer>

#include <memory>

namespace
{
// Each test edits a dialog inside its own modal loop or calls its OK handler, then reads the
// settings back through new SpmSet and TolSet objects on the same Config. What they return is
// therefore the stored state and not what the dialog still holds.
class ConditionDialogsTest : public JobHandlerTest
{
protected:
    void SetUp() override
    {
        JobHandlerTest::SetUp();
        amConfig = std::make_unique<Config>();
    }

    // Another illuminant in the editor, as a user chooses it.
    static void ChooseOtherIlluminant(SpmSetVisual& rxEditor)
    {
        // Moves to entry 1 if entry 0 is shown and to entry 0 otherwise, so the choice differs
        // from the shown one whatever the configuration holds. The list needs at least two entries
        // for this.
        ListBox& rlList = rxEditor.GetList(SpmSetVisual::IlluminantRow);
        const uint16_t alShown = rlList.GetSelectEntryPos();
        rlList.SelectEntryPos(alShown == 0 ? 1 : 0);
        rlList.Select();
    }
    // The edit and the click are queued before Execute, because Execute blocks until the dialog
    // ends; the timer fires once its event loop runs. The result is that of Execute, 1 for OK and
    // 0 for Cancel in these tests. The dialog is captured by reference, which holds because it
    // outlives the call.
    template <typename Dialog> static short Run(Dialog& rxDialog, bool axOk, std::function<void()> axEdit)
    {
        QTimer::singleShot(0, [&rxDialog, axOk, axEdit] {
            axEdit();
            rxDialog.GetBottomBar().GetButton(axOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click();
        });
        return rxDialog.Execute();
    }

    std::unique_ptr<Config> amConfig;
};
} // namespace

TEST_F(ConditionDialogsTest, TheConditionDialogHandsBackTheEditedConditionOnlyOnOk)
{
    for (bool alOk : {false, true})
    {
        MeasuringCondition alCondition = SpmSet(amConfig.get(), 0).GetData();
        // A copy from before the dialog, since the dialog may change alCondition itself.
        const MeasuringCondition alBefore = alCondition;
        ConditionDialog alDialog(nullptr, String("Condition"), alCondition);
        EXPECT_EQ(alDialog.GetText(), String("Condition"));
        EXPECT_TRUE(alDialog.GetEditor().GetData() == alBefore);
        // Filled by the lambda while the dialog is open and read after Run has returned, so it
        // must live outside the lambda.
        MeasuringCondition alEdited;
        EXPECT_EQ(Run(alDialog, alOk, [&] {
                      ChooseOtherIlluminant(alDialog.GetEditor());
                      alEdited = alDialog.GetEditor().GetData();
                      EXPECT_TRUE(alCondition == alBefore) << "the caller's condition waits for OK";
                  }),
                  alOk ? 1 : 0);
        // If the edit changed nothing, the next comparison would pass for OK and Cancel alike.
        ASSERT_FALSE(alEdited == alBefore);
        EXPECT_TRUE(alCondition == (alOk ? alEdited : alBefore)) << alOk;
        if (alOk)
        {
            EXPECT_FALSE(GrabPicture(alDialog, "condition-dialog").empty());
        }
    }
}

TEST_F(ConditionDialogsTest, TheDefaultConditionIsWrittenOnlyOnOk)
{
    // Cancel comes first and OK second. The second pass reads its starting condition anew, so it
    // does not depend on what the first one left.
    for (bool alOk : {false, true})
    {
        const MeasuringCondition alBefore = SpmSet(amConfig.get(), 0).GetData();
        DlgPreset1 alDialog(nullptr, amConfig.get(), String("Default"));
        EXPECT_EQ(alDialog.GetText(), String("Default"));
        MeasuringCondition alEdited;
        EXPECT_EQ(Run(alDialog, alOk, [&] {
                      ChooseOtherIlluminant(alDialog.GetEditor());
                      alEdited = alDialog.GetEditor().GetData();
                  }),
                  alOk ? 1 : 0);
        // A new SpmSet reads the configuration, which tells a stored condition from one that is
        // merely shown in the editor.
        EXPECT_TRUE(SpmSet(amConfig.get(), 0).GetData() == (alOk ? alEdited : alBefore)) << alOk;
        if (alOk)
        {
            EXPECT_FALSE(GrabPicture(alDialog, "default-condition").empty());
        }
    }
}

TEST_F(ConditionDialogsTest, TheConditionAndToleranceDialogWritesBothOnOkAndNeitherOnCancel)
{
    for (bool alOk : {false, true})
    {
        const MeasuringCondition alCondition = SpmSet(amConfig.get(), 0).GetData();
        const uint16_t alMode = TolSet(amConfig.get()).GetMode();
        DlgPreset2 alDialog(nullptr, amConfig.get());
        EXPECT_EQ(alDialog.GetText(), TextSegment(String("DlgPreset2Str"))[0]);
        MeasuringCondition alEdited;
        uint16_t alEditedMode = 0;
        EXPECT_EQ(Run(alDialog, alOk, [&] {
                      ChooseOtherIlluminant(alDialog.GetConditionEditor());
                      alEdited = alDialog.GetConditionEditor().GetData();
                      TolSetVisual& rlTolerance = alDialog.GetToleranceEditor();
                      rlTolerance.GetModeList().SelectEntryPos(alMode == 0 ? 1 : 0);
                      // The handler is called by hand after the position is set, and the mode is
                      // read after that. A stored mode 0 leads to position 1, any other mode to
                      // position 0.
                      rlTolerance.SelectModeHdl(nullptr);
                      alEditedMode = rlTolerance.GetMode();
                  }),
                  alOk ? 1 : 0);
        // Guards the mode comparison below, which would prove nothing if both modes were equal.
        ASSERT_NE(alEditedMode, alMode);
        EXPECT_TRUE(SpmSet(amConfig.get(), 0).GetData() == (alOk ? alEdited : alCondition)) << alOk;
        EXPECT_EQ(TolSet(amConfig.get()).GetMode(), alOk ? alEditedMode : alMode) << alOk;
        if (alOk)
        {
            EXPECT_FALSE(GrabPicture(alDialog, "condition-and-tolerance").empty());
        }
    }
}

// A tolerance value beyond 0.00 to 99.99 is refused with the box naming the
// range: neither the condition nor the tolerance is written.
TEST_F(ConditionDialogsTest, TheToleranceDialogRefusesAValueBeyondTheRange)
{
    const uint16_t alMode = TolSet(amConfig.get()).GetMode();
    DlgPreset2 alDialog(nullptr, amConfig.get());
    // Leaves a valid change of the condition pending, so that the refused OK has something it
    // could wrongly write.
    ChooseOtherIlluminant(alDialog.GetConditionEditor());
    const MeasuringCondition alBefore = SpmSet(amConfig.get(), 0).GetData();
    TolSetVisual& rlTolerance = alDialog.GetToleranceEditor();
    // 100 lies just above the upper limit of 99.99.
    rlTolerance.GetField(0).SetText(String("100"));
    pmBoxes->Expect(RET_OK);
    // Calling the handler without Execute keeps the dialog at hand, so the same object can be
    // corrected and confirmed again.
    alDialog.OkButtonHdl(nullptr);
    ASSERT_TRUE(pmBoxes->AllAnswered());
    EXPECT_EQ(pmBoxes->ShownTexts().back(),
              "A tolerance value must be a number from 0.00 to 99.99.\n\nPlease correct the value.");
    EXPECT_TRUE(SpmSet(amConfig.get(), 0).GetData() == alBefore) << "nothing written";
    // The upper limit itself is accepted, here written with a decimal comma.
    rlTolerance.GetField(0).SetText(String("99,99"));
    alDialog.OkButtonHdl(nullptr);
    // Still the one box of the first attempt: the corrected value raised no other.
    EXPECT_EQ(pmBoxes->Shown().size(), 1u);
    Toleranz alStored;
    float alFactor = 0;
    TolSet(amConfig.get()).GetData(alStored, alFactor);
    // The mode was not touched, so it must survive the writing of the changed value.
    EXPECT_EQ(alStored.GetToleranceModus(), alMode);
    EXPECT_FLOAT_EQ(alStored[0], 99.99F);
}
