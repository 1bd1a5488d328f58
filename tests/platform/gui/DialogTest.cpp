/*
 * Runs modal dialogs, mostly built from resource layouts, and checks their placement, how they end
 * and what Execute answers. Execute blocks, so the clicks and keys are queued with Later
 * beforehand and arrive while the dialog runs; a step that has to wait for the previous one is
 * queued from inside it. The last cases look at the resources themselves: loading by number,
 * parsing XML text, and finding an entry by kind and number.
 */
#include "GuiTest.h"

#include "platform/base/Boxes.h"

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/FixedText.h"
#include "platform/gui/Resource.h"
#include "platform/gui/WindowImpl.h"
#include "platform/gui/WorkWindow.h"

#include <QApplication>
#include <QTest>

namespace
{
// The test layout 9001: a text, an edit, a check box and three buttons.
class ModalDialogTEST : public ModalDialog
{
public:
    // The base comes first, since the controls take their entries from the dialog's resource. All
    // six use the number 1, because an entry is found by its kind together with its number.
    explicit ModalDialogTEST(Window* pxParent)
        : ModalDialog(pxParent, ResId(9001)), amText(this, ResId(1)), amEdit(this, ResId(1)), amCheck(this, ResId(1)),
          amOther(this, ResId(1)), amOk(this, ResId(1)), amCancel(this, ResId(1))
    {
        // Closes the dialog's resource context, so it must come after the last control has been
        // built from it.
        Resource::GetResManager()->PopContext(this);
    }
    FixedText amText;
    Edit amEdit;
    CheckBox amCheck;
    PushButton amOther;
    OKButton amOk;
    CancelButton amCancel;
};

long ThrowFromHandler(void*) { throw std::runtime_error("handler failed"); }

void Click(Window& rxButton) { QTest::mouseClick(guiqt::OutputOf(&rxButton), Qt::LeftButton); }

class Dialogs : public GuiTest
{
protected:
    Dialogs() : amWork(nullptr)
    {
        // A place away from the screen's corner, so that a dialog placed relative to this window
        // differs from one placed on the screen.
        amWork.SetPosSizePixel(Point(100, 50), Size(640, 480));
        amWork.Show();
    }
    WorkWindow amWork;
};
} // namespace

TEST_F(Dialogs, ControlsComeFromTheResourceWithPlaceSizeAndText)
{
    ModalDialogTEST alDialog(&amWork);
    EXPECT_EQ(alDialog.GetText(), String("Test dialog"));
    EXPECT_EQ(alDialog.GetOutputSizePixel(), Size(300, 160));
    // The layout's place (30, 40) counts from the parent's output area, whereas the dialog reports
    // screen coordinates.
    EXPECT_EQ(alDialog.GetPosPixel(), amWork.OutputToScreenPixel(Point(30, 40)));
    EXPECT_EQ(alDialog.amText.GetText(), String("Question"));
    EXPECT_EQ(alDialog.amEdit.GetText(), String("value"));
    EXPECT_EQ(alDialog.amCheck.GetText(), String("~Confirm"));
    EXPECT_EQ(alDialog.amOk.GetPosPixel(), Point(100, 120));
    EXPECT_EQ(alDialog.amOk.GetSizePixel(), Size(80, 26));
    EXPECT_EQ(alDialog.amCancel.GetPosPixel(), Point(190, 120));
}

struct ButtonCase
{
    // Chooses the action in the test and also names the test case, so it must be unique and made
    // of characters a test name allows.
    const char* amName;
    short amExpected;
};

class DialogAnswers : public Dialogs, public ::testing::WithParamInterface<ButtonCase>
{
};

