#include "driver/CBluetooth.h"
#include "driver/DriverSettings.h"
#include "driver/KivexExports.h"
#include "driver/MainApp.h"
#include "platform/winapi/BtDeviceDirectory.h"
#include "platform/winapi/BtSocket.h"
#include "tests/driver/BluezStandIn.h"
#include "tests/platform/util/TempDir.h"
#include "tests/driver/FdCount.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimLink.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "platform/base/Clock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <thread>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// Unix stream sockets in place of RFCOMM; the address the driver asks for
// is recorded.
class UnixSocketFactory : public BtSocketFactory
{
public:
    explicit UnixSocketFactory(std::string axPath) : amPath(std::move(axPath)) {}
    int CreateSocket() override { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }
    int ConnectSocket(int axSocket, const BtAddress& rxAddress, const ConnectLimits& rxLimits) override
    {
        // Recorded before the connect is tried, so a refused connect leaves its address here too.
        amAddresses.push_back(rxAddress);
        sockaddr_un alPeer{};
        alPeer.sun_family = AF_UNIX;
        // copy() adds no terminator; the zeroed struct and the one byte held back keep the path
        // ended by a NUL.
        amPath.copy(alPeer.sun_path, sizeof alPeer.sun_path - 1);
        // The caller's limits are handed on, so the stop request and the time-out act on a Unix
        // socket as they would on a radio one.
        return ConnectWithin(axSocket, reinterpret_cast<sockaddr*>(&alPeer), sizeof alPeer, rxLimits);
    }
    std::string amPath;
    std::vector<BtAddress> amAddresses;
};

// Empty until a test fills amDevices, so by default no name can be looked up.
class FixedDirectory : public BtDeviceDirectory
{
public:
    std::vector<BtDevice> PairedDevices() override { return amDevices; }
    std::vector<BtDevice> amDevices;
};

class RfcommTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the path is set here. Nothing exists at it until a test binds a socket there, and
        // each test has a directory of its own.
        pmFactory = boost::make_shared<UnixSocketFactory>(amDir / "rfcomm");
        BtSocketFactory::Install(pmFactory);
        pmDirectory = boost::make_shared<FixedDirectory>();
        BtDeviceDirectory::Install(pmDirectory);
    }
    // The installed objects outlive the fixture unless taken out here, and the BlueZ tests below
    // must not get them.
    void TearDown() override
    {
        BtSocketFactory::Install({});
        BtDeviceDirectory::Install({});
    }

    TempDir amDir;
    boost::shared_ptr<UnixSocketFactory> pmFactory;
    boost::shared_ptr<FixedDirectory> pmDirectory;
};

// Bytes run opposite to the text: "00:11:22:33:44:55" has 0x55 at index 0 and 0x00 at index 5.
const BtAddress clAddress = {0x55, 0x44, 0x33, 0x22, 0x11, 0x00};
} // namespace

TEST_F(RfcommTest, AddressInTheTextReachesTheFactory)
{
    SimEngine alSim;
    SimSocket alSocket(alSim, pmFactory->amPath);
    ASSERT_TRUE(alSocket.Start());
    CBluetooth alPort;
    ASSERT_EQ(alPort.OpenPort("Kivex 01 (00:11:22:33:44:55)"), 1) << alPort.GetErrorString();
    ASSERT_EQ(pmFactory->amAddresses.size(), 1u);
    EXPECT_EQ(pmFactory->amAddresses[0], clAddress);

    alSim.SetReply("version", "version 0x00 Kivex 1.2");
    std::string alReply;
    ASSERT_EQ(alPort.Transact("version", alReply, 2000, 0), 1) << alPort.GetErrorString();
    EXPECT_EQ(alReply, "version 0x00 Kivex 1.2");

    // The reply now has one byte more than its length field says; the frame check refuses it over
    // a socket just as over a serial line.
    alSim.AddFault({SimEngine::Fault::EXTRA_BYTES, 1});
    EXPECT_EQ(alPort.Transact("version", alReply, 2000, 0), 0);
    EXPECT_EQ(alPort.GetErrorCode(), 20487);
    alPort.ClosePort();
}

