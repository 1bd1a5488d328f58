#pragma once
// What the program asks of the operating system it runs on.

#include <string>

class OSInfo
{
public:
    // A remote desktop session (xrdp sets XRDP_SESSION).
    static bool IsTerminalServer();
    // "Linux 6.1.0 x86_64", empty when the system does not say.
    static std::string GetVersionText();
};
