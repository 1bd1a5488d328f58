// The driver's windows as a Qt host sees them: the built libkivex.so on an
// in-process kivex-sim, its dialogs found among the host's top-level windows.

#include "UiTestApp.h"

#include "driver/SkinLibrary.h"
#include "tests/driver/KivexFixture.h"
#include "tests/driver/LibraryText.h"
#include "tests/support/TestPaths.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace
{
QDialog* VisibleDialog(const QString& rxTitle)
{
    for (QWidget* plWindow : QApplication::topLevelWidgets())
        if (auto* plDialog = qobject_cast<QDialog*>(plWindow);
            plDialog && plDialog->isVisible() && plDialog->windowTitle() == rxTitle)
            return plDialog;
    return nullptr;
}

QAbstractButton* Button(QWidget& rxDialog, const QString& rxText)
{
    // Searches all levels below the dialog for the exact text and gives null when nothing matches,
    // so callers that are unsure check the result first.
    for (QAbstractButton* plButton : rxDialog.findChildren<QAbstractButton*>())
        if (plButton->text() == rxText)
            return plButton;
    return nullptr;
}

void Click(QWidget& rxWidget, const QPoint& rxPoint)
{
    // Only a press is sent, without a release. sendEvent returns after the widget has handled it,
    // so the commands caused by the click can be counted right afterwards.
    QMouseEvent alPress(QEvent::MouseButtonPress, QPointF(rxPoint), rxWidget.mapToGlobal(QPointF(rxPoint)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&rxWidget, &alPress);
}

// The simulator's screen pixel as the view shows it: red and blue swapped, 8 bits each.
QRgb Shown(int axX, int axY)
{
    const uint16_t alPixel = SimInstrument::ScreenPixel(axX, axY);
    // Widens 5 bits to 8 by repeating the top bits at the bottom, so that full stays full: 31
    // gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    const auto Eight = [](int axFive) { return axFive << 3 | axFive >> 2; };
    return qRgb(Eight(alPixel & 31), Eight(alPixel >> 5 & 31), Eight(alPixel >> 10 & 31));
}

} // namespace

class KivexHostWindows : public KivexFixture
{
protected:
    void SetUp() override
    {
        // The application object must exist before the driver is loaded, as it would in a real Qt
        // host.
        EnsureUiApp();
        KivexFixture::SetUp();
    }
};

TEST_F(KivexHostWindows, TheRemoteViewShowsTheTurnedScreenAndSendsTouchesAndFlicks)
{
    amInstrument.SetScreen(240, 320);
    LoadAndConnect();
    // A failed ASSERT inside the lambda leaves only the lambda, so this flag shows whether the
    // checks ran to their end.
    bool alChecked = false;
    // Queued first, because SendCommand does not return until the view is closed.
    QTimer::singleShot(0, [&] {
        QDialog* plView = nullptr;
        ASSERT_TRUE(SpinUntil([&] { return (plView = VisibleDialog(QStringLiteral("Remote Control"))) != nullptr; }, 3000));
        QLabel* plPicture = nullptr;
        ASSERT_TRUE(SpinUntil(
            [&] {
                // The dialog can be visible before its picture has arrived, so this waits for a
                // label that really has a pixmap.
                for (QLabel* plLabel : plView->findChildren<QLabel*>())
                    if (!plLabel->pixmap().isNull())
                        plPicture = plLabel;
                return plPicture != nullptr;
            },
            3000));
        // In this format the alpha byte reads as full, as qRgb sets it, so whole pixel values can
        // be compared.
        const QImage alImage = plPicture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(alImage.size(), QSize(320, 240));
        EXPECT_EQ(plPicture->size(), QSize(320, 240));
        // Counted rather than checked one by one, so a wrong turn gives one failure and not up to
        // 76800. View pixel (x, y) comes from screen pixel (239 - y, x); the view's bottom left is
        // the screen's (0, 0).
        int alWrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 320; ++x)
                alWrong += alImage.pixel(x, y) != Shown(239 - y, x);
        EXPECT_EQ(alWrong, 0) << "the screen turned by 270 degrees";
        // Opening the view fetches one picture; every touch or flick sent below adds one more.
        EXPECT_EQ(Count("screen capture"), 1);

        // The presses go to the dialog, not to the label, so picture coordinates must be shifted
        // by the label's place in it.
        const QPoint alOrigin = plPicture->mapTo(plView, QPoint(0, 0));
        QElapsedTimer alTimer;
        alTimer.start();
        Click(*plView, alOrigin);
        // The press is held up for at least 250 ms before control comes back.
        EXPECT_GE(alTimer.elapsed(), 250);
        EXPECT_EQ(Count("Screen Touch Click 0 0"), 1);
        EXPECT_EQ(Count("screen capture"), 2);
        Click(*plView, alOrigin + QPoint(319, 239));
        // The touch is sent in the coordinates of the turned view: 319 would lie beyond the 240
        // pixel width of the screen itself.
        EXPECT_EQ(Count("Screen Touch Click 319 239"), 1);
        EXPECT_EQ(Count("screen capture"), 3);
        // One point to the right of the picture, and below one just left of it.
        Click(*plView, alOrigin + QPoint(325, 10));
        Click(*plView, alOrigin + QPoint(-1, 10));
        EXPECT_EQ(Count("screen capture"), 3) << "clicks outside send nothing";

        // Button text and the command it must send; the position is the same for all four
        // directions.
        const std::pair<const char*, const char*> alFlicks[] = {{"<<", "Screen Touch FlickLeft 150 150"},
                                                                {"/\\", "Screen Touch FlickUp 150 150"},
                                                                {"\\/", "Screen Touch FlickDown 150 150"},
                                                                {">>", "Screen Touch FlickRight 150 150"}};
        int alCaptures = 3;
        for (const auto& [plText, plCommand] : alFlicks)
        {
            QAbstractButton* plButton = Button(*plView, QString::fromLatin1(plText));
            ASSERT_TRUE(plButton) << plText;
            plButton->click();
            EXPECT_EQ(Count(plCommand), 1) << plCommand;
            // The running count goes up by one per button, so both a missing and a doubled capture
            // are caught.
            EXPECT_EQ(Count("screen capture"), ++alCaptures) << plCommand;
        }
        alChecked = true;
        // Ends the view's event loop, which lets SendCommand return.
        plView->reject();
    });
    const std::string alReply = Fn<const char*(const char*, int)>("SendCommand")("remotecontrol", 3000);
    // A single space marks success; a failed "remotecontrol" gives an empty text.
    EXPECT_EQ(alReply, " ");
    EXPECT_TRUE(alChecked);
    int alClicks = 0;
    // Counts clicks at any position, so one sent with unexpected coordinates would show up as
    // well.
    for (const std::string& rlLine : amEngine.CommandLog())
        alClicks += rlLine.rfind("Screen Touch Click", 0) == 0;
    EXPECT_EQ(alClicks, 2);
}

