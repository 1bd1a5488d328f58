#pragma once
// Whether the user may change an object: its own answer, and its
// data-access group among the user's writeable ones (no group: everyone's).

class objectId;

bool IsReadOnlyForUser(const objectId& rxObject);
