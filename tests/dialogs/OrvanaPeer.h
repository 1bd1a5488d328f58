#pragma once
// "Orvana" for the editors' tests: a child process registered under that
// name in the post office of a private runtime folder. It logs the numbers
// of the messages given, one a line; on 90 it sends 81 to this process's
// office ("tintward-test") and logs whether it was answered; it ends on 99.
// While the peer lives, the instrument library runs on a simulated
// instrument, which gets a scanning table once a table spectrum is set.

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class PostOffice;
class SimulatedSpmBackend;

class OrvanaPeer
{
public:
    OrvanaPeer(const std::string& rxFolder, const std::vector<unsigned short>& rxLogged);
    ~OrvanaPeer();
    OrvanaPeer(const OrvanaPeer&) = delete;
    OrvanaPeer& operator=(const OrvanaPeer&) = delete;

    bool IsReady() const { return pmOffice != nullptr; }
    PostOffice& Office() { return *pmOffice; }
    SimulatedSpmBackend& Backend() { return *pmBackend; }
    // Sends 90 (Orvana answers with 81); false when it was not answered.
    bool Ask81();
    // Ends the peer and gives the lines it logged.
    std::vector<std::string> Finish();

private:
    std::string amLog;
    pid_t amChild = -1;
    PostOffice* pmOffice = nullptr;
    std::shared_ptr<SimulatedSpmBackend> pmBackend;
};
