// The progress dialog, the configuration dialog and the Bluetooth help on
// Qt, in the test's own process.

#include "UiTestApp.h"

#include "driver/DriverLog.h"
#include "driver/DriverMessageBox.h"
#include "driver/DriverSettings.h"
#include "driver/ProgressCalls.h"
#include "driver/ui/BluetoothHelp.h"
#include "driver/ui/ConfigDialog.h"
#include "driver/ui/QtDriverUi.h"
#include "driver/ui/RemoteView.h"
#include "platform/mfc/qt/TabWidgetSheet.h"
#include "platform/winapi/BtDeviceDirectory.h"
#include "tests/platform/util/TempDir.h"

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

namespace
{
// Drives the driver's Qt windows by calling the Kivex functions or building the dialogs directly,
// then reads the outcome from widgets looked up by numeric id, from the ini file or from the log.
// The progress and box tests install a QtDriverUi as the process-wide DriverUi. The configuration
// tests redirect the settings path and the device directory instead, write an ini, build
// ConfigDlg, click, and read the file again. These hooks are shared by the whole process, so
// whoever replaces one puts it back before the test ends. Where a call blocks in a modal loop, a
// zero timer queued beforehand does the looking and clicking.
class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before a widget can be created, so this comes first.
        EnsureUiApp();
        pmUi = boost::make_shared<QtDriverUi>();
        DriverUi::Install(pmUi);
        // Read before the new configuration goes in; otherwise TearDown would restore this test's
        // own log instead of the earlier one.
        amBefore = Kivex::GetDriverLogConfig();
        Kivex::DriverLogConfig alLog;
        alLog.amPath = amDir / "debug.log";
        alLog.amDebug = true;
        Kivex::ConfigureDriverLog(alLog);
    }
    void TearDown() override
    {
        // The dialog is stopped while the UI that owns it is still installed; the next line takes
        // that UI out.
        Kivex::StopProgressDialog();
        DriverUi::Install({});
        Kivex::ConfigureDriverLog(amBefore);
    }
    // Dereferences the dialog unchecked, so it may be called only while the dialog is up.
    QString Label(int axId) const { return pmUi->ProgressDialog()->ItemAs<QLabel>(axId)->text(); }
    QProgressBar* Bar() const { return pmUi->ProgressDialog()->ItemAs<QProgressBar>(1096); }
    std::string Log() const { return TempDir::ReadFile(amDir / "debug.log"); }

    TempDir amDir;
    boost::shared_ptr<QtDriverUi> pmUi;
    Kivex::DriverLogConfig amBefore;
};

// The list is read at the time of the call, so a test can change amDevices after Install as long
// as it does so before building the dialog.
class ScriptedDevices : public BtDeviceDirectory
{
public:
    std::vector<BtDevice> PairedDevices() override { return amDevices; }
    std::vector<BtDevice> amDevices;
};

BtDevice Device(const char* pxName)
{
    BtDevice alDevice;
    alDevice.amName = pxName;
    alDevice.amPaired = true;
    return alDevice;
}

