#include "platform/winapi/BtSocket.h"

#include "platform/base/InstalledSlot.h"

#include <bluetooth/bluetooth.h>
#include <bluetooth/rfcomm.h>
#include <bluetooth/sdp.h>
#include <bluetooth/sdp_lib.h>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
InstalledSlot<BtSocketFactory> agFactory;
InstalledSlot<RfcommChannelResolver> agResolver;

bdaddr_t ToBdaddr(const BtAddress& rxAddress)
{
    bdaddr_t alAddress;
    std::memcpy(alAddress.b, rxAddress.data(), 6);
    return alAddress;
}
} // namespace

int RfcommChannelResolver::Resolve(const BtAddress& rxAddress)
{
    bdaddr_t alAny{};
    bdaddr_t alTarget = ToBdaddr(rxAddress);
    sdp_session_t* plSession = sdp_connect(&alAny, &alTarget, SDP_RETRY_IF_BUSY);
    if (!plSession)
        return 0;
    uuid_t alSerialPort;
    sdp_uuid16_create(&alSerialPort, SERIAL_PORT_SVCLASS_ID);
    sdp_list_t* plSearch = sdp_list_append(nullptr, &alSerialPort);
    uint32_t alRange = 0x0000ffff;
    sdp_list_t* plAttributes = sdp_list_append(nullptr, &alRange);
    sdp_list_t* plRecords = nullptr;
    int alChannel = 0;
    if (sdp_service_search_attr_req(plSession, plSearch, SDP_ATTR_REQ_RANGE, plAttributes,
                                    &plRecords) == 0)
    {
        for (sdp_list_t* p = plRecords; p && alChannel == 0; p = p->next)
        {
            auto* plRecord = static_cast<sdp_record_t*>(p->data);
            sdp_list_t* plProtocols = nullptr;
            if (sdp_get_access_protos(plRecord, &plProtocols) == 0)
            {
                alChannel = sdp_get_proto_port(plProtocols, RFCOMM_UUID);
                for (sdp_list_t* q = plProtocols; q; q = q->next)
                    sdp_list_free(static_cast<sdp_list_t*>(q->data), nullptr);
                sdp_list_free(plProtocols, nullptr);
            }
        }
        for (sdp_list_t* p = plRecords; p; p = p->next)
            sdp_record_free(static_cast<sdp_record_t*>(p->data));
        sdp_list_free(plRecords, nullptr);
    }
    sdp_list_free(plSearch, nullptr);
    sdp_list_free(plAttributes, nullptr);
    sdp_close(plSession);
    if (alChannel <= 0)
    {
        errno = EHOSTUNREACH;
        return 0;
    }
    return alChannel;
}

int BtSocketFactory::CreateSocket()
{
    return ::socket(AF_BLUETOOTH, SOCK_STREAM | SOCK_CLOEXEC, BTPROTO_RFCOMM);
}

int BtSocketFactory::ConnectSocket(int axSocket, const BtAddress& rxAddress)
{
    int alChannel = Resolver().Resolve(rxAddress);
    if (alChannel <= 0)
        return -1;
    sockaddr_rc alPeer{};
    alPeer.rc_family = AF_BLUETOOTH;
    alPeer.rc_bdaddr = ToBdaddr(rxAddress);
    alPeer.rc_channel = uint8_t(alChannel);
    return ::connect(axSocket, reinterpret_cast<sockaddr*>(&alPeer), sizeof alPeer);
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
    static RfcommChannelResolver agSdp;
    return agResolver.Get(agSdp);
}
