#pragma once
// The PDF files the program printed below a folder, in name order.

#include <algorithm>
#include <filesystem>
#include <vector>

inline std::vector<std::filesystem::path> PrintedFiles(const std::filesystem::path& rxBase)
{
    std::vector<std::filesystem::path> alFiles;
    for (const auto& rlEntry : std::filesystem::recursive_directory_iterator(rxBase))
        if (rlEntry.is_regular_file() && rlEntry.path().extension() == ".pdf")
            alFiles.push_back(rlEntry.path());
    std::sort(alFiles.begin(), alFiles.end());
    return alFiles;
}
