/*
 * Plays the device's side of a framed command link. Handle takes one request, logs it, finds the
 * reply text and returns the outputs the link is to write, with their delays; a matching fault
 * rule is used up on the way and changes those outputs. Control turns text lines into calls of the
 * same setters that a test can call directly. Handlers, busy commands, fault rules, log and delays
 * are shared between these callers, and amMutex is held while a request is handled, so a setting
 * changes between requests and not during one.
 */
#include "tools/kivex-sim/SimEngine.h"

#include "tools/kivex-sim/SimFrame.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <utility>

namespace
{
std::string Upper(std::string axText)
{
    for (char& c : axText)
        c = char(std::toupper((unsigned char)c));
    return axText;
}

std::string Printable(const std::string& rxPayload)
{
    std::string alText;
    // Text is kept up to and including the first bar; what follows is written as hex even where it
    // is printable, so "A|B" is logged as "A|\x42". Without a bar every printable character is
    // kept.
    auto alBar = rxPayload.find('|');
    for (std::size_t i = 0; i < rxPayload.size(); ++i)
    {
        unsigned char c = (unsigned char)rxPayload[i];
        if (c >= 0x20 && c < 0x7F && (alBar == std::string::npos || i <= alBar))
            alText += char(c);
        else
        {
            char alHex[8];
            std::snprintf(alHex, sizeof alHex, "\\x%02X", c);
            alText += alHex;
        }
    }
    return alText;
}

const std::map<std::string, SimEngine::Fault>& FaultNames()
{
    // These are the words that Control accepts after "fault". "repeatlate" is missing because it
    // sets a lasting delay, not a rule that is used once.
    static const std::map<std::string, SimEngine::Fault> agNames = {
        {"drop", SimEngine::Fault::DROP},
        {"cut", SimEngine::Fault::CUT},
        {"slow", SimEngine::Fault::SLOW},
        {"badstart", SimEngine::Fault::BAD_START},
        {"extrabytes", SimEngine::Fault::EXTRA_BYTES},
        {"badend", SimEngine::Fault::BAD_END},
        {"short", SimEngine::Fault::SHORT},
        {"lengthfield", SimEngine::Fault::LENGTH_FIELD},
        {"repeat", SimEngine::Fault::REPEAT},
        {"status", SimEngine::Fault::STATUS},
        {"stale", SimEngine::Fault::STALE},
    };
    return agNames;
}
} // namespace

SimEngine::SimEngine() = default;

void SimEngine::SetHandler(const std::string& rxWord, Handler axHandler)
{
    std::lock_guard alLock(amMutex);
    amHandlers[Upper(rxWord)] = std::move(axHandler);
}

SimEngine::Handler SimEngine::GetHandler(const std::string& rxWord)
{
    std::lock_guard alLock(amMutex);
    auto alFound = amHandlers.find(Upper(rxWord));
    // A word without a handler gives an empty one, which must be tested before it is called.
    return alFound == amHandlers.end() ? Handler() : alFound->second;
}

void SimEngine::SetReply(const std::string& rxWord, const std::string& rxReplyText)
{
    // The text is captured by value, as the handler outlives this call.
    SetHandler(rxWord, [rxReplyText](const std::string&, const std::string&, const std::string&) {
        return rxReplyText;
    });
}

void SimEngine::SetBusy(const std::string& rxWord, int axDelayMs, int axEstimateMs,
                        unsigned axBusyReplies, bool axWithEstimate)
{
    std::lock_guard alLock(amMutex);
    // Setting a word again starts it afresh: an answer still pending from an earlier run is
    // dropped.
    amBusy[Upper(rxWord)] = Busy{axDelayMs, axEstimateMs, axBusyReplies, 0, axWithEstimate, false, {}};
}

void SimEngine::AddControl(const std::string& rxVerb, ControlHandler axHandler)
{
    std::lock_guard alLock(amMutex);
    amControls[rxVerb] = std::move(axHandler);
}

void SimEngine::SetLatency(unsigned axMs)
{
    std::lock_guard alLock(amMutex);
    amLatencyMs = axMs;
}

void SimEngine::SetRepeatLate(unsigned axMs)
{
    std::lock_guard alLock(amMutex);
    amRepeatLateMs = axMs;
}

void SimEngine::AddFault(const FaultRule& rxFault)
{
    std::lock_guard alLock(amMutex);
    // Rules wait in the order they were added; Handle takes the first that matches and removes it,
    // so two equal rules hit two requests.
    amFaults.push_back(rxFault);
}

std::vector<std::string> SimEngine::CommandLog() const
{
    std::lock_guard alLock(amMutex);
    return amLog;
}

void SimEngine::ClearLog()
{
    std::lock_guard alLock(amMutex);
    amLog.clear();
}

