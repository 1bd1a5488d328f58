/*
 * Answers questions about the host from the process environment and uname, and keeps no state
 * between calls.
 */
#include "platform/util/OSInfo.h"

#include <cstdlib>
#include <sys/utsname.h>

bool OSInfo::IsTerminalServer()
{
    const char* plSession = std::getenv("XRDP_SESSION");
    return plSession && *plSession;
}

std::string OSInfo::GetVersionText()
{
    utsname alName{};
    if (uname(&alName) != 0)
        return {};
    return std::string(alName.sysname) + " " + alName.release + " " + alName.machine;
}
