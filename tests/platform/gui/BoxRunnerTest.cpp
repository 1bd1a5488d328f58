/*
 * Opens real Qt message boxes and answers them from inside their own modal loop. Running a box
 * blocks until it is closed, so each case first queues a callback with no delay; this finds the
 * active box, notes what the test wants to know and presses a button, after which the blocked call
 * returns the answer. The parameterised cases tie style values to buttons and answers, while the
 * others cover the installed runner and the window title.
 */
#include "GuiTest.h"

#include "platform/gui/Application.h"
#include "platform/gui/QtBoxRunner.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace
{
struct BoxCase
{
    long amStyle;
    // Any other value must be among amButtons: Qt gives a null pointer for a button the box lacks,
    // and the click goes through that pointer.
    QMessageBox::StandardButton amPressed;   // NoButton: the Escape key
    std::vector<QMessageBox::StandardButton> amButtons;
    short amAnswer;
};

class QtBoxes : public GuiTest, public ::testing::WithParamInterface<BoxCase>
{
};

// Presses the button (or Escape) of the box that comes up, and notes its buttons.
void AnswerNextBox(QMessageBox::StandardButton axPressed, std::vector<QMessageBox::StandardButton>& rxButtons)
{
    // Has to be queued before the box is run. The list is captured by reference and filled while
    // the box is open, so it must outlive the box.
    QTimer::singleShot(0, [axPressed, &rxButtons] {
        auto* plBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(plBox, nullptr);
        for (QAbstractButton* plButton : plBox->buttons())
            rxButtons.push_back(plBox->standardButton(plButton));
        if (axPressed == QMessageBox::NoButton)
            QTest::keyClick(plBox, Qt::Key_Escape);
        else
            plBox->button(axPressed)->click();
    });
}
} // namespace

TEST_P(QtBoxes, StyleGivesTheButtonsAndTheButtonTheAnswer)
{
    const BoxCase& rlCase = GetParam();
    std::vector<QMessageBox::StandardButton> alButtons;
    AnswerNextBox(rlCase.amPressed, alButtons);
    QtBoxRunner alRunner;
    BoxRequest alRequest;
    alRequest.amKind = BoxKind::Query;
    alRequest.amStyle = rlCase.amStyle;
    alRequest.amText = String("Delete the sample?");
    EXPECT_EQ(alRunner.Run(alRequest), rlCase.amAnswer);
    // Only the set of buttons counts, not the order in which Qt lists them.
    std::sort(alButtons.begin(), alButtons.end());
    std::vector<QMessageBox::StandardButton> alExpected = rlCase.amButtons;
    std::sort(alExpected.begin(), alExpected.end());
    EXPECT_EQ(alButtons, alExpected);
}

// 0x1040 and 0x440 share the bit 0x40 and both give Yes and No; 0x1080 has 0x80 instead and adds
// Cancel. The higher bits must not change the buttons. Escape answers No where there is no Cancel,
// and Cancel where there is one.
INSTANTIATE_TEST_SUITE_P(
    Styles, QtBoxes,
    ::testing::Values(BoxCase{WB_OK, QMessageBox::Ok, {QMessageBox::Ok}, RET_OK},
                      BoxCase{WB_OK_CANCEL, QMessageBox::Ok, {QMessageBox::Ok, QMessageBox::Cancel}, RET_OK},
                      BoxCase{WB_OK_CANCEL, QMessageBox::Cancel, {QMessageBox::Ok, QMessageBox::Cancel}, RET_CANCEL},
                      BoxCase{0x1040, QMessageBox::Yes, {QMessageBox::Yes, QMessageBox::No}, RET_YES},
                      BoxCase{0x440, QMessageBox::No, {QMessageBox::Yes, QMessageBox::No}, RET_NO},
                      BoxCase{0x1080, QMessageBox::Cancel, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, RET_CANCEL},
                      BoxCase{WB_RETRY_CANCEL, QMessageBox::Retry, {QMessageBox::Retry, QMessageBox::Cancel}, RET_RETRY},
                      BoxCase{WB_YES_NO, QMessageBox::NoButton, {QMessageBox::Yes, QMessageBox::No}, RET_NO},
                      BoxCase{WB_YES_NO_CANCEL, QMessageBox::NoButton, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, RET_CANCEL}));

TEST_F(GuiTest, InstalledRunnerShowsTheBoxesOfTheProgram)
{
    QtBoxRunner::Install();
    std::vector<QMessageBox::StandardButton> alButtons;
    AnswerNextBox(QMessageBox::Ok, alButtons);
    EXPECT_EQ(ErrorBox(nullptr, WB_OK, String("An unexpected error has occured.")).Execute(), RET_OK);
    // The runner is installed for the whole program, so it is taken out again for the tests that
    // follow.
    BoxRunner::Install({});
}

TEST_F(GuiTest, ABoxWithoutATitleBearsTheProgramsName)
{
    const String alBefore = Application::GetAppName();
    Application::SetAppName(String("TintWarden"));
    QString alTitle;
    QTimer::singleShot(0, [&alTitle] {
        auto* plBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(plBox, nullptr);
        // Read before the click, since the box is closed by the time Run returns.
        alTitle = plBox->windowTitle();
        plBox->button(QMessageBox::Ok)->click();
    });
    // Only kind, style and text are set, so the title has to come from the application's name.
    BoxRequest alRequest;
    alRequest.amKind = BoxKind::Info;
    alRequest.amStyle = WB_OK;
    alRequest.amText = String("Stored.");
    QtBoxRunner().Run(alRequest);
    EXPECT_EQ(alTitle, QString("TintWarden"));
    Application::SetAppName(alBefore);
}