TEST_F(RfcommTest, ConnectionTexts)
{
    // A socket file nobody listens on refuses the connect.
    int alDead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un alAddress{};
    alAddress.sun_family = AF_UNIX;
    pmFactory->amPath.copy(alAddress.sun_path, sizeof alAddress.sun_path - 1);
    ASSERT_EQ(::bind(alDead, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress), 0);
    // The table asks for this one as "kivexsolo", so looking up a paired name must ignore case.
    pmDirectory->amDevices = {{"KivexSolo", clAddress, true}};
    // A short address fills from the high end: "(00:11:22)" sets indices 5, 4 and 3 to 0x00, 0x11
    // and 0x22 and leaves the others 0. Lower-case "com7" is not taken for a serial port but
    // looked up as a device name, hence the Bluetooth address error.
    struct Case
    {
        const char* amText;
        int amCode;
        const char* amError;
        bool amReachesFactory;
        BtAddress amAddress;
    } clCases[] = {
        {"Kivex 01 (00:11:22:33:44:55)", 10061, "Connection rejected", true, clAddress},
        {"Kivex 01", 10061, "Connection rejected", true, {}}, // two words, no "(": address 0
        {"Kivex 01 (00:11:22)", 10061, "Connection rejected", true, {0, 0, 0, 0x22, 0x11, 0x00}},
        {"kivexsolo", 10061, "Connection rejected", true, clAddress},
        {"Unpaired", 20480, "OpenPort: Invalid Bluetooth Address", false, {}},
        {"", 20480, "OpenPort: Invalid Bluetooth Address", false, {}},
        {"com7", 20480, "OpenPort: Invalid Bluetooth Address", false, {}},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amText);
        pmFactory->amAddresses.clear();
        // alDead stays open over the whole loop and so counts on both sides of the comparison.
        int alBefore = OpenFdCount();
        CBluetooth alPort;
        EXPECT_EQ(alPort.OpenPort(rlCase.amText), 0);
        EXPECT_EQ(alPort.GetErrorCode(), rlCase.amCode);
        EXPECT_EQ(alPort.GetErrorString(), rlCase.amError);
        EXPECT_FALSE(alPort.IsConnected());
        // alPort still exists here, so the failed OpenPort itself must have closed the socket; its
        // destructor cannot have helped.
        EXPECT_EQ(OpenFdCount(), alBefore);
        // A count of 0 shows that the text was turned down before any connect was tried. It is an
        // ASSERT because the next check indexes the vector.
        ASSERT_EQ(pmFactory->amAddresses.size(), rlCase.amReachesFactory ? 1u : 0u);
        if (rlCase.amReachesFactory)
        {
            EXPECT_EQ(pmFactory->amAddresses[0], rlCase.amAddress);
        }
    }
    ::close(alDead);
}

namespace
{
// A listening socket that takes no more connects: its queue holds one that
// nobody accepts, so a further connect waits as one to a device out of
// range does.
class FullListener
{
public:
    explicit FullListener(const std::string& rxPath)
    {
        sockaddr_un alAddress{};
        alAddress.sun_family = AF_UNIX;
        rxPath.copy(alAddress.sun_path, sizeof alAddress.sun_path - 1);
        amListener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // With a backlog of 0, Linux still queues one connect on a Unix socket; amQueued takes
        // that place.
        amOk = amListener >= 0 && ::bind(amListener, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) == 0 &&
               ::listen(amListener, 0) == 0;
        amQueued = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        amOk = amOk && ::connect(amQueued, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) == 0;
        // Proves the queue is full: a connect that does not block must fail with EAGAIN. errno is
        // read before close() can change it, and only if the steps before went well.
        int alProbe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        amOk = amOk && ::connect(alProbe, reinterpret_cast<sockaddr*>(&alAddress), sizeof alAddress) != 0 &&
               errno == EAGAIN;
        ::close(alProbe);
    }
    // Closing the listener also refuses a connect that is still waiting on it, which the host's
    // Disconnect test uses as its way out.
    ~FullListener()
    {
        ::close(amQueued);
        ::close(amListener);
    }
    // A constructor cannot hold a gtest ASSERT, so the outcome is kept for the test to check.
    bool Ok() const { return amOk; }

private:
    int amListener = -1;
    int amQueued = -1;
    bool amOk = false;
};
} // namespace

