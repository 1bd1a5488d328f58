#pragma once
// Where the program keeps its files: settings (and tintward.ini) in the
// settings folder, the database and the log in the data folder, the shipped
// resources beside the program. "--data-dir DIR" puts the first two in
// DIR/config and DIR/data.

#include "platform/base/String.h"

#include <string>
#include <vector>

struct AppFolders
{
    std::string amSettings;
    std::string amData;
    std::string amResources;
};

// Takes "--data-dir DIR" out of the arguments; the error text is empty
// when the folders could be made (mode 0700).
AppFolders ResolveAppFolders(std::vector<std::string>& rxArguments, const std::string& rxProgramPath,
                             std::string& rxError);

// Opens "<rxBaseName>.ini" of the settings folder as the AppConfig, copied
// from the shipped resources when it is not there yet. Throws
// std::runtime_error with the reason when a file there cannot be read.
void OpenAppSettings(const AppFolders& rxFolders, const std::string& rxBaseName, const String& rxVersion);
