#pragma once
// The simulated instrument: its state, a table of commands, busy replies and
// injected faults. It turns each received payload into what goes back on the
// wire; the front ends (pseudo-terminal, socket, USB fake) only move bytes.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class SimEngine
{
public:
    // One answer on the wire.
    struct Output
    {
        std::string amBytes;  // written as they are (usually one frame)
        unsigned amDelayMs = 0; // wait before writing
        bool amCut = false;   // close the link instead (after the bytes)
        // Written amDelayMs after the output before it, while the link goes
        // on reading and answering (a copy that a link delivers late).
        bool amApart = false;
    };

    // A fault for the next reply (to any command, or to the named one).
    enum class Fault
    {
        DROP,         // no reply
        CUT,          // the link is closed
        SLOW,         // the reply comes after amValue ms
        BAD_START,    // the first byte is not 0x7E
        EXTRA_BYTES,  // amValue payload bytes more than the length field says
        BAD_END,      // the end byte is not 0x7F
        SHORT,        // only the first amValue bytes of the frame
        LENGTH_FIELD, // the length field says amValue, nothing follows the head
        REPEAT,       // the reply, then the same again amValue ms later
        STATUS,       // the reply's word with the status amValue and no data
        STALE,        // the previous reply again, then this one amValue ms later
    };
    struct FaultRule
    {
        FaultRule(Fault axFault, unsigned axValue = 0, std::string axCommand = {})
            : amFault(axFault), amValue(axValue), amCommand(std::move(axCommand))
        {
        }
        Fault amFault;
        unsigned amValue = 0;
        std::string amCommand; // empty: the next reply; a word or a whole command
    };
    // Every reply this much late, in the order of the commands.
    void SetLatency(unsigned axMs);
    // Every reply sent again this much after the first copy, apart from the
    // replies that follow; 0 ends it.
    void SetRepeatLate(unsigned axMs);

    using Handler = std::function<std::string(const std::string& rxWord, const std::string& rxArgs,
                                              const std::string& rxPayload)>;

    SimEngine();

    // A reply text to a command word (compared ignoring case).
    void SetHandler(const std::string& rxWord, Handler axHandler);
    // The handler installed for the word; empty when none.
    Handler GetHandler(const std::string& rxWord);
    // A handler's reply that closes the link instead of answering.
    static constexpr const char* CUT_LINK = "\x01cut";
    void SetReply(const std::string& rxWord, const std::string& rxReplyText);
    // The bare command word answers "<WORD> 0x05 <delay> <estimate>" (or
    // without the estimate), then "<WORD> 0x05" to that many "done?" queries,
    // then the command's own reply.
    void SetBusy(const std::string& rxWord, int axDelayMs, int axEstimateMs, unsigned axBusyReplies,
                 bool axWithEstimate = true);
    void AddFault(const FaultRule& rxFault);
    // A further control verb; the handler gets the rest of the line.
    using ControlHandler = std::function<std::string(const std::string& rxRest)>;
    void AddControl(const std::string& rxVerb, ControlHandler axHandler);

    std::vector<Output> Handle(const std::string& rxPayload);

    // Every command received, bytes after "|" shown as \xNN.
    std::vector<std::string> CommandLog() const;
    void ClearLog();
    // Also print each command to stderr.
    void SetEcho(bool axEcho) { amEcho = axEcho; }

    // A control line: "fault <kind> [value] [command]" (the command: the
    // rest of the line), "fault repeatlate <ms>", "latency <ms>", "busy <word>
    // <delay> <estimate> <count>", "reply <word> <text>", "clearlog". Answers
    // "ok" or an error text.
    std::string Control(const std::string& rxLine);

private:
    struct Busy
    {
        int amDelay = 0, amEstimate = 0;
        unsigned amReplies = 0, amLeft = 0;
        bool amWithEstimate = true;
        bool amPending = false; // a final answer waits
        std::string amFinal;
    };

    std::string ReplyFor(const std::string& rxWord, const std::string& rxArgs,
                         const std::string& rxPayload);
    Output ApplyFault(const FaultRule& rxFault, const std::string& rxReply);

    mutable std::mutex amMutex;
    std::map<std::string, Handler> amHandlers; // upper-case words
    std::map<std::string, Busy> amBusy;
    std::map<std::string, ControlHandler> amControls;
    std::vector<FaultRule> amFaults;
    std::vector<std::string> amLog;
    bool amEcho = false;
    unsigned amLatencyMs = 0, amRepeatLateMs = 0;
    std::string amPreviousReply; // the last reply text answered
};
