/*
 * Checks how a command is sent, how busy replies are polled with "done?" and how stray replies are
 * sorted out, without an instrument and without real waiting. ScriptedTransport hands itself to
 * RunTransact, which calls back into its Send, Receive and DrainInput; replies come from queues
 * and what was sent is kept for comparison. Time passes on a RecordingClock, installed as the
 * global clock by the fixture, so the tests can state exact milliseconds. The transport must hold
 * the same clock that is installed, or the sleeps before its sends would not be seen.
 */
#include "driver/BusyProtocol.h"
#include "driver/CTransport.h"
#include "driver/DriverLog.h"
#include "driver/WireFrame.h"
#include "platform/base/Clock.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <deque>
#include <utility>

namespace
{
// Tells the sleeps of the code under test from time that merely passes: Sleep is recorded, while
// Advance moves the same clock unrecorded, which the transport uses for the duration of its reads.
class RecordingClock : public FakeClock
{
public:
    void Sleep(unsigned axMs) override
    {
        // Kept twice: the list shows the length of single sleeps, the sum shows the whole delay
        // even when it is slept in several turns.
        amSleeps.push_back(axMs);
        amSinceTaken += axMs;
        FakeClock::Sleep(axMs);
    }
    void Advance(unsigned axMs) { FakeClock::Sleep(axMs); }
    // Returns the sum and sets it back to 0, so the next send is charged just with what is slept
    // after this one.
    unsigned TakeSlept() { return std::exchange(amSinceTaken, 0u); }
    std::vector<unsigned> amSleeps;
    unsigned amSinceTaken = 0;
};

// Sends are recorded, replies come from a script; each receive takes
// amReceiveMs on the clock.
class ScriptedTransport : public CTransport
{
public:
    ScriptedTransport(TransactForm axForm, RecordingClock& rxClock) : amForm(axForm), rmClock(rxClock) {}
    int IsConnected() override { return 1; }
    int OpenPort(const char*) override { return 1; }
    void ClosePort() override {}
    int Send(const char* pxBytes, int axCount) override
    {
        // Copied by count, not up to a zero byte: the length field of a frame holds zeros, and so
        // may the payload.
        amSent.emplace_back(pxBytes, std::size_t(axCount));
        amSleptBefore.push_back(rmClock.TakeSlept());
        return 1;
    }
    int SendPacket(const char* pxBytes, int axCount) override { return FrameAndSend(pxBytes, axCount); }
    std::size_t DrainInput(unsigned axWindowMs) override
    {
        // Counts just the drains with a window of 0, adding the comparison as 0 or 1.
        amDrains += axWindowMs == 0;
        return 0;
    }
    int Receive(std::string& rxBuffer, int axTimeoutMs) override
    {
        // A read within the window behind a reply finds only what Behind put there.
        const bool alBehind = axTimeoutMs <= int(SURPLUS_WINDOW_MS);
        // The timeout alone decides which queue is read: up to SURPLUS_WINDOW_MS it is amBehind,
        // above that amReplies. A test that puts a frame into the wrong queue will see it at
        // another moment of the exchange.
        if (alBehind && amBehind.empty())
        {
            // The max keeps a negative timeout from turning into a huge unsigned step of the
            // clock.
            rmClock.Advance(unsigned(std::max(axTimeoutMs, 0))); // the window passes
            SetError(20485, "Receive: TIMEOUT");
            return 0;
        }
        if (alBehind)
        {
            rxBuffer = amBehind.front();
            amBehind.pop_front();
            return 1;
        }
        // Reads within the window have returned above, so amWaits lists just the waits for
        // replies.
        amWaits.push_back(axTimeoutMs);
        rmClock.Advance(amReceiveMs);
        if (amReplies.empty())
        {
            SetError(20485, "Receive: TIMEOUT");
            return 0;
        }
        rxBuffer = amReplies.front();
        // With amRepeatLast the queue is used up to its last entry, which then answers without
        // end; otherwise an empty queue means a timeout.
        if (!amRepeatLast || amReplies.size() > 1)
            amReplies.pop_front();
        return 1;
    }
    int RecvPacket(std::string& rxBuffer, int axTimeoutMs) override
    {
        return ReceiveFrame(rxBuffer, axTimeoutMs, "short", "invalid");
    }
    int Transact(const char* pxCommand, std::string& rxReply, int axTimeoutMs, int axCount) override
    {
        return RunTransact(*this, amForm, pxCommand, rxReply, axTimeoutMs, axCount);
    }
    void SetPacketMode(int axFlag) override { amPacket = axFlag; }
    void SetError(int axCode, const char* pxText) override { StoreError(axCode, pxText ? pxText : ""); }
    bool InPacketMode() const override { return amPacket; }

