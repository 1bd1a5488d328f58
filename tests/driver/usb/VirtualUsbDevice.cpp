/*
 * Plays a USB device for libusb by answering its usbfs ioctl requests through umockdev. OUT urbs
 * feed the simulator, whose replies queue in amReplies; IN urbs wait in amWaitingIn until
 * CompleteWaiting gives each one a reply. Finished urbs of both directions go to amDone, where the
 * client reaps them in order. One mutex guards the queues and the claim count, since requests and
 * test calls may come from different threads.
 */
#include "tests/driver/usb/VirtualUsbDevice.h"

#include <umockdev.h>

#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
std::string Hex(const std::vector<unsigned char>& rxBytes)
{
    std::string alHex;
    // Two digits and the terminating null. Each byte gives exactly two digits, so 10 becomes "0a".
    char alPair[3];
    for (unsigned char c : rxBytes)
    {
        std::snprintf(alPair, sizeof alPair, "%02x", c);
        alHex += alPair;
    }
    return alHex;
}

// Device F055:3040 with one configuration; interface 0 has bulk OUT 0x01
// and bulk IN 0x82, or the configuration has no interface at all.
std::string Descriptors(bool axWithInterface)
{
    std::vector<unsigned char> alBytes = {0x12, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x40, 0x55, 0xF0,
                                          0x40, 0x30, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01};
    std::vector<unsigned char> alInterface = {0x09, 0x04, 0x00, 0x00, 0x02, 0xFF, 0x00, 0x00, 0x00,
                                              0x07, 0x05, 0x01, 0x02, 0x00, 0x02, 0x00,
                                              0x07, 0x05, 0x82, 0x02, 0x00, 0x02, 0x00};
    // The stated total must match the bytes that follow: 9 for the configuration alone, or 9 + 23
    // = 32 with the interface block of 9 + 7 + 7.
    unsigned char alTotal = axWithInterface ? 9 + 23 : 9;
    std::vector<unsigned char> alConfig = {0x09, 0x02, alTotal, 0x00, axWithInterface ? uint8_t(1) : uint8_t(0),
                                           0x01, 0x00, 0x80, 0x32};
    alBytes.insert(alBytes.end(), alConfig.begin(), alConfig.end());
    if (axWithInterface)
        alBytes.insert(alBytes.end(), alInterface.begin(), alInterface.end());
    return Hex(alBytes);
}

usbdevfs_urb* Urb(_UMockdevIoctlData* pxData)
{
    // Only a cast: the urb belongs to pxData and is valid as long as that is referenced.
    return reinterpret_cast<usbdevfs_urb*>(pxData->data);
}
} // namespace

VirtualUsbDevice::VirtualUsbDevice(SimEngine& rxEngine, bool axWithInterface)
    : rmEngine(rxEngine), amWithInterface(axWithInterface)
{
    pmTestbed = umockdev_testbed_new();
    pmHandler = umockdev_ioctl_base_new();
    // The handler gets this object's address with each request, so the object must stay in place
    // while a client can still send any.
    g_signal_connect(pmHandler, "handle-ioctl", G_CALLBACK(HandleIoctl), this);
    umockdev_testbed_attach_ioctl(pmTestbed, "/dev/bus/usb/001/002", pmHandler, nullptr);
    // The bus and device numbers must agree with the node 001/002. In the attribute lines the
    // escaped newline belongs to the value, and the real one ends the entry.
    std::string alDevice = "P: /devices/usb1/1-1\n"
                           "N: bus/usb/001/002\n"
                           "E: SUBSYSTEM=usb\n"
                           "E: DEVNAME=/dev/bus/usb/001/002\n"
                           "E: DEVTYPE=usb_device\n"
                           "E: BUSNUM=001\n"
                           "E: DEVNUM=002\n"
                           "A: busnum=1\\n\n"
                           "A: devnum=2\\n\n"
                           "A: bConfigurationValue=1\\n\n"
                           "A: speed=480\\n\n"
                           "H: descriptors=" +
                           Descriptors(axWithInterface) + "\n";
    umockdev_testbed_add_from_string(pmTestbed, alDevice.c_str(), nullptr);
}

