#include "tests/driver/BluezStandIn.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <csignal>
#include <cstddef>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// With no getter given, sd-bus reads the value straight from the StandInDevice at the offset: a
// char pointer for "s", an int for "b", so amPaired must not become a bool.
const sd_bus_vtable agDeviceVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", nullptr, offsetof(StandInDevice, amName), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Address", "s", nullptr, offsetof(StandInDevice, amAddress),
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Paired", "b", nullptr, offsetof(StandInDevice, amPaired), SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_VTABLE_END};
} // namespace

bool BluezStandIn::Start(const std::string& rxFolder, std::vector<StandInDevice> axDevices)
{
    amDevices = std::move(axDevices);
    std::string alSocket = rxFolder + "/bus";
    std::string alConfig = rxFolder + "/bus.conf";
    std::ofstream(alConfig) << "<busconfig>\n<type>custom</type>\n<listen>unix:path=" << alSocket
                            << "</listen>\n<auth>EXTERNAL</auth>\n<policy context=\"default\">\n"
                               "<allow user=\"*\"/><allow own=\"*\"/><allow send_destination=\"*\"/>\n"
                               "<allow receive_sender=\"*\"/>\n</policy>\n</busconfig>\n";
    std::string alConfigArg = "--config-file=" + alConfig;
    // --nofork keeps the daemon in the spawned process, so amDaemon stays the pid to signal and
    // reap.
    const char* plArgs[] = {"dbus-daemon", alConfigArg.c_str(), "--nofork", "--nopidfile", nullptr};
    if (::posix_spawnp(&amDaemon, "dbus-daemon", nullptr, nullptr, const_cast<char**>(plArgs), environ) != 0)
    {
        amDaemon = -1;
        amFailure = "dbus-daemon cannot be started";
        return false;
    }
    struct stat alStat{};
    for (int i = 0; i < 6000 && ::stat(alSocket.c_str(), &alStat) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (::stat(alSocket.c_str(), &alStat) != 0)
    {
        amFailure = "dbus-daemon did not start listening";
        return false;
    }
    amAddress = "unix:path=" + alSocket;
    amThread = std::thread([this] { Serve(); });
    while (!amReady && !amFailed)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return amReady;
}

void BluezStandIn::Serve()
{
    sd_bus* plBus = nullptr;
    std::vector<std::string> alPaths;
    bool alOk = sd_bus_new(&plBus) >= 0 && sd_bus_set_address(plBus, amAddress.c_str()) >= 0 &&
                sd_bus_set_bus_client(plBus, 1) >= 0 && sd_bus_start(plBus) >= 0 &&
                sd_bus_add_object_manager(plBus, nullptr, "/") >= 0;
    for (std::size_t i = 0; alOk && i < amDevices.size(); ++i)
    {
        alPaths.push_back("/org/bluez/hci0/dev_" + std::to_string(i));
        // sd-bus keeps the pointer to the element, so amDevices must not change while the thread
        // runs.
        alOk = sd_bus_add_object_vtable(plBus, nullptr, alPaths.back().c_str(), "org.bluez.Device1",
                                        agDeviceVtable, &amDevices[i]) >= 0;
    }
    // The name comes last: a client that sees org.bluez finds the objects in place.
    alOk = alOk && sd_bus_request_name(plBus, "org.bluez", 0) >= 0;
    if (!alOk)
    {
        // Written before the flag, so the text is whole when Start leaves its loop on amFailed.
        amFailure = "the stand-in BlueZ cannot register";
        amFailed = true;
        sd_bus_flush_close_unref(plBus);
        return;
    }
    amReady = true;
    while (!amStop)
    {
        int alDone = sd_bus_process(plBus, nullptr);
        if (alDone < 0)
            break;
        // The wait is in microseconds: amStop is looked at again after 50 ms at the latest.
        if (alDone == 0)
            sd_bus_wait(plBus, 50 * 1000);
    }
    sd_bus_flush_close_unref(plBus);
}

BluezStandIn::~BluezStandIn()
{
    amStop = true;
    if (amThread.joinable())
        amThread.join();
    // Without a daemon the pid is -1, and kill would take that as every process it may signal.
    if (amDaemon > 0)
    {
        ::kill(amDaemon, SIGTERM);
        ::waitpid(amDaemon, nullptr, 0);
    }
}
