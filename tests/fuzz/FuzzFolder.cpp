/*
 * Gives the process one temporary folder, made on the first call of Path() and removed when the
 * static is destroyed at normal exit; Write() puts its files there.
 */
#include "FuzzCheck.h"

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace
{
struct Folder
{
    Folder()
    {
        std::string alTemplate = (std::filesystem::temp_directory_path() / "twfuzz-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        FUZZ_CHECK(::mkdtemp(alTemplate.data()) != nullptr);
        amPath = alTemplate;
    }
    ~Folder()
    {
        std::error_code alError;
        std::filesystem::remove_all(amPath, alError);
    }
    std::string amPath;
};
} // namespace

const std::string& FuzzFolder::Path()
{
    static const Folder clFolder;
    return clFolder.amPath;
}

std::string FuzzFolder::Write(const std::string& rxName, const void* pxData, std::size_t axSize)
{
    const std::string alPath = Path() + "/" + rxName;
    // Truncates, so a shorter input keeps no tail of the previous one.
    std::ofstream alOut(alPath, std::ios::binary | std::ios::trunc);
    alOut.write(static_cast<const char*>(pxData), std::streamsize(axSize));
    FUZZ_CHECK(alOut.good());
    return alPath;
}