// Without an instrument "remotecontrol" fails: an empty text, no view and
// nothing sent, before the first connect and after a disconnect.
TEST_F(KivexHostWindows, RemoteControlWhileDisconnectedFailsWithoutAView)
{
    ASSERT_TRUE(Load()) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    // The order matters: once connected, the driver can no longer be tested as never connected.
    for (const bool alConnectedBefore : {false, true})
    {
        SCOPED_TRACE(alConnectedBefore ? "after a disconnect" : "never connected");
        if (alConnectedBefore)
        {
            ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
            Call("Disconnect");
            ASSERT_EQ(Call("IsConnected"), 0);
        }
        // Drops what Connect and Disconnect sent, so the log afterwards holds only what
        // "remotecontrol" causes.
        amEngine.ClearLog();
        bool alViewShown = false;
        QTimer::singleShot(0, [&] {
            if (QDialog* plView = VisibleDialog(QStringLiteral("Remote Control")))
            {
                alViewShown = true;
                // A view that comes up against expectation is closed, so the call returns and the
                // test can report it.
                plView->reject();
            }
        });
        EXPECT_EQ(std::string(Fn<const char*(const char*, int)>("SendCommand")("remotecontrol", 3000)), "");
        // The failing call need not run an event loop, so the timer may still be waiting. It is
        // run here while the variables it refers to still exist.
        QCoreApplication::processEvents();
        EXPECT_FALSE(alViewShown);
        EXPECT_TRUE(amEngine.CommandLog().empty());
    }
}

