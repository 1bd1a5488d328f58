/*
 * Carries bytes to and from an instrument over a Bluetooth socket or a serial port, whichever
 * OpenPort chose from the connection text. Opening stores one descriptor, and Descriptor() picks
 * the socket first. Two process-wide guards are shared by all objects: agDevice covers a single
 * device access, while agBusy covers a whole Transact, including the sleeps between its busy
 * queries. Receive assembles one frame per call and keeps the start of a following one in amAhead,
 * which the next read uses and DrainInput empties. Closing clears amConnected before it takes
 * agDevice, so that a read holding the lock notices and lets go.
 */
#include "driver/CBluetooth.h"

#include "driver/BusyProtocol.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "driver/DriverSettings.h"
#include "driver/WireFrame.h"
#include "platform/base/Clock.h"
#include "platform/winapi/BtDeviceDirectory.h"
#include "platform/winapi/BtSocket.h"
#include "platform/winapi/SerialPort.h"
#include "platform/winapi/SystemError.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace
{
// The system's code for a blocking call that was interrupted.
constexpr int cgInterruptedCall = 10004;

// One device access at a time, one exchange at a time, in the process.
std::mutex agDevice;
// Separate from agDevice because Send, Receive and DrainInput each lock that mutex themselves;
// holding it across an exchange would deadlock on the first of them.
std::atomic<bool> agBusy{false};

// Expects Winsock numbers, so an errno must go through WinsockErrorFromErrno first. Codes outside
// the table, cgInterruptedCall among them, get the general text.
const char* ConnectErrorText(int axCode)
{
    static const std::map<int, const char*> agTexts = {
        {10014, "Invalid Bluetooth structure"},
        {10022, "Bluetooth device state is invalid"},
        {10037, "Connect call is already in progress"},
        {10047, "Invalid socket family"},
        {10048, "Bluetooth address is already in use"},
        {10049, "Invalid Bluetooth address"},
        {10050, "Network subsystem has failed"},
        {10051, "Network cannot be reached"},
        {10055, "Inadequate buffer space"},
        {10056, "Bluetooth device already connected"},
        {10060, "Connection Timeout"},
        {10061, "Connection rejected"},
        {10065, "Unreachable Host"},
        {10093, "WSAStartup call missing"},
    };
    // The map is const and shared between threads, so the lookup uses find; operator[] would
    // insert.
    auto alText = agTexts.find(axCode);
    return alText == agTexts.end() ? "Bluetooth Error" : alText->second;
}

bool SameIgnoringCase(const std::string& rxLeft, const std::string& rxRight)
{
    // The sizes must be compared first, since std::equal reads as many characters from the right
    // side as the left one has.
    return rxLeft.size() == rxRight.size() &&
           std::equal(rxLeft.begin(), rxLeft.end(), rxRight.begin(), [](char l, char r) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can hold for bytes above 127, hence the casts.
               return std::tolower((unsigned char)l) == std::tolower((unsigned char)r);
           });
}

// "name (00:11:22:33:44:55)": the pairs after the first "(", most
// significant first; missing pairs stay 0. BlueZ order in the result.
BtAddress AddressFromText(const std::string& rxText)
{
    BtAddress alAddress{};
    auto alOpen = rxText.find('(');
    if (alOpen == std::string::npos)
        return alAddress;
    // sscanf stops at the first pair it can't read, and the zeros set here stand for the rest.
    unsigned alBytes[6] = {};
    std::sscanf(rxText.c_str() + alOpen + 1, "%2x:%2x:%2x:%2x:%2x:%2x", &alBytes[0], &alBytes[1],
                &alBytes[2], &alBytes[3], &alBytes[4], &alBytes[5]);
    // Reverses the order: "(00:11:22:33:44:55)" gives alAddress[5] = 0x00 and alAddress[0] = 0x55.
    for (int i = 0; i < 6; ++i)
        alAddress[5 - i] = uint8_t(alBytes[i]);
    return alAddress;
}

// Completes the log entry whose sent text and timeout OpenPort set beforehand. The elapsed time
// runs from axStart, so it must be called before the settling sleeps.
void LogSuccess(uint64_t axStart)
{
    if (!Kivex::GetDriverLogConfig().amDebug)
        return;
    Kivex::Diagnostics::SetElapsed(uint32_t(Clock::Get().NowMs() - axStart));
    Kivex::Diagnostics::SetLastReceived("SUCCESS");
    Kivex::LogExchange();
}

