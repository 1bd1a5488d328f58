#pragma once
// The exchange that both transports run inside Transact: send, receive,
// and while the instrument answers busy ("<word> 0x5 <delay> <estimate>"),
// sleep and ask "<word> done?" until the final answer.

#include <string>

class CTransport;

enum class TransactForm
{
    USB,    // waits 100..2000 ms, busy replies logged in debug mode
    SERIAL, // Bluetooth and COM ports: waits capped at 2000 ms
};

// Busy replies stop after the estimate and this much more with 20485.
constexpr unsigned BUSY_GRACE_MS = 30000;
// The instrument's delay is slept at most this long per wait, its estimate
// taken as at most the other.
constexpr unsigned BUSY_DELAY_MAX_MS = 2000;
constexpr unsigned BUSY_ESTIMATE_MAX_MS = 300000;
// Waits are slept in turns of at most this, so that a stop request
// (CTransport::StopRequested) ends them with 20481 at once.
constexpr unsigned BUSY_SLEEP_TURN_MS = 100;

int RunTransact(CTransport& rxTransport, TransactForm axForm, const char* pxCommand,
                std::string& rxReply, int axTimeoutMs, int axCount);
