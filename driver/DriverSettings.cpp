#include "driver/DriverSettings.h"

#include "platform/winapi/ProfileString.h"

#include <mutex>

namespace Kivex
{
namespace
{
std::mutex agMutex;
std::string agPath;
} // namespace

void SetDriverSettingsPath(const std::string& rxPath)
{
    std::lock_guard alLock(agMutex);
    agPath = rxPath;
}

std::string DriverSettingsPath()
{
    std::lock_guard alLock(agMutex);
    return agPath;
}

std::string ReadDriverSetting(const std::string& rxSection, const std::string& rxKey,
                              const std::string& rxDefault)
{
    return GetPrivateProfileString(rxSection, rxKey, rxDefault, DriverSettingsPath(), 259);
}
} // namespace Kivex
