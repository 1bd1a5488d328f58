/*
 * Creates a uniquely named folder under the system's temporary path and deletes it with its
 * contents on destruction; the static helpers write and read whole files unchanged and pick the
 * lines of one INI group.
 */
#pragma once
// A fresh folder for one test, removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp overwrites the six X in place, so it needs a writable buffer.
        std::string alTemplate = (std::filesystem::temp_directory_path() / "twutil-XXXXXX").string();
        amPath = ::mkdtemp(alTemplate.data());
    }
    ~TempDir()
    {
        std::error_code alError;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::filesystem::remove_all(amPath, alError);
    }
    std::string operator/(const std::string& rxName) const { return (amPath / rxName).string(); }
    const std::filesystem::path& Path() const { return amPath; }

    static void WriteFile(const std::string& rxPath, const std::string& rxText)
    {
        // The temporary stream is closed at the end of the statement, so the text can be read back
        // at once.
        std::ofstream(rxPath, std::ios::binary) << rxText;
    }
    static std::string ReadFile(const std::string& rxPath)
    {
        std::ifstream alIn(rxPath, std::ios::binary);
        std::ostringstream alText;
        alText << alIn.rdbuf();
        return alText.str();
    }
    // The non-empty lines of one group of an INI file, in file order.
    static std::vector<std::string> GroupLines(const std::string& rxPath, const std::string& rxGroup)
    {
        std::istringstream alIn(ReadFile(rxPath));
        std::vector<std::string> alLines;
        bool alInside = false;
        for (std::string alLine; std::getline(alIn, alLine);)
        {
            if (!alLine.empty() && alLine.back() == '\r')
                alLine.pop_back();
            // A line starting with "[" ends the current group, and a repeated header of the same
            // name resumes it. The name must match exactly, case included.
            if (!alLine.empty() && alLine.front() == '[')
                alInside = alLine == "[" + rxGroup + "]";
            else if (alInside && !alLine.empty())
                alLines.push_back(alLine);
        }
        return alLines;
    }

private:
    std::filesystem::path amPath;
};