// Clears the busy mark however Transact returns.
struct BusyMark
{
    // Transact creates this only after it has won agBusy; created earlier, a caller that gave up
    // waiting would release another caller's exchange.
    ~BusyMark() { agBusy = false; }
};
} // namespace

CBluetooth::~CBluetooth()
{
    amConnected = false;
    std::lock_guard alLock(agDevice);
    amAhead.clear();
    if (amSocket >= 0)
        ::close(amSocket);
    SerialPort::Close(amSerial);
}

// Goes by the descriptors, not by amConnected, so during ClosePort it can still answer 1 after
// sends are already refused.
int CBluetooth::IsConnected()
{
    return amSocket >= 0 || amSerial >= 0;
}

// Port numbers start at 1 and ttyS numbers at 0: without a setting, COM3 becomes /dev/ttyS2.
std::string CBluetooth::SerialDevicePath(int axNumber)
{
    if (axNumber < 1)
        return {};
    std::string alKey = "COM" + std::to_string(axNumber);
    return Kivex::ReadDriverSetting("Ports", alKey, "/dev/ttyS" + std::to_string(axNumber - 1));
}

// The first word decides the route: "COM3" opens a serial port, one other word is looked up among
// the paired devices, and a second word means that the text holds an address. Null counts as empty
// text, which matches no device and fails with KIVEX_ERR_BT_ADDRESS.
int CBluetooth::OpenPort(const char* pxPort)
{
    ClosePort();
    Kivex::Diagnostics::SetLastSent("CBluetooth.OpenPort");
    Kivex::Diagnostics::SetTimeout(4000);
    Kivex::Diagnostics::SetLastReceived("");
    std::string alText = pxPort ? pxPort : "";
    std::istringstream alWords(alText);
    std::string alName, alSecond;
    alWords >> alName >> alSecond;
    if (alName.compare(0, 3, "COM") == 0)
        return OpenSerial(alName);
    return OpenSocket(alText, alName, !alSecond.empty());
}

int CBluetooth::OpenSerial(const std::string& rxName)
{
    uint64_t alStart = Clock::Get().NowMs();
    // The number after the three letters names the port; what follows it does not count.
    int alNumber = 0;
    std::string alPath;
    const char* plEnd = rxName.data() + rxName.size();
    // from_chars stops at the first non-digit, so "COM12:" gives 12. Without a leading number the
    // path stays empty and the open fails below.
    if (std::from_chars(rxName.data() + 3, plEnd, alNumber).ec == std::errc())
        alPath = SerialDevicePath(alNumber);
    int alFd = alPath.empty() ? -1 : SerialPort::Open(alPath);
    if (alFd < 0)
    {
        SetError(KIVEX_ERR_SERIAL_OPEN, "FAILED to Open Serial Port");
        return 0;
    }
    // The port counts as open only once this one byte has gone out. The descriptor is still local,
    // so a failure closes it here and leaves the object unconnected.
    if (SerialPort::Write(alFd, "*", 1, 2 + 500) != 1)
    {
        // errno is read before Close, which could change it; 0 is reported as a timeout. The null
        // text makes SetError look up the system's wording.
        int alError = errno ? errno : ETIMEDOUT;
        SerialPort::Close(alFd);
        SetError(alError, nullptr);
        return 0;
    }
    LogSuccess(alStart);
    Clock::Get().Sleep(200);
    {
        // The descriptor is stored before amConnected turns true, so a Send that passes the
        // connected check finds a descriptor to use.
        std::lock_guard alLock(agDevice);
        amSerial = alFd;
    }
    amConnected = true;
    amPacketMode = true;
    return 1;
}

