/*
 * Checks the driver's USB class against the simulated device: how port texts become vendor and
 * product ids, what opening demands of the device, and which error code and text each failure
 * leaves behind. The fixture passes the backend to USBW and keeps a plain pointer to it, through
 * which tests change the device's state, while faults and busy answers are set on the engine. The
 * last test builds USBW without that backend.
 */
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/USBW.h"
#include "tests/platform/util/TempDir.h"
#include "tests/driver/SimUsbBackend.h"
#include "tools/kivex-sim/SimFrame.h"

#include <gtest/gtest.h>

namespace
{
class UsbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto plBackend = std::make_unique<SimUsbBackend>(amSim);
        // Taken before the move, which leaves plBackend empty. USBW owns the backend, so the
        // pointer is valid only as long as pmUsb holds it.
        pmBackend = plBackend.get();
        pmUsb = std::make_unique<USBW>(std::move(plBackend));
        Kivex::ConfigureDriverLog({amDir / "durovazu.log", false, false, 64000});
    }
    void TearDown() override
    {
        // The log and settings paths are set through free functions and would outlast the fixture.
        // TearDown also runs after a failed assertion, and before amDir is destroyed.
        Kivex::ConfigureDriverLog({});
        Kivex::SetDriverSettingsPath("");
    }
    std::string Log() const { return TempDir::ReadFile(amDir / "durovazu.log"); }

    TempDir amDir;
    // Must stay ahead of pmUsb: members are destroyed in reverse order, and the backend inside
    // pmUsb holds a reference to this engine.
    SimEngine amSim;
    SimUsbBackend* pmBackend = nullptr;
    std::unique_ptr<USBW> pmUsb;
};
} // namespace

TEST_F(UsbTest, PortTexts)
{
    TempDir::WriteFile(amDir / "Kivex.ini", "[Options]\nUsbVendorId=1a2B\n");
    struct Case
    {
        const char* amText;
        bool amWithSettings;
        int amResult;
        // The ids the driver asked for, found or not. With the settings in force "3040" asks for
        // 1A2B:3040, which the simulated F055 device refuses, while a vendor in the text wins over
        // the settings. An empty list means that the text was rejected before the backend was
        // called.
        std::vector<std::pair<uint16_t, uint16_t>> amOpened;
    } clCases[] = {
        {"3040", false, 1, {{0xF055, 0x3040}}},
        {"3040", true, 0, {{0x1A2B, 0x3040}}},
        {"F055:3040", true, 1, {{0xF055, 0x3040}}},
        {"abc:3040", false, 0, {{0x0ABC, 0x3040}}},
        {"", false, 0, {}},
        {"xyz", false, 0, {}},
        {"12345", false, 0, {}},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amText);
        Kivex::SetDriverSettingsPath(rlCase.amWithSettings ? amDir / "Kivex.ini" : "");
        // The backend keeps adding to this list, so each case starts it afresh.
        pmBackend->amOpened.clear();
        EXPECT_EQ(pmUsb->OpenPort(rlCase.amText), rlCase.amResult);
        EXPECT_EQ(pmBackend->amOpened, rlCase.amOpened);
        if (!rlCase.amResult)
        {
            // -4 is LIBUSB_ERROR_NO_DEVICE, here with the driver's own text. A device lost during
            // an exchange gives the same code with libusb's name as its text.
            EXPECT_EQ(pmUsb->GetErrorCode(), -4);
            EXPECT_EQ(pmUsb->GetErrorString(), "USB Device not found");
            EXPECT_FALSE(pmUsb->IsConnected());
        }
        pmUsb->ClosePort();
    }
}

TEST_F(UsbTest, OpenSetsConfigurationAndNeedsTheInterface)
{
    // Differs from the 1 that the driver wants, so opening has to change it.
    pmBackend->amConfiguration = 2;
    ASSERT_EQ(pmUsb->OpenPort("3040"), 1);
    EXPECT_EQ(pmBackend->amConfiguration, 1);
    pmUsb->ClosePort();

    pmBackend->amHasInterface = false;
    EXPECT_EQ(pmUsb->OpenPort("3040"), 0);
    EXPECT_EQ(pmUsb->GetErrorCode(), -4);
    EXPECT_EQ(pmUsb->GetErrorString(), "USB Device not found");
    // The backend's Open had succeeded, so this shows that the driver closed it again after the
    // interface was refused.
    EXPECT_FALSE(pmBackend->amIsOpen);
    EXPECT_FALSE(pmUsb->IsConnected());

    // A configuration that cannot be set keeps libusb's code and name, a
    // missing one included: only the interface's absence means no device.
    pmBackend->amHasInterface = true;
    pmBackend->amConfiguration = 2;
    // The backend reports a missing interface with LIBUSB_ERROR_NOT_FOUND as well, so the first
    // value proves that the driver goes by the step that failed and not by the code. The
    // configuration stays 2 after each refusal, so both rounds try to set it.
    for (int alError : {LIBUSB_ERROR_NOT_FOUND, LIBUSB_ERROR_BUSY})
    {
        SCOPED_TRACE(alError);
        pmBackend->amSetConfigurationError = alError;
        EXPECT_EQ(pmUsb->OpenPort("3040"), 0);
        EXPECT_EQ(pmUsb->GetErrorCode(), alError);
        EXPECT_EQ(pmUsb->GetErrorString(), libusb_error_name(alError));
        EXPECT_FALSE(pmBackend->amIsOpen);
        EXPECT_FALSE(pmUsb->IsConnected());
    }
}

