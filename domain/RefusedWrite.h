#pragma once
// The user's box for a write that the rights refused at a holder's row as
// stored (a job whose group he may no longer write), or at the object's own
// group, and for one that failed otherwise. Shown only after the write's
// transaction has ended.

#include "platform/objdb/objectId.h"

#include <string>

class String;
class Window;

namespace RefusedWrite
{
// "<job>: you may no longer write its group <group>; nothing was stored
// or deleted." for the holder that refused this thread's latest write, "may
// not" for a group the user never wrote in his session; the empty text when
// no holder refused it.
String Text();
// Shows the box when a holder refused the latest write; true when it did.
bool Tell(Window* pxParent);
// The same words for a write refused before it was tried.
void TellRefused(Window* pxParent, const String& rxName, const std::string& rxGroup);
// "<name>: you may no longer write its group <group>; it can only be read."
// before an object of that group is shown read-only.
void TellReadOnly(Window* pxParent, const String& rxName, const std::string& rxGroup);
// The box of a store or delete of the object named that did not succeed:
// the refusal's words when the rights refused it, else "<name> could not
// be stored: <reason>." (or deleted), the reason in the database's terms.
void TellFailed(Window* pxParent, const String& rxName, PtErrorCode axCode, bool axDelete);
} // namespace RefusedWrite
