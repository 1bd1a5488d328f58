// The check-box settings dialog and the job options dialog, run as a user would.

#include "tests/layouts/LayoutTest.h"

#include "layouts/JobOptions.h"
#include "layouts/SettingsDialog.h"
#include "platform/gui/WindowImpl.h"

#include <QLabel>

#include <algorithm>
#include <cstdlib>

// These tests build the check-box settings dialog and the job options dialog and check their
// geometry, their texts and the answers Execute gives. A test that runs a dialog hands Later a
// lambda first and then calls Execute; the lambda sets the controls and clicks OK or Cancel, which
// ends Execute. What is compared afterwards is the answer together with the state left behind, in
// the dialog or in the caller's flag. The picture tests grab a widget, and one of them measures
// the drawn pixels.
TEST_F(LayoutTest, SettingsDialogGrowsByOneRowPerEntry)
{
    SettingsDialog alDialog(nullptr, "Send to the instrument", "Choose what the job sends.");
    EXPECT_EQ(alDialog.GetOutputSizePixel(), Size(550, 166));
    alDialog.AddEntry("Tolerances", true);
    alDialog.AddEntry("Measuring conditions", false);
    alDialog.AddEntry("Names", true);
    // Three rows of 26 pixels are added to the empty dialog's height: 166 + 3 * 26 = 244. The
    // width stays at 550.
    EXPECT_EQ(alDialog.GetOutputSizePixel(), Size(550, 244));
    // The first row stands at y 96, so the rows come to 96, 122 and 148.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(alDialog.GetEntry(i)->GetPosPixel(), Point(20, 96 + 26 * long(i)));
    EXPECT_EQ(alDialog.GetEntry(0)->GetSizePixel(), Size(510, 16));
    EXPECT_TRUE(alDialog.IsChecked(0));
    EXPECT_FALSE(alDialog.IsChecked(1));
    // Index 5 is past the three entries; such an index is answered as unchecked rather than being
    // an error.
    EXPECT_FALSE(alDialog.IsChecked(5));
    // The bottom bar spans the last 40 pixels, OK left of Cancel.
    TOBottomBitmapButtonBar& rlBar = alDialog.GetBottomBar();
    // The bar moves down as rows are added: 244 - 40 = 204.
    EXPECT_EQ(rlBar.GetPosPixel(), Point(0, 204));
    EXPECT_EQ(rlBar.GetSizePixel(), Size(550, 40));
    PushButton* plOk = rlBar.GetButton(BOTTOMBUTTON_OK);
    PushButton* plCancel = rlBar.GetButton(BOTTOMBUTTON_CANCEL);
    ASSERT_TRUE(plOk && plCancel);
    EXPECT_EQ(plOk->GetText(), String("OK"));
    EXPECT_EQ(plCancel->GetText(), String("Cancel"));
    EXPECT_LT(plOk->GetPosPixel().X(), plCancel->GetPosPixel().X());
    // Cancel ends 10 pixels before the right edge of the 550-pixel dialog.
    EXPECT_EQ(plCancel->GetPosPixel().X() + plCancel->GetSizePixel().Width(), 540);
    EXPECT_FALSE(Grab(alDialog, "SettingsDialog").empty());
}

// The explanatory text stands centred in its 320-pixel field: as much room
// left of its ink as right of it.
TEST_F(LayoutTest, SettingsDialogCentresItsText)
{
    SettingsDialog alDialog(nullptr, "Title", "Choose what the job sends.");
    // The dialog offers no accessor for this label, so it is found among the frame's Qt children
    // by its exact text. A changed wording in the constructor call above must be repeated here.
    QLabel* plText = nullptr;
    for (QLabel* plLabel : guiqt::FrameOf(&alDialog)->findChildren<QLabel*>())
        if (plLabel->text() == QStringLiteral("Choose what the job sends."))
            plText = plLabel;
    ASSERT_TRUE(plText);
    ASSERT_EQ(plText->size(), QSize(320, 60));
    plText->show();
    const QImage alPicture = plText->grab().toImage();
    alPicture.save(QStringLiteral("SettingsDialogText.png"));
    // The bottom left pixel is taken as background, which holds as long as neither text nor a
    // border reaches that corner.
    const QRgb alBackground = alPicture.pixel(0, alPicture.height() - 1);
    // Both bounds start on the wrong side, at 320 and -1 for a picture 320 pixels wide. If no
    // pixel differs from the background they stay crossed, and the ASSERT_LT below catches it.
    int alLeft = alPicture.width(), alRight = -1;
    for (int y = 0; y < alPicture.height(); ++y)
        for (int x = 0; x < alPicture.width(); ++x)
            if (alPicture.pixel(x, y) != alBackground)
            {
                alLeft = std::min(alLeft, x);
                alRight = std::max(alRight, x);
            }
    ASSERT_LT(alLeft, alRight) << "no text drawn";
    // With ink from column 60 to 259 the left room is 60 and the right room is 320 - 1 - 259 = 60.
    // Two pixels of difference are allowed.
    const int alRoomRight = alPicture.width() - 1 - alRight;
    EXPECT_LE(std::abs(alLeft - alRoomRight), 2) << alLeft << " left, " << alRoomRight << " right";
    // Ink filling the whole field would have equal margins as well, so the margin itself must be
    // wide enough.
    EXPECT_GT(alLeft, 20) << "not at the left edge";
}

