#pragma once
// The exchange that both transports run inside Transact: send, receive,
// and while the instrument answers busy ("<word> 0x5 <delay> <estimate>"),
// sleep and ask "<word> done?" until the final answer.

#include <cstdint>
#include <string>

class CTransport;

enum class TransactForm
{
    USB,    // busy replies logged in debug mode
    SERIAL, // Bluetooth and COM ports: always framed
};

// Busy replies stop after the estimate and this much more with 20485.
constexpr unsigned BUSY_GRACE_MS = 60000;
// The instrument's delay is slept at most this long per wait, its estimate
// taken as at most the other.
constexpr unsigned BUSY_DELAY_MAX_MS = 2000;
constexpr unsigned BUSY_ESTIMATE_MAX_MS = 300000;
// Waits are slept in turns of at most this, so that a stop request
// (CTransport::StopRequested) ends them with 20481 at once.
constexpr unsigned BUSY_SLEEP_TURN_MS = 100;
// A "done?" answer is awaited the estimate's time left, and at least this
// long: the answer needs one round trip of the link, a few ms over USB but
// tens of ms over Bluetooth and more while its radio retries, so a wait
// shrunk to the last ms of the estimate would close the session on a
// working link. It is the wait the serial form has always used once the
// estimate ran out, so no link that answered in time before fails now; an
// answer that never comes costs one such wait, within the operation's
// estimate and BUSY_GRACE_MS.
constexpr unsigned DONE_WAIT_FLOOR_MS = 2000;
// The frames that come within this long behind a reply are read before the
// next command goes: a link may deliver a copy of the reply that late (a
// Bluetooth retry), and a copy met after the next command of the same word
// would be taken as that command's reply. A copy, or a frame of another
// word, is thrown away; another frame of the command's word cannot be told
// from the reply and fails the exchange. A copy later still is met by the
// next exchange's window behind the reply it was taken for, where the real
// reply of a link within this latency then comes, and fails that exchange.
// Every frame met goes into the transport's log (CFrameLog), by which the
// reads of several replies tell a copy later still from their own reply.
constexpr unsigned SURPLUS_WINDOW_MS = 25;

// The busy waits of one operation on this thread taken together, while the
// object lives: from the first busy reply on, none goes on past that reply's
// estimate and BUSY_GRACE_MS. Nested ones leave the outer one in charge.
class BusyBudget
{
public:
    BusyBudget();
    ~BusyBudget();
    BusyBudget(const BusyBudget&) = delete;
    BusyBudget& operator=(const BusyBudget&) = delete;

    // The end of a busy wait that began now with the estimate: the earlier
    // of its own end and the operation's.
    static uint64_t WaitEnd(uint64_t axNow, unsigned axEstimate);

private:
    BusyBudget* pmOuter;
    bool amStarted = false;
    uint64_t amEnd = 0;
};

int RunTransact(CTransport& rxTransport, TransactForm axForm, const char* pxCommand,
                std::string& rxReply, int axTimeoutMs, int axCount);