    static std::string Framed(const std::string& rxPayload)
    {
        unsigned char alFrame[WireFrame::BUFFER];
        std::size_t alLength = WireFrame::Build(rxPayload.data(), rxPayload.size(), alFrame);
        return std::string(reinterpret_cast<char*>(alFrame), alLength);
    }
    void Reply(const std::string& rxPayload) { amReplies.push_back(Framed(rxPayload)); }
    // A frame that comes right behind the next reply, within the window.
    void Behind(const std::string& rxPayload) { amBehind.push_back(Framed(rxPayload)); }
    // The payloads sent, unwrapped.
    std::vector<std::string> Payloads() const
    {
        std::vector<std::string> alPayloads;
        // A copy per frame, because Unwrap strips the string in place and amSent must keep the raw
        // frames.
        for (std::string alFrame : amSent)
        {
            EXPECT_EQ(WireFrame::Unwrap(alFrame), WireFrame::OK);
            alPayloads.push_back(alFrame);
        }
        return alPayloads;
    }

    TransactForm amForm;
    RecordingClock& rmClock;
    bool amPacket = true;
    bool amRepeatLast = false;
    // With the default of 0 a reply costs no time, so then just sleeps and empty windows move the
    // clock.
    unsigned amReceiveMs = 0;
    std::deque<std::string> amReplies;
    std::deque<std::string> amBehind;
    std::vector<std::string> amSent;
    std::vector<int> amWaits;
    std::vector<unsigned> amSleptBefore; // ms slept before each send
    int amDrains = 0;
};

class BusyProtocolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A new clock for each test, installed globally, since the code under test asks Clock and
        // not the transport for the time.
        pmClock = boost::make_shared<RecordingClock>();
        Clock::Install(pmClock);
    }
    // Takes the test's clock out of the global place again, also the one that the stop test
    // installs itself.
    void TearDown() override { Clock::Install({}); }
    boost::shared_ptr<RecordingClock> pmClock;
};
} // namespace

TEST(WireFrameTest, BuildAndUnwrap)
{
    unsigned char alFrame[WireFrame::BUFFER];
    ASSERT_EQ(WireFrame::Build("abc", 3, alFrame), 9u);
    // A frame is 0x7E, four length bytes with the highest first, the payload and 0x7F, so 3 bytes
    // become 9. The literal is split before "abc" because a, b and c would otherwise be read as
    // digits of the \x escape.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(alFrame), 9), std::string("\x7E\0\0\0\x03" "abc\x7F", 9));
    // The length must be refused before a byte is copied: the literal behind it holds nothing but
    // its terminating zero.
    EXPECT_EQ(WireFrame::Build("", WireFrame::MAX_PAYLOAD + 1, alFrame), 0u);
    // The longest payload: 9594 and the 6 bytes around it make 9600. One byte more is refused in
    // FailuresOfTheExchange.
    EXPECT_EQ(WireFrame::Build(std::string(9594, 'x').data(), 9594, alFrame), 9600u);

    // SHORT means that bytes are still missing, INVALID that the bytes there contradict the frame:
    // a wrong start byte, or a length of 2 with 3 payload bytes. A length of 0xFFFFFFFF must be
    // INVALID too, though adding 6 to it in 32 bits would wrap to 5. The strings need their counts
    // because they contain zero bytes.
    struct Case
    {
        std::string amBytes;
        WireFrame::Check amExpected;
    } clCases[] = {
        {std::string("\x7E\0\0\0\x02" "ab\x7F", 8), WireFrame::OK},
        {std::string("\x7E\0\0\0\0\x7F", 6), WireFrame::OK},
        {std::string("\x7E\0\0\0", 4), WireFrame::SHORT},
        {std::string("\x7E\0\0\0\x02", 5), WireFrame::SHORT},
        {std::string("*\0\0\0\x02" "ab\x7F", 8), WireFrame::INVALID},
        {std::string("\x7E\0\0\0\x02" "abc\x7F", 9), WireFrame::INVALID},
        {std::string("\x7E\0\0\0\x02" "ab\x00", 8), WireFrame::OK}, // the end byte is not compared
        {std::string("\x7E\xFF\xFF\xFF\xFF" "ab\x7F", 8), WireFrame::INVALID},
    };
    for (auto& rlCase : clCases)
        EXPECT_EQ(WireFrame::Unwrap(rlCase.amBytes), rlCase.amExpected);
}

