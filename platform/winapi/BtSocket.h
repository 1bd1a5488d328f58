#pragma once
// RFCOMM stream sockets behind a factory, so that tests can hand the driver
// a Unix stream socket in place of a radio link.

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>

// A Bluetooth device address in BlueZ order: least significant byte first.
using BtAddress = std::array<uint8_t, 6>;

// Finds the RFCOMM channel of the Serial Port Profile on a device.
class RfcommChannelResolver
{
public:
    virtual ~RfcommChannelResolver() = default;
    // The channel (1-30), or 0 with errno set when the device offers none.
    virtual int Resolve(const BtAddress& rxAddress);
};

class BtSocketFactory
{
public:
    virtual ~BtSocketFactory() = default;
    // A new stream socket, or -1 with errno set.
    virtual int CreateSocket();
    // Connects it to the device; 0 on success, else -1 with errno set.
    virtual int ConnectSocket(int axSocket, const BtAddress& rxAddress);

    static BtSocketFactory& Get();
    // An empty pointer restores the BlueZ factory.
    static void Install(const boost::shared_ptr<BtSocketFactory>& rxFactory);
    static void InstallResolver(const boost::shared_ptr<RfcommChannelResolver>& rxResolver);
    static RfcommChannelResolver& Resolver();
};
