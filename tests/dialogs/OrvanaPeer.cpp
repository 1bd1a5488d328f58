#include "OrvanaPeer.h"

#include "platform/util/PostOffice.h"

#include <chrono>
#include <fstream>
#include <unistd.h>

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