// Each test gets its own ini in a temporary folder and a fixed set of paired devices, so neither
// the real settings nor real Bluetooth hardware plays a part.
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureUiApp();
        amBefore = Kivex::DriverSettingsPath();
        Kivex::SetDriverSettingsPath(amDir / "Kivex.ini");
        pmDevices = boost::make_shared<ScriptedDevices>();
        // Deliberately unsorted and with one foreign name. The dialog lists Kivex 0007, Kivex
        // 0042, ZEV-7 from it, so index 0 is 0007 and index 1 is 0042 in the tests that pick by
        // position.
        pmDevices->amDevices = {Device("Kivex 0042"), Device("Other phone"), Device("ZEV-7"), Device("Kivex 0007")};
        BtDeviceDirectory::Install(pmDevices);
    }
    void TearDown() override
    {
        BtDeviceDirectory::Install({});
        Kivex::SetDriverSettingsPath(amBefore);
    }
    void WriteIni(const std::string& rxText) { TempDir::WriteFile(amDir / "Kivex.ini", rxText); }
    std::string Ini() const { return TempDir::ReadFile(amDir / "Kivex.ini"); }

    // What the dialog shows, in plain values. Show() fills it by position, so the order of these
    // fields must match the order of its initialisers.
    struct Shown
    {
        int amConnection, amCondition, amBeeper;
        bool amClosedShoe, amAuditrix;
        std::string amDevice;
        bool amDeviceEnabled;
    };
    static Shown Show(ConfigDlg& rxDialog)
    {
        // RadioIndex takes the id of a group's first button and gives the zero-based choice within
        // the group: with 1163 (USB) as the first, 1155 (Bluetooth) is index 1. The same index
        // follows the letter in the Config string, so Bluetooth is stored as C1.
        return {rxDialog.RadioIndex(1163),
                rxDialog.RadioIndex(1154),
                rxDialog.RadioIndex(1150),
                rxDialog.ItemAs<QCheckBox>(1162)->isChecked(),
                rxDialog.ItemAs<QCheckBox>(1161)->isChecked(),
                rxDialog.ItemAs<QComboBox>(1010)->currentText().toStdString(),
                rxDialog.Item(1010)->isEnabled()};
    }

    TempDir amDir;
    std::string amBefore;
    boost::shared_ptr<ScriptedDevices> pmDevices;
};
} // namespace

TEST_F(ProgressTest, TheFirstUpdateShowsTheDialogAndTheValuesFollow)
{
    QWidget alHost;
    // The title matters: a visible window without one is not taken as the owner, and then nothing
    // would be disabled below.
    alHost.setWindowTitle(QStringLiteral("Host"));
    alHost.show();
    // The numbers are position, maximum and mode: 0 of 10 in the plain mode 0, hence 0.0%.
    EXPECT_EQ(Kivex::UpdateProgressNumbers("Sending", "Job 1", 0, 10, 0), 1);
    ASSERT_TRUE(pmUi->ProgressDialog());
    EXPECT_EQ(pmUi->ProgressDialog()->windowTitle(), QStringLiteral("Kivex"));
    EXPECT_FALSE(alHost.isEnabled()) << "the owner is disabled while it shows";
    EXPECT_EQ(Label(1093), QStringLiteral("Sending"));
    EXPECT_EQ(Label(1098), QStringLiteral("Job 1"));
    EXPECT_EQ(Label(1097), QStringLiteral("0.0%"));

    EXPECT_EQ(Kivex::SetProgressPosition(5), 1);
    EXPECT_EQ(Label(1097), QStringLiteral("50.0%"));
    // The bar counts in tenths of a percent, so 5 of 10 is 500.
    EXPECT_EQ(Bar()->value(), 500);
    // Drawn: the left quarter of the bar filled, the right quarter not.
    const QImage alGrab = Bar()->grab().toImage();
    // Sampled halfway down the bar, at a quarter and three quarters of its width. At 50% the edge
    // of the filled part lies between the two points.
    const int alMiddle = alGrab.height() / 2;
    EXPECT_NE(Rgb(alGrab, alGrab.width() / 4, alMiddle), Rgb(alGrab, alGrab.width() * 3 / 4, alMiddle));

    // Neither the word "null" nor a null pointer overwrites what is there. The maximum of 10
    // survives too, which the 30.0% for position 3 confirms.
    EXPECT_EQ(Kivex::UpdateProgress("null", "Job 2", "null", nullptr, nullptr), 1);
    EXPECT_EQ(Label(1093), QStringLiteral("Sending")) << "null keeps the title";
    EXPECT_EQ(Label(1098), QStringLiteral("Job 2"));
    EXPECT_EQ(Kivex::SetProgressPosition(3), 1);
    EXPECT_EQ(Label(1097), QStringLiteral("30.0%"));

    Kivex::StopProgressDialog();
    EXPECT_FALSE(pmUi->ProgressDialog());
    EXPECT_TRUE(alHost.isEnabled());
}

