#include "driver/CInstrument.h"

#include "driver/DriverErrors.h"
#include "driver/DriverLog.h"
#include "platform/base/Clock.h"

#include <libusb.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Kivex
{
namespace
{
// Reads of words that no read of several replies uses, that say what they
// answer. A first reply of its word that repeats nothing before it is the
// read's own; so is, at the latest, what comes before its timeout.
const char* const cgOrderReads[] = {"Param Get Model",         "UserProfile Get SecurityLevel", "SerialNum Get Inst",
                                     "Auditrix Get State",      "Instrument Get Aperture",       "Instrument Get CalStandard",
                                     "Instrument Get Name",     "Tool List Tools",               "CalStatus Get",
                                     "version"};
constexpr int ORDER_READ_TIMEOUT_MS = 3000;
constexpr unsigned WAIT_TURN_MS = 50;
constexpr int SERIES_TRIES = 3;
constexpr int STATUS_BUSY = 5;

// The exchanges of a read of several replies leave frames behind a reply to
// the log.
class SurplusLogged
{
public:
    explicit SurplusLogged(CTransport& rxTransport) : rmTransport(rxTransport) { rmTransport.SetSurplusLogged(true); }
    ~SurplusLogged() { rmTransport.SetSurplusLogged(false); }
    SurplusLogged(const SurplusLogged&) = delete;
    SurplusLogged& operator=(const SurplusLogged&) = delete;

private:
    CTransport& rmTransport;
};

// The order reads of settled words, those most likely to bring a reply that
// repeats nothing first: of a word that met nothing within the window, then
// those whose last reply would repeat nothing; the others are left out.
std::vector<const char*> OrderReads(const CFrameLog& rxFrames, unsigned axWindowMs)
{
    std::vector<const char*> alQuiet, alOthers;
    for (const char* plRead : cgOrderReads)
        if (!rxFrames.IsSettled(plRead))
            continue;
        else if (rxFrames.MsUntilQuiet(plRead, axWindowMs) == 0)
            alQuiet.push_back(plRead);
        else if (!rxFrames.PredictsRepeat(plRead, axWindowMs))
            alOthers.push_back(plRead);
    alQuiet.insert(alQuiet.end(), alOthers.begin(), alOthers.end());
    return alQuiet;
}

// The ms until the word of a settled order read will have met nothing
// within the window.
unsigned MsUntilAnOrderRead(const CFrameLog& rxFrames, unsigned axWindowMs)
{
    unsigned alLeast = axWindowMs;
    for (const char* plRead : cgOrderReads)
        if (rxFrames.IsSettled(plRead))
            alLeast = std::min(alLeast, rxFrames.MsUntilQuiet(plRead, axWindowMs));
    return alLeast;
}

// The command's own reply among the frames of its word that came up to the
// proof of order: the one frame that repeats no frame before it, or else
// the answer that all of them give. None when they disagree.
std::optional<std::string> OwnReply(const std::vector<CFrameLog::Frame>& rxFrames)
{
    std::vector<const CFrameLog::Frame*> alAnswers;
    for (const CFrameLog::Frame& rlFrame : rxFrames)
        if (ParseStatus(rlFrame.amPayload) != STATUS_BUSY)
            alAnswers.push_back(&rlFrame);
    if (alAnswers.empty())
        return std::nullopt;
    std::vector<const CFrameLog::Frame*> alNew;
    std::copy_if(alAnswers.begin(), alAnswers.end(), std::back_inserter(alNew),
                 [](const CFrameLog::Frame* pxFrame) { return !pxFrame->amRepeat; });
    if (alNew.size() == 1)
        return alNew.front()->amPayload;
    const std::string& rlFirst = alAnswers.front()->amPayload;
    if (alNew.empty() && std::all_of(alAnswers.begin(), alAnswers.end(),
                                     [&](const CFrameLog::Frame* pxFrame) { return pxFrame->amPayload == rlFirst; }))
        return rlFirst;
    return std::nullopt;
}

// Whether the frames, busy replies aside, give no answer but these two.
bool OnlyThese(const std::vector<CFrameLog::Frame>& rxFrames, const std::string& rxFirst, const std::string& rxSecond)
{
    return std::all_of(rxFrames.begin(), rxFrames.end(), [&](const CFrameLog::Frame& rxFrame) {
        return ParseStatus(rxFrame.amPayload) == STATUS_BUSY || rxFrame.amPayload == rxFirst ||
               rxFrame.amPayload == rxSecond;
    });
}
} // namespace

std::optional<CFrameLog::Frame> CInstrument::TakenFrame(const CFrameLog& rxFrames, const std::string& rxCommand,
                                                       const std::string& rxReply, uint64_t axFrom,
                                                       unsigned axWindowMs)
{
    for (const CFrameLog::Frame& rlFrame : rxFrames.ReceivedAfterSend(rxCommand, axFrom, 0, axWindowMs))
        if (rlFrame.amPayload == rxReply)
            return rlFrame;
    return std::nullopt;
}

uint64_t CInstrument::ProveOrder(unsigned axWindowMs)
{
    CTransport& rlTransport = Current();
    CFrameLog& rlFrames = rlTransport.Frames();
    const auto Failed = [&](int axCode, const std::string& rxText) {
        SetDriverError(axCode, rxText);
        Disconnect();
        return uint64_t(0);
    };
    // The first reply of a read's word that repeats nothing is that read's
    // own: what was asked before it has been answered.
    std::vector<std::pair<const char*, uint64_t>> alSent;
    const auto Proof = [&]() -> uint64_t {
        for (const auto& [plRead, alFrom] : alSent)
            for (const CFrameLog::Frame& rlFrame : rlFrames.ReceivedAfterSend(plRead, alFrom, 0, axWindowMs))
                if (!rlFrame.amRepeat)
                    return rlFrame.amNumber + 1;
        return 0;
    };
    const auto Unsent = [&](const char* pxRead) {
        return std::none_of(alSent.begin(), alSent.end(), [&](const auto& rxSent) {
            return CFrameLog::WordOf(rxSent.first) == CFrameLog::WordOf(pxRead);
        });
    };
    Clock& rlClock = Clock::Get();
    const uint64_t alEnd = rlClock.NowMs() + ORDER_READ_TIMEOUT_MS;
    for (uint64_t alProof = 0;;)
    {
        const uint64_t alNow = rlClock.NowMs();
        // At the latest the timeout proves: every reply asked for before has come.
        if (alProof != 0 || alNow >= alEnd)
        {
            rlFrames.SettleAll();
            return alProof != 0 ? alProof : rlFrames.Next();
        }
        if (rlTransport.StopRequested())
            return Failed(KIVEX_ERR_SEND_NOT_CONNECTED, "Send: NOT Connected");
        const std::vector<const char*> alReads = OrderReads(rlFrames, axWindowMs);
        const auto plRead = std::find_if(alReads.begin(), alReads.end(), Unsent);
        std::string alFrame;
        if (plRead != alReads.end())
        {
            alSent.emplace_back(*plRead, rlFrames.Next());
            if (!rlTransport.Transact(*plRead, alFrame, ORDER_READ_TIMEOUT_MS, 0) && !rlTransport.FailedInStep())
                return Failed(rlTransport.GetErrorCode(), rlTransport.GetErrorString());
        }
        // Each order read serves once within the window: when all have
        // served, what comes meanwhile is read until one is free again.
        else if (rlTransport.RecvPacket(
                     alFrame, int(std::min<uint64_t>({alEnd - alNow, WAIT_TURN_MS,
                                                      std::max(MsUntilAnOrderRead(rlFrames, axWindowMs), 1u)}))))
            rlFrames.Received(alFrame);
        else if (const int alCode = rlTransport.GetErrorCode(); alCode != KIVEX_ERR_RECV_TIMEOUT &&
                                                                alCode != LIBUSB_ERROR_TIMEOUT &&
                                                                alCode != KIVEX_ERR_PACKET_LENGTH &&
                                                                alCode != KIVEX_ERR_INVALID_PACKET)
            return Failed(alCode, rlTransport.GetErrorString());
        alProof = Proof();
    }
}

int CInstrument::DoSeriesCommand(const std::string& rxCommand, std::string& rxReply, int axTimeoutMs,
                                 bool axCheckedByNext)
{
    const unsigned alWindow = unsigned(std::max(axTimeoutMs, 0));
    const SurplusLogged alLogged(Current());
    std::optional<PendingReply> alPending = std::exchange(amTrusted, std::nullopt);
    const auto Surplus = [&] {
        rxReply.clear();
        SetDriverError(KIVEX_ERR_INVALID_PACKET, "Receive: Surplus packet");
        return KIVEX_ERR_INVALID_PACKET;
    };
    // The reply taken on trust before this one holds when it is the one
    // answer of its command up to a proof of order.
    const auto PendingHolds = [&](const CFrameLog& rxFrames, uint64_t axProof) {
        if (!alPending)
            return true;
        const auto alOwn =
            OwnReply(rxFrames.ReceivedAfterSend(alPending->amCommand, alPending->amFrom, axProof, alPending->amWindow));
        const bool alHolds = alOwn && *alOwn == alPending->amReply;
        alPending.reset();
        return alHolds;
    };
    for (int alTry = 1;; ++alTry)
    {
        CTransport& rlTransport = Current();
        CFrameLog& rlFrames = rlTransport.Frames();
        // A reply of the word may still be on the way: it comes first.
        if (!rlFrames.IsSettled(rxCommand))
        {
            const uint64_t alProof = ProveOrder(alWindow);
            if (alProof == 0)
                return DriverErrorCode();
            if (!PendingHolds(rlFrames, alProof))
                return Surplus();
        }
        const uint64_t alFrom = rlFrames.Next();
        if (!Transfer(rxCommand, rxReply, axTimeoutMs, 0))
        {
            rlFrames.Unsettle(rxCommand);
            // A frame of the word behind the reply that cannot be told from
            // it: asked again once the replies are in order.
            if (alTry < SERIES_TRIES && rlTransport.FailedInStep() &&
                DriverErrorCode() == KIVEX_ERR_INVALID_PACKET)
                continue;
            return DriverErrorCode();
        }
        const std::optional<CFrameLog::Frame> alTaken =
            rlTransport.InPacketMode() ? TakenFrame(rlFrames, rxCommand, rxReply, alFrom, alWindow) : std::nullopt;
        if (!alTaken || !alTaken->amRepeat)
        {
            // A reply that repeats nothing is the answer to the last command
            // asked; the one taken on trust, of another kind, came before.
            if (alTaken && !PendingHolds(rlFrames, alTaken->amNumber))
                return Surplus();
            return TakeReply(rxCommand, rxReply);
        }
        // A late copy of an earlier frame, or the command's own answer equal
        // to one. A reply of another kind that follows may prove it, as the
        // instrument answers in turn; else the proof of order does.
        if (axCheckedByNext && !alPending && ParseStatus(rxReply) == 0)
        {
            amTrusted = PendingReply{rxCommand, alFrom, rxReply, alWindow};
            return TakeReply(rxCommand, rxReply);
        }
        const uint64_t alProof = ProveOrder(alWindow);
        if (alProof == 0)
            return DriverErrorCode();
        std::vector<CFrameLog::Frame> alFrames = rlFrames.ReceivedAfterSend(rxCommand, alFrom, alProof, alWindow);
        // The answer taken on trust is of another kind: a frame like it is none of this one's.
        if (alPending)
            std::erase_if(alFrames, [&](const CFrameLog::Frame& rxFrame) { return rxFrame.amPayload == alPending->amReply; });
        const auto alOwn = OwnReply(alFrames);
        if (alPending)
        {
            // The two answers are of kinds that cannot stand for each other:
            // the one taken on trust holds when nothing but the two came.
            const bool alHold = alOwn && OnlyThese(rlFrames.ReceivedAfterSend(alPending->amCommand, alPending->amFrom,
                                                                              alProof, alPending->amWindow),
                                                   alPending->amReply, *alOwn);
            alPending.reset();
            if (!alHold)
                return Surplus();
        }
        if (alOwn)
        {
            rxReply = *alOwn;
            NoteSent(rxCommand, axTimeoutMs);
            return TakeReply(rxCommand, rxReply);
        }
        if (alTry == SERIES_TRIES)
            return Surplus();
    }
}
} // namespace Kivex
