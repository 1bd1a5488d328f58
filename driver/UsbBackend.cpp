/*
 * Wraps one libusb device handle and at most one remembered interface on the default context. Open
 * replaces any earlier handle, and the configuration, claim and transfer calls return
 * LIBUSB_ERROR_NO_DEVICE until it has succeeded. Close releases the interface and then the handle.
 * There is no locking here, so callers must serialise their calls.
 */
#include "driver/UsbBackend.h"

#include <libusb.h>

std::string UsbBackend::ErrorName(int axCode) const
{
    return libusb_error_name(axCode);
}

LibusbBackend::LibusbBackend()
{
    amInitialised = libusb_init(nullptr) == 0;
}

LibusbBackend::~LibusbBackend()
{
    // The handle has to be closed before libusb_exit, which must run only if libusb_init
    // succeeded.
    Close();
    if (amInitialised)
        libusb_exit(nullptr);
}

bool LibusbBackend::Open(uint16_t axVendor, uint16_t axProduct)
{
    Close();
    if (!amInitialised)
        return false;
    pmHandle = libusb_open_device_with_vid_pid(nullptr, axVendor, axProduct);
    // Lets libusb detach a kernel driver on claim and attach it again on release. The result is
    // ignored because some platforms do not support this.
    if (pmHandle)
        libusb_set_auto_detach_kernel_driver(pmHandle, 1);
    return pmHandle != nullptr;
}

int LibusbBackend::GetConfiguration(int& rxConfiguration)
{
    return pmHandle ? libusb_get_configuration(pmHandle, &rxConfiguration) : LIBUSB_ERROR_NO_DEVICE;
}

int LibusbBackend::SetConfiguration(int axConfiguration)
{
    return pmHandle ? libusb_set_configuration(pmHandle, axConfiguration) : LIBUSB_ERROR_NO_DEVICE;
}

int LibusbBackend::ClaimInterface(int axInterface)
{
    if (!pmHandle)
        return LIBUSB_ERROR_NO_DEVICE;
    // With the kernel driver detached on claim, usbfs reports a missing
    // interface as some other error; ask the descriptor first.
    libusb_config_descriptor* plConfig = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(pmHandle), &plConfig) == 0)
    {
        bool alPresent = axInterface >= 0 && axInterface < plConfig->bNumInterfaces;
        libusb_free_config_descriptor(plConfig);
        if (!alPresent)
            return LIBUSB_ERROR_NOT_FOUND;
    }
    // Also reached when the descriptor cannot be read; the claim itself then decides.
    int alResult = libusb_claim_interface(pmHandle, axInterface);
    if (alResult == 0)
        amClaimed = axInterface;
    return alResult;
}

int LibusbBackend::BulkTransfer(unsigned char axEndpoint, unsigned char* pxData, int axLength,
                                int& rxTransferred, unsigned axTimeoutMs)
{
    // Set first so that the caller sees 0 bytes even when no handle is open.
    rxTransferred = 0;
    if (!pmHandle)
        return LIBUSB_ERROR_NO_DEVICE;
    return libusb_bulk_transfer(pmHandle, axEndpoint, pxData, axLength, &rxTransferred, axTimeoutMs);
}

void LibusbBackend::Close()
{
    if (!pmHandle)
        return;
    // 0 is a valid interface number, so -1 stands for none claimed.
    if (amClaimed >= 0)
        libusb_release_interface(pmHandle, amClaimed);
    amClaimed = -1;
    libusb_close(pmHandle);
    pmHandle = nullptr;
}