TEST_P(DialogAnswers, ExecuteAnswersThePressedButtonsValue)
{
    ModalDialogTEST alDialog(&amWork);
    // "Other" ends the dialog with a value of its own through its handler.
    alDialog.amOther.ChangeClickHdl(Link([&alDialog](void*) {
        alDialog.EndDialog(7);
        return 1L;
    }));
    const std::string alName = GetParam().amName;
    Later([&] {
        EXPECT_TRUE(alDialog.IsInExecute());
        // A name that matches none of these closes the frame, which is how "Frame" gets there.
        if (alName == "OK")
            Click(alDialog.amOk);
        else if (alName == "Cancel")
            Click(alDialog.amCancel);
        else if (alName == "Other")
            Click(alDialog.amOther);
        else if (alName == "Escape")
            QTest::keyClick(guiqt::FrameOf(&alDialog), Qt::Key_Escape);
        else
            guiqt::FrameOf(&alDialog)->close();
    });
    EXPECT_EQ(alDialog.Execute(), GetParam().amExpected);
    EXPECT_FALSE(alDialog.IsInExecute());
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogAnswers,
                         ::testing::Values(ButtonCase{"OK", RET_OK}, ButtonCase{"Cancel", RET_CANCEL},
                                           ButtonCase{"Other", 7}, ButtonCase{"Escape", 0}, ButtonCase{"Frame", 0}),
                         [](const auto& rxInfo) { return std::string(rxInfo.param.amName); });

// With a handler set, the click alone must not end the dialog. The 5 is only set by a step queued
// after the click, so Execute can answer it only if the dialog was still running then.
TEST_F(Dialogs, AnOkButtonWithAHandlerLeavesTheEndToIt)
{
    ModalDialogTEST alDialog(&amWork);
    int alClicks = 0;
    alDialog.amOk.ChangeClickHdl(Link([&](void*) {
        ++alClicks;
        return 1L;
    }));
    Later([&] {
        Click(alDialog.amOk);
        Later([&] { alDialog.EndDialog(5); });
    });
    EXPECT_EQ(alDialog.Execute(), 5);
    EXPECT_EQ(alClicks, 1);
}

namespace
{
class RefusingDialog : public ModalDialog
{
public:
    using ModalDialog::ModalDialog;
    bool Close() override
    {
        ++amAsked;
        // The first request is refused before the base class hears of it; from the second on, the
        // base class decides.
        return amAsked > 1 && ModalDialog::Close();
    }
    int amAsked = 0;
};
} // namespace

TEST_F(Dialogs, AClosingTheDialogRefusesKeepsItRunning)
{
    RefusingDialog alDialog(&amWork, 0);
    Later([&] {
        QTest::keyClick(guiqt::FrameOf(&alDialog), Qt::Key_Escape);
        // Queued, so that the first Escape has been dealt with completely before the state is
        // checked and the second one sent.
        Later([&] {
            EXPECT_TRUE(alDialog.IsInExecute());
            QTest::keyClick(guiqt::FrameOf(&alDialog), Qt::Key_Escape);
        });
    });
    EXPECT_EQ(alDialog.Execute(), 0);
    // Each Escape has to ask exactly once.
    EXPECT_EQ(alDialog.amAsked, 2);
}

TEST_F(Dialogs, AHandlerFailureEndsTheDialogAndReachesTheCaller)
{
    ModalDialogTEST alDialog(&amWork);
    alDialog.amOther.ChangeClickHdl(Link(&ThrowFromHandler));
    Later([&] { Click(alDialog.amOther); });
    // Qt does not support exceptions passing through its event delivery, yet the failure of a
    // handler called from a click has to arrive here with its type.
    EXPECT_THROW(alDialog.Execute(), std::runtime_error);
    EXPECT_FALSE(alDialog.IsInExecute());
}

