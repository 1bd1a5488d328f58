/*
 * Turns the text values of one user-configuration group into numbers and back, with "0" passed as
 * the fallback for reads.
 */
#include "ui/menu/DisabledFunctions.h"

#include "platform/base/String.h"
#include "platform/util/UserConfig.h"

namespace
{
const String cgGroup("DisabledFunctions");
}

long DisabledFunctions::Read(const std::string& rxKey)
{
    return UserConfig::Instance()->ReadKey(cgGroup, String(rxKey), String("0")).ToLong();
}

void DisabledFunctions::Write(const std::string& rxKey, long axValue)
{
    UserConfig::Instance()->WriteKey(cgGroup, String(rxKey), String(axValue));
}

unsigned short DisabledFunctions::ReadModifyJob()
{
    return static_cast<unsigned short>(Read("ModifyJob"));
}

bool DisabledFunctions::IsOffered(const std::string& rxKey)
{
    // A stored 256 masks to 0, so the item is offered; 257 masks to 1 and is not.
    const long alBits = Read(rxKey) & 0xFF;
    Write(rxKey, alBits);
    return alBits == 0;
}
