#pragma once
// Waits until a program's post office takes connections. Its socket file
// appears at bind, a moment before the listen that lets a peer connect, so
// a file that exists is not yet a program that answers. The kernel's socket
// table tells without connecting, which the peer would log as a dropped
// message.

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace SocketWait
{
inline bool Listening(const std::filesystem::path& rxSocket)
{
    constexpr unsigned long clAcceptsConnections = 0x10000;
    std::ifstream alTable("/proc/net/unix");
    std::string alLine;
    std::getline(alTable, alLine); // the heading
    while (std::getline(alTable, alLine))
    {
        std::istringstream alFields(alLine);
        std::string alSlot, alReferences, alProtocol, alFlags, alType, alState, alInode, alPath;
        unsigned long alBits = 0;
        if (alFields >> alSlot >> alReferences >> alProtocol >> alFlags >> alType >> alState >> alInode >> alPath &&
            alPath == rxSocket.string() &&
            std::from_chars(alFlags.data(), alFlags.data() + alFlags.size(), alBits, 16).ec == std::errc() &&
            (alBits & clAcceptsConnections))
            return true;
    }
    return false;
}

inline bool UntilListening(const std::filesystem::path& rxSocket,
                           std::chrono::milliseconds axLimit = std::chrono::seconds(60))
{
    const auto alEnd = std::chrono::steady_clock::now() + axLimit;
    while (!Listening(rxSocket))
    {
        if (std::chrono::steady_clock::now() >= alEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
} // namespace SocketWait