// The estimate of 4000 ms runs from the busy reply. After the delay of 500 ms, 3500 are left; one
// receive of 1400 and a pause of 100 later, 2000 are left. The next poll would have 500 left and
// the last one is 1000 past the estimate, so both get the floor of 2000.
TEST_F(BusyProtocolTest, BusyRepliesTable)
{
    struct Case
    {
        const char* amName;
        TransactForm amForm;
        std::vector<unsigned> amSleeps; // before each send
        std::vector<int> amWaits; // the first is the command's own
    } clCases[] = {
        // Each receive takes 1400 ms: done? waits are the estimate less the
        // time passed, and never below the floor, on every transport: the
        // third poll comes 500 ms before the estimate, the fourth after it.
        {"USB", TransactForm::USB, {0, 500, 100, 100, 100}, {4000, 3500, 2000, 2000, 2000}},
        {"serial", TransactForm::SERIAL, {0, 500, 100, 100, 100}, {4000, 3500, 2000, 2000, 2000}},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        pmClock->amSleeps.clear();
        ScriptedTransport alTransport(rlCase.amForm, *pmClock);
        alTransport.amReceiveMs = 1400;
        alTransport.Reply("MEAS 0x05 500 4000");
        // Busy replies without numbers leave the first estimate in force and are followed by a
        // pause of 100 ms, as the expected sleeps show.
        for (int i = 0; i < 3; ++i)
            alTransport.Reply("MEAS 0x05");
        alTransport.Reply("MEAS 0x00 done");
        std::string alReply;
        ASSERT_EQ(alTransport.Transact("MEAS", alReply, 4000, 0), 1);
        EXPECT_EQ(alReply, "MEAS 0x00 done");
        EXPECT_EQ(alTransport.amSleptBefore, rlCase.amSleeps);
        EXPECT_EQ(alTransport.amWaits, rlCase.amWaits);
        EXPECT_EQ(alTransport.amDrains, 1) << "unasked input is dropped before the command";
        std::vector<std::string> alExpected = {"MEAS", "MEAS done?", "MEAS done?", "MEAS done?",
                                               "MEAS done?"};
        EXPECT_EQ(alTransport.Payloads(), alExpected);
    }
}

// An empty window moves the clock by its own length in Receive, so a time taken after it would
// come out above the 7 ms of the read. For a busy command the clock starts anew at the busy reply:
// 100 ms of delay and 7 ms of receive give 107, and the first 7 ms do not count.
TEST_F(BusyProtocolTest, TheElapsedTimeEndsWithTheReplyNotWithTheWindowBehindIt)
{
    struct Case
    {
        const char* amName;
        TransactForm amForm;
        std::vector<std::string> amReplies;
        uint32_t amElapsed;
    } clCases[] = {
        {"USB answer", TransactForm::USB, {"version 0x00 1"}, 7},
        {"serial answer", TransactForm::SERIAL, {"version 0x00 1"}, 7},
        // Busy: from the busy reply, the delay of 100 ms and one receive.
        {"serial busy", TransactForm::SERIAL, {"version 0x05 100 1000", "version 0x00"}, 107},
        {"USB busy", TransactForm::USB, {"version 0x05 100 1000", "version 0x00"}, 107},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        ScriptedTransport alTransport(rlCase.amForm, *pmClock);
        alTransport.amReceiveMs = 7;
        for (const std::string& rlReply : rlCase.amReplies)
            alTransport.Reply(rlReply);
        std::string alReply;
        ASSERT_EQ(alTransport.Transact("version", alReply, 3000, 0), 1);
        EXPECT_EQ(Kivex::Diagnostics::Elapsed(), rlCase.amElapsed);
    }
}

