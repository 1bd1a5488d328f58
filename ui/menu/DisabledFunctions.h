#pragma once
// The keys of the user-configuration group "DisabledFunctions": a function
// is offered only while its key reads 0. A key holding no number reads 0.

#include <string>

namespace DisabledFunctions
{
long Read(const std::string& rxKey);
void Write(const std::string& rxKey, long axValue);
// "ModifyJob" as a 16-bit number; the job menu's item 5 is enabled only at 0.
unsigned short ReadModifyJob();
// A menu item's key: only its low 8 bits count; they are written back, and
// the item is offered when they are 0.
bool IsOffered(const std::string& rxKey);
} // namespace DisabledFunctions