TEST_F(LayoutTest, SettingsDialogAnswersByItsButtons)
{
    for (bool alOk : {true, false})
    {
        SettingsDialog alDialog(nullptr, "Title", "Text");
        alDialog.AddEntry("One", false);
        // Queued before Execute, because Execute does not return until a button is clicked. The
        // references captured stay valid since the dialog outlives the call.
        Later([&] {
            alDialog.GetEntry(0)->Check(true);
            alDialog.GetBottomBar().GetButton(alOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click();
        });
        EXPECT_EQ(alDialog.Execute(), alOk ? 1 : 0);
        // The states stay readable after Cancel too.
        EXPECT_TRUE(alDialog.IsChecked(0));
    }
}

TEST_F(LayoutTest, JobOptionsSetsTheFlagOnlyAfterOk)
{
    struct Case
    {
        bool amStart;
        bool amChooseFirst;
        bool amOk;
        // Execute's answer tells OK from Cancel; the chosen flag comes back separately in amEnd.
        bool amResult;
        bool amEnd;
    };
    // In the first row the flag starts true, the sample button is chosen and OK makes it false. In
    // the last row the same choice is cancelled and the flag stays true.
    const Case cgCases[] = {
        {true, false, true, true, false}, {false, true, true, true, true},
        {true, true, true, true, true},   {false, true, false, false, false},
        {true, false, false, false, true},
    };
    for (const Case& rlCase : cgCases)
    {
        // The trace prints the three inputs as digits, so the first case reads 101.
        SCOPED_TRACE(std::to_string(rlCase.amStart) + std::to_string(rlCase.amChooseFirst) +
                     std::to_string(rlCase.amOk));
        JobOptions alDialog(nullptr);
        bool alValue = rlCase.amStart;
        Later([&] {
            EXPECT_EQ(alDialog.GetFromSettingsButton().IsChecked(), rlCase.amStart);
            EXPECT_EQ(alDialog.GetFromSampleButton().IsChecked(), !rlCase.amStart);
            (rlCase.amChooseFirst ? alDialog.GetFromSettingsButton() : alDialog.GetFromSampleButton()).Check(true);
            alDialog.GetBottomBar().GetButton(rlCase.amOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click();
        });
        EXPECT_EQ(alDialog.Execute(alValue), rlCase.amResult);
        EXPECT_EQ(alValue, rlCase.amEnd);
    }
}

TEST_F(LayoutTest, JobOptionsTakesItsTextsAndMakesRoomForTheButtons)
{
    JobOptions alDialog(nullptr);
    EXPECT_EQ(alDialog.GetText(), String("Job options"));
    EXPECT_EQ(alDialog.GetFromSampleButton().GetText(), String("Take the tolerance from the sample"));
    // The JOBOPTION layout alone is 435 x 230; the button bar adds 40 pixels below it and
    // therefore starts at y 230.
    EXPECT_EQ(alDialog.GetOutputSizePixel(), Size(435, 270));
    EXPECT_EQ(alDialog.GetBottomBar().GetPosPixel(), Point(0, 230));
    EXPECT_EQ(alDialog.GetHelpId(), 0u) << "no help of its own";
    EXPECT_TRUE(alDialog.GetHelpPage().IsEmpty());
    EXPECT_FALSE(Grab(alDialog, "JobOptions").empty());
}