TEST_F(UsbTest, PendingBytesAreLoggedAndIgnored)
{
    // A complete, valid frame: if opening left it in the queue, it would be taken for the reply to
    // "version".
    pmBackend->Pending(SimFrame::Encode("MEAS 0x00"));
    ASSERT_EQ(pmUsb->OpenPort("3040"), 1);
    // Checked before any command is sent, so the reading must have happened while opening.
    EXPECT_NE(Log().find("RECV:Ignore pending data - "), std::string::npos) << Log();
    std::string alReply;
    ASSERT_EQ(pmUsb->Transact("version", alReply, 1000, 0), 1);
    EXPECT_EQ(alReply, "version 0x00");
}

TEST_F(UsbTest, ExchangeFailures)
{
    struct Case
    {
        const char* amName;
        SimEngine::FaultRule amFault;
        int amCode;
        const char* amText;
    } clCases[] = {
        {"stalled reply", {SimEngine::Fault::SLOW, 5000}, LIBUSB_ERROR_TIMEOUT, "LIBUSB_ERROR_TIMEOUT"},
        {"no reply", {SimEngine::Fault::DROP}, LIBUSB_ERROR_TIMEOUT, "LIBUSB_ERROR_TIMEOUT"},
        {"3 bytes", {SimEngine::Fault::SHORT, 3}, 20486, "Receive: Invalid packet length"},
        {"extra byte", {SimEngine::Fault::EXTRA_BYTES, 1}, 20487, "Receive: Invalid BCP"},
        {"bad start", {SimEngine::Fault::BAD_START}, 20487, "Receive: Invalid BCP"},
        {"device gone", {SimEngine::Fault::CUT}, LIBUSB_ERROR_NO_DEVICE, "LIBUSB_ERROR_NO_DEVICE"},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        // A cut lasts until it is cleared here; otherwise a case placed after "device gone" would
        // fail for the wrong reason.
        pmBackend->amCut = false;
        ASSERT_EQ(pmUsb->OpenPort("3040"), 1);
        // The stalled reply is due after 5000 against the 1000 passed to Transact, so the backend
        // reports a timeout at once and discards it.
        amSim.AddFault(rlCase.amFault);
        std::string alReply;
        EXPECT_EQ(pmUsb->Transact("MEAS", alReply, 1000, 0), 0);
        EXPECT_EQ(pmUsb->GetErrorCode(), rlCase.amCode);
        EXPECT_EQ(pmUsb->GetErrorString(), rlCase.amText);
        pmUsb->ClosePort();
    }
}

TEST_F(UsbTest, BusyCommandAndDiagnostics)
{
    amSim.SetBusy("MEAS", 10, 3000, 2);
    ASSERT_EQ(pmUsb->OpenPort("3040"), 1);
    std::string alReply;
    ASSERT_EQ(pmUsb->Transact("MEAS", alReply, 4000, 0), 1);
    EXPECT_EQ(alReply, "MEAS 0x00");
    EXPECT_EQ(Kivex::Diagnostics::LastReceived(), "MEAS 0x00");
    // Transact sends the "done?" questions itself and hands the caller just the final reply. The
    // exact list also shows that opening the port sends no command.
    std::vector<std::string> alExpected = {"MEAS", "MEAS done?", "MEAS done?", "MEAS done?"};
    EXPECT_EQ(amSim.CommandLog(), alExpected);
}

TEST_F(UsbTest, ClosedPortFails)
{
    std::string alReply;
    // Sending and receiving on a closed port have codes and texts of their own, down to the
    // spelling of "NOT" and "Not".
    EXPECT_EQ(pmUsb->Send("x", 1), 0);
    EXPECT_EQ(pmUsb->GetErrorCode(), 20481);
    EXPECT_EQ(pmUsb->GetErrorString(), "Send: NOT Connected");
    EXPECT_EQ(pmUsb->Receive(alReply, 10), 0);
    EXPECT_EQ(pmUsb->GetErrorCode(), 20484);
    EXPECT_EQ(pmUsb->GetErrorString(), "Receive: Not Connected");
}

TEST(LibusbTest, NoSuchDeviceIsNotFound)
{
    USBW alUsb;
    // Holds only while no attached device has these ids.
    EXPECT_EQ(alUsb.OpenPort("ffff:fffe"), 0);
    EXPECT_EQ(alUsb.GetErrorCode(), -4);
    EXPECT_EQ(alUsb.GetErrorString(), "USB Device not found");
}
