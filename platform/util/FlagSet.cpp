/*
 * Holds each flag as one entry of a vector<bool> sized at construction; a flag at or beyond that
 * size is logged and dropped when added, and reads as absent when tested.
 */
#include "platform/util/FlagSet.h"

#include "platform/base/LogFile.h"

#include <string>

FlagSet::FlagSet(unsigned axSize) : amFlags(axSize, false) {}

FlagSet::FlagSet(unsigned axFlag, unsigned axSize) : amFlags(axSize, false)
{
    *this | axFlag;
}

FlagSet& FlagSet::operator|(unsigned axFlag)
{
    if (axFlag < amFlags.size())
        amFlags[axFlag] = true;
    else
        LogFile::Instance().Write("Flag " + std::to_string(axFlag) + " outside a set of " +
                                  std::to_string(amFlags.size()));
    return *this;
}

bool FlagSet::operator&(unsigned axFlag) const
{
    return axFlag < amFlags.size() && amFlags[axFlag];
}

bool FlagSet::operator&(const FlagSet& rxOther) const
{
    // Sets of different sizes are compared only over the flags both can hold.
    for (unsigned i = 0; i < amFlags.size() && i < rxOther.amFlags.size(); ++i)
        if (amFlags[i] && rxOther.amFlags[i])
            return true;
    return false;
}
