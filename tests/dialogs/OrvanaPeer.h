#pragma once
// "Orvana" in a child process, for the editors' hand-over tests: it logs the
// numbers of 82 and 83 it hears, answers 90 by sending 81 to the peer named,
// and ends on 99.

#include <string>
#include <sys/types.h>
#include <vector>

pid_t StartOrvana(const std::string& rxLog, const std::string& rxPeer);
// The lines of the log so far.
std::vector<std::string> Lines(const std::string& rxPath);
