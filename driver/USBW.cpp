/*
 * Carries instrument commands and replies over one claimed USB interface. OpenPort resolves the
 * ids, prepares the device through the backend and sets amOpen; Send, Receive and DrainInput run
 * bulk transfers while amOpen holds, and RecvPacket unpacks frames on top. One process-wide mutex
 * serialises the device calls of all instances. It is not recursive, so code that holds it must
 * not call ClosePort, Send or Receive. OpenPort, Send and Receive report failure as a return of 0
 * with an error stored.
 */
#include "driver/USBW.h"

#include "driver/BusyProtocol.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/WireFrame.h"
#include "platform/base/Clock.h"

#include <libusb.h>

#include <cstdio>
#include <mutex>

namespace
{
std::mutex agDevice; // every use of the device handle in the process

constexpr unsigned char ENDPOINT_OUT = 0x01;
constexpr unsigned char ENDPOINT_IN = 0x82;
constexpr unsigned SEND_TIMEOUT_MS = 3000;

// Bytes for the log: frame bytes and other control bytes as \xNN.
std::string Printable(const std::string& rxBytes)
{
    // Bytes 0x20 to 0x7E pass unchanged, so a start byte 0x7E shows as "~" while 0x7F shows as
    // \x7F. The unsigned loop variable keeps 0x80 and above at two hex digits instead of a
    // sign-extended value.
    std::string alText;
    for (unsigned char c : rxBytes)
    {
        if (c >= 0x20 && c < 0x7F)
            alText += char(c);
        else
        {
            char alHex[8];
            std::snprintf(alHex, sizeof alHex, "\\x%02X", c);
            alText += alHex;
        }
    }
    return alText;
}
} // namespace

// The backend must not be null: OpenPort uses it without a check.
USBW::USBW(std::unique_ptr<UsbBackend> pxBackend) : pmBackend(std::move(pxBackend))
{
}

USBW::~USBW()
{
    // The body runs before the members are destroyed, so pmBackend still exists for the close.
    ClosePort();
}

uint16_t USBW::DefaultVendorId()
{
    std::string alText = Kivex::ReadDriverSetting("Options", "UsbVendorId", "");
    unsigned alVendor = 0;
    char alRest = 0;
    // The %c catches trailing characters: "F055" converts one item and is accepted, "F055h"
    // converts two and falls back to the default, as do text without hex digits and values above
    // 0xFFFF.
    if (std::sscanf(alText.c_str(), "%x%c", &alVendor, &alRest) == 1 && alVendor <= 0xFFFF)
        return uint16_t(alVendor);
    return KIVEX_DEFAULT_USB_VENDOR;
}

int USBW::OpenPort(const char* pxPort)
{
    unsigned alFirst = 0, alSecond = 0;
    // "1234:5678" gives vendor 0x1234 and product 0x5678; "5678" alone is the product, with the
    // vendor taken from the settings. A null port reads as empty text, converts nothing and is
    // refused.
    int alNumbers = std::sscanf(pxPort ? pxPort : "", "%x:%x", &alFirst, &alSecond);
    if (alNumbers < 1 || alFirst > 0xFFFF || (alNumbers == 2 && alSecond > 0xFFFF))
    {
        SetError(KIVEX_ERR_USB_NOT_FOUND, "USB Device not found");
        return 0;
    }
    uint16_t alVendor = alNumbers == 2 ? uint16_t(alFirst) : DefaultVendorId();
    uint16_t alProduct = uint16_t(alNumbers == 2 ? alSecond : alFirst);
    // Closes after the port text is accepted, so a malformed one leaves an open connection as it
    // was. It must come before the lock below, because ClosePort takes the same mutex.
    ClosePort();

    Kivex::Diagnostics::SetLastSent("USBW.OpenPort");
    Kivex::Diagnostics::SetTimeout(SEND_TIMEOUT_MS);
    Kivex::Diagnostics::SetLastReceived("");
    uint64_t alStart = Clock::Get().NowMs();
    {
        std::lock_guard alLock(agDevice);
        if (!pmBackend->Open(alVendor, alProduct))
        {
            SetError(KIVEX_ERR_USB_NOT_FOUND, "USB Device not found");
            return 0;
        }
        int alConfiguration = 0;
        int alResult = pmBackend->GetConfiguration(alConfiguration);
        // Selects configuration 1 just when another is active: setting the current one again would
        // make the device do a lightweight reset.
        if (alResult == 0 && alConfiguration != 1)
            alResult = pmBackend->SetConfiguration(1);
        // Only a missing interface counts as a missing device.
        bool alClaimed = false;
        if (alResult == 0)
        {
            alResult = pmBackend->ClaimInterface(0);
            alClaimed = true;
        }
        if (alResult != 0)
        {
            // Closes the backend directly: amOpen is still false here, so CloseLocked would skip
            // it and leave the device held.
            pmBackend->Close();
            // SetConfiguration can also return LIBUSB_ERROR_NOT_FOUND. alClaimed tells that case
            // apart, and it is then stored with its own libusb code and name.
            if (alClaimed && alResult == LIBUSB_ERROR_NOT_FOUND)
                SetError(KIVEX_ERR_USB_NOT_FOUND, "USB Device not found");
            else
                SetError(alResult, pmBackend->ErrorName(alResult).c_str());
            return 0;
        }
        amOpen = true;
    }
    amPacketMode = true;
    if (Kivex::GetDriverLogConfig().amDebug)
    {
        Kivex::Diagnostics::SetElapsed(uint32_t(Clock::Get().NowMs() - alStart));
        Kivex::Diagnostics::SetLastReceived("SUCCESS");
        Kivex::LogExchange();
    }
    // One read of up to 100 ms takes a leftover reply off the pipe, so that it is not mistaken for
    // the answer to the first command. It runs outside the locked block because Receive locks
    // again, and its result does not change the return value.
    std::string alPending;
    if (Receive(alPending, 100) && !alPending.empty())
    {
        Kivex::Diagnostics::SetLastReceived("Ignore pending data - " + Printable(alPending));
        Kivex::LogExchange();
    }
    return 1;
}

