#pragma once
// The transport over USB: the first device with the vendor and product id,
// configuration 1, interface 0, frames as bulk transfers (OUT 0x01, IN 0x82).

#include "driver/CTransport.h"
#include "driver/UsbBackend.h"

#include <atomic>
#include <cstdint>
#include <memory>

// Used when the driver settings name no "UsbVendorId" in "Options".
constexpr uint16_t KIVEX_DEFAULT_USB_VENDOR = 0xF055;

class USBW : public CTransport
{
public:
    explicit USBW(std::unique_ptr<UsbBackend> pxBackend = std::make_unique<LibusbBackend>());
    ~USBW();

    int IsConnected() override { return amOpen; }
    int OpenPort(const char* pxPort) override;
    void ClosePort() override;
    int Send(const char* pxBytes, int axCount) override;
    int SendPacket(const char* pxBytes, int axCount) override;
    int Receive(std::string& rxBuffer, int axTimeoutMs) override;
    int RecvPacket(std::string& rxBuffer, int axTimeoutMs) override;
    int Transact(const char* pxCommand, std::string& rxReply, int axTimeoutMs, int axCount) override;
    void SetPacketMode(int axFlag) override { amPacketMode = axFlag != 0; }
    void SetError(int axCode, const char* pxText) override;
    bool InPacketMode() const override { return amPacketMode; }
    std::size_t DrainInput(unsigned axWindowMs = 0) override;

    // "UsbVendorId" (hexadecimal) in "Options" of the driver settings.
    static uint16_t DefaultVendorId();

private:
    void CloseLocked();

    std::unique_ptr<UsbBackend> pmBackend;
    std::atomic<bool> amOpen{false};
    std::atomic<bool> amPacketMode{false};
};
