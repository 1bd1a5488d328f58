/*
 * Runs CBluetooth's serial side over pseudo-terminals. PortIs writes a settings file that maps
 * COM7 to a device path, and it must come before OpenPort, which finds the device through it. The
 * far end is either RawPty, where the test reads and writes the bytes itself, or a SimPty whose
 * SimEngine answers commands and injects faults. A frame on the line is 0x7E, a length of four
 * bytes with the high byte first, the payload and 0x7F; opening the port also sends one "*", which
 * the raw tests have to count or read away.
 */
#include "driver/CBluetooth.h"
#include "driver/DriverSettings.h"
#include "tests/platform/util/TempDir.h"
#include "tests/platform/util/WaitFor.h"
#include "tests/driver/FdCount.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimLink.h"

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace std::chrono;

// A driver settings file naming COM7's device.
class SerialTest : public ::testing::Test
{
protected:
    void PortIs(const std::string& rxPath)
    {
        TempDir::WriteFile(amDir / "Kivex.ini", "[Ports]\nCOM7=" + rxPath + "\n");
        Kivex::SetDriverSettingsPath(amDir / "Kivex.ini");
    }
    // Runs while amDir still exists, so the settings path is changed before the file it names is
    // deleted with the directory.
    void TearDown() override { Kivex::SetDriverSettingsPath(""); }

    TempDir amDir;
};

// The master side of a pseudo-terminal, read and written by the test.
struct RawPty
{
    // The slave end is kept open as well as the master. Without it the driver's ClosePort would
    // close the last slave, and reads on the master would then fail until the next open.
    RawPty()
    {
        char alName[256];
        ::openpty(&amMaster, &amSlave, alName, nullptr, nullptr);
        amPath = alName;
    }
    ~RawPty()
    {
        ::close(amMaster);
        ::close(amSlave);
    }
    // What the master reads in axMs.
    std::string ReadFor(int axMs) { return Read(SIZE_MAX, milliseconds(axMs)); }
    // What it reads until it holds axCount bytes, or all by the deadline.
    std::string ReadCount(std::size_t axCount) { return Read(axCount, seconds(20)); }
    // axCount says when to stop, not where to cut: a read takes up to 4096 bytes, so more than
    // axCount may come back. With SIZE_MAX only the time ends the loop.
    std::string Read(std::size_t axCount, milliseconds axFor)
    {
        std::string alBytes;
        auto alEnd = steady_clock::now() + axFor;
        while (alBytes.size() < axCount && steady_clock::now() < alEnd)
        {
            pollfd alPoll{amMaster, POLLIN, 0};
            // Waiting 20 ms at a time lets the loop look at its deadline again even when nothing
            // arrives.
            if (::poll(&alPoll, 1, 20) > 0)
            {
                char alBuffer[4096];
                ssize_t alRead = ::read(amMaster, alBuffer, sizeof alBuffer);
                if (alRead > 0)
                    alBytes.append(alBuffer, std::size_t(alRead));
            }
        }
        return alBytes;
    }
    int amMaster = -1, amSlave = -1;
    std::string amPath;
};
} // namespace

// A frame sent right before the port closes (a reset, say) goes out whole
// though nobody read it before the port opens again: the open drops only
// what came in.
TEST_F(SerialTest, WhatWasSentBeforeAReopenStillGoesOut)
{
    RawPty alPty;
    PortIs(alPty.amPath);
    CBluetooth alPort;
    ASSERT_EQ(alPort.OpenPort("COM7"), 1) << alPort.GetErrorString();
    // More than the reader's side of a pseudo-terminal holds at once.
    const std::string alPayload(6000, 'r');
    ASSERT_EQ(alPort.SendPacket(alPayload.data(), int(alPayload.size())), 1);
    alPort.ClosePort();
    const std::string alStale = "\x7E\0\0\0\x01Z\x7F";
    ASSERT_EQ(::write(alPty.amMaster, alStale.data(), alStale.size()), ssize_t(alStale.size()));
    ASSERT_EQ(alPort.OpenPort("COM7"), 1) << alPort.GetErrorString();
    // 6000 is 0x1770, so the header is 7E 00 00 17 70 and the whole frame has 5 + 6000 + 1 = 6006
    // bytes. The first part needs its length of 3 spelled out because it holds NULs.
    const std::string alFrame = std::string("\x7E\0\0", 3) + char(6000 >> 8) + char(6000 & 0xFF) + alPayload + "\x7F";
    // The two extra bytes are the "*" of each open, one before the frame and one after it: 6008 in
    // all.
    const std::string alRead = alPty.ReadCount(alFrame.size() + 2);
    EXPECT_EQ(alRead.size(), alFrame.size() + 2);
    // Compared inside EXPECT_TRUE, so a failure prints the size and not thousands of bytes.
    EXPECT_TRUE(alRead == "*" + alFrame + "*") << alRead.size();
    // What the instrument had sent before is not taken for a reply.
    std::string alReply;
    EXPECT_EQ(alPort.Receive(alReply, 100), 0);
    alPort.ClosePort();
}

