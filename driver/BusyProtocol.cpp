#include "driver/BusyProtocol.h"

#include "driver/CTransport.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "platform/base/Clock.h"

#include <libusb.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string_view>

namespace
{
constexpr unsigned STATUS_BUSY = 5;

int SendIn(CTransport& rxTransport, const char* pxBytes, int axCount)
{
    return rxTransport.InPacketMode() ? rxTransport.SendPacket(pxBytes, axCount)
                                      : rxTransport.Send(pxBytes, axCount ? axCount : int(std::char_traits<char>::length(pxBytes)));
}

int ReceiveIn(CTransport& rxTransport, std::string& rxReply, int axTimeoutMs)
{
    return rxTransport.InPacketMode() ? rxTransport.RecvPacket(rxReply, axTimeoutMs)
                                      : rxTransport.Receive(rxReply, axTimeoutMs);
}

void LogBusyReply(const std::string& rxSent, const std::string& rxReply)
{
    if (!Kivex::GetDriverLogConfig().amDebug)
        return;
    Kivex::Diagnostics::SetLastSent(rxSent);
    Kivex::Diagnostics::SetLastReceived(rxReply.substr(0, rxReply.find('|')));
    Kivex::LogExchange();
}

// Sleeps in turns; false, with 20481 set, as soon as a stop is asked for.
bool SleepUnlessStopped(CTransport& rxTransport, unsigned axMs)
{
    for (;;)
    {
        if (rxTransport.StopRequested())
        {
            rxTransport.SetError(KIVEX_ERR_SEND_NOT_CONNECTED, "Send: NOT Connected");
            return false;
        }
        if (axMs == 0)
            return true;
        const unsigned alTurn = std::min(axMs, BUSY_SLEEP_TURN_MS);
        Clock::Get().Sleep(alTurn);
        axMs -= alTurn;
    }
}

thread_local BusyBudget* tgBudget = nullptr;

// The command's first word, which every reply to it repeats.
std::string CommandWord(const char* pxCommand, int axCount)
{
    const std::size_t alCount = axCount > 0 ? std::size_t(axCount) : std::char_traits<char>::length(pxCommand);
    const std::string_view alText(pxCommand, alCount);
    return std::string(alText.substr(0, alText.find_first_of(" |")));
}

bool IsOwnReply(const std::string& rxReply, const std::string& rxWord)
{
    if (rxWord.empty())
        return true;
    const std::size_t alEnd = std::min(rxReply.find(' '), rxReply.size());
    return alEnd == rxWord.size() && strncasecmp(rxReply.data(), rxWord.data(), alEnd) == 0;
}

bool TimedOut(int axCode)
{
    return axCode == KIVEX_ERR_RECV_TIMEOUT || axCode == LIBUSB_ERROR_TIMEOUT;
}

void LogSurplus(const std::string& rxReply)
{
    if (Kivex::GetDriverLogConfig().amDebug)
        Kivex::WriteLog("Ignore surplus reply - " + rxReply.substr(0, rxReply.find('|')));
}

int ReceiveFrom(CTransport& rxTransport, TransactForm axForm, std::string& rxReply, int axTimeoutMs)
{
    return axForm == TransactForm::SERIAL ? rxTransport.RecvPacket(rxReply, axTimeoutMs)
                                          : ReceiveIn(rxTransport, rxReply, axTimeoutMs);
}

// The reply of the command's word within the time. A reply of another word
// answers an earlier command (a copy the link delivered late): it is thrown
// away and the read goes on. When the time runs out after one, the exchange
// fails in step: nothing of it is left on the link.
int ReceiveOwn(CTransport& rxTransport, TransactForm axForm, const std::string& rxWord, std::string& rxReply,
               int axTimeoutMs)
{
    Clock& rlClock = Clock::Get();
    const uint64_t alEnd = rlClock.NowMs() + uint64_t(std::max(axTimeoutMs, 0));
    for (bool alThrownAway = false;; alThrownAway = true)
    {
        const int alLeft = int(std::max<int64_t>(int64_t(alEnd) - int64_t(rlClock.NowMs()), 0));
        if (!ReceiveFrom(rxTransport, axForm, rxReply, alLeft))
        {
            if (alThrownAway && TimedOut(rxTransport.GetErrorCode()))
                rxTransport.FailInStep(KIVEX_ERR_INVALID_PACKET, "Receive: Surplus packet");
            return 0;
        }
        if (rxTransport.InPacketMode())
            rxTransport.Frames().Received(rxReply);
        if (!rxTransport.InPacketMode() || IsOwnReply(rxReply, rxWord))
            return 1;
        LogSurplus(rxReply);
    }
}

// A further frame right behind a reply: one of another word is a late copy
// of an earlier reply, and one equal to the reply a copy of it (or the reply
// of which the one held is a copy, with the same answer): both are thrown
// away. Any other one of the command's word cannot be told from the reply
// and fails the exchange.
bool NoSurplus(CTransport& rxTransport, const std::string& rxWord, const std::string& rxReply)
{
    if (!rxTransport.InPacketMode())
    {
        if (rxTransport.DrainInput(SURPLUS_WINDOW_MS) == 0)
            return true;
        rxTransport.FailInStep(KIVEX_ERR_INVALID_PACKET, "Receive: Surplus packet");
        return false;
    }
    // The frames read here leave the diagnostics as the reply set them.
    struct KeepLastReceived
    {
        ~KeepLastReceived() { Kivex::Diagnostics::SetLastReceived(amText); }
        std::string amText = Kivex::Diagnostics::LastReceived();
    } alKeep;
    Clock& rlClock = Clock::Get();
    const uint64_t alEnd = rlClock.NowMs() + SURPLUS_WINDOW_MS;
    for (uint64_t alNow; (alNow = rlClock.NowMs()) < alEnd;)
    {
        std::string alFrame;
        if (!rxTransport.RecvPacket(alFrame, int(alEnd - alNow)))
        {
            const int alCode = rxTransport.GetErrorCode();
            if (TimedOut(alCode))
                return true;
            if (alCode != KIVEX_ERR_PACKET_LENGTH && alCode != KIVEX_ERR_INVALID_PACKET)
                return false;
        }
        else
        {
            rxTransport.Frames().Received(alFrame);
            if (alFrame == rxReply || !IsOwnReply(alFrame, rxWord) || rxTransport.SurplusLogged())
            {
                LogSurplus(alFrame);
                continue;
            }
        }
        rxTransport.FailInStep(KIVEX_ERR_INVALID_PACKET, "Receive: Surplus packet");
        return false;
    }
    return true;
}

// The wait for one "done?" answer: the estimate's time left, at least the
// floor, and never past the end of the operation's busy waits.
unsigned DoneWait(int axEstimate, uint64_t axElapsed, uint64_t axNow, uint64_t axEnd)
{
    const int64_t alLeft = std::max<int64_t>(int64_t(axEstimate) - int64_t(axElapsed), DONE_WAIT_FLOOR_MS);
    return unsigned(std::min<uint64_t>(uint64_t(alLeft), axEnd > axNow ? axEnd - axNow : 0));
}
} // namespace