TEST_F(Dialogs, TheProgramsLayoutsCarryTheirControls)
{
    // What a layout has to contain: its number, its size and how many controls it lists.
    struct Layout
    {
        uint32_t amId;
        Size amSize;
        std::size_t amControls;
    };
    const Layout cgLayouts[] = {{293, Size(500, 240), 6}, {292, Size(320, 170), 2}, {259, Size(570, 343), 25},
                                {282, Size(435, 230), 3}, {278, Size(435, 230), 4}, {270, Size(515, 315), 19},
                                {501, Size(501, 301), 1}, {810, Size(320, 215), 1}, {811, Size(480, 250), 2},
                                {257, Size(570, 450), 0}, {500, Size(500, 300), 1}};
    for (const auto& rlLayout : cgLayouts)
    {
        auto alResource = Resource::Load(ResId(rlLayout.amId));
        // Stops before the pointer is used; the number printed tells which layout is absent.
        ASSERT_TRUE(alResource) << rlLayout.amId;
        EXPECT_EQ(alResource->amSize, rlLayout.amSize) << rlLayout.amId;
        EXPECT_EQ(alResource->amControls.size(), rlLayout.amControls) << rlLayout.amId;
    }
    // The member order of resource 259 keeps radio buttons 5 before 4.
    auto alFilter = Resource::Load(ResId(259));
    EXPECT_EQ(alFilter->amControls[3].amId, 5u);
    EXPECT_EQ(alFilter->amControls[4].amId, 4u);
    // A negative place has to be kept as it is.
    EXPECT_EQ(Resource::Load(ResId(501))->amPos, Point(-1000, 0));
    // The text has an umlaut and an ampersand, which XML can only hold escaped, so both have to be
    // decoded properly.
    EXPECT_EQ(Resource::Load(ResId(282))->amControls[0].amText,
              String("Beim einfügen eines neuen Samples (Drag&Drop HueRelay) :"));
}

TEST_F(Dialogs, AMissingEntryGivesAnEmptyControl)
{
    ModalDialog alDialog(&amWork, ResId(9001));
    // Layout 9001 has no such entry; the control is still built, only without text.
    FixedText alMissing(&alDialog, ResId(42));
    EXPECT_TRUE(alMissing.GetText().IsEmpty());
    // An unknown number gives an empty result here, whereas text that cannot be parsed throws.
    EXPECT_FALSE(Resource::Load(ResId(424242)));
}

TEST(ResourceParse, RejectsWhatIsNoDialogResource)
{
    // In turn: a wrong root element, a width that is no number, a hexadecimal prefix without
    // digits, and a tag that is not closed.
    const char* const cgBad[] = {
        "<window id=\"1\"/>",
        "<dialog id=\"1\" width=\"ten\"/>",
        "<dialog id=\"1\"><Edit id=\"0x\"/></dialog>",
        "<dialog",
    };
    for (const char* plXml : cgBad)
        EXPECT_THROW(Resource::Parse(plXml), ResourceException) << plXml;
    DialogResource alResource =
        Resource::Parse("<dialog id=\"0x10\" width=\"5\" height=\"6\"><Edit id=\"3\" style=\"0x101\"/></dialog>");
    // Numbers may be hexadecimal, so 0x10 is 16. No place was given, which amHasPos reports
    // instead of passing off (0, 0) as one.
    EXPECT_EQ(alResource.amId, 16u);
    EXPECT_FALSE(alResource.amHasPos);
    ASSERT_NE(alResource.Find("Edit", 3), nullptr);
    EXPECT_EQ(alResource.Find("Edit", 3)->amStyle, 0x101u);
    // The number 3 exists, but for an Edit; both kind and number have to match.
    EXPECT_EQ(alResource.Find("FixedText", 3), nullptr);
}

TEST_F(Dialogs, AChildWindowTakesItsPlaceFromTheDialogsResource)
{
    ModalDialog alDialog(&amWork, ResId(811));
    Window alLeft(&alDialog, ResId(101));
    Window alRight(&alDialog, ResId(104));
    // Places count from the dialog, not the screen. The left window ends at 10 + 250 = 260, which
    // leaves 20 pixels before the right one at 280.
    EXPECT_EQ(alLeft.GetPosPixel(), Point(10, 11));
    EXPECT_EQ(alLeft.GetSizePixel(), Size(250, 150));
    EXPECT_EQ(alRight.GetPosPixel(), Point(280, 11));
    EXPECT_EQ(alRight.GetParent(), &alDialog);
}
