#pragma once
// What USBW needs of a USB stack: open the first device with a vendor and
// product id, its configuration, one claimed interface and bulk transfers.
// Results are 0 or libusb error numbers. LibusbBackend is the real one.

#include <cstdint>
#include <string>

class UsbBackend
{
public:
    virtual ~UsbBackend() = default;
    // False when no such device can be opened.
    virtual bool Open(uint16_t axVendor, uint16_t axProduct) = 0;
    virtual int GetConfiguration(int& rxConfiguration) = 0;
    virtual int SetConfiguration(int axConfiguration) = 0;
    virtual int ClaimInterface(int axInterface) = 0;
    virtual int BulkTransfer(unsigned char axEndpoint, unsigned char* pxData, int axLength,
                             int& rxTransferred, unsigned axTimeoutMs) = 0;
    virtual void Close() = 0;
    virtual std::string ErrorName(int axCode) const;
};

class LibusbBackend : public UsbBackend
{
public:
    LibusbBackend();
    ~LibusbBackend() override;
    bool Open(uint16_t axVendor, uint16_t axProduct) override;
    int GetConfiguration(int& rxConfiguration) override;
    int SetConfiguration(int axConfiguration) override;
    int ClaimInterface(int axInterface) override;
    int BulkTransfer(unsigned char axEndpoint, unsigned char* pxData, int axLength, int& rxTransferred,
                     unsigned axTimeoutMs) override;
    void Close() override;

private:
    bool amInitialised = false;
    struct libusb_device_handle* pmHandle = nullptr;
    int amClaimed = -1;
};