TEST_F(KivexHostWindows, CancelOfATransferOnAnotherThreadEndsItWithUserAbort)
{
    // The skinning library beside the driver runs when the dialog comes up.
    std::filesystem::create_directories(amDir / "driver");
    std::filesystem::copy_file(TestPaths::Of("durovazu"), amDir / "driver/libdurovazu.so");
    ::chmod((amDir / "driver").c_str(), 0755);
    ::unsetenv("KIVEX_TEST_SKIN_RAN");
    LoadAndConnect();
    const std::string alLibrary = amDir / "big.qjf";
    // With 200 jobs the transfer lasts long enough for the Cancel click to arrive in the middle.
    TempDir::WriteFile(alLibrary, Library(200));
    ASSERT_EQ(Fn<int(const char*)>("AddJob")(alLibrary.c_str()), 1) << Text("GetLastErrorString");

    std::atomic<bool> alDone{false};
    int alResult = -1, alCode = -1;
    std::thread alHost([&] {
        // The error code is fetched on the same thread right after the call, and alDone is set
        // last, so the main thread reads both values only when they are complete.
        alResult = Call("TransmitJobs");
        alCode = Call("GetLastErrorCode");
        alDone = true;
    });
    QDialog* plDialog = nullptr;
    // Waiting with events running is what lets the dialog appear, since the transfer runs on the
    // other thread.
    ASSERT_TRUE(SpinUntil([&] { return (plDialog = VisibleDialog(QStringLiteral("Kivex"))) != nullptr; }, 5000));
    EXPECT_STREQ(::getenv("KIVEX_TEST_SKIN_RAN"), "1");
    ASSERT_TRUE(Button(*plDialog, QStringLiteral("Cancel")));
    Button(*plDialog, QStringLiteral("Cancel"))->click();
    // The worker may need the GUI thread until its call ends, so events keep running until it
    // reports done; only then is join called.
    ASSERT_TRUE(SpinUntil([&] { return alDone.load(); }, 20000));
    alHost.join();
    EXPECT_EQ(alResult, 0);
    EXPECT_EQ(alCode, 20508);
    EXPECT_EQ(Text("GetLastErrorString"), "User aborted the operation");
    // The job numbered 199 was never stored, so the transfer really stopped early.
    EXPECT_EQ(Count("Standard Store 199"), 0);
    EXPECT_FALSE(VisibleDialog(QStringLiteral("Kivex"))) << "closed at the end";
}

