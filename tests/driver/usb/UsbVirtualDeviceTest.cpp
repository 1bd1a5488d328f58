// Runs under umockdev-wrapper: the real libusb back end on a virtual device.

#include "driver/DriverLog.h"
#include "driver/USBW.h"
#include "tests/driver/usb/VirtualUsbDevice.h"
#include "tests/platform/util/TempDir.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

namespace
{
// Drives USBW through libusb against a virtual device whose replies come from SimEngine, and
// checks results, error codes, texts and the log. Each test first builds a VirtualUsbDevice on the
// fixture's engine, then opens a USBW on it, so the USBW is destroyed first. The fixture sends the
// driver log to a file in its own directory, where Log() reads it back.
class VirtualUsbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // umockdev-wrapper puts its library in LD_PRELOAD; without it, libusb would not see the
        // virtual device.
        const char* plPreload = std::getenv("LD_PRELOAD");
        if (!plPreload || !std::strstr(plPreload, "umockdev-preload"))
            GTEST_SKIP() << "needs umockdev-wrapper";
        Kivex::ConfigureDriverLog({amDir / "durovazu.log", false, false, 64000});
    }
    void TearDown() override { Kivex::ConfigureDriverLog({}); }
    std::string Log() const { return TempDir::ReadFile(amDir / "durovazu.log"); }

    TempDir amDir;
    SimEngine amSim;
};
} // namespace

TEST_F(VirtualUsbTest, CommandsReachTheSimulator)
{
    VirtualUsbDevice alDevice(amSim);
    USBW alUsb;
    ASSERT_EQ(alUsb.OpenPort("3040"), 1) << alUsb.GetErrorString();
    EXPECT_EQ(alDevice.Claims(), 1u);
    amSim.SetBusy("MEAS", 10, 3000, 1);
    std::string alReply;
    ASSERT_EQ(alUsb.Transact("MEAS", alReply, 2000, 0), 1) << alUsb.GetErrorString();
    EXPECT_EQ(alReply, "MEAS 0x00");
    // The command goes out once and is then polled until the final reply, which is all the caller
    // gets.
    std::vector<std::string> alExpected = {"MEAS", "MEAS done?", "MEAS done?"};
    EXPECT_EQ(amSim.CommandLog(), alExpected);
    alUsb.ClosePort();
}

TEST_F(VirtualUsbTest, PortTexts)
{
    VirtualUsbDevice alDevice(amSim);
    struct Case
    {
        const char* amText;
        int amResult;
    } clCases[] = {{"3040", 1}, {"f055:3040", 1}, {"abc:3040", 0}, {"3041", 0}, {"", 0}};
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amText);
        // The device serves all the cases, so its claim count is noted before each one.
        unsigned alClaims = alDevice.Claims();
        USBW alUsb;
        EXPECT_EQ(alUsb.OpenPort(rlCase.amText), rlCase.amResult);
        if (!rlCase.amResult)
        {
            EXPECT_EQ(alUsb.GetErrorCode(), -4);
            EXPECT_EQ(alUsb.GetErrorString(), "USB Device not found");
            EXPECT_EQ(alDevice.Claims(), alClaims) << "device untouched";
        }
    }
}

TEST_F(VirtualUsbTest, MissingInterfaceIsNotFound)
{
    VirtualUsbDevice alDevice(amSim, false);
    USBW alUsb;
    EXPECT_EQ(alUsb.OpenPort("3040"), 0);
    EXPECT_EQ(alUsb.GetErrorCode(), -4);
    EXPECT_EQ(alUsb.GetErrorString(), "USB Device not found");
    EXPECT_FALSE(alUsb.IsConnected());
}

TEST_F(VirtualUsbTest, PendingDataIsLoggedAndDropped)
{
    VirtualUsbDevice alDevice(amSim);
    // Queued before the port is opened, because opening reads and drops what is pending. The
    // logged length 0x0D is 13, the characters of "MEAS 0x00 old".
    alDevice.Pending(SimFrame::Encode("MEAS 0x00 old"));
    USBW alUsb;
    ASSERT_EQ(alUsb.OpenPort("3040"), 1) << alUsb.GetErrorString();
    EXPECT_NE(Log().find("RECV:Ignore pending data - "), std::string::npos) << Log();
    EXPECT_NE(Log().find("Ignore pending data - ~\\x00\\x00\\x00\\x0DMEAS 0x00 old\\x7F"), std::string::npos);
    std::string alReply;
    // An old reply still queued would be read here in place of this one.
    ASSERT_EQ(alUsb.Transact("version", alReply, 1000, 0), 1) << alUsb.GetErrorString();
    EXPECT_EQ(alReply, "version 0x00");
}

TEST_F(VirtualUsbTest, StalledReplyTimesOut)
{
    VirtualUsbDevice alDevice(amSim);
    USBW alUsb;
    ASSERT_EQ(alUsb.OpenPort("3040"), 1) << alUsb.GetErrorString();
    // The dropped reply leaves the read waiting, so the 300 ms limit has to end it.
    amSim.AddFault({SimEngine::Fault::DROP});
    std::string alReply;
    EXPECT_EQ(alUsb.Transact("MEAS", alReply, 300, 0), 0);
    EXPECT_EQ(alUsb.GetErrorCode(), -7);
    EXPECT_EQ(alUsb.GetErrorString(), "LIBUSB_ERROR_TIMEOUT");
}