TEST_F(SerialTest, BytesPassRawBothWays)
{
    RawPty alPty;
    PortIs(alPty.amPath);
    CBluetooth alPort;
    ASSERT_EQ(alPort.OpenPort("COM7"), 1) << alPort.GetErrorString();
    // Also takes the "*" off the line, so that the next read holds the frame alone.
    EXPECT_EQ(alPty.ReadFor(100), "*");

    // A length of 0 makes SendPacket measure the text itself; the frame below carries 3.
    ASSERT_EQ(alPort.SendPacket("abc", 0), 1);
    // The literal is split because "\x03abc" would be read as one long hex escape. The 9 bytes are
    // 5 of header, 3 of payload and the end byte.
    EXPECT_EQ(alPty.ReadFor(100), std::string("\x7E\0\0\0\x03" "abc\x7F", 9));

    // Line ends, flow-control bytes and the end byte inside the payload.
    std::string alPayload("X 0x00 \r\n\x11\x13\x7F\x03\x1A", 13);
    // The payload holds a 0x7F of its own, so the receiver must go by the length and not stop at
    // the first end byte. A terminal not in raw mode would also change the line end or swallow
    // 0x11 and 0x13. The size is written as a single byte, which does for payloads under 256.
    std::string alFrame = std::string("\x7E\0\0\0", 4) + char(alPayload.size()) + alPayload + "\x7F";
    ASSERT_EQ(::write(alPty.amMaster, alFrame.data(), alFrame.size()), ssize_t(alFrame.size()));
    std::string alReply;
    ASSERT_EQ(alPort.RecvPacket(alReply, 1000), 1) << alPort.GetErrorString();
    EXPECT_EQ(alReply, alPayload);
    alPort.ClosePort();
    EXPECT_FALSE(alPort.IsConnected());
}

// The number after "COM" names the port, whatever follows it.
TEST_F(SerialTest, ThePortNumberIsReadUpToItsLastDigit)
{
    RawPty alPty;
    PortIs(alPty.amPath);
    for (const char* plText : {"COM7", "COM7x", "COM7:", "COM07"})
    {
        SCOPED_TRACE(plText);
        CBluetooth alPort;
        ASSERT_EQ(alPort.OpenPort(plText), 1) << alPort.GetErrorString();
        // The "*" shows that the text led to this very device, and reading it leaves the line
        // empty for the next text.
        EXPECT_EQ(alPty.ReadCount(1), "*");
        alPort.ClosePort();
    }
}

TEST_F(SerialTest, InjectedFaults)
{
    SimEngine alSim;
    SimPty alPty(alSim);
    ASSERT_TRUE(alPty.Start());
    PortIs(alPty.SlavePath());
    // amAtMostMs tells a fault seen at once from one that runs into the time-out: a length of
    // 0xFFFFFFFF must fail within 1000 ms though 5000 are allowed. Three bytes and then silence
    // give a code of their own, 20486, while no byte at all gives 20485.
    struct Case
    {
        const char* amName;
        SimEngine::FaultRule amFault;
        int amTimeoutMs;
        int amCode;
        const char* amText;
        int amAtMostMs;
    } clCases[] = {
        {"length 10 with 11 bytes", {SimEngine::Fault::EXTRA_BYTES, 1}, 2000, 20487,
         "Receive: Invalid BCP Packet", 2000},
        {"bad start byte", {SimEngine::Fault::BAD_START}, 2000, 20487, "Receive: Invalid BCP Packet", 1000},
        {"length field 0xFFFFFFFF", {SimEngine::Fault::LENGTH_FIELD, 0xFFFFFFFF}, 5000, 20487,
         "Receive: Invalid BCP Packet", 1000},
        {"3 bytes", {SimEngine::Fault::SHORT, 3}, 300, 20486, "RecvPacket: Incorrect Packet length", 1000},
        {"no reply", {SimEngine::Fault::DROP}, 300, 20485, "Receive: TIMEOUT", 1000},
        {"slow reply", {SimEngine::Fault::SLOW, 1500}, 300, 20485, "Receive: TIMEOUT", 1000},
    };
    // One port serves all the cases, so anything a fault left behind in it would show in the next
    // one.
    CBluetooth alPort;
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        ASSERT_EQ(alPort.OpenPort("COM7"), 1) << alPort.GetErrorString();
        alSim.AddFault(rlCase.amFault);
        std::string alReply;
        auto alStart = steady_clock::now();
        EXPECT_EQ(alPort.Transact("version", alReply, rlCase.amTimeoutMs, 0), 0);
        auto alTook = duration_cast<milliseconds>(steady_clock::now() - alStart).count();
        EXPECT_EQ(alPort.GetErrorCode(), rlCase.amCode);
        EXPECT_EQ(alPort.GetErrorString(), rlCase.amText);
        EXPECT_LE(alTook, rlCase.amAtMostMs);
        alPort.ClosePort();
        // The slow reply comes 1500 ms after the command, and Transact gives up at about 300.
        // Another 1600 ms puts the reopen at about 1900, when the late reply is already in and is
        // dropped by the open instead of being taken for the next answer.
        std::this_thread::sleep_for(milliseconds(rlCase.amFault.amFault == SimEngine::Fault::SLOW ? 1600 : 50));
    }
    // After all of them the link still works; the end byte is not compared.
    ASSERT_EQ(alPort.OpenPort("COM7"), 1);
    std::string alReply;
    EXPECT_EQ(alPort.Transact("version", alReply, 2000, 0), 1);
    EXPECT_EQ(alReply, "version 0x00");
    alSim.AddFault({SimEngine::Fault::BAD_END});
    EXPECT_EQ(alPort.Transact("version", alReply, 2000, 0), 1) << alPort.GetErrorString();
    EXPECT_EQ(alReply, "version 0x00");
}

