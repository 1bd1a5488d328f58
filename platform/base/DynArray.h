#pragma once
// The GUI library's growing array of untyped words. Positions past the end
// read as 0; writing there grows the array, the new words 0.

#include <cstddef>
#include <cstdint>
#include <vector>

class DynArray
{
public:
    explicit DynArray(size_t axSize = 0) : amWords(axSize, 0) {}

    intptr_t Get(size_t axPos) const { return axPos < amWords.size() ? amWords[axPos] : 0; }
    void Put(size_t axPos, intptr_t axWord);
    size_t Count() const { return amWords.size(); }
    // Cuts the array or grows it with 0 words.
    void SetCount(size_t axSize) { amWords.resize(axSize, 0); }
    void Clear() { amWords.clear(); }

    friend bool operator==(const DynArray&, const DynArray&) = default;

private:
    std::vector<intptr_t> amWords;
};
