#pragma once
// The driver's own settings file ("Kivex.ini" in its data folder), set by
// the driver's start-up. It holds secrets (a script password, the backup
// key), so the driver writes it for its user alone. Its contents are read at
// first use and again only after the driver wrote it or the file changed.

#include <string>

namespace Kivex
{
void SetDriverSettingsPath(const std::string& rxPath);
std::string DriverSettingsPath();
std::string ReadDriverSetting(const std::string& rxSection, const std::string& rxKey,
                              const std::string& rxDefault);
// Sets the key (mode 0600); false when the file could not be written.
bool WriteDriverSetting(const std::string& rxSection, const std::string& rxKey, const std::string& rxValue);
} // namespace Kivex