int CBluetooth::OpenSocket(const std::string& rxText, const std::string& rxName, bool axHasAddress)
{
    uint64_t alStart = Clock::Get().NowMs();
    BtAddress alAddress{};
    std::string alName = rxName;
    if (axHasAddress)
        alAddress = AddressFromText(rxText);
    else
    {
        // Without an address the name must equal a paired device's whole name, in any case; the
        // first match in the directory's order wins.
        auto alDevices = BtDeviceDirectory::Get().PairedDevices();
        auto alFound = std::find_if(alDevices.begin(), alDevices.end(), [&](const BtDevice& rxDevice) {
            return !rxDevice.amName.empty() && SameIgnoringCase(rxDevice.amName, rxName);
        });
        if (alFound == alDevices.end())
        {
            SetError(KIVEX_ERR_BT_ADDRESS, "OpenPort: Invalid Bluetooth Address");
            return 0;
        }
        alAddress = alFound->amAddress;
    }
    if (Kivex::GetDriverLogConfig().amDebug)
    {
        char alLine[256];
        std::snprintf(alLine, sizeof alLine, "Connecting to %s (%02x:%02x:%02x:%02x:%02x:%02x)",
                      alName.c_str(), alAddress[5], alAddress[4], alAddress[3], alAddress[2],
                      alAddress[1], alAddress[0]);
        Kivex::WriteLog(alLine);
    }
    BtSocketFactory& rlFactory = BtSocketFactory::Get();
    int alSocket = rlFactory.CreateSocket();
    if (alSocket < 0)
    {
        SetError(WinsockErrorFromErrno(errno), "FAILED OpenPort: Unable to create bluetooth socket");
        return 0;
    }
    // The connect ends at the session's stop request or after
    // its time, so that a Disconnect or an unload never waits for the
    // system's own time-out while the device is out of reach.
    ConnectLimits alLimits;
    alLimits.pmStop = GetStopFlag();
    if (rlFactory.ConnectSocket(alSocket, alAddress, alLimits) != 0)
    {
        // Saved at once, because the close below may overwrite errno.
        const int alErrno = errno;
        // A connect given up at the stop request: the interrupted call of the system.
        int alCode = alErrno == ECANCELED ? cgInterruptedCall : WinsockErrorFromErrno(alErrno);
        ::close(alSocket);
        SetError(alCode, ConnectErrorText(alCode));
        return 0;
    }
    LogSuccess(alStart);
    {
        std::lock_guard alLock(agDevice);
        amSocket = alSocket;
    }
    amConnected = true;
    amPacketMode = true;
    Clock::Get().Sleep(200);
    return 1;
}

void CBluetooth::ClosePort()
{
    // Must come before the lock: Receive holds agDevice for its whole wait and tests this flag
    // between slices of at most 100 ms. Set after the lock, it would leave the close waiting for
    // the full receive timeout.
    amConnected = false;
    std::lock_guard alLock(agDevice);
    amAhead.clear();
    if (amSocket >= 0)
    {
        ::shutdown(amSocket, SHUT_RDWR);
        ::close(amSocket);
        // Marks the socket as gone, so that neither a second ClosePort nor the destructor closes a
        // descriptor number that may since belong to something else.
        amSocket = -1;
        Clock::Get().Sleep(200);
    }
    if (amSerial >= 0)
    {
        SerialPort::Close(amSerial);
        amSerial = -1;
        Clock::Get().Sleep(200);
    }
}

// Sends the bytes as they are, without framing. A count of 0 means no bytes here; it is not
// replaced by the string's length.
int CBluetooth::Send(const char* pxBytes, int axCount)
{
    if (!amConnected)
    {
        SetError(KIVEX_ERR_SEND_NOT_CONNECTED, "Send: NOT Connected");
        return 0;
    }
    // Guards the copy into the fixed buffer. The sign is tested first, as a negative count would
    // become a huge size_t.
    if (axCount < 0 || std::size_t(axCount) > WireFrame::BUFFER)
    {
        SetError(KIVEX_ERR_PACKET_LENGTH, "SendPacket: Packet too long");
        return 0;
    }
    char alBuffer[WireFrame::BUFFER];
    std::memcpy(alBuffer, pxBytes, std::size_t(axCount));
    std::lock_guard alLock(agDevice);
    if (amSocket >= 0)
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE, which by default ends the process. A partial send counts as a failure, reported
        // as EIO.
        ssize_t alSent = ::send(amSocket, alBuffer, std::size_t(axCount), MSG_NOSIGNAL);
        if (alSent != axCount)
        {
            int alError = alSent < 0 ? errno : EIO;
            SetError(WinsockErrorFromErrno(alError), SystemErrorText(alError).c_str());
            return 0;
        }
        return 1;
    }
    // The time allowed grows by 2 ms per byte on top of 500 ms, so 100 bytes get 700 ms.
    if (SerialPort::Write(amSerial, alBuffer, std::size_t(axCount), 2u * unsigned(axCount) + 500) !=
        std::size_t(axCount))
    {
        SetError(KIVEX_ERR_SEND_TIMEOUT, "Send: TIMEOUT");
        return 0;
    }
    return 1;
}

int CBluetooth::SendPacket(const char* pxBytes, int axCount)
{
    return FrameAndSend(pxBytes, axCount);
}

