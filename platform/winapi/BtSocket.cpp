/*
 * Connects an RFCOMM socket to a device in two steps under one time limit. ConnectSocket has the
 * resolver find the channel through SDP, then passes the remaining time to ConnectWithin. Both
 * steps wait in AwaitConnect, which polls the socket and lets Ended check the stop flag and the
 * clock. Failures travel in errno, so cleanup on the way out must preserve it. Factory and
 * resolver can each be replaced through their slots.
 */
#include "platform/winapi/BtSocket.h"

#include "platform/base/Clock.h"
#include "platform/base/InstalledSlot.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
InstalledSlot<BtSocketFactory> agFactory;
InstalledSlot<RfcommChannelResolver> agResolver;

bdaddr_t ToBdaddr(const BtAddress& rxAddress)
{
    bdaddr_t alAddress;
    // Both sides store the least significant byte first, so no reordering is needed.
    std::memcpy(alAddress.b, rxAddress.data(), 6);
    return alAddress;
}

// The pause between two looks, and so roughly the delay before a set stop flag is noticed.
constexpr unsigned cgLookMs = 10;

// -1 with errno set to the reason the limits end the wait, 0 while they
// allow it to go on.
int Ended(uint64_t axStartMs, const ConnectLimits& rxLimits)
{
    // Tested before the time, so a stopped connect reports ECANCELED even if its time has run out
    // too.
    if (rxLimits.Stopped())
    {
        errno = ECANCELED;
        return -1;
    }
    // A limit of 0 ends the wait at once, since 0 elapsed already meets it.
    if (Clock::Get().NowMs() - axStartMs >= rxLimits.amTimeoutMs)
    {
        errno = ETIMEDOUT;
        return -1;
    }
    return 0;
}

// Puts the socket's own blocking mode back when it goes.
class NonBlocking
{
public:
    explicit NonBlocking(int axSocket) : amSocket(axSocket), amFlags(::fcntl(axSocket, F_GETFL, 0))
    {
        // Flags of -1 mean they could not be read; the mode is then left alone here and in the
        // destructor.
        if (amFlags >= 0 && !(amFlags & O_NONBLOCK))
            ::fcntl(amSocket, F_SETFL, amFlags | O_NONBLOCK);
    }
    ~NonBlocking()
    {
        // fcntl may overwrite errno, and the caller reads the connect's error after this
        // destructor has run.
        const int alError = errno;
        if (amFlags >= 0 && !(amFlags & O_NONBLOCK))
            ::fcntl(amSocket, F_SETFL, amFlags);
        errno = alError;
    }
    // A copy would restore the mode a second time, perhaps while the original is still in use.
    NonBlocking(const NonBlocking&) = delete;
    NonBlocking& operator=(const NonBlocking&) = delete;

private:
    int amSocket;
    int amFlags;
};
} // namespace

int AwaitConnect(int axSocket, uint64_t axStartMs, const ConnectLimits& rxLimits)
{
    for (;;)
    {
        // The poll returns at once; the waiting is done by the installed clock, which also
        // measures the limit.
        pollfd alPoll{axSocket, POLLOUT, 0};
        const int alReady = ::poll(&alPoll, 1, 0);
        if (alReady < 0 && errno != EINTR)
            return -1;
        if (alReady > 0)
        {
            // Being ready means the connect has ended, not that it succeeded; SO_ERROR holds the
            // outcome.
            int alError = 0;
            socklen_t alLength = sizeof alError;
            if (::getsockopt(axSocket, SOL_SOCKET, SO_ERROR, &alError, &alLength) != 0)
                return -1;
            if (alError != 0)
            {
                errno = alError;
                return -1;
            }
            return 0;
        }
        // Checked after the poll, so a connect that has just finished counts even when its time is
        // up.
        if (Ended(axStartMs, rxLimits) != 0)
            return -1;
        Clock::Get().Sleep(cgLookMs);
    }
}

int ConnectWithin(int axSocket, const sockaddr* pxPeer, socklen_t axLength, const ConnectLimits& rxLimits)
{
    const uint64_t alStart = Clock::Get().NowMs();
    NonBlocking alMode(axSocket);
    for (;;)
    {
        // Checked before each attempt: with the stop flag set or a limit of 0, connect is not
        // called at all.
        if (Ended(alStart, rxLimits) != 0)
            return -1;
        if (::connect(axSocket, pxPeer, axLength) == 0)
            return 0;
        // The connect goes on in the kernel, after an interruption too, so it is waited for
        // instead of being begun again.
        if (errno == EINPROGRESS || errno == EINTR || errno == EALREADY)
            return AwaitConnect(axSocket, alStart, rxLimits);
        if (errno != EAGAIN)
            return -1;
        Clock::Get().Sleep(cgLookMs);
    }
}

