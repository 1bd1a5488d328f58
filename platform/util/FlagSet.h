#pragma once
// A set of small integer flags (object types, for example) of a fixed size.

#include <vector>

class FlagSet
{
public:
    explicit FlagSet(unsigned axSize = 41);
    // A set of axSize flags holding axFlag.
    FlagSet(unsigned axFlag, unsigned axSize);

    // Adds the flag to this set (a flag outside the size is ignored) and
    // answers the set, so that additions chain: FlagSet(6, 41) | 19 | 20.
    FlagSet& operator|(unsigned axFlag);
    // True when the set holds the flag.
    bool operator&(unsigned axFlag) const;
    // True when the two sets share a flag.
    bool operator&(const FlagSet& rxOther) const;

    unsigned GetSize() const { return unsigned(amFlags.size()); }

private:
    std::vector<bool> amFlags;
};
