#pragma once
// The abstract channel to the instrument. USBW and CBluetooth move frames;
// the command exchange above calls only Transact and the error accessors.

#include "driver/FrameLog.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>

class CTransport
{
public:
    virtual int IsConnected() = 0;
    virtual int OpenPort(const char* pxPort) = 0;
    virtual void ClosePort() = 0;
    virtual int Send(const char* pxBytes, int axCount) = 0;
    // axCount 0: the text up to its terminating zero.
    virtual int SendPacket(const char* pxBytes, int axCount) = 0;
    virtual int Receive(std::string& rxBuffer, int axTimeoutMs) = 0;
    virtual int RecvPacket(std::string& rxBuffer, int axTimeoutMs) = 0;
    // One exchange with the busy protocol; axCount 0: the text length.
    virtual int Transact(const char* pxCommand, std::string& rxReply, int axTimeoutMs,
                         int axCount) = 0;
    virtual void SetPacketMode(int axFlag) = 0;
    // pxText may be absent.
    virtual void SetError(int axCode, const char* pxText) = 0;
    int GetErrorCode() const;
    std::string GetErrorString() const;

    // Whether replies are framed; the busy protocol asks.
    virtual bool InPacketMode() const = 0;
    // Throws away whatever arrived unasked (a reply that came after its
    // timeout), so that the next exchange reads its own reply; with a window,
    // also what arrives within that many ms. The bytes thrown away.
    virtual std::size_t DrainInput(unsigned axWindowMs = 0) = 0;

    // A failure after which the link is still in step (nothing of the
    // exchange is left on it): the session may go on.
    void FailInStep(int axCode, const char* pxText);
    bool FailedInStep() const { return amInStep; }

    // The flag that ends a busy wait at once when set (the session's stop
    // request); read without any lock.
    void SetStopFlag(const std::atomic<bool>* pxStop) { pmStop = pxStop; }
    bool StopRequested() const { return pmStop && pmStop->load(); }
    const std::atomic<bool>* GetStopFlag() const { return pmStop; }

    // The frames delivered and the commands sent lately.
    CFrameLog& Frames() { return amFrames; }
    // While set, a frame of the command's word behind its reply that differs
    // from it is only logged: the caller tells the replies apart by the log.
    void SetSurplusLogged(bool axLogged) { amSurplusLogged = axLogged; }
    bool SurplusLogged() const { return amSurplusLogged; }

protected:
    CTransport() = default;
    ~CTransport() = default;

    void StoreError(int axCode, const std::string& rxText);
    // Frames the payload and hands it to Send in one call.
    int FrameAndSend(const char* pxBytes, int axCount);
    // Receive, then the frame check with this transport's texts.
    int ReceiveFrame(std::string& rxBuffer, int axTimeoutMs, const char* pxShortText,
                     const char* pxInvalidText);
    // The whole frames among bytes that DrainInput threw away go into the log.
    void LogDrained(const std::string& rxBytes);

private:
    const std::atomic<bool>* pmStop = nullptr;
    CFrameLog amFrames;
    std::atomic<bool> amSurplusLogged{false};
    std::atomic<bool> amInStep{false};
    mutable std::mutex amErrorMutex;
    int amErrorCode = 0;
    std::string amErrorText;
};