TEST_F(SerialTest, CutLinkFailsAtOnceAndTheLinkIsRenewed)
{
    SimEngine alSim;
    // The settings name this link and not the slave itself, so the same COM7 entry still works
    // once the link points to a new pseudo-terminal.
    std::string alLink = amDir / "kivex-link";
    SimPty alPty(alSim, alLink);
    ASSERT_TRUE(alPty.Start());
    PortIs(alLink);
    CBluetooth alPort;
    ASSERT_EQ(alPort.OpenPort("COM7"), 1) << alPort.GetErrorString();
    alSim.AddFault({SimEngine::Fault::CUT});
    std::string alReply;
    auto alStart = steady_clock::now();
    EXPECT_EQ(alPort.Transact("MEAS", alReply, 4000, 0), 0);
    // Far below the 4000 ms allowed: a lost line ends the wait at once, though the code is the one
    // a time-out gives.
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - alStart).count(), 1000);
    EXPECT_EQ(alPort.GetErrorCode(), 20485);
    alPort.ClosePort();

    // Reopening before the simulator has noticed the cut could reach the old terminal.
    ASSERT_TRUE(WaitFor([&] { return alPty.CutCount() > 0; }));
    ASSERT_EQ(alPort.OpenPort("COM7"), 1) << alPort.GetErrorString();
    EXPECT_EQ(alPort.Transact("MEAS", alReply, 2000, 0), 1);
    EXPECT_EQ(alReply, "MEAS 0x00");
    // Still 1, so the driver's own close and reopen did not count as a cut.
    EXPECT_EQ(alPty.CutCount(), 1u);
}

TEST_F(SerialTest, CloseFromAnotherThreadEndsAWait)
{
    SimEngine alSim;
    SimPty alPty(alSim);
    ASSERT_TRUE(alPty.Start());
    PortIs(alPty.SlavePath());
    CBluetooth alPort;
    ASSERT_EQ(alPort.OpenPort("COM7"), 1);
    alSim.AddFault({SimEngine::Fault::DROP});
    // Written by the closer and read only after the join, so it needs no lock.
    steady_clock::time_point alClosed;
    std::thread alCloser([&] {
        std::this_thread::sleep_for(milliseconds(300));
        // Taken before ClosePort, so the 200 ms allowed below cover the close itself too.
        alClosed = steady_clock::now();
        alPort.ClosePort();
    });
    std::string alReply;
    EXPECT_EQ(alPort.Transact("MEAS", alReply, 10000, 0), 0);
    auto alEnded = steady_clock::now();
    alCloser.join();
    // A close during the wait has its own code and is not reported as the time-out 20485.
    EXPECT_EQ(alPort.GetErrorCode(), 20484);
    EXPECT_EQ(alPort.GetErrorString(), "Receive: Disconnected while waiting");
    EXPECT_LE(duration_cast<milliseconds>(alEnded - alClosed).count(), 200);
}