TEST_F(ProgressTest, TheAutomaticModesAdvanceAndModeTwoHidesTheBar)
{
    EXPECT_EQ(Kivex::UpdateProgressNumbers("Busy", "Please Wait...", 0, 20, 1), 1);
    // The position starts at 0 and nobody sets it here, so reaching 2 proves at least two steps
    // made by the dialog itself. SpinUntil keeps the event loop running, without which the dialog
    // could not advance.
    ASSERT_TRUE(SpinUntil([&] { return pmUi->ProgressDialog()->Position() >= 2; }, 2000));
    EXPECT_TRUE(Bar()->isVisible());
    // Jumps to one step before the end, so the test need not sit through the whole range.
    Kivex::SetProgressPosition(19);
    ASSERT_TRUE(SpinUntil([&] { return pmUi->ProgressDialog()->Position() == 20; }, 2000));
    // The condition is never true, so this is a plain wait of 250 ms with events running. It gives
    // the dialog time to step past 20 if it were going to.
    SpinUntil([] { return false; }, 250);
    EXPECT_EQ(pmUi->ProgressDialog()->Position(), 20) << "stops at the maximum";
    EXPECT_EQ(Label(1097), QStringLiteral("100.0%"));

    // Mode 2 takes over the dialog already open: bar and percentage disappear and item 1160 shows
    // in their place, while the title is still set.
    EXPECT_EQ(Kivex::UpdateProgressNumbers("Busy", "Please Wait...", 0, 20, 2), 1);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_FALSE(pmUi->ProgressDialog()->Item(1097)->isVisible());
    EXPECT_TRUE(pmUi->ProgressDialog()->Item(1160)->isVisible());
    EXPECT_EQ(Label(1093), QStringLiteral("Busy"));
}

TEST_F(ProgressTest, AfterCancelEveryUpdateGivesZeroAndCheckUserAbortOnce)
{
    EXPECT_EQ(Kivex::IsProgressCancelled(), 0) << "shows the dialog";
    ASSERT_TRUE(pmUi->ProgressDialog());
    // Button 2 is Cancel. The click only records the wish; the dialog closes when the caller asks
    // through CheckUserAbort.
    pmUi->ProgressDialog()->ItemAs<QPushButton>(2)->click();
    EXPECT_TRUE(pmUi->ProgressDialog()->isVisible()) << "the dialog stays open";
    // From here an update answers 0 instead of 1, which is how a running transfer learns that it
    // should stop.
    EXPECT_EQ(Kivex::SetProgressPosition(1), 0);
    EXPECT_EQ(Kivex::UpdateProgressNumbers("a", "b", 2, 3, 0), 0);
    EXPECT_EQ(Kivex::IsProgressCancelled(), 1);
    // The answer is inverted compared with IsProgressCancelled: 0 means aborted. Asking also uses
    // up the cancel and closes the dialog, so the second call below gives 1 again.
    EXPECT_EQ(Kivex::CheckUserAbort(), 0);
    EXPECT_FALSE(pmUi->ProgressDialog());
    EXPECT_EQ(Kivex::CheckUserAbort(), 1) << "once";
    EXPECT_NE(Log().find("User Abort"), std::string::npos) << Log();
}

TEST_F(ProgressTest, CallsFromAnotherThreadAreHandedToTheGuiThread)
{
    // Starts at -1, which is neither answer, so a value of 0 or more means the worker's call has
    // returned.
    std::atomic<int> alAnswer{-1};
    std::thread alWorker([&] { alAnswer = Kivex::UpdateProgressNumbers("From", "worker", 4, 8, 0); });
    // The GUI thread has to process events while the worker waits for its answer. Joining straight
    // away would block the very thread that must carry out the call, and neither would finish.
    ASSERT_TRUE(SpinUntil([&] { return alAnswer >= 0; }, 3000));
    alWorker.join();
    EXPECT_EQ(alAnswer, 1);
    ASSERT_TRUE(pmUi->ProgressDialog());
    EXPECT_EQ(pmUi->ProgressDialog()->thread(), QCoreApplication::instance()->thread());
    // Position 4 of 8.
    EXPECT_EQ(Label(1097), QStringLiteral("50.0%"));
}

