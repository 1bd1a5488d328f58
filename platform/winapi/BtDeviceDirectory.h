#pragma once
// The paired Bluetooth devices of this machine, from BlueZ over the system
// D-Bus (org.bluez, its object manager and Device1 objects).

#include "platform/winapi/BtSocket.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

struct BtDevice
{
    std::string amName;
    BtAddress amAddress{};
    bool amPaired = false;
};

class BtDeviceDirectory
{
public:
    virtual ~BtDeviceDirectory() = default;
    // The paired devices, ordered by their object paths; empty when BlueZ
    // or the bus cannot be reached.
    virtual std::vector<BtDevice> PairedDevices();

    static BtDeviceDirectory& Get();
    // An empty pointer restores the BlueZ directory.
    static void Install(const boost::shared_ptr<BtDeviceDirectory>& rxDirectory);
};

// "00:11:22:33:44:55" (most significant first) into BlueZ order; false when
// the text is not six hexadecimal pairs.
bool ParseBtAddress(const std::string& rxText, BtAddress& rxAddress);
