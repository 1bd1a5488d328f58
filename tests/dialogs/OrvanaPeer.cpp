/*
 * Forks a child process that registers its own post office and serves messages until it is told to
 * end, and keeps the parent's office and the child together in one session. After the fork the two
 * share no variables, so the child reports through a log file that the parent reads back. The
 * runtime folder must be in the environment before the fork, so that the child inherits it, and
 * the constructor waits for the child's socket before a test can send.
 */
#include "OrvanaPeer.h"

#include "platform/util/PostOffice.h"
#include "tests/support/SocketWait.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

pid_t StartOrvana(const std::string& rxLog, const std::string& rxPeer)
{
    const pid_t alChild = ::fork();
    if (alChild != 0)
        return alChild;
    PostOffice* plOffice = PostOffice::CreatePostOffice("Orvana");
    if (!plOffice->IsRegistered())
        ::_exit(10);
    auto alLog = [&rxLog](const std::string& rxLine) { std::ofstream(rxLog, std::ios::app) << rxLine << "\n"; };
    // The handlers may hold references to the parameters and to alDone, because the child never
    // returns from this function: it leaves through _exit.
    for (unsigned short alNumber : {82, 83, 53})
        plOffice->ChangeMessageHdl(alNumber, [alLog, alNumber](TORVELEvent*) {
            alLog(std::to_string(alNumber));
            return 0L;
        }, 0);
    plOffice->ChangeMessageHdl(90, [&rxPeer, alLog](TORVELEvent*) {
        MyMemoryBlock alAnswer;
        alLog(PostOffice::Instance()->SendAndReceive(rxPeer, 81, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE)
                  ? "81 answered"
                  : "81 failed");
        return 0L;
    }, 0);
    bool alDone = false;
    plOffice->ChangeMessageHdl(99, [&alDone](TORVELEvent*) {
        alDone = true;
        return 0L;
    }, 0);
    // The deadline ends the child after 20 seconds even if 99 never comes. The exit status tells
    // the ways out apart: 10 not registered, 11 timed out, 0 ended by 99.
    const auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!alDone && std::chrono::steady_clock::now() < alEnd)
        plOffice->Poll(20);
    ::_exit(alDone ? 0 : 11);
}

std::vector<std::string> Lines(const std::string& rxPath)
{
    std::vector<std::string> alLines;
    std::ifstream alFile(rxPath);
    for (std::string alLine; std::getline(alFile, alLine);)
        alLines.push_back(alLine);
    return alLines;
}

OrvanaSession::OrvanaSession(const std::string& rxFolder, bool axWithOrvana) : amLog(rxFolder + "/orvana.log")
{
    const std::string alRuntime = rxFolder + "/runtime";
    std::filesystem::create_directory(alRuntime);
    std::filesystem::permissions(alRuntime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", alRuntime.c_str(), 1);
    if (axWithOrvana)
        amOrvana = StartOrvana(amLog, "tintward-test");
    pmOffice = PostOffice::CreatePostOffice("tintward-test");
    pmOffice->ChangeMessageHdl(81, [this](TORVELEvent*) { return long(++amEarlier); }, 0);
    if (amOrvana)
        SocketWait::UntilListening(alRuntime + "/tintward/Orvana.sock");
}

OrvanaSession::~OrvanaSession()
{
    if (amOrvana)
    {
        ::kill(amOrvana, SIGKILL);
        ::waitpid(amOrvana, nullptr, 0);
    }
    PostOffice::DestroyPostOffice();
    ::unsetenv("XDG_RUNTIME_DIR");
}

bool OrvanaSession::Ask(unsigned short axNumber)
{
    MyMemoryBlock alAnswer;
    return pmOffice->SendAndReceive("Orvana", axNumber, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE);
}

std::vector<std::string> OrvanaSession::EndAndLog()
{
    Ask(99);
    return Lines(amLog);
}
