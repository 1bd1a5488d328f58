#include "OrvanaPeer.h"

#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
const char* const cgPeer = "tintward-test";

// A private runtime folder for the offices' sockets; answers its path.
std::string UseRuntimeFolder(const std::string& rxFolder)
{
    const std::string alRuntime = rxFolder + "/runtime";
    std::filesystem::create_directories(alRuntime);
    std::filesystem::permissions(alRuntime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", alRuntime.c_str(), 1);
    return alRuntime;
}

void WaitForOrvana(const std::string& rxRuntime)
{
    const auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(rxRuntime + "/tintward/Orvana.sock") && std::chrono::steady_clock::now() < alEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void StopOrvana(pid_t axChild)
{
    if (axChild <= 0)
        return;
    ::kill(axChild, SIGKILL);
    ::waitpid(axChild, nullptr, 0);
}

bool Send(PostOffice* pxOffice, unsigned short axNumber)
{
    MyMemoryBlock alAnswer;
    return pxOffice && pxOffice->SendAndReceive("Orvana", axNumber, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE);
}
} // namespace

pid_t StartOrvana(const std::string& rxLog, const std::string& rxPeer, const std::vector<unsigned short>& rxLogged)
{
    const pid_t alChild = ::fork();
    if (alChild != 0)
        return alChild;
    PostOffice* plOffice = PostOffice::CreatePostOffice("Orvana");
    if (!plOffice->IsRegistered())
        ::_exit(10);
    auto alLog = [&rxLog](const std::string& rxLine) { std::ofstream(rxLog, std::ios::app) << rxLine << "\n"; };
    for (unsigned short alNumber : rxLogged)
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
    const std::string alRuntime = UseRuntimeFolder(rxFolder);
    if (axWithOrvana)
        amOrvana = StartOrvana(amLog, cgPeer);
    pmOffice = PostOffice::CreatePostOffice(cgPeer);
    pmOffice->ChangeMessageHdl(81, [this](TORVELEvent*) { return long(++amEarlier); }, 0);
    if (amOrvana)
        WaitForOrvana(alRuntime);
}

OrvanaSession::~OrvanaSession()
{
    StopOrvana(amOrvana);
    PostOffice::DestroyPostOffice();
    ::unsetenv("XDG_RUNTIME_DIR");
}

bool OrvanaSession::Ask(unsigned short axNumber) { return Send(pmOffice, axNumber); }

std::vector<std::string> OrvanaSession::EndAndLog()
{
    Ask(99);
    return Lines(amLog);
}

OrvanaPeer::OrvanaPeer(const std::string& rxFolder, const std::vector<unsigned short>& rxLogged)
    : amLog(rxFolder + "/orvana.log")
{
    const std::string alRuntime = UseRuntimeFolder(rxFolder);
    amChild = StartOrvana(amLog, cgPeer, rxLogged);
    PostOffice* plOffice = PostOffice::CreatePostOffice(cgPeer);
    WaitForOrvana(alRuntime);
    if (plOffice->IsRegistered())
        pmOffice = plOffice;
    SPMLib::CreateSPMLib(0);
    pmBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(pmBackend);
}

OrvanaPeer::~OrvanaPeer()
{
    StopOrvana(amChild);
    PostOffice::DestroyPostOffice();
    SPMLib::DestroySPMLib();
    InstallSpmBackend(nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
}

bool OrvanaPeer::Ask81() { return Send(pmOffice, 90); }

std::vector<std::string> OrvanaPeer::Finish()
{
    Send(pmOffice, 99);
    if (amChild > 0)
    {
        ::waitpid(amChild, nullptr, 0);
        amChild = -1;
    }
    return Lines(amLog);
}
