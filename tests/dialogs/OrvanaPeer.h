#pragma once
// "Orvana" in a child process, for the editors' hand-over tests: it logs the
// numbers of 82 and 83 it hears, answers 90 by sending 81 to the peer named,
// and ends on 99.

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/util/PostOffice.h"

pid_t StartOrvana(const std::string& rxLog, const std::string& rxPeer);
// The lines of the log so far.
std::vector<std::string> Lines(const std::string& rxPath);

// The program's post office "tintward-test" in a private runtime folder
// under rxFolder, with a handler of 81 that counts in amEarlier; with
// axWithOrvana also Orvana, logging into rxFolder/orvana.log. The end stops
// Orvana and closes the office.
class OrvanaSession
{
public:
    OrvanaSession(const std::string& rxFolder, bool axWithOrvana);
    ~OrvanaSession();
    OrvanaSession(const OrvanaSession&) = delete;
    OrvanaSession& operator=(const OrvanaSession&) = delete;

    PostOffice& Office() { return *pmOffice; }
    // Sends the number to Orvana and waits for the end of its handling.
    bool Ask(unsigned short axNumber);
    // Ends Orvana (99) and answers its log.
    std::vector<std::string> EndAndLog();

    int amEarlier = 0;

private:
    std::string amLog;
    pid_t amOrvana = 0;
    PostOffice* pmOffice = nullptr;
};
