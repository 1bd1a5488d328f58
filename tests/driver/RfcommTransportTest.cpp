#include "driver/CBluetooth.h"
#include "platform/winapi/BtDeviceDirectory.h"
#include "platform/winapi/BtSocket.h"
#include "tests/driver/BluezStandIn.h"
#include "tests/platform/util/TempDir.h"
#include "tests/driver/FdCount.h"
#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimLink.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdlib>
#include <sys/socket.h>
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
    int ConnectSocket(int axSocket, const BtAddress& rxAddress) override
    {
        amAddresses.push_back(rxAddress);
        sockaddr_un alPeer{};
        alPeer.sun_family = AF_UNIX;
        amPath.copy(alPeer.sun_path, sizeof alPeer.sun_path - 1);
        return ::connect(axSocket, reinterpret_cast<sockaddr*>(&alPeer), sizeof alPeer);
    }
    std::string amPath;
    std::vector<BtAddress> amAddresses;
};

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
        pmFactory = boost::make_shared<UnixSocketFactory>(amDir / "rfcomm");
        BtSocketFactory::Install(pmFactory);
        pmDirectory = boost::make_shared<FixedDirectory>();
        BtDeviceDirectory::Install(pmDirectory);
    }
    void TearDown() override
    {
        BtSocketFactory::Install({});
        BtDeviceDirectory::Install({});
    }

    TempDir amDir;
    boost::shared_ptr<UnixSocketFactory> pmFactory;
    boost::shared_ptr<FixedDirectory> pmDirectory;
};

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
    pmDirectory->amDevices = {{"KivexSolo", clAddress, true}};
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
        int alBefore = OpenFdCount();
        CBluetooth alPort;
        EXPECT_EQ(alPort.OpenPort(rlCase.amText), 0);
        EXPECT_EQ(alPort.GetErrorCode(), rlCase.amCode);
        EXPECT_EQ(alPort.GetErrorString(), rlCase.amError);
        EXPECT_FALSE(alPort.IsConnected());
        EXPECT_EQ(OpenFdCount(), alBefore);
        ASSERT_EQ(pmFactory->amAddresses.size(), rlCase.amReachesFactory ? 1u : 0u);
        if (rlCase.amReachesFactory)
        {
            EXPECT_EQ(pmFactory->amAddresses[0], rlCase.amAddress);
        }
    }
    ::close(alDead);
}

TEST(BluezDirectoryTest, PairedDevicesFromAStandInBlueZ)
{
    TempDir alDir;
    BluezStandIn alBluez;
    if (!alBluez.Start(alDir.Path().string(),
                       {{"Kivex 01", "00:11:22:33:44:55", 1},
                        {"Kivex 02", "00:11:22:33:44:56", 1},
                        {"kivex 03", "00:11:22:33:44:57", 1},
                        {"Kivex 04", "00:11:22:33:44:58", 0},
                        {"Kivex 01", "00:11:22:33:44:59", 1},
                        {"Other", "00:11:22:33:44:5A", 1}}))
        GTEST_SKIP() << alBluez.Failure();
    const char* plOld = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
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

    if (plOld)
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", alOld.c_str(), 1);
    else
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
}

TEST(BluezDirectoryTest, NoBusGivesNoDevices)
{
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
    EXPECT_NE(alPort.GetErrorCode(), 0);
    EXPECT_FALSE(alPort.GetErrorString().empty());
    EXPECT_FALSE(alPort.IsConnected());
    EXPECT_EQ(OpenFdCount(), alBefore);
}
