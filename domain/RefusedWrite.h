#pragma once
// The user's box for a write that the rights refused at a holder's row as
// stored (a job whose group he may no longer write). Shown only after the
// write's transaction has ended.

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
} // namespace RefusedWrite