// A connect that does not complete sees the session's stop
// request and ends at once, leaving no socket behind.
TEST_F(RfcommTest, AConnectThatDoesNotCompleteEndsAtTheStopRequest)
{
    FullListener alListener(pmFactory->amPath);
    ASSERT_TRUE(alListener.Ok());
    // Declared before alPort, which is given a pointer to it, so that the flag is destroyed after
    // the port.
    std::atomic<bool> alStop{false};
    const int alBefore = OpenFdCount();
    CBluetooth alPort;
    alPort.SetStopFlag(&alStop);
    std::thread alStopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        alStop = true;
    });
    // The stopper's 200 ms may already be running by now, hence the lower bound of only 150 ms.
    const auto alStart = std::chrono::steady_clock::now();
    EXPECT_EQ(alPort.OpenPort("Kivex 01 (00:11:22:33:44:55)"), 0);
    const auto alTook = std::chrono::steady_clock::now() - alStart;
    alStopper.join();
    EXPECT_GE(alTook, std::chrono::milliseconds(150)) << "it waited for the device";
    EXPECT_LT(alTook, std::chrono::milliseconds(2000)) << "and ended at the stop request";
    EXPECT_EQ(alPort.GetErrorCode(), 10004);
    EXPECT_EQ(alPort.GetErrorString(), "Bluetooth Error");
    EXPECT_FALSE(alPort.IsConnected());
    EXPECT_EQ(OpenFdCount(), alBefore);
}

// ... and without a stop request it ends after its time (10 s of the clock).
TEST_F(RfcommTest, AConnectThatDoesNotCompleteTimesOut)
{
    FullListener alListener(pmFactory->amPath);
    ASSERT_TRUE(alListener.Ok());
    // The wait runs on this clock, so the test need not last 10 s. NowMs() is read below as the
    // time waited, which counts on the clock starting at 0.
    const auto plClock = boost::make_shared<FakeClock>();
    Clock::Install(plClock);
    const int alBefore = OpenFdCount();
    CBluetooth alPort;
    EXPECT_EQ(alPort.OpenPort("Kivex 01 (00:11:22:33:44:55)"), 0);
    const uint64_t alWaited = plClock->NowMs();
    // Put back before the checks; nothing between the two Install calls can leave the test early
    // and keep the fake clock in place.
    Clock::Install({});
    EXPECT_GE(alWaited, uint64_t(ConnectLimits::DefaultTimeoutMs));
    // The wait may overshoot by part of a step: with a limit of 10,000 ms, 10,000 to 10,099 pass.
    EXPECT_LT(alWaited, uint64_t(ConnectLimits::DefaultTimeoutMs) + 100);
    EXPECT_EQ(alPort.GetErrorCode(), 10060);
    EXPECT_EQ(alPort.GetErrorString(), "Connection Timeout");
    EXPECT_FALSE(alPort.IsConnected());
    EXPECT_EQ(OpenFdCount(), alBefore);
}

