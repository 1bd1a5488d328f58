#pragma once
// A database file in the benchmarks' temporary folder, removed with its
// companions (write-ahead log, shared memory, locks) so that it starts empty.

#include <filesystem>
#include <string>

inline std::string FreshBenchFile(const std::string& rxName)
{
    const std::filesystem::path alFolder = std::filesystem::temp_directory_path() / "tw-bench";
    std::filesystem::create_directories(alFolder);
    const std::string alPath = (alFolder / rxName).string();
    for (const char* pxSuffix : {"", "-wal", "-shm", ".locks"})
        std::filesystem::remove(alPath + pxSuffix);
    return alPath;
}