// Returns 1 for whatever has arrived when the time runs out, even part of a frame, so the caller
// must check completeness. With a timeout of 0 nothing is read from the link, and only bytes kept
// in amAhead can be returned.
int CBluetooth::Receive(std::string& rxBuffer, int axTimeoutMs)
{
    using namespace std::chrono;
    rxBuffer.clear();
    if (!amConnected)
    {
        SetError(KIVEX_ERR_RECV_NOT_CONNECTED, "Recieve: NOT Connected");
        return 0;
    }
    std::lock_guard alLock(agDevice);
    auto alEnd = steady_clock::now() + milliseconds(std::max(axTimeoutMs, 0));
    unsigned char alBytes[WireFrame::BUFFER];
    // What a read brought behind the last frame comes first.
    std::size_t alHeld = amAhead.size();
    // This fits because amAhead is only ever filled from the tail of a buffer of this same size.
    std::memcpy(alBytes, amAhead.data(), alHeld);
    amAhead.clear();
    for (;;)
    {
        if (alHeld > 0 && alBytes[0] != WireFrame::START)
            break; // not a frame: no length to wait for
        // Until the head is complete the length is unknown, so the first goal is just the head.
        long alMissing = long(WireFrame::HEAD) - long(alHeld);
        if (alHeld >= WireFrame::HEAD)
        {
            // Widened to 64 bits before the addition, so a large length field can't wrap round to
            // a small total.
            uint64_t alTotal = uint64_t(WireFrame::LengthField(alBytes)) + WireFrame::OVERHEAD;
            if (alTotal > WireFrame::BUFFER)
            {
                if (alTotal > WireFrame::DISCARD_MAX)
                {
                    SetError(KIVEX_ERR_INVALID_PACKET, "Receive: Invalid BCP Packet");
                    return 0;
                }
                // The subtraction can't go below zero: alHeld is at most BUFFER, and alTotal is
                // larger than that here.
                return DiscardFrame(std::size_t(alTotal) - alHeld, alEnd);
            }
            // Bytes behind a whole frame that begin a further frame are kept
            // for the next read (DrainInput throws them away). Any others
            // make the frame longer than its length field says, and the
            // whole of it is refused.
            if (alHeld > alTotal && alBytes[alTotal] != WireFrame::START)
                break;
            if (alHeld > alTotal)
            {
                amAhead.assign(reinterpret_cast<const char*>(alBytes) + alTotal, alHeld - std::size_t(alTotal));
                alHeld = std::size_t(alTotal);
            }
            alMissing = long(alTotal) - long(alHeld);
        }
        // Tested before the stop request and the time, so a frame that is already whole is still
        // delivered when either has come.
        if (alMissing <= 0)
            break;
        if (!amConnected || StopRequested())
        {
            SetError(KIVEX_ERR_RECV_NOT_CONNECTED, "Receive: Disconnected while waiting");
            return 0;
        }
        auto alLeft = duration_cast<milliseconds>(alEnd - steady_clock::now()).count();
        if (alLeft <= 0)
            break;
        // Short slices, so that a close from another thread is seen soon.
        long alRead = ReadAvailable(Descriptor(), alBytes + alHeld, sizeof alBytes - alHeld,
                                    unsigned(std::min<long long>(alLeft, 100)));
        if (alRead < 0)
            break;
        // The read may take more than alMissing, up to the room in the buffer; the next turn cuts
        // off what lies behind the frame. A slice that brought nothing adds 0 and the wait goes
        // on.
        alHeld += std::size_t(alRead);
    }
    if (!amConnected)
    {
        SetError(KIVEX_ERR_RECV_NOT_CONNECTED, "Receive: Disconnected while waiting");
        return 0;
    }
    if (alHeld == 0)
    {
        SetError(KIVEX_ERR_RECV_TIMEOUT, "Receive: TIMEOUT");
        return 0;
    }
    rxBuffer.assign(reinterpret_cast<const char*>(alBytes), alHeld);
    return 1;
}

