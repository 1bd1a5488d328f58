#pragma once
// A private D-Bus daemon with a stand-in BlueZ on it: org.bluez with an
// object manager and one org.bluez.Device1 object per device.

#include <atomic>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct StandInDevice
{
    const char* amName;
    const char* amAddress;
    int amPaired;
};

class BluezStandIn
{
public:
    // False when no dbus-daemon can be started here.
    bool Start(const std::string& rxFolder, std::vector<StandInDevice> axDevices);
    ~BluezStandIn();
    // The address for DBUS_SYSTEM_BUS_ADDRESS.
    const std::string& Address() const { return amAddress; }
    std::string Failure() const { return amFailure; }

private:
    void Serve();

    std::vector<StandInDevice> amDevices;
    std::string amAddress, amFailure;
    pid_t amDaemon = -1;
    std::atomic<bool> amStop{false}, amReady{false}, amFailed{false};
    std::thread amThread;
};