// Takes no lock, because Handle calls it with amMutex already held.
std::string SimEngine::ReplyFor(const std::string& rxWord, const std::string& rxArgs,
                                const std::string& rxPayload)
{
    auto alHandler = amHandlers.find(Upper(rxWord));
    if (alHandler != amHandlers.end())
        return alHandler->second(rxWord, rxArgs, rxPayload);
    return rxWord + " 0x00";
}

std::vector<SimEngine::Output> SimEngine::Handle(const std::string& rxPayload)
{
    std::lock_guard alLock(amMutex);
    amLog.push_back(Printable(rxPayload));
    if (amEcho)
        std::cerr << "kivex-sim: " << amLog.back() << std::endl;

    // Without a bar find gives npos, and substr then takes the whole payload.
    std::string alText = rxPayload.substr(0, rxPayload.find('|'));
    std::string alWord = alText.substr(0, alText.find(' '));
    std::string alArgs = alText.size() > alWord.size() ? alText.substr(alWord.size() + 1) : "";

    std::string alReply;
    auto alBusy = amBusy.find(Upper(alWord));
    // With a delay of 500 and two busy replies, the bare command is answered "WORD 0x05 500" plus
    // the estimate if wanted, the next two "DONE?" get "WORD 0x05", the third gets the real
    // answer, and later ones are treated as ordinary commands. The word with other arguments is
    // not busy at all.
    if (alBusy != amBusy.end() && Upper(alArgs) == "DONE?")
    {
        if (alBusy->second.amLeft > 0)
        {
            --alBusy->second.amLeft;
            alReply = Upper(alWord) + " 0x05";
        }
        else if (alBusy->second.amPending)
        {
            alBusy->second.amPending = false;
            alReply = alBusy->second.amFinal;
        }
        else
            alReply = ReplyFor(alWord, alArgs, rxPayload);
    }
    else if (alBusy != amBusy.end() && alArgs.empty())
    {
        // The command runs now; its answer comes at the end of the busy replies.
        Busy& rlBusy = alBusy->second;
        rlBusy.amFinal = ReplyFor(alWord, alArgs, rxPayload);
        rlBusy.amPending = true;
        rlBusy.amLeft = rlBusy.amReplies;
        alReply = Upper(alWord) + " 0x05 " + std::to_string(rlBusy.amDelay);
        if (rlBusy.amWithEstimate)
            alReply += " " + std::to_string(rlBusy.amEstimate);
    }
    else
        alReply = ReplyFor(alWord, alArgs, rxPayload);

    auto alFault = std::find_if(amFaults.begin(), amFaults.end(), [&](const FaultRule& rxFault) {
        const std::string alNamed = Upper(rxFault.amCommand);
        // A rule without a command hits the next request of any kind. One with a command matches
        // the word alone or the full text before the bar, so "WORD DONE?" can hit a poll and spare
        // the command itself.
        return alNamed.empty() || alNamed == Upper(alWord) || alNamed == Upper(alText);
    });
    // A handler can ask for the link to be cut by its reply. This returns before a fault rule is
    // used up or the previous reply is replaced, so both remain for the next request.
    if (alReply == CUT_LINK)
        return {Output{{}, 0, true}};
    // Remembers the true reply even if a fault then drops or damages it, so STALE may send a reply
    // that the other side never received.
    const std::string alPrevious = std::exchange(amPreviousReply, alReply);
    std::vector<Output> alOut;
    if (alFault == amFaults.end())
        alOut = {Output{SimFrame::Encode(alReply)}};
    else
    {
        // Copied first, because erase ends the life of the rule that alFault points to.
        FaultRule alRule = *alFault;
        amFaults.erase(alFault);
        if (alRule.amFault == Fault::REPEAT)
            alOut = {Output{SimFrame::Encode(alReply)}, Output{SimFrame::Encode(alReply), alRule.amValue}};
        else if (alRule.amFault == Fault::STALE)
            alOut = {Output{SimFrame::Encode(alPrevious)}, Output{SimFrame::Encode(alReply), alRule.amValue}};
        else if (alRule.amFault != Fault::DROP)
            alOut = {ApplyFault(alRule, alReply)};
    }
    // DROP leaves nothing to send, and front() below needs an element.
    if (alOut.empty())
        return alOut;
    // The link writes the outputs in turn and times the copy from the
    // write before it, the reply's.
    if (amRepeatLateMs && !alOut.front().amBytes.empty())
        alOut.push_back(Output{alOut.front().amBytes, amRepeatLateMs, false, true});
    // Delaying the first output is enough: the others are written after it and so move along.
    alOut.front().amDelayMs += amLatencyMs;
    return alOut;
}

