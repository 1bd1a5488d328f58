#include "OrvanaPeer.h"

#include "platform/instrument/SPMLib.h"
#include "platform/instrument/SimulatedSpmBackend.h"
#include "platform/util/PostOffice.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
const char* const cgPeer = "tintward-test";

[[noreturn]] void RunOrvana(const std::string& rxLog, const std::vector<unsigned short>& rxLogged)
{
    PostOffice* plOffice = PostOffice::CreatePostOffice("Orvana");
    if (!plOffice->IsRegistered())
        ::_exit(10);
    auto alLog = [&rxLog](const std::string& rxLine) { std::ofstream(rxLog, std::ios::app) << rxLine << "\n"; };
    for (unsigned short alNumber : rxLogged)
        plOffice->ChangeMessageHdl(alNumber, [alLog, alNumber](TORVELEvent*) {
            alLog(std::to_string(alNumber));
            return 0L;
        }, 0);
    plOffice->ChangeMessageHdl(90, [alLog](TORVELEvent*) {
        MyMemoryBlock alAnswer;
        alLog(PostOffice::Instance()->SendAndReceive(cgPeer, 81, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE)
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
} // namespace

OrvanaPeer::OrvanaPeer(const std::string& rxFolder, const std::vector<unsigned short>& rxLogged)
    : amLog(rxFolder + "/orvana.log")
{
    const std::string alRuntime = rxFolder + "/runtime";
    std::filesystem::create_directories(alRuntime);
    std::filesystem::permissions(alRuntime, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    ::setenv("XDG_RUNTIME_DIR", alRuntime.c_str(), 1);
    amChild = ::fork();
    if (amChild == 0)
        RunOrvana(amLog, rxLogged);
    PostOffice* plOffice = PostOffice::CreatePostOffice(cgPeer);
    const auto alEnd = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(alRuntime + "/tintward/Orvana.sock") && std::chrono::steady_clock::now() < alEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (plOffice->IsRegistered())
        pmOffice = plOffice;
    SPMLib::CreateSPMLib(0);
    pmBackend = std::make_shared<SimulatedSpmBackend>();
    InstallSpmBackend(pmBackend);
}

OrvanaPeer::~OrvanaPeer()
{
    if (amChild > 0)
    {
        ::kill(amChild, SIGKILL);
        ::waitpid(amChild, nullptr, 0);
    }
    PostOffice::DestroyPostOffice();
    SPMLib::DestroySPMLib();
    InstallSpmBackend(nullptr);
    ::unsetenv("XDG_RUNTIME_DIR");
}

bool OrvanaPeer::Ask81()
{
    MyMemoryBlock alAnswer;
    return pmOffice && pmOffice->SendAndReceive("Orvana", 90, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE);
}

std::vector<std::string> OrvanaPeer::Finish()
{
    MyMemoryBlock alAnswer;
    if (pmOffice)
        pmOffice->SendAndReceive("Orvana", 99, MyMemoryBlock(), alAnswer, PO_WAIT_SERVE);
    if (amChild > 0)
    {
        ::waitpid(amChild, nullptr, 0);
        amChild = -1;
    }
    std::vector<std::string> alLines;
    std::ifstream alFile(amLog);
    for (std::string alLine; std::getline(alFile, alLine);)
        alLines.push_back(alLine);
    return alLines;
}