TEST_F(ConfigTest, AStoredBluetoothConfigurationIsShownAsStored)
{
    // In the Config string C is the connection, M the condition, T the closed shoe box, B the
    // beeper and N the Auditrix box. The device name is kept separately under Connection.
    WriteIni("[Options]\nConfig=C1.M2.T1.B0.N1\nConnection=Kivex 0042\n");
    ConfigDlg alDialog(nullptr);
    const Shown alShown = Show(alDialog);
    EXPECT_EQ(alShown.amConnection, 1);
    EXPECT_EQ(alShown.amDevice, "Kivex 0042");
    EXPECT_TRUE(alShown.amDeviceEnabled);
    EXPECT_EQ(alShown.amCondition, 2);
    EXPECT_TRUE(alShown.amClosedShoe);
    EXPECT_TRUE(alShown.amAuditrix);
    EXPECT_EQ(alShown.amBeeper, 0);
    // The model's devices and the "ZEV" ones, sorted; no others.
    QComboBox* plList = alDialog.ItemAs<QComboBox>(1010);
    // Three of the four paired devices remain; "Other phone" is left out.
    ASSERT_EQ(plList->count(), 3);
    EXPECT_EQ(plList->itemText(0), QStringLiteral("Kivex 0007"));
    EXPECT_EQ(plList->itemText(2), QStringLiteral("ZEV-7"));
}

TEST_F(ConfigTest, TheDeviceListSortsIgnoringLetterCase)
{
    // Comparing by character code would put "Kivex a" after "Kivex C", since capitals come before
    // small letters. The mixed case here tells the two orders apart.
    pmDevices->amDevices = {Device("ZEV-1"), Device("Kivex B"), Device("Kivex a"), Device("Kivex C")};
    WriteIni("[Options]\nConfig=C1.M0.T0.B2.N0\nConnection=Kivex C\n");
    ConfigDlg alDialog(nullptr);
    QComboBox* plList = alDialog.ItemAs<QComboBox>(1010);
    QStringList alShown;
    for (int i = 0; i < plList->count(); ++i)
        alShown << plList->itemText(i);
    EXPECT_EQ(alShown, (QStringList{"Kivex a", "Kivex B", "Kivex C", "ZEV-1"}));
    // The stored device is selected by its name, wherever sorting has placed it.
    EXPECT_EQ(plList->currentText(), QStringLiteral("Kivex C"));
}

TEST_F(ConfigTest, OutOfRangeItemsShowAsZeroAndOkWritesTheNormalisedString)
{
    // C5, M9 and B7 lie beyond their groups, while T1 and N1 are valid and must come through
    // unchanged.
    WriteIni("[Options]\nConfig=C5.M9.T1.B7.N1\nConnection=USB\n");
    {
        ConfigDlg alDialog(nullptr);
        const Shown alShown = Show(alDialog);
        EXPECT_EQ(alShown.amConnection, 0);
        EXPECT_FALSE(alShown.amDeviceEnabled) << "USB: no device list";
        EXPECT_EQ(alShown.amCondition, 0);
        EXPECT_TRUE(alShown.amClosedShoe);
        EXPECT_EQ(alShown.amBeeper, 0);
        EXPECT_TRUE(alShown.amAuditrix);
        // Button 1 is OK. Nothing was touched, so the string written back shows only the effect of
        // reading: the three bad items have become 0.
        alDialog.ItemAs<QPushButton>(1)->click();
        EXPECT_EQ(alDialog.result(), QDialog::Accepted);
    }
    EXPECT_NE(Ini().find("Config=C0.M0.T1.B0.N1"), std::string::npos) << Ini();
    EXPECT_NE(Ini().find("Connection=USB"), std::string::npos) << Ini();
}

