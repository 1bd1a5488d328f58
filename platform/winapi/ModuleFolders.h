#pragma once
// Where a loaded module lies and the folders the driver keeps its files in.

#include <string>

// The full path of the shared object (or program) that holds the address;
// empty when the loader does not know it.
std::string ModuleFilePath(const void* pxAddress);

// $XDG_DATA_HOME, else $HOME/.local/share; no trailing "/".
std::string CommonDataFolder();

// Creates one folder level with mode 0700; a folder already there keeps its
// mode. True when it exists afterwards as a folder.
bool CreatePrivateFolder(const std::string& rxPath);

// The value of an environment variable, empty when unset.
std::string EnvironmentValue(const char* pxName);
