// Messages to the measurement server: sent to the configured name through
// the post office, not at all without one.

#include "TempDir.h"

#include "platform/util/AppConfig.h"
#include "platform/util/CommunicationSettings.h"
#include "platform/util/PostOffice.h"
#include "tests/support/SocketWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Lets the code under test send to a peer office in a child process. The peer has its own memory,
// so it reports through a pipe. Tests start the peer before they create their own office, end it
// with message 99 and then read what it heard.
class PartnerMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv("XDG_RUNTIME_DIR", amRuntime.Path().c_str(), 1);
        AppConfig::CreateAppConfig(amFolder / "tintward.ini", "1");
        // The pipe must exist before the fork, so that the peer inherits its writing end.
        ASSERT_EQ(::pipe(amPipe), 0);
    }
    void TearDown() override
    {
        PostOffice::DestroyPostOffice();
        // Still set when a test stopped before Heard() collected the peer.
        if (amPeer > 0)
        {
            ::kill(amPeer, SIGKILL);
            ::waitpid(amPeer, nullptr, 0);
        }
        ::close(amPipe[0]);
        ::close(amPipe[1]);
    }

    // A server under the name that writes each message's number to the
    // pipe (for 48 also its block's length and first byte), and ends at 99.
    void StartRecordingPeer(const std::string& rxName)
    {
        amPeer = ::fork();
        if (amPeer == 0)
        {
            PostOffice* plOffice = PostOffice::CreatePostOffice(rxName);
            bool alDone = false;
            for (unsigned short alNumber : {45, 46, 48, 49, 99})
                plOffice->ChangeMessageHdl(alNumber, [this, &alDone](TORVELEvent* pxEvent) {
                    const unsigned short alGot = pxEvent->GetMessageNumber();
                    // Only marks the end. Leaving the process here would cut off the answer that
                    // the sender of 99 is waiting for.
                    alDone = alGot == 99;
                    std::vector<unsigned short> alWords{alGot};
                    if (alGot == 48)
                    {
                        const MyMemoryBlock& rlData = pxEvent->GetData();
                        alWords.push_back(static_cast<unsigned short>(rlData.Len()));
                        // 0xFFFF marks an empty block, as no single byte can have this value. A
                        // block with the one byte 1 is reported as 48, 1, 1.
                        alWords.push_back(rlData.Len() > 0 ? rlData.GetDatenZeiger()[0] : 0xFFFF);
                    }
                    for (unsigned short alWord : alWords)
                        if (::write(amPipe[1], &alWord, sizeof alWord) != sizeof alWord)
                            ::_exit(3);
                    return 0L;
                }, 1);
            // The limit ends the peer even if the test process never gets to send 99.
            const auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!alDone && std::chrono::steady_clock::now() < alEnd)
                plOffice->Poll(20);
            ::_exit(alDone ? 0 : 1);
        }
        // Without this wait the first message could be sent before the child listens, and would
        // fail.
        SocketWait::UntilListening(amRuntime.Path() / "tintward" / (rxName + ".sock"));
    }
    // What the peer heard, once it ended.
    std::vector<unsigned short> Heard()
    {
        int alStatus = 0;
        ::waitpid(amPeer, &alStatus, 0);
        // The child is collected; TearDown must not signal this number again, as the system may
        // have given it to another process.
        amPeer = 0;
        ::close(amPipe[1]);
        // With the last writing end closed, the read below meets the end of the pipe instead of
        // blocking when the peer ended without 99. The duplicate gives TearDown a valid descriptor
        // to close.
        amPipe[1] = ::dup(amPipe[0]);
        std::vector<unsigned short> alHeard;
        unsigned short alNumber = 0;
        while (::read(amPipe[0], &alNumber, sizeof alNumber) == sizeof alNumber && alNumber != 99)
            alHeard.push_back(alNumber);
        return alHeard;
    }

    TempDir amRuntime;
    TempDir amFolder;
    int amPipe[2] = {-1, -1};
    pid_t amPeer = 0;
};
} // namespace

TEST_F(PartnerMessageTest, TheConfiguredServerHearsEachMessageOnce)
{
    // The blanks around the name are deliberate: the message must still reach "Server".
    AppConfig::Instance()->WriteKey("Communication", "Orvana", " Server ");
    StartRecordingPeer("Server");
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward-test");
    const CommunicationSettings& rlSettings = CommunicationSettings::GetCommunicationSettings();
    EXPECT_TRUE(rlSettings.SendToOrvana(45));
    EXPECT_TRUE(rlSettings.SendToOrvana(46));
    MyMemoryBlock alAnswer;
    // Sent last, because it ends the peer; Heard() would otherwise wait until the peer's own time
    // limit.
    ASSERT_TRUE(plOffice->SendAndReceive("Server", 99, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    EXPECT_EQ(Heard(), (std::vector<unsigned short>{45, 46}));
}

TEST_F(PartnerMessageTest, AMessageCarriesItsBlockToTheServer)
{
    AppConfig::Instance()->WriteKey("Communication", "Orvana", "Server");
    StartRecordingPeer("Server");
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward-test");
    MyMemoryBlock alBlock;
    alBlock << static_cast<unsigned char>(1);
    EXPECT_TRUE(CommunicationSettings::GetCommunicationSettings().SendToOrvana(48, alBlock, PO_WAIT_RESCHEDULE));
    EXPECT_EQ(alBlock.Len(), 1u) << "the caller's block stays as it was";
    MyMemoryBlock alAnswer;
    ASSERT_TRUE(plOffice->SendAndReceive("Server", 99, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    // The message number, the block's length and its first byte.
    EXPECT_EQ(Heard(), (std::vector<unsigned short>{48, 1, 1}));
}

TEST_F(PartnerMessageTest, WithoutAServerOrAnOfficeNothingIsSent)
{
    // The peer bears the same name as the configuration key, so a message sent to the key's name
    // for lack of a value would be heard.
    StartRecordingPeer("Orvana");
    const CommunicationSettings& rlSettings = CommunicationSettings::GetCommunicationSettings();
    AppConfig::Instance()->WriteKey("Communication", "Orvana", "Orvana");
    // Peer and configuration are in place here; only the office of this process is missing.
    EXPECT_FALSE(rlSettings.SendToOrvana(45)) << "no office of our own";
    PostOffice* plOffice = PostOffice::CreatePostOffice("tintward-test");
    AppConfig::Instance()->WriteKey("Communication", "Orvana", "");
    EXPECT_FALSE(rlSettings.SendToOrvana(46)) << "no server configured";
    AppConfig::Instance()->WriteKey("Communication", "Orvana", "Missing");
    plOffice->SetTimeout(500);
    EXPECT_FALSE(rlSettings.SendToOrvana(49)) << "nobody under that name";
    MyMemoryBlock alAnswer;
    // The peer answers under its name, so the empty list below means that nothing was sent, not
    // that nobody was listening.
    ASSERT_TRUE(plOffice->SendAndReceive("Orvana", 99, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE));
    EXPECT_TRUE(Heard().empty());
}
