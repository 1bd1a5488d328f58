#pragma once
// Open descriptors of this process, to show that a failure leaves none.

#include <filesystem>

inline int OpenFdCount()
{
    int alCount = 0;
    for ([[maybe_unused]] const auto& rlEntry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++alCount;
    return alCount;
}
