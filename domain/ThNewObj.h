#pragma once
// Creation of an object by its class identifier with a plain default
// constructor, and the short record names. Nothing in the program uses them;
// the database library creates objects through `ObjectFactory`.

#include "platform/objdb/ClassIDTYPE.h"

#include <array>

class objectId;

// A new object of the class, owned by the caller; for a class without a case
// an information box names the id and the answer is null.
objectId* NewObjectByClassID(ClassIDTYPE axClassID);

constexpr int cgNrOfRecordNames = 30;
// Slots 0 to 22 are set, the rest empty.
extern const std::array<const char*, cgNrOfRecordNames> cgRecordNames;
// Slots 0 to 9 are set, the rest empty.
extern const std::array<const char*, cgNrOfRecordNames> cgObjectRecordNames;
