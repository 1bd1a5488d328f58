#pragma once
// The skin switch and the outside skinning library: when the switch is on,
// the progress dialog first runs the export "Skin" of libdurovazu.so from
// the driver's folder. The library is loaded only when neither it nor the
// folder is writable by others and it belongs to root or to this user.

#include <string>

namespace Kivex
{
void EnableSkinSwitch(bool axOn);
bool SkinSwitchOn();

// False with the reason when the file may not be loaded.
bool SkinLibraryTrusted(const std::string& rxPath, std::string& rxReason);
// Runs "Skin" of the driver folder's library when the switch is on; a
// missing, refused or exportless library is logged and ignored.
void RunSkinLibrary();
} // namespace Kivex