TEST_F(KivexHostWindows, ConfigureShowsTheDialogAndWithTheSkinOffNoSkinLibraryRuns)
{
    std::filesystem::create_directories(amDir / "driver");
    std::filesystem::copy_file(TestPaths::Of("durovazu"), amDir / "driver/libdurovazu.so");
    ::chmod((amDir / "driver").c_str(), 0755);
    ::unsetenv("KIVEX_TEST_SKIN_RAN");
    LoadAndConnect();
    // The answer matches the state just set: 0 for off here, 1 for on below.
    EXPECT_EQ(Fn<int(int)>("EnableSkin")(0), 0);
    const std::string alLibrary = amDir / "one.qjf";
    TempDir::WriteFile(alLibrary, Library(1));
    ASSERT_EQ(Fn<int(const char*)>("AddJob")(alLibrary.c_str()), 1) << Text("GetLastErrorString");
    // In the cancel test a transfer with the skin on leaves the mark; this one must run through
    // without it.
    EXPECT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(::getenv("KIVEX_TEST_SKIN_RAN"), nullptr);
    EXPECT_EQ(Fn<int(int)>("EnableSkin")(1), 1);

    bool alShown = false;
    QTimer::singleShot(0, [&] {
        QDialog* plDialog = nullptr;
        ASSERT_TRUE(SpinUntil([&] { return (plDialog = VisibleDialog(QStringLiteral("Configuration"))) != nullptr; }, 3000));
        alShown = true;
        // A change made in the dialog, to be found in the ini after OK.
        Button(*plDialog, QStringLiteral("M3 (Polarized)"))->click();
        Button(*plDialog, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(Call("Configure"), 1) << Text("GetLastErrorString");
    EXPECT_TRUE(alShown);
    EXPECT_NE(DriverIni().find("M3"), std::string::npos) << DriverIni();

    // Second round, ended with Cancel: the call gives 0 with the same error code as a cancelled
    // transfer.
    QTimer::singleShot(0, [&] {
        QDialog* plDialog = nullptr;
        ASSERT_TRUE(SpinUntil([&] { return (plDialog = VisibleDialog(QStringLiteral("Configuration"))) != nullptr; }, 3000));
        Button(*plDialog, QStringLiteral("Cancel"))->click();
    });
    // Taken after the first round, so it already contains M3, and the cancelled dialog must leave
    // exactly this text.
    const std::string alBefore = DriverIni();
    EXPECT_EQ(Call("Configure"), 0);
    EXPECT_EQ(Call("GetLastErrorCode"), 20508);
    EXPECT_EQ(DriverIni(), alBefore);
}

// The skin is switched on also when the driver
// file does not keep its model name.
TEST_F(KivexHostWindows, UnderAnotherNameTheSkinIsSwitchedOnAsWell)
{
    std::filesystem::create_directories(amDir / "driver");
    std::filesystem::copy_file(TestPaths::Of("durovazu"), amDir / "driver/libdurovazu.so");
    ::chmod((amDir / "driver").c_str(), 0755);
    ::unsetenv("KIVEX_TEST_SKIN_RAN");
    // The same driver under another file name; the skin library beside it keeps its own.
    ASSERT_TRUE(Load("libother.so")) << ::dlerror();
    ASSERT_EQ(Fn<int(const char*)>("SetConfiguration")("STOP_POLL"), 1);
    ASSERT_EQ(Call("Connect"), 1) << Text("GetLastErrorString");
    EXPECT_EQ(Text("GetMeasAttributes"), "") << "the model check still fails";
    const std::string alLibrary = amDir / "one.qjf";
    TempDir::WriteFile(alLibrary, Library(1));
    ASSERT_EQ(Fn<int(const char*)>("AddJob")(alLibrary.c_str()), 1) << Text("GetLastErrorString");
    // The transfer brings up the progress dialog, and with it the skin.
    EXPECT_EQ(Call("TransmitJobs"), 1) << Text("GetLastErrorString");
    EXPECT_STREQ(::getenv("KIVEX_TEST_SKIN_RAN"), "1");
}

TEST(SkinLibraryTest, OnlyAFileAndFolderNobodyElseMayWriteAreTrusted)
{
    TempDir alDir;
    const std::string alFolder = alDir / "driver";
    const std::string alFile = alFolder + "/libdurovazu.so";
    std::filesystem::create_directories(alFolder);
    TempDir::WriteFile(alFile, "x");
    // One row: the modes of folder and file, the expected verdict and a part of the reason given.
    struct Case
    {
        mode_t amFolderMode, amFileMode;
        bool amTrusted;
        const char* amReason;
    };
    // Write permission for the group alone (0664) already counts as writable by others. In the
    // last row the file itself is in order and only its folder is refused.
    for (const Case& rlCase : {Case{0755, 0644, true, ""}, Case{0755, 0666, false, "writable by others"},
                               Case{0755, 0664, false, "writable by others"},
                               Case{0777, 0644, false, "Its folder writable by others"}})
    {
        ::chmod(alFolder.c_str(), rlCase.amFolderMode);
        ::chmod(alFile.c_str(), rlCase.amFileMode);
        // New for each row, so a reason left over from the row before cannot satisfy the search.
        std::string alReason;
        EXPECT_EQ(Kivex::SkinLibraryTrusted(alFile, alReason), rlCase.amTrusted) << std::oct << rlCase.amFileMode;
        EXPECT_NE(alReason.find(rlCase.amReason), std::string::npos) << alReason;
    }
    ::chmod(alFolder.c_str(), 0755);
    std::string alReason;
    // The folder mode was just put back to 0755, so the refusal comes from the absent file and not
    // from the folder.
    EXPECT_FALSE(Kivex::SkinLibraryTrusted(alFolder + "/none.so", alReason));
    EXPECT_NE(alReason.find("missing"), std::string::npos);
}
