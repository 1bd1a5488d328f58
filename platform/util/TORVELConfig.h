#pragma once
// The common configuration of the maker's programs, "Torvel.INI" in the
// settings folder.

#include "platform/util/Config.h"

class TORVELConfig : public Config
{
public:
    static TORVELConfig* CreateTORVELConfig(const std::string& rxPath);
    // Null before CreateTORVELConfig.
    static TORVELConfig* Instance();
    static void DeleteTORVELConfig();

private:
    explicit TORVELConfig(const std::string& rxPath) : Config(rxPath) {}
};
