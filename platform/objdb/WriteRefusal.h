#pragma once
// A write or delete that did not go through, in the user's words: the job
// whose row refused it, the object's own group, or the database's fault.

#include "platform/base/String.h"
#include "platform/objdb/objectId.h"

namespace WriteRefusal
{
// "<name>: you may no longer write its group <group>" for a group taken from
// the user, "may not" for one he never wrote, then the segment's text axEnd
// ("; nothing was stored or deleted." by default).
String GroupRefused(const String& rxName, const std::string& rxGroup, int axEnd = 1);
// "<job>: you may no longer write its group <group>; nothing was stored or
// deleted." for the holder that refused this thread's latest write, "may
// not" for a group the user never wrote in his session; the empty text when
// no holder refused it.
String OfHolder();
// "<object>: " and why its delete (or store) ended with the code.
String OfObject(const objectId& rxObject, PtErrorCode axCode);
} // namespace WriteRefusal