SimEngine::Output SimEngine::ApplyFault(const FaultRule& rxFault, const std::string& rxReply)
{
    Output alOut;
    uint32_t alLength = uint32_t(rxReply.size());
    switch (rxFault.amFault)
    {
    case Fault::CUT:
        alOut.amCut = true;
        break;
    case Fault::SLOW:
        alOut.amBytes = SimFrame::Encode(rxReply);
        alOut.amDelayMs = rxFault.amValue;
        break;
    case Fault::BAD_START:
        alOut.amBytes = SimFrame::Encode(rxReply);
        alOut.amBytes[0] = 'X';
        break;
    case Fault::EXTRA_BYTES:
        // The length field still gives the true length, so the added characters lie beyond what it
        // announces.
        alOut.amBytes = SimFrame::EncodeWith(rxReply + std::string(rxFault.amValue, '!'), alLength, 0x7F);
        break;
    case Fault::BAD_END:
        alOut.amBytes = SimFrame::EncodeWith(rxReply, alLength, 0x00);
        break;
    case Fault::SHORT:
        // A value of 0 sends nothing, and one beyond the frame's size sends the whole frame.
        alOut.amBytes = SimFrame::Encode(rxReply).substr(0, rxFault.amValue);
        break;
    case Fault::LENGTH_FIELD:
        alOut.amBytes = SimFrame::EncodeWith(rxReply, rxFault.amValue, 0x7F).substr(0, 5);
        break;
    case Fault::STATUS:
    {
        char alStatus[8];
        std::snprintf(alStatus, sizeof alStatus, " 0x%02X", rxFault.amValue & 0xFF);
        // Keeps the word and replaces everything after it: "GET 0x00 12" with a value of 5 becomes
        // "GET 0x05". The mask holds the status to two digits, which fit the buffer.
        alOut.amBytes = SimFrame::Encode(rxReply.substr(0, rxReply.find(' ')) + alStatus);
        break;
    }
    // Handle deals with these three itself and does not pass them on.
    case Fault::DROP:
    case Fault::REPEAT:
    case Fault::STALE:
        break;
    }
    return alOut;
}

std::string SimEngine::Control(const std::string& rxLine)
{
    std::istringstream alWords(rxLine);
    std::string alVerb;
    alWords >> alVerb;
    if (alVerb == "fault")
    {
        std::string alKind;
        alWords >> alKind;
        if (alKind == "repeatlate")
        {
            unsigned alMs = 0;
            if (!(alWords >> alMs))
                return "usage: fault repeatlate <ms>";
            SetRepeatLate(alMs);
            return "ok";
        }
        auto alFault = FaultNames().find(alKind);
        if (alFault == FaultNames().end())
            return "unknown fault " + alKind;
        FaultRule alRule{alFault->second, 0, {}};
        std::string alNext;
        if (alWords >> alNext)
        {
            // A leading digit decides whether a value is given: "fault slow 300 GET A" has the
            // value 300 and the command "GET A", while "fault drop GET A" has the value 0. Nothing
            // after the kind or the value leaves the command empty, which matches any request.
            if (!alNext.empty() && std::isdigit((unsigned char)alNext[0]))
            {
                alRule.amValue = unsigned(std::stoul(alNext));
                std::getline(alWords >> std::ws, alRule.amCommand);
            }
            else
            {
                std::string alRest;
                std::getline(alWords, alRest);
                // getline keeps the blank in front of the rest, so joining the two restores "GET
                // A".
                alRule.amCommand = alNext + alRest;
            }
        }
        AddFault(alRule);
        return "ok";
    }
    if (alVerb == "busy")
    {
        std::string alWord;
        int alDelay = 0, alEstimate = 0;
        unsigned alCount = 0;
        if (!(alWords >> alWord >> alDelay >> alEstimate >> alCount))
            return "usage: busy <word> <delay> <estimate> <count>";
        SetBusy(alWord, alDelay, alEstimate, alCount);
        return "ok";
    }
    if (alVerb == "latency")
    {
        unsigned alMs = 0;
        if (!(alWords >> alMs))
            return "usage: latency <ms>";
        SetLatency(alMs);
        return "ok";
    }
    if (alVerb == "reply")
    {
        std::string alWord, alText;
        alWords >> alWord;
        std::getline(alWords >> std::ws, alText);
        if (alWord.empty())
            return "usage: reply <word> <text>";
        SetReply(alWord, alText);
        return "ok";
    }
    // Added verbs are looked up after the four above, which they cannot replace, but before
    // "clearlog" and "log", which they can.
    auto alExtra = amControls.find(alVerb);
    if (alExtra != amControls.end())
    {
        std::string alRest;
        std::getline(alWords >> std::ws, alRest);
        return alExtra->second(alRest);
    }
    if (alVerb == "clearlog")
    {
        ClearLog();
        return "ok";
    }
    if (alVerb == "log")
    {
        std::string alText;
        for (const auto& rlLine : CommandLog())
            alText += rlLine + "\n";
        // The closing "ok" stands on a line of its own, so an empty log gives just "ok".
        return alText + "ok";
    }
    return "unknown control " + alVerb;
}
