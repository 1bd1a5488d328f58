#pragma once
// A USB device on umockdev's test bed whose bulk endpoints talk to the
// simulator: the test process runs under umockdev-wrapper, libusb opens
// /dev/bus/usb/001/002 and every usbdevfs request of it comes here.

#include "tools/kivex-sim/SimEngine.h"
#include "tools/kivex-sim/SimFrame.h"

#include <deque>
#include <list>
#include <mutex>
#include <string>

struct _UMockdevTestbed;
struct _UMockdevIoctlBase;
struct _UMockdevIoctlClient;
struct _UMockdevIoctlData;

class VirtualUsbDevice
{
public:
    // vendor and product as four hexadecimal digits each.
    VirtualUsbDevice(SimEngine& rxEngine, bool axWithInterface = true);
    ~VirtualUsbDevice();
    // Bytes waiting on the IN endpoint before any command.
    void Pending(const std::string& rxBytes);
    unsigned Claims() const;

private:
    static int HandleIoctl(_UMockdevIoctlBase* pxHandler, _UMockdevIoctlClient* pxClient, void* pxSelf);
    bool Handle(_UMockdevIoctlClient* pxClient);
    void CompleteWaiting();

    SimEngine& rmEngine;
    bool amWithInterface;
    _UMockdevTestbed* pmTestbed = nullptr;
    _UMockdevIoctlBase* pmHandler = nullptr;

    mutable std::mutex amMutex;
    SimFrame::Reader amReader;
    std::deque<std::string> amReplies;          // frames for the IN endpoint
    std::list<_UMockdevIoctlData*> amWaitingIn; // IN urbs without data yet
    std::list<_UMockdevIoctlData*> amDone;      // urbs to reap
    unsigned amClaims = 0;
};
