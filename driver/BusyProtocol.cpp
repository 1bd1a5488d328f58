#include "driver/BusyProtocol.h"

#include "driver/CTransport.h"
#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "platform/base/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdint>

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

// A further frame right behind a reply would be read as the next one's.
bool NoSurplus(CTransport& rxTransport)
{
    if (rxTransport.DrainInput(SURPLUS_WINDOW_MS) == 0)
        return true;
    rxTransport.FailInStep(KIVEX_ERR_INVALID_PACKET, "Receive: Surplus packet");
    return false;
}

unsigned DoneWait(TransactForm axForm, int axEstimate, uint64_t axElapsed)
{
    if (axForm == TransactForm::SERIAL)
    {
        // Taken unsigned: once the estimate has passed the wait is 2000 ms.
        uint32_t alLeft = uint32_t(int64_t(axEstimate) - int64_t(axElapsed));
        return alLeft >= 2000 ? 2000 : alLeft;
    }
    int64_t alLeft = int64_t(axEstimate) - int64_t(axElapsed);
    return unsigned(std::clamp<int64_t>(alLeft, 100, 2000));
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
    int alReceived = axForm == TransactForm::SERIAL ? rxTransport.RecvPacket(rxReply, axTimeoutMs)
                                                    : ReceiveIn(rxTransport, rxReply, axTimeoutMs);
    if (!alReceived)
        return 0;
    if (axForm == TransactForm::USB && rxReply.empty())
    {
        rxTransport.SetError(KIVEX_ERR_PACKET_LENGTH, "Receive: Invalid packet length");
        return 0;
    }
    if (!NoSurplus(rxTransport))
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
                unsigned alWait = DoneWait(axForm, alEstimate, rlClock.NowMs() - alStart);
                if (!ReceiveIn(rxTransport, rxReply, int(alWait)) || !NoSurplus(rxTransport))
                    return 0;
                std::sscanf(rxReply.c_str(), "%*s 0x%x", &alStatus);
                if (axForm == TransactForm::USB && alStatus == STATUS_BUSY)
                    LogBusyReply(alQuery, rxReply);
            }
        }
    }
    Kivex::Diagnostics::SetElapsed(uint32_t(rlClock.NowMs() - alStart));
    return 1;
}
