#pragma once
// The application's identity as the maker's libraries see it: its full
// name, title, short name and version. The start-up creates it once; before
// that every text is empty and the version is 0.0.

#include "platform/util/ApplicationVersion.h"

#include <string>

class AppName
{
public:
    static AppName& CreateAppName(const std::string& rxFullName, const std::string& rxTitle,
                                  const std::string& rxShortName, const ApplicationVersion& rxVersion);
    static AppName& Instance();

    const std::string& GetFullName() const { return amFullName; }
    const std::string& GetTitel() const { return amTitle; }
    const std::string& GetShortName() const { return amShortName; }
    const ApplicationVersion& GetVersion() const { return amVersion; }
    // The version with two components.
    std::string GetVersionString() const { return amVersion.GetVersionString(2, false); }

private:
    AppName() = default;

    std::string amFullName;
    std::string amTitle;
    std::string amShortName;
    ApplicationVersion amVersion;
};