// Transact returns 1 as soon as a final reply has arrived, whatever its status: 0x83 and a reply
// with no status at all are handed over as they are. No sleep and a single send prove that no
// "done?" was asked.
TEST_F(BusyProtocolTest, FinalAnswers)
{
    struct Case
    {
        const char* amReply;
    } clCases[] = {
        {"MEAS 0x05 500"}, // busy without an estimate is final
        {"MEAS 0x00 1 2"},
        {"MEAS"},
        {"MEAS 0x83"},
    };
    for (const auto& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amReply);
        pmClock->amSleeps.clear();
        ScriptedTransport alTransport(TransactForm::SERIAL, *pmClock);
        alTransport.Reply(rlCase.amReply);
        std::string alReply;
        ASSERT_EQ(alTransport.Transact("MEAS", alReply, 4000, 0), 1);
        EXPECT_EQ(alReply, rlCase.amReply);
        EXPECT_TRUE(pmClock->amSleeps.empty());
        EXPECT_EQ(alTransport.amSent.size(), 1u);
    }
}

TEST_F(BusyProtocolTest, RepliesOfAnotherWordAreThrownAwayAndTheOwnOneIsRead)
{
    // A reply belongs to the command when its first word is the same, whatever the case: "VERSION"
    // answers "version", but "MeasX" does not answer "Meas". A "|" ends the word as a blank does,
    // so "File 0x00" answers "File|x". Behind the reply, foreign frames and exact copies are
    // dropped, whereas a different frame of the same word leaves two answers to one command and
    // fails the exchange.
    struct Case
    {
        const char* amName;
        TransactForm amForm;
        const char* amCommand;
        std::vector<std::string> amReplies;
        std::vector<std::string> amBehind; // right behind the first reply
        std::string amExpected; // empty: fails in step with 20487
    } clCases[] = {
        {"a late copy before the reply", TransactForm::SERIAL, "version",
         {"Auditrix 0x00 DISABLED", "Instrument 0x00 4", "VERSION 0x00 FW 2.14"}, {}, "VERSION 0x00 FW 2.14"},
        {"over USB", TransactForm::USB, "SerialNum Get Inst", {"version 0x00", "serialnum 0x00 KV1"}, {},
         "serialnum 0x00 KV1"},
        {"a late copy right behind the reply", TransactForm::SERIAL, "CalStatus", {"CalStatus 0x00 OK"},
         {"Auditrix 0x00 DISABLED"}, "CalStatus 0x00 OK"},
        {"a copy of the reply behind it", TransactForm::SERIAL, "Meas Get M2", {"Meas 0x00 1 2"},
         {"Meas 0x00 1 2"}, "Meas 0x00 1 2"},
        {"another frame of the own word behind it", TransactForm::SERIAL, "Meas Get M2", {"Meas 0x00 1 2"},
         {"Meas 0x00 3 4"}, ""},
        {"only replies of other commands", TransactForm::USB, "version", {"Auditrix 0x00 DISABLED"}, {}, ""},
        {"a word that only begins alike", TransactForm::SERIAL, "Meas Get M0", {"MeasX 0x00"}, {}, ""},
        {"a done? answer of another word", TransactForm::SERIAL, "MEAS",
         {"MEAS 0x05 0 1000", "SerialNum 0x00 KV1", "MEAS 0x05", "Auditrix 0x00 DISABLED", "MEAS 0x00"}, {},
         "MEAS 0x00"},
        {"a binary command's word", TransactForm::SERIAL, "File|x", {"Menu 0x00", "File 0x00"}, {}, "File 0x00"},
    };
    // In the "done?" case the strays come between the polls: SerialNum is thrown away, "MEAS 0x05"
    // means still busy, Auditrix is thrown away, and "MEAS 0x00" ends it.
    for (const Case& rlCase : clCases)
    {
        SCOPED_TRACE(rlCase.amName);
        ScriptedTransport alTransport(rlCase.amForm, *pmClock);
        for (const std::string& rlReply : rlCase.amReplies)
            alTransport.Reply(rlReply);
        for (const std::string& rlFrame : rlCase.amBehind)
            alTransport.Behind(rlFrame);
        std::string alReply;
        const int alDone = alTransport.Transact(rlCase.amCommand, alReply, 3000, 0);
        // Two ways lead here: a second, different answer behind the reply, or a queue that holds
        // nothing but foreign replies. In the latter the read does time out, yet the error is
        // 20487 and not 20485, because something was received.
        if (rlCase.amExpected.empty())
        {
            EXPECT_EQ(alDone, 0) << alReply;
            EXPECT_EQ(alTransport.GetErrorCode(), 20487);
            EXPECT_EQ(alTransport.GetErrorString(), "Receive: Surplus packet");
            EXPECT_TRUE(alTransport.FailedInStep()) << "the session stays";
        }
        else
        {
            EXPECT_EQ(alDone, 1) << alTransport.GetErrorString();
            EXPECT_EQ(alReply, rlCase.amExpected);
        }
        EXPECT_TRUE(alTransport.amReplies.empty()) << "every reply was read";
    }
}