BusyBudget::BusyBudget() : pmOuter(tgBudget)
{
    if (!pmOuter)
        tgBudget = this;
}

BusyBudget::~BusyBudget()
{
    if (tgBudget == this)
        tgBudget = nullptr;
}

uint64_t BusyBudget::WaitEnd(uint64_t axNow, unsigned axEstimate)
{
    const uint64_t alOwn = axNow + axEstimate + BUSY_GRACE_MS;
    if (!tgBudget)
        return alOwn;
    if (!tgBudget->amStarted)
    {
        tgBudget->amStarted = true;
        tgBudget->amEnd = alOwn;
    }
    return std::min(alOwn, tgBudget->amEnd);
}

int RunTransact(CTransport& rxTransport, TransactForm axForm, const char* pxCommand,
                std::string& rxReply, int axTimeoutMs, int axCount)
{
    Clock& rlClock = Clock::Get();
    if (axForm == TransactForm::USB)
        Kivex::Diagnostics::SetTimeout(uint32_t(axTimeoutMs));
    uint64_t alStart = rlClock.NowMs();

    // Nothing more is sent once a stop was asked for (a Disconnect waiting).
    if (rxTransport.StopRequested())
    {
        rxTransport.SetError(KIVEX_ERR_SEND_NOT_CONNECTED, "Send: NOT Connected");
        return 0;
    }
    rxTransport.DrainInput();
    int alSent = axForm == TransactForm::SERIAL ? rxTransport.SendPacket(pxCommand, axCount)
                                                : SendIn(rxTransport, pxCommand, axCount);
    if (!alSent)
        return 0;
    const std::string alCommandWord = CommandWord(pxCommand, axCount);
    rxTransport.Frames().Sent(std::string(pxCommand, axCount > 0 ? std::size_t(axCount) : std::char_traits<char>::length(pxCommand)));
    if (!ReceiveOwn(rxTransport, axForm, alCommandWord, rxReply, axTimeoutMs))
        return 0;
    // The exchange's time ends with its reply, before the window for copies.
    uint64_t alReplied = rlClock.NowMs();
    if (axForm == TransactForm::USB && rxReply.empty())
    {
        rxTransport.SetError(KIVEX_ERR_PACKET_LENGTH, "Receive: Invalid packet length");
        return 0;
    }
    if (!NoSurplus(rxTransport, alCommandWord, rxReply))
        return 0;

    if (rxTransport.InPacketMode())
    {
        char alWord[64] = {};
        unsigned alStatus = 0;
        int alDelay = 0, alEstimate = 0;
        int alFields = std::sscanf(rxReply.c_str(), "%63s 0x%x %d %d", alWord, &alStatus, &alDelay,
                                   &alEstimate);
        if (alFields == 4 && alStatus == STATUS_BUSY)
        {
            if (axForm == TransactForm::USB)
                LogBusyReply(alWord, rxReply);
            std::string alQuery = std::string(alWord) + " done?";
            alEstimate = std::clamp(alEstimate, 0, int(BUSY_ESTIMATE_MAX_MS));
            alDelay = std::clamp(alDelay, 0, int(BUSY_DELAY_MAX_MS));
            alStart = rlClock.NowMs();
            const uint64_t alEnd = BusyBudget::WaitEnd(alStart, unsigned(alEstimate));
            bool alFirst = true;
            while (alStatus == STATUS_BUSY)
            {
                if (rlClock.NowMs() >= alEnd)
                {
                    rxTransport.SetError(KIVEX_ERR_RECV_TIMEOUT, "Receive: TIMEOUT");
                    return 0;
                }
                Kivex::Diagnostics::SetTimeout(uint32_t(alEstimate));
                if (!SleepUnlessStopped(rxTransport, alFirst ? unsigned(alDelay) : 100u))
                    return 0;
                alFirst = false;
                if (!SendIn(rxTransport, alQuery.c_str(), 0))
                    return 0;
                const uint64_t alNow = rlClock.NowMs();
                const unsigned alWait = DoneWait(alEstimate, alNow - alStart, alNow, alEnd);
                if (!ReceiveOwn(rxTransport, axForm, alCommandWord, rxReply, int(alWait)))
                    return 0;
                alReplied = rlClock.NowMs();
                if (!NoSurplus(rxTransport, alCommandWord, rxReply))
                    return 0;
                std::sscanf(rxReply.c_str(), "%*s 0x%x", &alStatus);
                if (axForm == TransactForm::USB && alStatus == STATUS_BUSY)
                    LogBusyReply(alQuery, rxReply);
            }
        }
    }
    Kivex::Diagnostics::SetElapsed(uint32_t(alReplied - alStart));
    return 1;
}