VirtualUsbDevice::~VirtualUsbDevice()
{
    {
        // Drops the references of urbs that were never reaped. The lock ends with the inner block,
        // before the handler and the testbed are released, because Handle takes the same mutex.
        std::lock_guard alLock(amMutex);
        for (auto* plData : amWaitingIn)
            umockdev_ioctl_data_unref(plData);
        for (auto* plData : amDone)
            umockdev_ioctl_data_unref(plData);
        amWaitingIn.clear();
        amDone.clear();
    }
    g_object_unref(pmHandler);
    g_object_unref(pmTestbed);
}

void VirtualUsbDevice::Pending(const std::string& rxBytes)
{
    // Only queues the bytes. They reach the client when it next submits an urb, since
    // CompleteWaiting runs there.
    std::lock_guard alLock(amMutex);
    amReplies.push_back(rxBytes);
}

unsigned VirtualUsbDevice::Claims() const
{
    std::lock_guard alLock(amMutex);
    return amClaims;
}

int VirtualUsbDevice::HandleIoctl(_UMockdevIoctlBase*, _UMockdevIoctlClient* pxClient, void* pxSelf)
{
    // GLib calls a plain C function, so the object comes back through the user data given at
    // connection.
    return static_cast<VirtualUsbDevice*>(pxSelf)->Handle(pxClient);
}

// Hands waiting IN urbs the replies there are.
void VirtualUsbDevice::CompleteWaiting()
{
    // The caller must hold amMutex. Urbs and replies are paired oldest first, one reply to one
    // urb, so two urbs and one reply leave the second urb waiting.
    while (!amWaitingIn.empty() && !amReplies.empty())
    {
        _UMockdevIoctlData* plUrb = amWaitingIn.front();
        amWaitingIn.pop_front();
        usbdevfs_urb* plFields = Urb(plUrb);
        std::string alBytes = amReplies.front();
        amReplies.pop_front();
        // No more than the client's buffer holds is copied. A 19-byte reply to a 512-byte buffer
        // gives an actual_length of 19.
        int alLength = std::min<int>(int(alBytes.size()), plFields->buffer_length);
        // The test shares its address space with the client.
        std::memcpy(plFields->buffer, alBytes.data(), std::size_t(alLength));
        plFields->actual_length = alLength;
        plFields->status = 0;
        amDone.push_back(plUrb);
    }
}