// The counterpart of the failures above: with nothing received the error stays 20485, and
// FailedInStep is false.
TEST_F(BusyProtocolTest, ATimeoutWithoutASurplusReplyStillClosesTheSession)
{
    ScriptedTransport alTransport(TransactForm::SERIAL, *pmClock);
    std::string alReply;
    EXPECT_EQ(alTransport.Transact("version", alReply, 3000, 0), 0);
    EXPECT_EQ(alTransport.GetErrorCode(), 20485);
    EXPECT_FALSE(alTransport.FailedInStep());
}

TEST_F(BusyProtocolTest, EndlessBusyEndsAfterTheEstimateAndGrace)
{
    for (TransactForm alForm : {TransactForm::USB, TransactForm::SERIAL})
    {
        ScriptedTransport alTransport(alForm, *pmClock);
        alTransport.Reply("MEAS 0x05 100 1000");
        alTransport.Reply("MEAS 0x05");
        // The first reply, with the numbers, is used once; the plain busy reply then comes back
        // for each poll.
        alTransport.amRepeatLast = true;
        // Both forms share one clock, so the time is measured from here and not from 0.
        uint64_t alStart = pmClock->NowMs();
        std::string alReply;
        EXPECT_EQ(alTransport.Transact("MEAS", alReply, 4000, 0), 0);
        EXPECT_EQ(alTransport.GetErrorCode(), 20485);
        EXPECT_EQ(alTransport.GetErrorString(), "Receive: TIMEOUT");
        // Receives take no time here, so the sleeps between the polls carry the clock to the
        // limit; the 500 ms above it leave room for the last of them.
        EXPECT_GE(pmClock->NowMs() - alStart, 1000u + BUSY_GRACE_MS);
        EXPECT_LT(pmClock->NowMs() - alStart, 1000u + BUSY_GRACE_MS + 500);
    }
}

TEST_F(BusyProtocolTest, TheInstrumentsDelayAndEstimateAreCapped)
{
    // A delay of 2e9 ms is slept 2000 ms; an estimate of 2e9 ms counts as
    // 300 s, so endless busy replies end 30 s after it.
    for (TransactForm alForm : {TransactForm::USB, TransactForm::SERIAL})
    {
        ScriptedTransport alTransport(alForm, *pmClock);
        alTransport.Reply("MEAS 0x05 2000000000 2000000000");
        alTransport.Reply("MEAS 0x05");
        alTransport.amRepeatLast = true;
        const uint64_t alStart = pmClock->NowMs();
        std::string alReply;
        EXPECT_EQ(alTransport.Transact("MEAS", alReply, 4000, 0), 0);
        EXPECT_EQ(alTransport.GetErrorCode(), 20485);
        // Entry 0 belongs to the command itself, entry 1 to the first "done?"; the assertion keeps
        // the index in range.
        ASSERT_GE(alTransport.amSleptBefore.size(), 2u);
        EXPECT_EQ(alTransport.amSleptBefore[1], BUSY_DELAY_MAX_MS);
        EXPECT_GE(pmClock->NowMs() - alStart, uint64_t(BUSY_ESTIMATE_MAX_MS) + BUSY_GRACE_MS);
        EXPECT_LT(pmClock->NowMs() - alStart, uint64_t(BUSY_ESTIMATE_MAX_MS) + BUSY_GRACE_MS + 2500);
        // The capped delay is slept in short turns, so that a stop request is noticed between two
        // of them.
        for (unsigned alSleep : pmClock->amSleeps)
            EXPECT_LE(alSleep, BUSY_SLEEP_TURN_MS);
    }
}