void USBW::ClosePort()
{
    std::lock_guard alLock(agDevice);
    CloseLocked();
}

// The caller holds agDevice. Clearing amOpen makes a second close do nothing, so ClosePort may be
// called at any time.
void USBW::CloseLocked()
{
    if (amOpen)
        pmBackend->Close();
    amOpen = false;
}

int USBW::Send(const char* pxBytes, int axCount)
{
    std::lock_guard alLock(agDevice);
    if (!amOpen)
    {
        SetError(KIVEX_ERR_SEND_NOT_CONNECTED, "Send: NOT Connected");
        return 0;
    }
    int alSent = 0;
    // The cast drops const because libusb uses one pointer type for both directions; an OUT
    // transfer just reads the bytes.
    int alResult = pmBackend->BulkTransfer(ENDPOINT_OUT,
                                           reinterpret_cast<unsigned char*>(const_cast<char*>(pxBytes)),
                                           axCount, alSent, SEND_TIMEOUT_MS);
    if (alResult == 0 && alSent != axCount)
        alResult = LIBUSB_ERROR_IO; // a short transfer did not send the command
    if (alResult != 0)
    {
        SetError(alResult, pmBackend->ErrorName(alResult).c_str());
        return 0;
    }
    return 1;
}

int USBW::SendPacket(const char* pxBytes, int axCount)
{
    return FrameAndSend(pxBytes, axCount);
}

int USBW::Receive(std::string& rxBuffer, int axTimeoutMs)
{
    // Does one bulk transfer of at most WireFrame::BUFFER bytes and does not assemble longer
    // input. When not connected rxBuffer keeps its content; after a failed transfer it is empty.
    std::lock_guard alLock(agDevice);
    if (!amOpen)
    {
        SetError(KIVEX_ERR_RECV_NOT_CONNECTED, "Receive: Not Connected");
        return 0;
    }
    rxBuffer.clear();
    unsigned char alBytes[WireFrame::BUFFER];
    int alReceived = 0;
    // libusb waits without end for a timeout of 0.
    unsigned alTimeout = axTimeoutMs > 0 ? unsigned(axTimeoutMs) : 1u;
    int alResult = pmBackend->BulkTransfer(ENDPOINT_IN, alBytes, int(sizeof alBytes), alReceived, alTimeout);
    if (alResult != 0)
    {
        SetError(alResult, pmBackend->ErrorName(alResult).c_str());
        return 0;
    }
    rxBuffer.assign(reinterpret_cast<const char*>(alBytes), std::size_t(alReceived));
    return 1;
}

// Returns the number of bytes thrown away. A failed transfer, including a timeout, simply ends the
// loop and stores no error, as nothing to drain is the normal case.
std::size_t USBW::DrainInput(unsigned axWindowMs)
{
    std::lock_guard alLock(agDevice);
    if (!amOpen)
        return 0;
    unsigned char alBytes[WireFrame::BUFFER];
    std::size_t alDropped = 0;
    // A few transfers at most: an instrument that keeps sending is not waited out.
    for (int i = 0; i < 8; ++i)
    {
        int alReceived = 0;
        // The first read waits for the window, later ones 1 ms for what is already queued. The
        // minimum of 1 matters because libusb takes 0 as no timeout. Eight rounds drop at most 8 *
        // 9600 = 76800 bytes.
        const unsigned alWait = i == 0 ? std::max(axWindowMs, 1u) : 1u;
        if (pmBackend->BulkTransfer(ENDPOINT_IN, alBytes, int(sizeof alBytes), alReceived, alWait) != 0 ||
            alReceived == 0)
            break;
        alDropped += std::size_t(alReceived);
        LogDrained(std::string(reinterpret_cast<const char*>(alBytes), std::size_t(alReceived)));
        if (Kivex::GetDriverLogConfig().amDebug)
            Kivex::WriteLog("Ignore pending data - " + std::to_string(alReceived) + " bytes");
    }
    return alDropped;
}

int USBW::RecvPacket(std::string& rxBuffer, int axTimeoutMs)
{
    Kivex::Diagnostics::SetLastReceived("");
    if (!ReceiveFrame(rxBuffer, axTimeoutMs, "Receive: Invalid packet length", "Receive: Invalid BCP"))
        return 0;
    // Only the part before the first "|" goes to the diagnostics: "OK|12|7" is recorded as "OK".
    // Without a "|" find gives npos and the whole reply is recorded.
    Kivex::Diagnostics::SetLastReceived(rxBuffer.substr(0, rxBuffer.find('|')));
    return 1;
}

int USBW::Transact(const char* pxCommand, std::string& rxReply, int axTimeoutMs, int axCount)
{
    return RunTransact(*this, TransactForm::USB, pxCommand, rxReply, axTimeoutMs, axCount);
}

void USBW::SetError(int axCode, const char* pxText)
{
    StoreError(axCode, pxText ? pxText : "");
}
