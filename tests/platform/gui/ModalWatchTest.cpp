/*
 * Checks that a modal window which no script answers gets closed and makes the test fail with the
 * window's title. Each case opens one kind of window through a function that returns only once the
 * window is gone. A single test body runs the cases with a shortened grace time and compares the
 * answers.
 */
#include "GuiTest.h"

#include "tests/support/ModalWatch.h"

#include "platform/base/Boxes.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/QtBoxRunner.h"
#include "platform/gui/WorkWindow.h"

#include <gtest/gtest-spi.h>

namespace
{
// A dialog whose Close refuses, as a wizard's may ask first.
class AskingDialog : public ModalDialog
{
public:
    explicit AskingDialog(Window* pxParent) : ModalDialog(pxParent, 0) { SetText(String("Find tab")); }
    // Since Close refuses, the watch must end Execute by another way; the case below expects the
    // answer 0.
    bool Close() override { return false; }
};

struct UnscriptedCase
{
    const char* amKind;
    const char* amTitle;
    std::function<short(Window&)> amShow;
    short amClosedWith;
};

// googletest finds this overload by the argument's type and prints the kind instead of the
// struct's raw bytes.
void PrintTo(const UnscriptedCase& rxCase, std::ostream* pxOut) { *pxOut << rxCase.amKind; }

class ModalWatchTest : public GuiTest, public ::testing::WithParamInterface<UnscriptedCase>
{
protected:
    ModalWatchTest() : amWork(nullptr) { amWork.Show(); }
    WorkWindow amWork;
};
} // namespace

TEST_P(ModalWatchTest, AModalWindowNoScriptTakesFailsTheTestByItsTitleAndIsClosed)
{
    const UnscriptedCase& rlCase = GetParam();
    // The watch's own grace is ten seconds; a short one keeps the test quick.
    ModalWatch::GraceScope alGrace(std::chrono::milliseconds(300));
    short alAnswer = -1;
    // The macro takes up the expected failure and itself fails unless there is exactly one whose
    // message contains the quoted title.
    EXPECT_NONFATAL_FAILURE(alAnswer = rlCase.amShow(amWork), std::string("\"") + rlCase.amTitle + "\"");
    EXPECT_EQ(alAnswer, rlCase.amClosedWith);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ModalWatchTest,
    ::testing::Values(UnscriptedCase{"MessageBox", "Delete sample",
                                     [](Window& rxParent) {
                                         BoxRequest alRequest;
                                         alRequest.pmParent = &rxParent;
                                         alRequest.amKind = BoxKind::Query;
                                         alRequest.amStyle = WB_YES_NO;
                                         alRequest.amTitle = String("Delete sample");
                                         alRequest.amText = String("Delete the sample?");
                                         // A yes/no query closed without a choice answers RET_NO.
                                         return QtBoxRunner().Run(alRequest);
                                     },
                                     RET_NO},
                      UnscriptedCase{"Dialog", "Find tab",
                                     [](Window& rxParent) { return AskingDialog(&rxParent).Execute(); }, 0}),
    [](const auto& rxInfo) { return std::string(rxInfo.param.amKind); });