int RfcommChannelResolver::Resolve(const BtAddress& rxAddress, const ConnectLimits& rxLimits)
{
    bdaddr_t alAny{};
    bdaddr_t alTarget = ToBdaddr(rxAddress);
    // The session's link is made without blocking, within the limits; the
    // search itself then runs on a blocking socket.
    const uint64_t alStart = Clock::Get().NowMs();
    // The all-zero local address leaves the choice of adapter to BlueZ. SDP_NON_BLOCKING returns
    // before the link stands, so AwaitConnect must finish it.
    sdp_session_t* plSession = sdp_connect(&alAny, &alTarget, SDP_RETRY_IF_BUSY | SDP_NON_BLOCKING);
    if (!plSession)
        return 0;
    const int alSocket = sdp_get_socket(plSession);
    if (AwaitConnect(alSocket, alStart, rxLimits) != 0)
    {
        // Closing the session may change errno, which tells the caller why the wait ended.
        const int alError = errno;
        sdp_close(plSession);
        errno = alError;
        return 0;
    }
    const int alFlags = ::fcntl(alSocket, F_GETFL, 0);
    if (alFlags >= 0)
        ::fcntl(alSocket, F_SETFL, alFlags & ~O_NONBLOCK);
    uuid_t alSerialPort;
    sdp_uuid16_create(&alSerialPort, SERIAL_PORT_SVCLASS_ID);
    sdp_list_t* plSearch = sdp_list_append(nullptr, &alSerialPort);
    // Packs a range of attribute numbers, first in the high half and last in the low: 0x0000 to
    // 0xffff asks for all of them.
    uint32_t alRange = 0x0000ffff;
    sdp_list_t* plAttributes = sdp_list_append(nullptr, &alRange);
    sdp_list_t* plRecords = nullptr;
    int alChannel = 0;
    if (sdp_service_search_attr_req(plSession, plSearch, SDP_ATTR_REQ_RANGE, plAttributes,
                                    &plRecords) == 0)
    {
        // Stops at the first record that names an RFCOMM channel; a record without one leaves
        // alChannel at 0.
        for (sdp_list_t* p = plRecords; p && alChannel == 0; p = p->next)
        {
            auto* plRecord = static_cast<sdp_record_t*>(p->data);
            sdp_list_t* plProtocols = nullptr;
            if (sdp_get_access_protos(plRecord, &plProtocols) == 0)
            {
                alChannel = sdp_get_proto_port(plProtocols, RFCOMM_UUID);
                // A list of lists: the inner ones are freed first. Their data belongs to the
                // record, hence no free function, and the record must outlive them.
                for (sdp_list_t* q = plProtocols; q; q = q->next)
                    sdp_list_free(static_cast<sdp_list_t*>(q->data), nullptr);
                sdp_list_free(plProtocols, nullptr);
            }
        }
        for (sdp_list_t* p = plRecords; p; p = p->next)
            sdp_record_free(static_cast<sdp_record_t*>(p->data));
        sdp_list_free(plRecords, nullptr);
    }
    // The entries are local variables, so only the list nodes are freed.
    sdp_list_free(plSearch, nullptr);
    sdp_list_free(plAttributes, nullptr);
    sdp_close(plSession);
    // Covers a failed search as well as records without a channel.
    if (alChannel <= 0)
    {
        errno = EHOSTUNREACH;
        return 0;
    }
    return alChannel;
}

int BtSocketFactory::CreateSocket()
{
    // SOCK_CLOEXEC keeps programs started later from inheriting the link.
    return ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
}

int BtSocketFactory::ConnectSocket(int axSocket, const BtAddress& rxAddress, const ConnectLimits& rxLimits)
{
    // One time limit for both steps: what the search took is gone.
    const uint64_t alStart = Clock::Get().NowMs();
    int alChannel = Resolver().Resolve(rxAddress, rxLimits);
    // errno is still the resolver's and goes to the caller as it is.
    if (alChannel <= 0)
        return -1;
    ConnectLimits alRest = rxLimits;
    const uint64_t alSpent = Clock::Get().NowMs() - alStart;
    // Of 10000 ms, a search of 4000 leaves 6000. One of 12000 gives 0, where the unsigned
    // subtraction would wrap to a huge limit; ConnectWithin then ends with ETIMEDOUT.
    alRest.amTimeoutMs = alSpent >= rxLimits.amTimeoutMs ? 0 : unsigned(rxLimits.amTimeoutMs - alSpent);
    sockaddr_rc alPeer{};
    alPeer.rc_family = AF_BLUETOOTH;
    alPeer.rc_bdaddr = ToBdaddr(rxAddress);
    alPeer.rc_channel = uint8_t(alChannel);
    return ConnectWithin(axSocket, reinterpret_cast<sockaddr*>(&alPeer), sizeof alPeer, alRest);
}

BtSocketFactory& BtSocketFactory::Get()
{
    static BtSocketFactory agBlueZ;
    return agFactory.Get(agBlueZ);
}

void BtSocketFactory::Install(const boost::shared_ptr<BtSocketFactory>& rxFactory)
{
    agFactory.Install(rxFactory);
}

void BtSocketFactory::InstallResolver(const boost::shared_ptr<RfcommChannelResolver>& rxResolver)
{
    agResolver.Install(rxResolver);
}

RfcommChannelResolver& BtSocketFactory::Resolver()
{
    // The fallback that searches by SDP, used while no other resolver is installed.
    static RfcommChannelResolver agSdp;
    return agResolver.Get(agSdp);
}
