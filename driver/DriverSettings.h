#pragma once
// The driver's own settings file ("Kivex.ini" in its data folder), set by
// the driver's start-up.

#include <string>

namespace Kivex
{
void SetDriverSettingsPath(const std::string& rxPath);
std::string DriverSettingsPath();
std::string ReadDriverSetting(const std::string& rxSection, const std::string& rxKey,
                              const std::string& rxDefault);
} // namespace Kivex
