#pragma once
// The per-user settings: one Config for the whole program.

#include "platform/util/Config.h"

class UserConfig : public Config
{
public:
    // Replaces the settings object. A bare file name is placed in the
    // user's settings folder (GetDefaultDirectory), which is created.
    static UserConfig* CreateUserConfig(const std::string& rxPath, const String& rxVersionText);
    // Before CreateUserConfig: settings kept in memory only.
    static UserConfig* Instance();

    // $XDG_CONFIG_HOME/TintWard, else ~/.config/TintWard.
    static std::string GetDefaultDirectory();
    // rxPath itself, or a bare file name inside GetDefaultDirectory.
    static std::string ResolvePath(const std::string& rxPath);

private:
    explicit UserConfig(const std::string& rxPath = std::string(), const String& rxVersionText = String())
        : Config(rxPath, rxVersionText) {}
};
