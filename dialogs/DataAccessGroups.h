#pragma once
// Whether the user may change an object: its own answer, and its
// data-access group among the user's writeable ones (no group: everyone's).

class objectId;

class Window;

bool IsReadOnlyForUser(const objectId& rxObject);
// When the object's group is what the user may not write, says so in a box
// (true); silent otherwise.
bool TellReadOnlyByGroup(Window* pxParent, const objectId& rxObject);
