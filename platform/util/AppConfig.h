#pragma once
// The application settings file (named after the program): one Config.

#include "platform/util/Config.h"

class AppConfig : public Config
{
public:
    // Replaces the settings object; a bare file name is placed as the user
    // settings' are (UserConfig::ResolvePath).
    static AppConfig* CreateAppConfig(const std::string& rxPath, const String& rxVersionText);
    // Before CreateAppConfig: settings kept in memory only.
    static AppConfig* Instance();

private:
    explicit AppConfig(const std::string& rxPath = std::string(), const String& rxVersionText = String())
        : Config(rxPath, rxVersionText) {}
};
