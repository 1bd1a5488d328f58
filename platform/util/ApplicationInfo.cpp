/*
 * Remembers the latest constructed identity object in a plain pointer, without owning it.
 */
#include "platform/util/ApplicationInfo.h"

namespace
{
const ApplicationInfo* pgInstance = nullptr;
} // namespace

ApplicationInfo::ApplicationInfo() { pgInstance = this; }

ApplicationInfo::~ApplicationInfo()
{
    // An older instance that dies must not clear the pointer to a newer one.
    if (pgInstance == this)
        pgInstance = nullptr;
}

const ApplicationInfo* ApplicationInfo::Instance() { return pgInstance; }
