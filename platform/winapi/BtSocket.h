#pragma once
// RFCOMM stream sockets behind a factory, so that tests can hand the driver
// a Unix stream socket in place of a radio link.

#include <boost/shared_ptr.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <sys/socket.h>

// A Bluetooth device address in BlueZ order: least significant byte first.
using BtAddress = std::array<uint8_t, 6>;

// What ends a connect that is not made yet: the stop flag once it is set,
// and the time once it has passed (milliseconds of the installed clock,
// counted from the start of the connect).
struct ConnectLimits
{
    static constexpr unsigned DefaultTimeoutMs = 10000;

    const std::atomic<bool>* pmStop = nullptr;
    unsigned amTimeoutMs = DefaultTimeoutMs;
    bool Stopped() const { return pmStop && pmStop->load(); }
};

// Connects the socket to the peer without blocking beyond the limits: the
// connect runs without blocking, and its end is looked for every 10 ms of
// the installed clock, the stop flag with it. A peer that cannot take the
// connect yet (EAGAIN) is asked again at each look. 0 when connected; else
// -1 with errno set: ETIMEDOUT when the time ran out, ECANCELED when the
// stop flag was set, the connect's own error otherwise. The socket keeps
// the blocking mode it had.
int ConnectWithin(int axSocket, const sockaddr* pxPeer, socklen_t axLength, const ConnectLimits& rxLimits);
// Waits within the limits for a connect begun without blocking to end, as
// ConnectWithin; axStartMs is the clock's time at the connect's start.
int AwaitConnect(int axSocket, uint64_t axStartMs, const ConnectLimits& rxLimits);

// Finds the RFCOMM channel of the Serial Port Profile on a device.
class RfcommChannelResolver
{
public:
    virtual ~RfcommChannelResolver() = default;
    // The channel (1-30), or 0 with errno set when the device offers none;
    // reaching the device keeps to the limits (ETIMEDOUT, ECANCELED).
    virtual int Resolve(const BtAddress& rxAddress, const ConnectLimits& rxLimits);
};

class BtSocketFactory
{
public:
    virtual ~BtSocketFactory() = default;
    // A new stream socket, or -1 with errno set.
    virtual int CreateSocket();
    // Connects it to the device within the limits (ConnectWithin); 0 on
    // success, else -1 with errno set.
    virtual int ConnectSocket(int axSocket, const BtAddress& rxAddress, const ConnectLimits& rxLimits);

    static BtSocketFactory& Get();
    // An empty pointer restores the BlueZ factory.
    static void Install(const boost::shared_ptr<BtSocketFactory>& rxFactory);
    static void InstallResolver(const boost::shared_ptr<RfcommChannelResolver>& rxResolver);
    static RfcommChannelResolver& Resolver();
};
