/*
 * Keeps a short, numbered and time-stamped history of the frames and commands of a link, so that a
 * late copy of a frame can be told from a new answer. Received and Sent both go through Add, which
 * numbers, stamps and prunes; the queries then search the deque, by first word or by exact
 * payload. One mutex, which is not recursive, guards the deque, the counter and the set of
 * unsettled words, so the private helpers rely on their callers to hold it. The set is not pruned
 * with the history: a word stays in it until SettleAll.
 */
#include "driver/FrameLog.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cctype>

namespace
{
// Entries older than this, or beyond this many, are let go: longer than any
// command's wait, within which a copy may come.
constexpr uint64_t KEEP_MS = 30000;
constexpr std::size_t KEEP_ENTRIES = 1024;
} // namespace

std::string CFrameLog::WordOf(const std::string& rxText)
{
    // Without a space or '|' the position is npos and the whole text is the word: "File List"
    // gives "FILE".
    std::string alWord = rxText.substr(0, rxText.find_first_of(" |"));
    for (char& c : alWord)
        c = char(std::toupper((unsigned char)c));
    return alWord;
}

void CFrameLog::Add(Entry axEntry)
{
    std::lock_guard alLock(amMutex);
    // Number and time are set under the lock, so the order of the deque is the order of the
    // numbers; the zeros given by the callers are placeholders.
    axEntry.amNumber = amNext++;
    axEntry.amTimeMs = Clock::Get().NowMs();
    while (!amEntries.empty() &&
           (amEntries.size() >= KEEP_ENTRIES || amEntries.front().amTimeMs + KEEP_MS < axEntry.amTimeMs))
        amEntries.pop_front();
    amEntries.push_back(std::move(axEntry));
}

void CFrameLog::Received(const std::string& rxPayload)
{
    Add(Entry{0, 0, false, WordOf(rxPayload), rxPayload});
}

void CFrameLog::Sent(const std::string& rxCommand)
{
    // The payload kept ends before the first '|', and the lookups by whole command compare with
    // that.
    Add(Entry{0, 0, true, WordOf(rxCommand), rxCommand.substr(0, rxCommand.find('|'))});
}

uint64_t CFrameLog::Next() const
{
    std::lock_guard alLock(amMutex);
    return amNext;
}

bool CFrameLog::IsRepeat(std::deque<Entry>::const_iterator axAt, unsigned axWindowMs) const
{
    // The edge of the window counts: with 200 ms, a frame at 1000 makes an equal one at 1200 a
    // repeat, but not one at 1201.
    for (auto alBefore = amEntries.begin(); alBefore != axAt; ++alBefore)
        if (!alBefore->amSent && alBefore->amTimeMs + axWindowMs >= axAt->amTimeMs &&
            alBefore->amPayload == axAt->amPayload)
            return true;
    return false;
}

std::deque<CFrameLog::Entry>::const_iterator CFrameLog::FirstSend(const std::string& rxWord, uint64_t axFrom) const
{
    const std::string alWord = WordOf(rxWord);
    return std::find_if(amEntries.begin(), amEntries.end(), [&](const Entry& rxEntry) {
        return rxEntry.amNumber >= axFrom && rxEntry.amSent && rxEntry.amWord == alWord;
    });
}

std::vector<CFrameLog::Frame> CFrameLog::ReceivedAfterSend(const std::string& rxWord, uint64_t axFrom,
                                                           uint64_t axTo, unsigned axWindowMs) const
{
    std::lock_guard alLock(amMutex);
    const std::string alWord = WordOf(rxWord);
    std::vector<Frame> alFrames;
    auto alAt = FirstSend(rxWord, axFrom);
    // IsRepeat also looks at frames from before the send, so a late copy of an earlier reply is
    // marked.
    for (; alAt != amEntries.end() && (axTo == 0 || alAt->amNumber < axTo); ++alAt)
        if (!alAt->amSent && alAt->amWord == alWord)
            alFrames.push_back(Frame{alAt->amNumber, IsRepeat(alAt, axWindowMs), alAt->amPayload});
    return alFrames;
}

uint64_t CFrameLog::FirstReplyAfterSend(const std::string& rxWord, uint64_t axFrom) const
{
    std::lock_guard alLock(amMutex);
    const std::string alWord = WordOf(rxWord);
    auto alAt = FirstSend(rxWord, axFrom);
    alAt = std::find_if(alAt, amEntries.end(),
                        [&](const Entry& rxEntry) { return !rxEntry.amSent && rxEntry.amWord == alWord; });
    // Numbers start at 1, so 0 can't be an entry's.
    return alAt == amEntries.end() ? 0 : alAt->amNumber;
}

unsigned CFrameLog::MsUntilQuiet(const std::string& rxCommand, unsigned axQuietMs, bool axWholeCommand) const
{
    std::lock_guard alLock(amMutex);
    const std::string alWord = WordOf(rxCommand);
    auto alLast = std::find_if(amEntries.rbegin(), amEntries.rend(), [&](const Entry& rxEntry) {
        return axWholeCommand ? rxEntry.amSent && rxEntry.amPayload == rxCommand : rxEntry.amWord == alWord;
    });
    if (alLast == amEntries.rend())
        return 0;
    // Strictly longer: a frame the window's length after another repeats it.
    const uint64_t alQuiet = alLast->amTimeMs + axQuietMs + 1;
    const uint64_t alNow = Clock::Get().NowMs();
    // Compared before subtracting, as the difference is unsigned. Last entry at 1000 and 200 ms of
    // quiet: at 1150 the answer is 51, from 1201 on 0.
    return alQuiet > alNow ? unsigned(alQuiet - alNow) : 0;
}

bool CFrameLog::PredictsRepeat(const std::string& rxCommand, unsigned axWindowMs) const
{
    std::lock_guard alLock(amMutex);
    auto alSend = std::find_if(amEntries.rbegin(), amEntries.rend(), [&](const Entry& rxEntry) {
        return rxEntry.amSent && rxEntry.amPayload == rxCommand;
    });
    if (alSend == amEntries.rend())
        return false;
    const std::string& rlWord = alSend->amWord;
    // The base of the reverse iterator is the entry just after the send, so only replies to the
    // latest send are searched.
    auto alReply = std::find_if(alSend.base(), amEntries.end(),
                                [&](const Entry& rxEntry) { return !rxEntry.amSent && rxEntry.amWord == rlWord; });
    if (alReply == amEntries.end())
        return false;
    const uint64_t alNow = Clock::Get().NowMs();
    return std::any_of(alReply, amEntries.end(), [&](const Entry& rxEntry) {
        return !rxEntry.amSent && rxEntry.amTimeMs + axWindowMs >= alNow && rxEntry.amPayload == alReply->amPayload;
    });
}

void CFrameLog::Unsettle(const std::string& rxWord)
{
    std::lock_guard alLock(amMutex);
    amUnsettled.insert(WordOf(rxWord));
}

bool CFrameLog::IsSettled(const std::string& rxWord) const
{
    std::lock_guard alLock(amMutex);
    return amUnsettled.count(WordOf(rxWord)) == 0;
}

void CFrameLog::SettleAll()
{
    std::lock_guard alLock(amMutex);
    amUnsettled.clear();
}