// A window of 0 takes only what is already there, as before a command; a longer one also waits for
// late bytes. The count returned includes those held in amAhead.
std::size_t CBluetooth::DrainInput(unsigned axWindowMs)
{
    std::lock_guard alLock(agDevice);
    std::string alDrained = std::move(amAhead);
    amAhead.clear();
    unsigned char alBytes[WireFrame::BUFFER];
    // After the first bytes, what follows them closely belongs to them.
    unsigned alWait = axWindowMs;
    for (long alRead; Descriptor() >= 0 && (alRead = ReadAvailable(Descriptor(), alBytes, sizeof alBytes, alWait)) > 0;)
    {
        alDrained.append(reinterpret_cast<const char*>(alBytes), std::size_t(alRead));
        alWait = axWindowMs ? 1 : 0;
    }
    LogDrained(alDrained);
    const std::size_t alDropped = alDrained.size();
    if (alDropped && Kivex::GetDriverLogConfig().amDebug)
        Kivex::WriteLog("Ignore pending data - " + std::to_string(alDropped) + " bytes");
    return alDropped;
}

// Called from Receive with agDevice held, so it must not lock it again. It returns 0 in every
// case; the error left behind tells whether the link is in step (FailInStep) or the rest of the
// frame is still to come (SetError).
int CBluetooth::DiscardFrame(std::size_t axLeft, std::chrono::steady_clock::time_point axEnd)
{
    using namespace std::chrono;
    unsigned char alBytes[WireFrame::BUFFER];
    while (axLeft > 0)
    {
        auto alWait = duration_cast<milliseconds>(axEnd - steady_clock::now()).count();
        if (!amConnected || StopRequested() || alWait <= 0)
        {
            SetError(KIVEX_ERR_RECV_TIMEOUT, "Receive: TIMEOUT");
            return 0;
        }
        // Asks for no more than axLeft, so the start of a following frame stays on the link.
        long alRead = ReadAvailable(Descriptor(), alBytes, std::min(axLeft, sizeof alBytes),
                                    unsigned(std::min<long long>(alWait, 100)));
        if (alRead < 0)
        {
            SetError(KIVEX_ERR_RECV_TIMEOUT, "Receive: TIMEOUT");
            return 0;
        }
        axLeft -= std::size_t(alRead);
    }
    // The whole frame is gone: the next exchange finds the link as it should.
    FailInStep(KIVEX_ERR_PACKET_LENGTH, "Receive: Packet too long");
    return 0;
}

int CBluetooth::RecvPacket(std::string& rxBuffer, int axTimeoutMs)
{
    return ReceiveFrame(rxBuffer, axTimeoutMs, "RecvPacket: Incorrect Packet length",
                        "Receive: Invalid BCP Packet");
}

int CBluetooth::Transact(const char* pxCommand, std::string& rxReply, int axTimeoutMs, int axCount)
{
    unsigned alWaited = 0;
    bool alFree = false;
    while (!agBusy.compare_exchange_strong(alFree, true))
    {
        // A failed exchange writes the value it found, true, into alFree. Without this reset the
        // next try would compare true with true and enter while another exchange runs.
        alFree = false;
        // Checked before each sleep of 100 ms, so the caller gives up after 51 sleeps, about 5.1
        // seconds.
        if (alWaited > 5000)
        {
            SetError(KIVEX_ERR_LOCK_PORT, "FAILED LockPort");
            return 0;
        }
        if (Kivex::GetDriverLogConfig().amDebug)
            Kivex::WriteLog("Bluetooth Busy");
        Clock::Get().Sleep(100);
        alWaited += 100;
    }
    BusyMark alMark;
    return RunTransact(*this, TransactForm::SERIAL, pxCommand, rxReply, axTimeoutMs, axCount);
}

void CBluetooth::SetError(int axCode, const char* pxText)
{
    StoreError(axCode, pxText ? std::string(pxText) : SystemErrorText(axCode));
}

// Replaces the list that GetDeviceName reads, so indexes from an earlier search no longer hold. An
// empty prefix matches every device that has a name.
int CBluetooth::FindDevices(const std::string& rxPrefix)
{
    amFoundDevices.clear();
    for (const BtDevice& rlDevice : BtDeviceDirectory::Get().PairedDevices())
        if (!rlDevice.amName.empty() && rlDevice.amName.compare(0, rxPrefix.size(), rxPrefix) == 0 &&
            std::find(amFoundDevices.begin(), amFoundDevices.end(), rlDevice.amName) ==
                amFoundDevices.end())
            amFoundDevices.push_back(rlDevice.amName);
    return int(amFoundDevices.size());
}

std::string CBluetooth::GetDeviceName(int axIndex) const
{
    if (axIndex < 0 || std::size_t(axIndex) >= amFoundDevices.size())
        return {};
    return amFoundDevices[std::size_t(axIndex)];
}
