// The scanning table's position dialog behind ScanLib::ScanPosition: the
// runner it goes through, moving the table, and what OK and Cancel answer.

#include "tests/platform/util/ui/UiTest.h"

#include "platform/gui/Button.h"
#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/instrument/ui/ScanPositionDialog.h"

#include <QApplication>
#include <QTimer>

namespace
{
// Puts a simulated table behind SPMLib for each test. The backend and the runner are both set
// outside the fixture, so TearDown() takes them away again and the next test starts without
// either.
class ScanPositionDialogTest : public UiTest
{
protected:
    void SetUp() override
    {
        pmTable = std::make_shared<SimulatedSpmBackend>();
        InstallSpmBackend(pmTable);
    }
    void TearDown() override
    {
        SPMLib::SetScanPositionRunner({});
        InstallSpmBackend(nullptr);
    }
    // ScanPosition() blocks while its dialog is open, so the steps on the dialog are queued
    // beforehand; the zero timer fires them from the dialog's own event loop.
    static void Later(std::function<void()> axCall) { QTimer::singleShot(0, std::move(axCall)); }

    std::shared_ptr<SimulatedSpmBackend> pmTable;
};

// The dialog open at the moment; null when none is.
ScanPositionDialog* OpenDialog()
{
    return dynamic_cast<ScanPositionDialog*>(guiqt::WindowOf(QApplication::activeModalWidget()));
}
} // namespace

TEST_F(ScanPositionDialogTest, WithoutARunnerThereIsNoPosition)
{
    // An unusual start value shows that a failed call leaves the caller's point as it was.
    Point alPosition(5, 6);
    EXPECT_FALSE(SPMLib::ScanPosition(nullptr, String("Table"), String("Where?"), alPosition));
    EXPECT_EQ(alPosition, Point(5, 6));
}

TEST_F(ScanPositionDialogTest, TheTableMovesToTheFieldsAndOkAnswersThePosition)
{
    pmTable->SetTableSpectrum(Point(0, 0), ReflectanceSpectrum(0.5));
    ScanPositionDialog::Install();
    // Both passes make the same move and differ only in the closing button.
    for (const bool alOk : {true, false})
    {
        SCOPED_TRACE(alOk);
        Point alPosition(10, 20);
        Later([&] {
            ScanPositionDialog* plDialog = OpenDialog();
            ASSERT_NE(plDialog, nullptr);
            EXPECT_EQ(plDialog->GetText().ToStdString(), "Table");
            EXPECT_EQ(plDialog->GetPosition(), Point(10, 20)) << "it starts from the point given";
            plDialog->GetXField().SetValue(30);
            plDialog->GetYField().SetValue(-40);
            plDialog->GetMoveButton().Click();
            // The table moves on the button's click, before OK or Cancel. After Cancel it
            // therefore stands at (30, -40), while the caller's point is still (10, 20).
            EXPECT_EQ(pmTable->GetTablePosition(), Point(30, -40));
            if (alOk)
            {
                EXPECT_FALSE(GrabPicture(*plDialog, "ScanPositionDialog").empty());
            }
            // Closing the dialog lets the blocked ScanPosition() call below return.
            plDialog->GetButtonBar().GetButton(alOk ? BOTTOMBUTTON_OK : BOTTOMBUTTON_CANCEL)->Click();
        });
        EXPECT_EQ(SPMLib::ScanPosition(nullptr, String("Table"), String("Where?"), alPosition), alOk);
        EXPECT_EQ(alPosition, alOk ? Point(30, -40) : Point(10, 20));
    }
}

TEST_F(ScanPositionDialogTest, ATableThatCannotMoveLeavesTheFields)
{
    // The backend is installed, but no table spectrum was set as in the test above, and MoveHdl()
    // answers 0. The 7 typed for X stays, and Y keeps its starting 2.
    ScanPositionDialog alDialog(nullptr, String("Table"), String("Where?"), Point(1, 2));
    alDialog.GetXField().SetValue(7);
    EXPECT_EQ(alDialog.MoveHdl(nullptr), 0) << "no table";
    EXPECT_EQ(alDialog.GetPosition(), Point(7, 2));
}