bool VirtualUsbDevice::Handle(_UMockdevIoctlClient* pxClient)
{
    // Held for the whole request, so the queues change as one step. Each case completes the client
    // once and returns true; false marks a request as not handled here.
    std::lock_guard alLock(amMutex);
    unsigned long alRequest = umockdev_ioctl_client_get_request(pxClient);
    UMockdevIoctlData* plArg = umockdev_ioctl_client_get_arg(pxClient);
    switch (alRequest)
    {
    case USBDEVFS_GET_CAPABILITIES:
    {
        UMockdevIoctlData* plCaps = umockdev_ioctl_data_resolve(plArg, 0, sizeof(uint32_t), nullptr);
        *reinterpret_cast<uint32_t*>(plCaps->data) = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
        umockdev_ioctl_data_unref(plCaps);
        umockdev_ioctl_client_complete(pxClient, 0, 0);
        return true;
    }
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_DISCONNECT_CLAIM:
    {
        UMockdevIoctlData* plNumber = umockdev_ioctl_data_resolve(plArg, 0, sizeof(unsigned), nullptr);
        // Both requests can be read alike, because the structure of USBDEVFS_DISCONNECT_CLAIM
        // begins with the interface number.
        unsigned alInterface = *reinterpret_cast<unsigned*>(plNumber->data);
        umockdev_ioctl_data_unref(plNumber);
        if (!amWithInterface || alInterface != 0)
            umockdev_ioctl_client_complete(pxClient, -1, ENOENT);
        else
        {
            ++amClaims;
            umockdev_ioctl_client_complete(pxClient, 0, 0);
        }
        return true;
    }
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESET:
    case USBDEVFS_RESETEP:
        // These requests succeed without touching the queues, so pending replies outlast a reset.
        umockdev_ioctl_client_complete(pxClient, 0, 0);
        return true;
    case USBDEVFS_SUBMITURB:
    {
        UMockdevIoctlData* plUrb = umockdev_ioctl_data_resolve(plArg, 0, sizeof(usbdevfs_urb), nullptr);
        usbdevfs_urb* plFields = Urb(plUrb);
        UMockdevIoctlData* plBuffer = umockdev_ioctl_data_resolve(
            plUrb, offsetof(usbdevfs_urb, buffer), std::size_t(plFields->buffer_length), nullptr);
        if (plFields->type != USBDEVFS_URB_TYPE_BULK)
        {
            // The urb is not queued on this path, so its reference is dropped along with the
            // buffer's.
            umockdev_ioctl_data_unref(plBuffer);
            umockdev_ioctl_data_unref(plUrb);
            umockdev_ioctl_client_complete(pxClient, -1, EINVAL);
            return true;
        }
        if (plFields->endpoint == 0x01)
        {
            amReader.Feed(reinterpret_cast<const char*>(plBuffer->data), std::size_t(plFields->buffer_length));
            std::string alPayload;
            // One transfer may complete several commands, so payloads are taken until none is
            // left.
            while (amReader.Next(alPayload))
                for (const auto& rlOut : rmEngine.Handle(alPayload))
                    if (!rlOut.amCut && rlOut.amDelayMs == 0)
                        amReplies.push_back(rlOut.amBytes); // a slow reply never comes
            // The OUT urb is finished as soon as its bytes are taken, whatever the simulator
            // answered. If no reply was queued, the IN urb keeps waiting until the client discards
            // it.
            plFields->actual_length = plFields->buffer_length;
            plFields->status = 0;
            amDone.push_back(plUrb);
        }
        else
            amWaitingIn.push_back(plUrb);
        // Only the buffer is released; the reference to the urb now belongs to the queue it was
        // put in.
        umockdev_ioctl_data_unref(plBuffer);
        // Needed after both branches: a new reply may serve an urb already waiting, and a new IN
        // urb may find a reply already queued.
        CompleteWaiting();
        umockdev_ioctl_client_complete(pxClient, 0, 0);
        return true;
    }
    case USBDEVFS_DISCARDURB:
    {
        // The argument is the urb's address in the client, so it is compared with client_addr and
        // not resolved.
        void* plAddress = *reinterpret_cast<void**>(plArg->data);
        for (auto alAt = amWaitingIn.begin(); alAt != amWaitingIn.end(); ++alAt)
            if ((*alAt)->client_addr == reinterpret_cast<gulong>(plAddress))
            {
                // A discarded urb still has to be reaped, so it moves to amDone with the status
                // that marks it as cancelled.
                Urb(*alAt)->status = -ENOENT;
                Urb(*alAt)->actual_length = 0;
                amDone.push_back(*alAt);
                // Erasing invalidates alAt, so the function must return before the loop would
                // advance it.
                amWaitingIn.erase(alAt);
                umockdev_ioctl_client_complete(pxClient, 0, 0);
                return true;
            }
        umockdev_ioctl_client_complete(pxClient, -1, EINVAL);
        return true;
    }
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY:
    {
        if (amDone.empty())
        {
            // Both reap requests answer at once when nothing is finished, and EAGAIN tells the
            // client to try again.
            umockdev_ioctl_client_complete(pxClient, -1, EAGAIN);
            return true;
        }
        UMockdevIoctlData* plUrb = amDone.front();
        amDone.pop_front();
        UMockdevIoctlData* plPointer = umockdev_ioctl_data_resolve(plArg, 0, sizeof(void*), nullptr);
        // Hands the client the address of its own urb. The references are dropped only after the
        // request is complete.
        umockdev_ioctl_data_set_ptr(plPointer, 0, plUrb);
        umockdev_ioctl_client_complete(pxClient, 0, 0);
        umockdev_ioctl_data_unref(plPointer);
        umockdev_ioctl_data_unref(plUrb);
        return true;
    }
    default:
        return false;
    }
}