// A host's Disconnect while its Connect waits for a device out
// of reach ends the Connect at once instead of waiting for the system.
TEST_F(RfcommTest, AHostsDisconnectEndsAConnectToADeviceOutOfReach)
{
    auto plListener = std::make_unique<FullListener>(pmFactory->amPath);
    ASSERT_TRUE(plListener->Ok());
    Kivex::StartOnce();
    const std::string alIni = amDir / "Kivex.ini";
    TempDir::WriteFile(alIni, "[Options]\nConnection=Kivex 01 (00:11:22:33:44:55)\n");
    Kivex::SetDriverSettingsPath(alIni);
    // -1 means that Connect has not returned yet; its failure is 0.
    std::atomic<int> alConnected{-1};
    std::thread alHost([&] { alConnected = ::Connect(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(alConnected, -1) << "still connecting";
    const auto alStart = std::chrono::steady_clock::now();
    EXPECT_EQ(::Disconnect(), 1);
    const auto alTook = std::chrono::steady_clock::now() - alStart;
    // Keeps the join below from hanging should Disconnect not have ended the connect.
    plListener.reset(); // a connect that is still waiting is refused now
    alHost.join();
    EXPECT_LT(alTook, std::chrono::milliseconds(2000));
    EXPECT_EQ(alConnected, 0);
    EXPECT_EQ(::IsConnected(), 0);
    // Disconnect gives 1 with nothing connected as well.
    EXPECT_EQ(::Disconnect(), 1);
}

TEST(BluezDirectoryTest, PairedDevicesFromAStandInBlueZ)
{
    TempDir alDir;
    BluezStandIn alBluez;
    // Five of the six are paired, "Kivex 04" is not. "Kivex" finds two names: "kivex 03" differs
    // in case, and the second "Kivex 01" is a repeat that FindDevices counts once. PairedDevices
    // keeps both of that name, so it gives five where there are four different names.
    if (!alBluez.Start(alDir.Path().string(),
                       {{"Kivex 01", "00:11:22:33:44:55", 1},
                        {"Kivex 02", "00:11:22:33:44:56", 1},
                        {"kivex 03", "00:11:22:33:44:57", 1},
                        {"Kivex 04", "00:11:22:33:44:58", 0},
                        {"Kivex 01", "00:11:22:33:44:59", 1},
                        {"Other", "00:11:22:33:44:5A", 1}}))
        GTEST_SKIP() << alBluez.Failure();
    const char* plOld = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    // Copied because setenv may invalidate what getenv returned; after that plOld only tells
    // whether the variable was set.
    std::string alOld = plOld ? plOld : "";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", alBluez.Address().c_str(), 1);

    CBluetooth alPort;
    ASSERT_EQ(alPort.FindDevices("Kivex"), 2);
    EXPECT_EQ(alPort.GetDeviceName(0), "Kivex 01");
    EXPECT_EQ(alPort.GetDeviceName(1), "Kivex 02");
    EXPECT_EQ(alPort.GetDeviceName(2), "");
    EXPECT_EQ(alPort.FindDevices(""), 4);

    auto alDevices = BtDeviceDirectory::Get().PairedDevices();
    ASSERT_EQ(alDevices.size(), 5u);
    EXPECT_EQ(alDevices[0].amAddress, clAddress);

    // A variable that was not set before is removed rather than left empty.
    if (plOld)
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", alOld.c_str(), 1);
    else
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST(BluezDirectoryTest, NoBusGivesNoDevices)
{
    // Nothing is created in this directory, so the bus address names a socket that does not exist.
    // FindDevices then reports no devices, and OpenPort fails as it does for a name that is not
    // paired.
    TempDir alDir;
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + (alDir / "none")).c_str(), 1);
    CBluetooth alPort;
    EXPECT_EQ(alPort.FindDevices("Kivex"), 0);
    EXPECT_EQ(alPort.OpenPort("Kivex"), 0);
    EXPECT_EQ(alPort.GetErrorCode(), 20480);
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST(BluezSocketTest, FailedConnectLeavesNoSocket)
{
    // The BlueZ factory: without a radio the socket or its connect fails.
    int alBefore = OpenFdCount();
    CBluetooth alPort;
    EXPECT_EQ(alPort.OpenPort("Kivex 01 (00:11:22:33:44:55)"), 0);
    // Which step fails depends on the machine, so the code is only required not to be 0.
    EXPECT_NE(alPort.GetErrorCode(), 0);
    EXPECT_FALSE(alPort.GetErrorString().empty());
    EXPECT_FALSE(alPort.IsConnected());
    EXPECT_EQ(OpenFdCount(), alBefore);
}
