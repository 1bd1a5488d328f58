#pragma once
// The stored sample last read from the instrument. Reference, group, date,
// tags and tag count are only ever cleared: no command fills them.

#include <array>

namespace Kivex
{
constexpr int SAMPLE_TAG_SLOTS = 6;
constexpr int SAMPLE_SETS = 5;
constexpr int SAMPLE_SET_STRIDE = 45;

struct SampleRecord
{
    std::array<char, 45> amReference{};
    std::array<char, 45> amGroup{};
    std::array<int, 6> amDateTime{};
    int amTagCount = 0;
    int amSetCount = 0;
    std::array<std::array<char, 45>, SAMPLE_TAG_SLOTS> amTags{};
    std::array<float, SAMPLE_SETS * SAMPLE_SET_STRIDE> amValues{};
    std::array<char, 512> amAttributes{};
};
} // namespace Kivex