TEST_F(ConfigTest, CancelLeavesTheIniAndChoicesAreStoredOnOk)
{
    const std::string alStored = "[Options]\nConfig=C0.M1.T0.B2.N0\nConnection=USB\n";
    WriteIni(alStored);
    {
        ConfigDlg alDialog(nullptr);
        // Chooses M3, so there is a change for Cancel to throw away.
        alDialog.ItemAs<QRadioButton>(1158)->click();
        alDialog.ItemAs<QPushButton>(2)->click();
        EXPECT_EQ(alDialog.result(), QDialog::Rejected);
    }
    // The whole text is compared, so a mere rewrite of the file in another layout would fail as
    // well.
    EXPECT_EQ(Ini(), alStored);

    // A new dialog starts from the untouched file, C0.M1.T0.B2.N0. What is not clicked below must
    // keep those values.
    ConfigDlg alDialog(nullptr);
    alDialog.ItemAs<QRadioButton>(1155)->click();
    // Choosing Bluetooth makes the device list usable at once.
    EXPECT_TRUE(alDialog.Item(1010)->isEnabled());
    // Index 1 of the sorted list is Kivex 0042.
    alDialog.ItemAs<QComboBox>(1010)->setCurrentIndex(1);
    alDialog.ItemAs<QRadioButton>(1158)->click();
    alDialog.ItemAs<QRadioButton>(1151)->click();
    alDialog.ItemAs<QCheckBox>(1161)->click();
    alDialog.ItemAs<QPushButton>(1)->click();
    // C1, M3, B1 and N1 come from the four clicks; T0 is carried over.
    EXPECT_NE(Ini().find("Config=C1.M3.T0.B1.N1"), std::string::npos) << Ini();
    EXPECT_NE(Ini().find("Connection=Kivex 0042"), std::string::npos) << Ini();
}

TEST_F(ConfigTest, BluetoothWithoutADeviceKeepsTheConnection)
{
    // This is the same object the device directory was given, so the dialog built below finds no
    // devices.
    pmDevices->amDevices.clear();
    WriteIni("[Options]\nConfig=C0.M0.T0.B2.N0\nConnection=USB\n");
    ConfigDlg alDialog(nullptr);
    EXPECT_EQ(alDialog.ItemAs<QComboBox>(1010)->count(), 0);
    alDialog.ItemAs<QRadioButton>(1155)->click();
    alDialog.ItemAs<QPushButton>(1)->click();
    // With no device there is no name to store, so the previous connection stays in place.
    EXPECT_NE(Ini().find("Connection=USB"), std::string::npos) << Ini();
}

// OK stores the connection the operator chose. A stored serial port is not
// among the choices: the dialog shows Bluetooth on the first device, and OK
// with nothing changed keeps the port.
TEST_F(ConfigTest, OkStoresTheChosenConnectionAndKeepsAStoredPortLeftAsItWas)
{
    // One row: the connection in the ini, what the operator does, and the connection expected
    // after OK.
    struct Case
    {
        const char* pmStored;
        std::function<void(ConfigDlg&)> pmChoose;
        const char* pmKept;
    };
    const auto Nothing = [](ConfigDlg&) {};
    const auto Usb = [](ConfigDlg& rxDialog) { rxDialog.ItemAs<QRadioButton>(1163)->click(); };
    // Only the list is used, not a radio button; for COM7 the dialog already stands on Bluetooth
    // with index 0.
    const auto SecondDevice = [](ConfigDlg& rxDialog) { rxDialog.ItemAs<QComboBox>(1010)->setCurrentIndex(1); };
    // For COM7 this button is already checked, so the click changes nothing to be seen, yet it
    // counts as a choice: the first device, Kivex 0007, replaces the port.
    const auto Bluetooth = [](ConfigDlg& rxDialog) { rxDialog.ItemAs<QRadioButton>(1155)->click(); };
    const Case clCases[] = {
        {"COM7", Nothing, "COM7"},
        {"COM7", SecondDevice, "Kivex 0042"},
        {"COM7", Bluetooth, "Kivex 0007"},
        {"COM7", Usb, "USB"},
        {"Kivex 0042", Usb, "USB"},
        {"Kivex 0042", Nothing, "Kivex 0042"},
        {"USB", Nothing, "USB"},
    };
    for (const Case& rlCase : clCases)
    {
        // Names the row in a failure message, for instance "COM7 to USB".
        SCOPED_TRACE(rlCase.pmStored + std::string(" to ") + rlCase.pmKept);
        WriteIni(std::string("[Options]\nConfig=C1.M0.T0.B2.N0\nConnection=") + rlCase.pmStored + "\n");
        // Built after the ini is written, because the dialog takes its starting values from that
        // file.
        ConfigDlg alDialog(nullptr);
        rlCase.pmChoose(alDialog);
        alDialog.ItemAs<QPushButton>(1)->click();
        ASSERT_EQ(alDialog.result(), QDialog::Accepted);
        // The line end is part of the search, so a longer name that merely begins with the
        // expected one does not match.
        EXPECT_NE(Ini().find(std::string("Connection=") + rlCase.pmKept + "\n"), std::string::npos) << Ini();
    }
}

