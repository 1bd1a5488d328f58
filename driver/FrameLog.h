#pragma once
// What a link delivered lately, in order and with the time each frame came:
// the replies taken, the copies thrown away, the frames read away before a
// command, and the commands sent between them. A reply equal to a frame that
// came shortly before it may be that frame come again late; the reads of
// several replies that share their first word tell the two apart by it.

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class CFrameLog
{
public:
    // A received frame's payload, or a command sent.
    void Received(const std::string& rxPayload);
    void Sent(const std::string& rxCommand);
    // The number the next entry gets.
    uint64_t Next() const;

    struct Frame
    {
        uint64_t amNumber = 0;
        bool amRepeat = false; // equal to a frame that came within the window before it
        std::string amPayload;
    };
    // The frames of the word received after the first send of the word
    // numbered axFrom or later, and before axTo (0: up to now); the window
    // for amRepeat in ms.
    std::vector<Frame> ReceivedAfterSend(const std::string& rxWord, uint64_t axFrom, uint64_t axTo,
                                         unsigned axWindowMs) const;
    // The number of the first frame of the word received after the first
    // send of the word numbered axFrom or later; 0 when none.
    uint64_t FirstReplyAfterSend(const std::string& rxWord, uint64_t axFrom) const;
    // The ms until axQuietMs will have passed since the last frame or send of
    // the command's word (axWholeCommand: since the command itself was last
    // sent); 0 when they have.
    unsigned MsUntilQuiet(const std::string& rxCommand, unsigned axQuietMs, bool axWholeCommand = false) const;

    // Whether the command's last reply, if it came again now, would repeat a
    // frame of the window.
    bool PredictsRepeat(const std::string& rxCommand, unsigned axWindowMs) const;

    // A word one of whose replies may still be on the way (its exchange took
    // a repeat, or failed): until the next proof of order, a read of it
    // makes sure first that nothing of it is left.
    void Unsettle(const std::string& rxWord);
    bool IsSettled(const std::string& rxWord) const;
    // Every reply to a command sent before has come.
    void SettleAll();

    // The first word of a frame or command, as compared (upper case).
    static std::string WordOf(const std::string& rxText);

private:
    struct Entry
    {
        uint64_t amNumber = 0;
        uint64_t amTimeMs = 0;
        bool amSent = false;
        std::string amWord;
        std::string amPayload;
    };
    void Add(Entry axEntry);
    bool IsRepeat(std::deque<Entry>::const_iterator axAt, unsigned axWindowMs) const;
    std::deque<Entry>::const_iterator FirstSend(const std::string& rxWord, uint64_t axFrom) const;

    mutable std::mutex amMutex;
    std::deque<Entry> amEntries;
    std::set<std::string> amUnsettled;
    uint64_t amNext = 1;
};
