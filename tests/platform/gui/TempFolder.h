/*
 * Makes a uniquely named directory under the system's temporary folder and deletes it with its
 * contents on destruction.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolder
{
public:
    TempFolder()
    {
        std::string alTemplate = (std::filesystem::temp_directory_path() / "tw-gui-XXXXXX").string();
        char* plPath = mkdtemp(alTemplate.data());
        // An empty path records that mkdtemp failed, and the destructor then removes nothing.
        amPath = plPath ? plPath : "";
    }
    ~TempFolder()
    {
        std::error_code alError;
        if (!amPath.empty())
            std::filesystem::remove_all(amPath, alError);
    }
    std::string File(const std::string& rxName) const { return (amPath / rxName).string(); }

private:
    std::filesystem::path amPath;
};
