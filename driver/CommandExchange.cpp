/*
 * Carries one command to the instrument and makes its reply usable. DoCommand is the way through:
 * Transfer notes the command for diagnostics, checks its length and runs the exchange on the
 * current transport, then TakeReply parses the status and sets the driver error. A reply is a
 * word, a hex status and data, separated by single spaces, with a bar ending the part shown in
 * diagnostics. Raw text commands and screen captures are built on top of these exchanges.
 */
#include "driver/CInstrument.h"

#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/ScreenImage.h"
#include "driver/WireFrame.h"
#include "platform/mfc/DriverUi.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace Kivex
{
// The second word read as hex: "A 83 x" gives 131. A reply without one gives -1, which the status
// values in normal use do not reach.
int ParseStatus(const std::string& rxReply)
{
    unsigned alStatus = 0;
    if (std::sscanf(rxReply.c_str(), "%*s %x", &alStatus) != 1)
        return -1;
    return int(alStatus);
}

// All that follows the second space, so "A 00 OK now" gives "OK now"; fewer than two spaces give
// an empty string.
std::string GetReplyData(const std::string& rxReply)
{
    std::size_t alFirst = rxReply.find(' ');
    if (alFirst == std::string::npos)
        return {};
    std::size_t alSecond = rxReply.find(' ', alFirst + 1);
    if (alSecond == std::string::npos)
        return {};
    return rxReply.substr(alSecond + 1);
}

void CInstrument::NoteSent(const std::string& rxCommand, int axTimeoutMs)
{
    // The search starts at 1, so a bar in first place does not end the text; "ab|cd" is noted as
    // "ab|".
    std::size_t alBar = rxCommand.find('|', 1);
    Diagnostics::SetLastSent(alBar == std::string::npos ? rxCommand : rxCommand.substr(0, alBar + 1));
    Diagnostics::SetTimeout(uint32_t(axTimeoutMs));
    // Emptied so that an exchange that fails does not show the reply of the one before.
    Diagnostics::SetLastReceived("");
}

bool CInstrument::Transfer(const std::string& rxCommand, std::string& rxReply, int axTimeoutMs, int axCount)
{
    NoteSent(rxCommand, axTimeoutMs);
    rxReply.clear();
    // Refused before anything is sent: the session stays as it is.
    const std::size_t alCount = axCount > 0 ? std::size_t(axCount) : std::strlen(rxCommand.c_str());
    // A positive axCount is the length itself and lets the command hold zero bytes; otherwise it
    // ends at its first one.
    if (alCount > WireFrame::MAX_PAYLOAD)
    {
        SetDriverError(KIVEX_ERR_PACKET_LENGTH, "SendPacket: Packet too long");
        return false;
    }
    CTransport& rlTransport = Current();
    if (!rlTransport.Transact(rxCommand.c_str(), rxReply, axTimeoutMs, axCount))
    {
        // Code and text are taken from the transport before Disconnect, which is left out when the
        // transport failed within a step.
        int alCode = rlTransport.GetErrorCode();
        SetDriverError(alCode, rlTransport.GetErrorString());
        if (!rlTransport.FailedInStep())
            Disconnect();
        return false;
    }
    return true;
}

int CInstrument::TakeReply(const std::string& rxCommand, const std::string& rxReply)
{
    Diagnostics::SetLastReceived(rxReply.substr(0, rxReply.find('|')));
    int alStatus = ParseStatus(rxReply);
    // This question returns its status without touching the driver error, so asking it repeatedly
    // does not wipe out the error of an earlier command.
    if (strcasecmp(rxCommand.c_str(), "meas done?") == 0)
    {
        if (GetDriverLogConfig().amDebug && !(IsStatusThread() && alStatus == 7))
            WriteLog("SEND: " + Diagnostics::LastSent() + " - RECV: " + Diagnostics::LastReceived());
        return alStatus;
    }
    // Runs for status 0 too, which clears the code of an earlier failure.
    SetDriverErrorCode(alStatus);
    if (alStatus != 0)
    {
        char alText[64];
        std::snprintf(alText, sizeof alText, "FAILED: Status Error %02X", unsigned(alStatus));
        SetDriverError(alStatus, alText);
    }
    else if (GetDriverLogConfig().amDebug)
        LogExchange();
    return alStatus;
}

int CInstrument::DoCommand(const std::string& rxCommand, std::string& rxReply, int axTimeoutMs,
                           int axCount)
{
    if (!Transfer(rxCommand, rxReply, axTimeoutMs, axCount))
    {
        Current().Frames().Unsettle(rxCommand);
        return DriverErrorCode();
    }
    return TakeReply(rxCommand, rxReply);
}

std::string CInstrument::SendRawCommand(const std::string& rxText, int axTimeoutMs)
{
    if (axTimeoutMs < 3000)
        axTimeoutMs = 3000;
    if (strcasecmp(rxText.c_str(), "remotecontrol") == 0)
    {
        if (!IsConnected())
            return {};
        DriverUi::Get().RunRemoteView();
        // An empty string means failure to the caller, so success without a reply needs some text.
        return " ";
    }
    bool alPng = strcasecmp(rxText.c_str(), "screen png") == 0;
    if (alPng || strcasecmp(rxText.c_str(), "screen bitmap") == 0)
    {
        ScreenImage alImage;
        if (!CaptureScreen(alImage, axTimeoutMs))
            return {};
        if (!alPng)
            return alImage.Bytes();
        return SaveScreenPng(alImage);
    }
    std::string alReply;
    if (DoCommand(rxText, alReply, axTimeoutMs) != 0)
        return {};
    // Cuts the reply after its first bar and keeps the bar, as NoteSent does for commands.
    std::size_t alBar = alReply.find('|', 1);
    return alBar == std::string::npos ? alReply : alReply.substr(0, alBar + 1);
}

// The first reply names width, height and the number of chunks after its two leading words; the
// chunks are then asked for by index from 0. With 3 chunks the commands end in 0, 1 and 2, and
// their bytes are appended in that order.
bool CInstrument::CaptureScreen(ScreenImage& rxImage, int axTimeoutMs)
{
    std::string alReply;
    if (DoSeriesCommand("screen capture", alReply, axTimeoutMs) != 0)
        return false;
    int alWidth = 0, alHeight = 0, alChunks = 0;
    // SetSize comes after the count of parsed numbers, so it does not run on a reply that lacks
    // one.
    if (std::sscanf(alReply.c_str(), "%*s %*s %d %d %d", &alWidth, &alHeight, &alChunks) != 3 ||
        !rxImage.SetSize(alWidth, alHeight) || alChunks < 0)
    {
        SetDriverError(KIVEX_ERR_SCREEN_DATA, "FAILED Screen Capture: Invalid Data");
        return false;
    }
    for (int i = 0; i < alChunks; ++i)
    {
        if (DoSeriesCommand("screen capture " + std::to_string(i), alReply, axTimeoutMs) != 0)
            return false;
        std::size_t alBar = alReply.find('|');
        if (alBar == std::string::npos || !rxImage.Append(alReply.substr(alBar + 1)))
        {
            SetDriverError(KIVEX_ERR_SCREEN_DATA, "FAILED Screen Capture: Invalid Data");
            return false;
        }
    }
    return true;
}
} // namespace Kivex
