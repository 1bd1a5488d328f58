#pragma once
// The transport for every connection text other than "USB": a paired
// Bluetooth device over an RFCOMM socket, or a serial port for "COMn".

#include "driver/CTransport.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

class CBluetooth : public CTransport
{
public:
    CBluetooth() = default;
    ~CBluetooth();

    int IsConnected() override;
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

    // The paired devices whose names begin with the prefix (compared with
    // case), each once; their count.
    int FindDevices(const std::string& rxPrefix);
    std::string GetDeviceName(int axIndex) const;

    // The device path of "COMn": key "COMn" of section "Ports" in the
    // driver settings, else /dev/ttyS(n-1); empty for n < 1.
    static std::string SerialDevicePath(int axNumber);

private:
    int OpenSerial(const std::string& rxName);
    int OpenSocket(const std::string& rxText, const std::string& rxName, bool axHasAddress);
    int Descriptor() const { return amSocket >= 0 ? amSocket : amSerial; }
    // Reads away the rest of a frame too long for the buffer, until axEnd.
    int DiscardFrame(std::size_t axLeft, std::chrono::steady_clock::time_point axEnd);

    std::vector<std::string> amFoundDevices;
    std::atomic<bool> amConnected{false};
    std::atomic<bool> amPacketMode{false};
    std::atomic<int> amSerial{-1};
    std::atomic<int> amSocket{-1};
    std::string amAhead; // read behind a frame, for the next read; under the device lock
};