TEST_F(SerialTest, BusyCommandOverThePty)
{
    SimEngine alSim;
    SimPty alPty(alSim);
    ASSERT_TRUE(alPty.Start());
    PortIs(alPty.SlavePath());
    alSim.SetBusy("MEAS", 20, 3000, 2);
    CBluetooth alPort;
    ASSERT_EQ(alPort.OpenPort("COM7"), 1);
    std::string alReply;
    ASSERT_EQ(alPort.Transact("MEAS", alReply, 4000, 0), 1) << alPort.GetErrorString();
    EXPECT_EQ(alReply, "MEAS 0x00");
    // MEAS goes out once and must not be repeated, since only "MEAS done?" asks whether it has
    // finished. The caller sees none of this and gets "MEAS 0x00" as if it had been answered
    // directly.
    std::vector<std::string> alExpected = {"MEAS", "MEAS done?", "MEAS done?", "MEAS done?"};
    EXPECT_EQ(alSim.CommandLog(), alExpected);
}

TEST_F(SerialTest, SecondExchangeWaitsFiveSecondsThenFails)
{
    SimEngine alSim;
    SimPty alPty(alSim);
    ASSERT_TRUE(alPty.Start());
    PortIs(alPty.SlavePath());
    // The first exchange holds the port far longer than the second may wait:
    // its five seconds are counted in sleeps, which a loaded machine stretches.
    alSim.AddFault({SimEngine::Fault::SLOW, 60000});
    // alSecond is never opened, yet it fails on the lock and not as unconnected: the lock is
    // shared between CBluetooth objects and is taken before the connection is checked.
    CBluetooth alFirst, alSecond;
    ASSERT_EQ(alFirst.OpenPort("COM7"), 1);
    std::thread alExchange([&] {
        std::string alReply;
        alFirst.Transact("MEAS", alReply, 60000, 0);
    });
    // Once the command is in the log, the first exchange is sure to hold the lock.
    EXPECT_TRUE(WaitFor([&] { return !alSim.CommandLog().empty(); }));
    std::string alReply;
    auto alStart = steady_clock::now();
    // The 1000 ms are for the reply; waiting for the lock has its own five seconds, as the lower
    // bound below shows.
    EXPECT_EQ(alSecond.Transact("version", alReply, 1000, 0), 0);
    auto alWaited = duration_cast<milliseconds>(steady_clock::now() - alStart).count();
    EXPECT_EQ(alSecond.GetErrorCode(), 20497);
    EXPECT_EQ(alSecond.GetErrorString(), "FAILED LockPort");
    EXPECT_GE(alWaited, 5000);
    // Ends the held reply: the first exchange sees the link gone.
    alPty.Stop();
    alExchange.join();
    alFirst.ClosePort();
}

TEST_F(SerialTest, OpenFailuresLeaveNothingOpen)
{
    PortIs(amDir / "no-such-device");
    // Only "COM7" names a device, one that does not exist. "COMx" and "COM" have no number, "COM0"
    // lies below the first port, and "COM-7" is not read as 7. All of them stay on the serial side
    // because of the upper-case "COM" and fail with the same code.
    struct Case
    {
        const char* amText;
        int amCode;
    } clCases[] = {
        {"COM7", 20737}, {"COMx", 20737}, {"COM0", 20737}, {"COM", 20737}, {"COM-7", 20737},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amText);
        int alBefore = OpenFdCount();
        CBluetooth alPort;
        EXPECT_EQ(alPort.OpenPort(rlCase.amText), 0);
        EXPECT_EQ(alPort.GetErrorCode(), rlCase.amCode);
        EXPECT_EQ(alPort.GetErrorString(), "FAILED to Open Serial Port");
        EXPECT_FALSE(alPort.IsConnected());
        // Checked while alPort is alive, so the failed open must have cleaned up by itself.
        EXPECT_EQ(OpenFdCount(), alBefore);
    }
    // Never opened: Send and Receive must each refuse on their own.
    CBluetooth alClosed;
    std::string alReply;
    EXPECT_EQ(alClosed.Send("x", 1), 0);
    EXPECT_EQ(alClosed.GetErrorCode(), 20481);
    EXPECT_EQ(alClosed.Receive(alReply, 10), 0);
    EXPECT_EQ(alClosed.GetErrorString(), "Recieve: NOT Connected");
}

// A number listed under [Ports] gives the path written there. Any other counts from 1 where the
// tty devices count from 0, so 1 gives ttyS0 and 7 gives ttyS6; 0 has no device, which is why
// "COM0" cannot be opened.
TEST(SerialPathTest, ComNumbersMapToDevices)
{
    TempDir alDir;
    TempDir::WriteFile(alDir / "Kivex.ini", "[Ports]\nCOM3=/dev/ttyUSB0\n");
    Kivex::SetDriverSettingsPath(alDir / "Kivex.ini");
    EXPECT_EQ(CBluetooth::SerialDevicePath(3), "/dev/ttyUSB0");
    EXPECT_EQ(CBluetooth::SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(CBluetooth::SerialDevicePath(7), "/dev/ttyS6");
    EXPECT_EQ(CBluetooth::SerialDevicePath(0), "");
    Kivex::SetDriverSettingsPath("");
}
