/*
 * Keeps a transport's last error and carries payloads in and out of wire frames. On the way out a
 * payload is built into a frame and passed to the derived class's Send; on the way in Receive
 * fills the buffer and Unwrap judges it. Failures of either kind go through the virtual SetError.
 */
#include "driver/CTransport.h"

#include "driver/DriverErrors.h"
#include "driver/WireFrame.h"

#include <cstring>

int CTransport::GetErrorCode() const
{
    std::lock_guard alLock(amErrorMutex);
    return amErrorCode;
}

std::string CTransport::GetErrorString() const
{
    std::lock_guard alLock(amErrorMutex);
    return amErrorText;
}

void CTransport::FailInStep(int axCode, const char* pxText)
{
    SetError(axCode, pxText);
    // Set after SetError, since StoreError clears the mark: in the other order a SetError that
    // ends there would wipe it.
    amInStep = true;
}

void CTransport::StoreError(int axCode, const std::string& rxText)
{
    amInStep = false;
    std::lock_guard alLock(amErrorMutex);
    amErrorCode = axCode;
    amErrorText = rxText;
}

int CTransport::FrameAndSend(const char* pxBytes, int axCount)
{
    std::size_t alCount = axCount > 0 ? std::size_t(axCount) : std::strlen(pxBytes);
    unsigned char alFrame[WireFrame::BUFFER];
    std::size_t alLength = WireFrame::Build(pxBytes, alCount, alFrame);
    if (alLength == 0)
    {
        SetError(KIVEX_ERR_PACKET_LENGTH, "SendPacket: Packet too long");
        return 0;
    }
    return Send(reinterpret_cast<const char*>(alFrame), int(alLength));
}

void CTransport::LogDrained(const std::string& rxBytes)
{
    const auto* plBytes = reinterpret_cast<const unsigned char*>(rxBytes.data());
    // Resynchronises one byte at a time: a byte that starts no whole frame is skipped, while a
    // whole frame is logged and jumped over.
    for (std::size_t alAt = 0; alAt + WireFrame::OVERHEAD <= rxBytes.size();)
    {
        if (plBytes[alAt] != WireFrame::START)
        {
            ++alAt;
            continue;
        }
        const std::size_t alLength = WireFrame::LengthField(plBytes + alAt);
        // The loop condition guarantees OVERHEAD bytes from here, so this subtraction cannot wrap
        // below zero.
        if (alLength > rxBytes.size() - alAt - WireFrame::OVERHEAD)
        {
            ++alAt;
            continue;
        }
        amFrames.Received(rxBytes.substr(alAt + WireFrame::HEAD, alLength));
        alAt += alLength + WireFrame::OVERHEAD;
    }
}

int CTransport::ReceiveFrame(std::string& rxBuffer, int axTimeoutMs, const char* pxShortText,
                             const char* pxInvalidText)
{
    if (!Receive(rxBuffer, axTimeoutMs))
        return 0;
    switch (WireFrame::Unwrap(rxBuffer))
    {
    case WireFrame::SHORT:
        SetError(KIVEX_ERR_PACKET_LENGTH, pxShortText);
        return 0;
    case WireFrame::INVALID:
        SetError(KIVEX_ERR_INVALID_PACKET, pxInvalidText);
        return 0;
    default:
        return 1;
    }
}
