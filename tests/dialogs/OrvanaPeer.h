#pragma once
// "Orvana" for the editors' tests: a child process registered under that
// name in the post office. It logs the numbers of the messages given, one a
// line; on 90 it sends 81 to the peer and logs whether it was answered; it
// ends on 99.

#include <string>
#include <sys/types.h>
#include <vector>

pid_t StartOrvana(const std::string& rxLog, const std::string& rxPeer,
                  const std::vector<unsigned short>& rxLogged = {82, 83});
std::vector<std::string> Lines(const std::string& rxPath);
