/*
 * Owns the one settings object of the process; a call of CreateAppConfig destroys the former
 * object, so pointers taken before it must not be used afterwards.
 */
#include "platform/util/AppConfig.h"

#include "platform/util/UserConfig.h"

namespace
{
std::unique_ptr<AppConfig> agInstance;
}

AppConfig* AppConfig::CreateAppConfig(const std::string& rxPath, const String& rxVersionText)
{
    agInstance.reset(new AppConfig(UserConfig::ResolvePath(rxPath), rxVersionText));
    return agInstance.get();
}

AppConfig* AppConfig::Instance()
{
    if (!agInstance)
        agInstance.reset(new AppConfig());
    return agInstance.get();
}