// "Bluetooth Help" is offered once Bluetooth is chosen; a click opens the
// help modally over the dialog, and Esc closes it.
TEST_F(ConfigTest, TheHelpButtonOpensTheHelpModallyOnceBluetoothIsChosen)
{
    WriteIni("[Options]\nConfig=C0.M0.T0.B2.N0\nConnection=USB\n");
    ConfigDlg alDialog(nullptr);
    alDialog.show();
    // The simulated mouse clicks below need the window to be really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alDialog));
    QPushButton* plHelp = alDialog.ItemAs<QPushButton>(1139);
    EXPECT_FALSE(plHelp->isEnabled()) << "USB: no help";
    QTest::mouseClick(alDialog.ItemAs<QRadioButton>(1155), Qt::LeftButton);
    ASSERT_TRUE(plHelp->isEnabled());

    // Collected inside the timer and checked after the click has returned, so a failure cannot
    // leave the help open before Esc has been sent.
    struct Seen
    {
        bool amHelp = false, amModal = false, amOverTheDialog = false, amClosed = false;
    } alSeen;
    // Queued before the click, because the click does not return while the modal help is open. The
    // timer then fires inside the help's own event loop.
    QTimer::singleShot(0, [&] {
        auto* plShown = dynamic_cast<BTHelp*>(QApplication::activeModalWidget());
        // If another window or none is modal, the flags stay false and the first expectation after
        // the click reports it.
        if (!plShown)
            return;
        alSeen.amHelp = true;
        alSeen.amModal = plShown->isModal();
        alSeen.amOverTheDialog = plShown->parentWidget() == &alDialog;
        QTest::keyClick(plShown, Qt::Key_Escape);
        // Has to be read here: once the click has returned, the help is gone and the pointer must
        // not be used.
        alSeen.amClosed = !plShown->isVisible();
    });
    QTest::mouseClick(plHelp, Qt::LeftButton);
    EXPECT_TRUE(alSeen.amHelp) << "no help shown while the click ran";
    EXPECT_TRUE(alSeen.amModal);
    EXPECT_TRUE(alSeen.amOverTheDialog);
    EXPECT_TRUE(alSeen.amClosed);
    EXPECT_TRUE(alDialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ConfigTest, TheHelpKeepsAFivePixelMarginAndAMissingDocumentShowsNothing)
{
    BTHelp alHelp(nullptr);
    alHelp.show();
    QWidget* plText = alHelp.Item(1164);
    // Five pixels on each side, hence 10 less in width and in height.
    EXPECT_EQ(plText->geometry(), QRect(5, 5, alHelp.width() - 10, alHelp.height() - 10));
    // Plain text drops the markup, so the headings are found however they are formatted.
    const QString alDocument = dynamic_cast<QTextBrowser*>(plText)->toPlainText();
    EXPECT_TRUE(alDocument.contains(QStringLiteral("Wireless Operation")));
    EXPECT_TRUE(alDocument.contains(QStringLiteral("Pairing Procedure")));
    EXPECT_TRUE(dynamic_cast<QTextBrowser*>(plText)->isReadOnly());

    // A document that cannot be found leaves the text empty; the window itself is still built.
    BTHelp alEmpty(nullptr, QStringLiteral(":/kivex/help/none.html"));
    EXPECT_TRUE(dynamic_cast<QTextBrowser*>(alEmpty.Item(1164))->toPlainText().isEmpty());
}

TEST(RemoteViewTest, EmptyShortOrMalformedPicturesKeepTheLastOne)
{
    EnsureUiApp();
    VirtualScreen alView(nullptr);
    EXPECT_TRUE(alView.Picture().isNull()) << "not connected: no picture";
    // 240 x 320 pixels, the first red (bits 10-14), then the turned picture.
    std::string alAnswer = std::string("240x320", 7) + '\0' + std::string(153600, '\0');
    // The size text takes 7 bytes and its zero byte one more, so the pixels begin at offset 8.
    // Each has two bytes, low byte first: 00 7C is 0x7C00, which sets bits 10 to 14. The whole
    // picture is 240 * 320 * 2 = 153600 bytes.
    alAnswer[8] = char(0x00);
    alAnswer[9] = char(0x7C);
    ASSERT_TRUE(alView.ApplyAnswer(alAnswer));
    ASSERT_EQ(alView.Picture().size(), QSize(320, 240));
    // The turn moves screen pixel (0, 0) to the bottom left of the 320 x 240 picture. The mask
    // drops the alpha byte, which qRgb sets.
    EXPECT_EQ(Rgb(alView.Picture(), 0, 239), qRgb(255, 0, 0) & 0xFFFFFF) << "the top-left pixel turned";
    const QImage alKept = alView.Picture();

    std::string alWrongSize = alAnswer;
    // A readable size that does not fit the data: 320 x 320 would need 204800 bytes, and only
    // 153600 follow.
    alWrongSize.replace(0, 7, "320x320");
    // In turn: nothing, a size without pixels, a picture cut short, a size that is not a number
    // with the data otherwise whole, and the size that does not fit.
    for (const std::string& rlBad : {std::string(), std::string("240x32"), alAnswer.substr(0, 5000),
                                     std::string("abcxdef") + alAnswer.substr(7), alWrongSize})
    {
        EXPECT_FALSE(alView.ApplyAnswer(rlBad)) << rlBad.substr(0, 8);
        // A refused answer must not touch the picture, not even in part.
        EXPECT_EQ(alView.Picture(), alKept);
    }
}

TEST_F(ProgressTest, BoxesAreCaptionedWithTheModelAndOwnedByTheTitledHostWindow)
{
    QWidget alUntitled;
    alUntitled.show();
    EXPECT_EQ(QtDriverUi::FindHostWindow(), nullptr) << "a host window without title owns nothing";
    QWidget alHost;
    alHost.setWindowTitle(QStringLiteral("TintWard"));
    alHost.show();
    EXPECT_EQ(QtDriverUi::FindHostWindow(), &alHost);

    // One row: the box style, the button to press and the Windows answer code expected for it.
    struct Case
    {
        unsigned amStyle;
        QMessageBox::StandardButton amPress;
        int amAnswer;
    };
    for (const Case& rlCase : {Case{MB_YESNO, QMessageBox::Yes, IDYES}, Case{MB_YESNO, QMessageBox::No, IDNO},
                               Case{MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL}, Case{MB_OK, QMessageBox::Ok, IDOK}})
    {
        QString alCaption;
        QWidget* plOwner = nullptr;
        // DriverMessageBox blocks until a button is pressed, so the press is queued first and runs
        // inside the box's event loop.
        QTimer::singleShot(0, [&] {
            for (QWidget* plWindow : QApplication::topLevelWidgets())
                if (auto* plBox = qobject_cast<QMessageBox*>(plWindow); plBox && plBox->isVisible())
                {
                    // Caption and owner are read before the click, because the box closes with it.
                    alCaption = plBox->windowTitle();
                    plOwner = plBox->parentWidget();
                    plBox->button(rlCase.amPress)->click();
                }
        });
        EXPECT_EQ(Kivex::DriverMessageBox("Continue?", rlCase.amStyle), rlCase.amAnswer) << rlCase.amStyle;
        EXPECT_EQ(alCaption, QStringLiteral("Kivex"));
        EXPECT_EQ(plOwner, &alHost);
    }
}

namespace
{
// The driver's modeless boxes now up.
std::vector<QMessageBox*> ModelessBoxes()
{
    // Only visible boxes count, so one that is closed but not yet deleted is already left out.
    std::vector<QMessageBox*> alBoxes;
    for (QWidget* plWindow : QApplication::topLevelWidgets())
        if (auto* plBox = qobject_cast<QMessageBox*>(plWindow); plBox && plBox->isVisible())
            alBoxes.push_back(plBox);
    return alBoxes;
}
} // namespace

TEST(ModelessBoxTest, CancelOnlyUntilTheCallerClosesIt)
{
    // There is no fixture here, so the test installs the UI itself and has to remove it at the
    // end.
    EnsureUiApp();
    auto plUi = boost::make_shared<QtDriverUi>();
    DriverUi::Install(plUi);
    QWidget alHost;
    alHost.setWindowTitle("Host");
    alHost.show();

    Kivex::ShowModelessBox("Measure the paper", MB_OK);
    // The call returns at once; the box stays up.
    ASSERT_TRUE(SpinUntil([] { return ModelessBoxes().size() == 1; }, 5000));
    QMessageBox* plBox = ModelessBoxes().front();
    EXPECT_EQ(plBox->windowTitle(), "Kivex");
    EXPECT_EQ(plBox->text(), "Measure the paper");
    EXPECT_EQ(plBox->parentWidget(), &alHost);
    ASSERT_EQ(plBox->buttons().size(), 1);
    // MB_OK was asked for, yet the only button is Cancel: the caller decides when the box goes,
    // the operator can only break off.
    EXPECT_EQ(plBox->standardButton(plBox->buttons().front()), QMessageBox::Cancel);
    EXPECT_EQ(Kivex::ModelessBoxCancelled(), 0);

    // Closed by the caller: gone, and not cancelled.
    Kivex::CloseModelessBox();
    EXPECT_TRUE(SpinUntil([] { return ModelessBoxes().empty(); }, 5000));
    EXPECT_EQ(Kivex::ModelessBoxCancelled(), 0);

    // Cancel pressed: cancelled, until the next box.
    Kivex::ShowModelessBox("Again", MB_OK);
    ASSERT_TRUE(SpinUntil([] { return ModelessBoxes().size() == 1; }, 5000));
    ModelessBoxes().front()->buttons().front()->click();
    EXPECT_TRUE(SpinUntil([] { return ModelessBoxes().empty(); }, 5000));
    EXPECT_EQ(Kivex::ModelessBoxCancelled(), 1);
    Kivex::CloseModelessBox();
    // Closing after a cancel does not clear it, so the caller may ask in either order.
    EXPECT_EQ(Kivex::ModelessBoxCancelled(), 1);
    Kivex::ShowModelessBox("Third", MB_OK);
    // Asked without waiting, so the old cancel must already be cleared when ShowModelessBox
    // returns.
    EXPECT_EQ(Kivex::ModelessBoxCancelled(), 0);
    Kivex::CloseModelessBox();
    DriverUi::Install({});
}

TEST(ModelessBoxTest, TheHeadlessBoxIsOnlyLogged)
{
    std::vector<std::string> alLines;
    // No UI is installed, so the box takes the logging path and the lines land here.
    DriverUi::SetLogger([&](const std::string& rxLine) { alLines.push_back(rxLine); });
    Kivex::ShowModelessBox("Measure the paper", MB_OK);
    EXPECT_EQ(Kivex::ModelessBoxCancelled(), 0);
    Kivex::CloseModelessBox();
    // The logger refers to the local list and must be removed before that list goes out of scope.
    DriverUi::SetLogger({});
    // Exactly one line, caption and text: neither the question nor the closing adds another.
    EXPECT_EQ(alLines, (std::vector<std::string>{"Kivex: Measure the paper"}));
}

TEST(TranslateTabTest, ATabWidgetTakesTheText)
{
    EnsureUiApp();
    QTabWidget alTabs;
    alTabs.addTab(new QWidget, "One");
    alTabs.addTab(new QWidget, "Two");
    TabWidgetSheet alSheet(alTabs);
    // Tabs count from 0, so 1 is the second; the answer 1 means the text was set.
    EXPECT_EQ(alSheet.SetTabText(1, "Zwei"), 1);
    EXPECT_EQ(alTabs.tabText(1), "Zwei");
    // One past the last tab: refused with 0.
    EXPECT_EQ(alSheet.SetTabText(2, "Drei"), 0);
    EXPECT_EQ(alTabs.tabText(0), "One");
}
