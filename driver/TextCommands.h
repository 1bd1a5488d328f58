#pragma once
// The text-command interpreter behind the export Execute: a table of 62
// keywords for driver operations; any other line goes to the instrument.
// Replies: "<00>" done without data, empty on failure (the error state
// tells why), anything else is data. Four long operations run on a worker
// thread ("start"), polled with "GetProgress" and ended with "Abort".

#include <string>

namespace Kivex
{
constexpr std::size_t SCREEN_REPLY_BYTES = 153608;

class CInstrument;

// The reply of "Screen bitmap": "%03dx%03d" and a zero byte in 8 bytes,
// then the pixels; empty on failure. The caller holds the session.
std::string ScreenBitmapReply(CInstrument& rxSession, int axTimeoutMs);

// One line, one reply.
std::string RunTextCommand(const std::string& rxLine);

// Asks the "start" worker to abort and waits for it at most the time;
// false when it still runs.
bool StopTextCommandWorker(unsigned axWaitMs);

// The keyword's number, -1 for none.
int KeywordNumber(const std::string& rxKeyword);
} // namespace Kivex
