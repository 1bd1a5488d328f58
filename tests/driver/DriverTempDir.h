/*
 * Gives a test its own directory under the system's temporary path for as long as the object
 * lives, with helpers that read and write files byte for byte.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        std::string alTemplate = (std::filesystem::temp_directory_path() / "kivex-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own buffer.
        amPath = ::mkdtemp(alTemplate.data());
    }
    ~TempDir()
    {
        std::error_code alError;
        // With the error code given, a failed removal does not throw out of the destructor.
        std::filesystem::remove_all(amPath, alError);
    }
    std::string operator/(const std::string& rxName) const { return (amPath / rxName).string(); }
    const std::filesystem::path& Path() const { return amPath; }

    static void WriteFile(const std::string& rxPath, const std::string& rxText)
    {
        std::ofstream(rxPath, std::ios::binary) << rxText;
    }
    static std::string ReadFile(const std::string& rxPath)
    {
        // A file that is not there reads as an empty string.
        std::ifstream alIn(rxPath, std::ios::binary);
        std::ostringstream alText;
        alText << alIn.rdbuf();
        return alText.str();
    }

private:
    std::filesystem::path amPath;
};