TEST_F(BusyProtocolTest, AStopRequestEndsTheBusyWaitAtOnce)
{
    // The stop comes from another thread while the first delay is slept.
    struct StopClock : RecordingClock
    {
        // Set inside Sleep, on the test's own thread, once the clock reads 500 ms; the stop thus
        // falls at the same moment in each run.
        std::atomic<bool> amStop{false};
        void Sleep(unsigned axMs) override
        {
            RecordingClock::Sleep(axMs);
            if (NowMs() >= 500)
                amStop = true;
        }
    };
    // Replaces the fixture's clock, so the transport has to refer to this one as well.
    auto plClock = boost::make_shared<StopClock>();
    Clock::Install(plClock);
    ScriptedTransport alTransport(TransactForm::SERIAL, *plClock);
    alTransport.SetStopFlag(&plClock->amStop);
    alTransport.Reply("MEAS 0x05 2000 60000");
    alTransport.Reply("MEAS 0x05");
    alTransport.amRepeatLast = true;
    std::string alReply;
    EXPECT_EQ(alTransport.Transact("MEAS", alReply, 4000, 0), 0);
    EXPECT_EQ(alTransport.GetErrorCode(), 20481);
    // The turn that reaches 500 ms began before it and lasts at most BUSY_SLEEP_TURN_MS, which
    // bounds the end. Of the 2000 ms delay the rest is not slept.
    EXPECT_LT(plClock->NowMs(), 500u + BUSY_SLEEP_TURN_MS);
    EXPECT_EQ(alTransport.amSent.size(), 1u) << "no done? query after the stop";
}

TEST_F(BusyProtocolTest, FailuresOfTheExchange)
{
    {
        ScriptedTransport alTransport(TransactForm::USB, *pmClock);
        // Pushed past Reply and with packet mode off, so an empty read arrives with no frame
        // around it.
        alTransport.amReplies.push_back("");
        alTransport.amPacket = false;
        std::string alReply;
        EXPECT_EQ(alTransport.Transact("MEAS", alReply, 4000, 0), 0);
        EXPECT_EQ(alTransport.GetErrorCode(), 20486) << "an empty USB reply";
    }
    {
        ScriptedTransport alTransport(TransactForm::SERIAL, *pmClock);
        // One byte above the longest payload; the refusal comes before Send, so amSent stays
        // empty.
        std::string alLong(9595, 'x');
        std::string alReply;
        EXPECT_EQ(alTransport.Transact(alLong.c_str(), alReply, 4000, 0), 0);
        EXPECT_EQ(alTransport.GetErrorCode(), 20486);
        EXPECT_EQ(alTransport.GetErrorString(), "SendPacket: Packet too long");
        EXPECT_TRUE(alTransport.amSent.empty());
    }
    {
        // Binary data after "|" counts by the byte count, zero bytes included.
        ScriptedTransport alTransport(TransactForm::SERIAL, *pmClock);
        alTransport.Reply("File 0x00");
        // 11 characters up to and including the "|" and 3 data bytes make 14.
        std::string alCommand("File Put x|\0\x01\x02", 14);
        std::string alReply;
        // With the count given, the zero byte after "|" does not end the command; the other tests
        // pass 0 and leave the length to the terminating zero.
        EXPECT_EQ(alTransport.Transact(alCommand.data(), alReply, 4000, int(alCommand.size())), 1);
        EXPECT_EQ(alTransport.Payloads().at(0), alCommand);
    }
}
