/*
 * Asks BlueZ for its managed objects in one D-Bus call and turns the reply into a list of paired
 * devices. PairedDevices owns the bus, the error and the reply; ReadManagedObjects walks the
 * objects and ReadDeviceProperties the properties of one device. Both readers move a shared cursor
 * through the message, so each container entered must be read or skipped to its end and left again
 * before the next read.
 */
#include "platform/winapi/BtDeviceDirectory.h"

#include "platform/base/InstalledSlot.h"
#include "platform/base/LogFile.h"

#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace
{
// Holds the replacement set by Install; Get supplies the BlueZ directory as the fallback.
InstalledSlot<BtDeviceDirectory> agDirectory;

// Reads one a{sv} of Device1 into rxDevice; false on a malformed message.
bool ReadDeviceProperties(sd_bus_message* pxReply, BtDevice& rxDevice)
{
    if (sd_bus_message_enter_container(pxReply, 'a', "{sv}") < 0)
        return false;
    // Kept apart from the name, because the properties may come in either order and Name takes
    // precedence.
    std::string alAlias;
    while (sd_bus_message_enter_container(pxReply, 'e', "sv") > 0)
    {
        const char* plName = nullptr;
        if (sd_bus_message_read(pxReply, "s", &plName) < 0)
            return false;
        std::string alName = plName;
        const char* plText = nullptr;
        int alFlag = 0;
        // A wanted property whose variant holds another type fails to read here and falls through
        // to the skip below.
        if ((alName == "Name" || alName == "Alias" || alName == "Address") &&
            sd_bus_message_read(pxReply, "v", "s", &plText) >= 0)
        {
            if (alName == "Name")
                rxDevice.amName = plText;
            else if (alName == "Alias")
                alAlias = plText;
            else if (!ParseBtAddress(plText, rxDevice.amAddress))
                rxDevice.amAddress = {};
        }
        else if (alName == "Paired" && sd_bus_message_read(pxReply, "v", "b", &alFlag) >= 0)
            rxDevice.amPaired = alFlag != 0;
        else if (sd_bus_message_skip(pxReply, "v") < 0)
            return false;
        // Leaves the dictionary entry, so that the loop can enter the next one.
        if (sd_bus_message_exit_container(pxReply) < 0)
            return false;
    }
    if (rxDevice.amName.empty())
        rxDevice.amName = alAlias;
    // Leaving an array before its end fails, so an entry that stopped the loop early is reported
    // here as well.
    return sd_bus_message_exit_container(pxReply) >= 0;
}

// The devices sorted by object path, so that the order repeats.
bool ReadManagedObjects(sd_bus_message* pxReply, std::vector<BtDevice>& rxDevices)
{
    // The map does the sorting; the list is filled from it after the walk.
    std::map<std::string, BtDevice> alByPath;
    if (sd_bus_message_enter_container(pxReply, 'a', "{oa{sa{sv}}}") < 0)
        return false;
    while (sd_bus_message_enter_container(pxReply, 'e', "oa{sa{sv}}") > 0)
    {
        const char* plPath = nullptr;
        if (sd_bus_message_read(pxReply, "o", &plPath) < 0 ||
            sd_bus_message_enter_container(pxReply, 'a', "{sa{sv}}") < 0)
            return false;
        while (sd_bus_message_enter_container(pxReply, 'e', "sa{sv}") > 0)
        {
            const char* plInterface = nullptr;
            if (sd_bus_message_read(pxReply, "s", &plInterface) < 0)
                return false;
            // Objects carry several interfaces, and adapters and services appear in the same
            // reply; the other interfaces are skipped whole to keep the cursor in step.
            if (std::strcmp(plInterface, "org.bluez.Device1") == 0)
            {
                BtDevice alDevice;
                if (!ReadDeviceProperties(pxReply, alDevice))
                    return false;
                // Devices BlueZ merely knows of, without a pairing, are dropped here.
                if (alDevice.amPaired)
                    alByPath[plPath] = alDevice;
            }
            else if (sd_bus_message_skip(pxReply, "a{sv}") < 0)
                return false;
            if (sd_bus_message_exit_container(pxReply) < 0)
                return false;
        }
        // Two levels end here: the object's array of interfaces, then the object's own entry.
        if (sd_bus_message_exit_container(pxReply) < 0 || sd_bus_message_exit_container(pxReply) < 0)
            return false;
    }
    for (const auto& [alPath, alDevice] : alByPath)
        rxDevices.push_back(alDevice);
    return sd_bus_message_exit_container(pxReply) >= 0;
}
} // namespace

std::vector<BtDevice> BtDeviceDirectory::PairedDevices()
{
    std::vector<BtDevice> alDevices;
    sd_bus* plBus = nullptr;
    if (sd_bus_open_system(&plBus) < 0)
    {
        LogFile::Instance().Write("No system bus for the Bluetooth device list", "Bluetooth");
        return alDevices;
    }
    sd_bus_error alError = SD_BUS_ERROR_NULL;
    sd_bus_message* plReply = nullptr;
    // On failure plReply stays null, and the unref below accepts that.
    if (sd_bus_call_method(plBus, "org.bluez", "/", "org.freedesktop.DBus.ObjectManager",
                           "GetManagedObjects", &alError, &plReply, "") < 0)
        LogFile::Instance().Write(std::string("BlueZ answers no device list: ") +
                                      (alError.message ? alError.message : ""),
                                  "Bluetooth");
    else if (!ReadManagedObjects(plReply, alDevices))
    {
        LogFile::Instance().Write("BlueZ device list unreadable", "Bluetooth");
        // The list may already be filled when leaving the outer array fails, so a failed read is
        // made to return nothing.
        alDevices.clear();
    }
    sd_bus_error_free(&alError);
    sd_bus_message_unref(plReply);
    sd_bus_flush_close_unref(plBus);
    return alDevices;
}

BtDeviceDirectory& BtDeviceDirectory::Get()
{
    // Created on the first call and kept until the program ends.
    static BtDeviceDirectory agBlueZ;
    return agDirectory.Get(agBlueZ);
}

void BtDeviceDirectory::Install(const boost::shared_ptr<BtDeviceDirectory>& rxDirectory)
{
    agDirectory.Install(rxDirectory);
}

bool ParseBtAddress(const std::string& rxText, BtAddress& rxAddress)
{
    unsigned alBytes[6];
    char alEnd = 0;
    // The trailing %c catches surplus text: "00:11:22:33:44:55" converts six fields, while one
    // more character makes it seven and is refused. rxAddress is untouched on failure.
    if (std::sscanf(rxText.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &alBytes[0], &alBytes[1],
                    &alBytes[2], &alBytes[3], &alBytes[4], &alBytes[5], &alEnd) != 6)
        return false;
    // Reverses the order: of "00:11:22:33:44:55", 0x00 goes to index 5 and 0x55 to index 0.
    for (int i = 0; i < 6; ++i)
        rxAddress[5 - i] = uint8_t(alBytes[i]);
    return true;
}
