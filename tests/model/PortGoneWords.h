#pragma once
// The words that tell an instrument whose port went away. The driver sees
// it gone before a command (the port no longer opens) or during it (the
// instrument is no longer connected, or a write to it no longer ends): each
// is told in words.

#include <regex>
#include <string>

inline bool EndsWithPortGoneWords(const std::string& rxText)
{
    static const std::regex clWords(R"( \((the instrument is not connected|the serial port cannot be opened|the instrument did not answer in time)\)$)");
    return std::regex_search(rxText, clWords);
}
