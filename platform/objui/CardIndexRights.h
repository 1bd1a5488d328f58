#pragma once
// The rights of the card-index buttons. In the card indexes of customers,
// standards and job identities the buttons New, Modify, Import, Export, Send,
// Print and Delete each need their area's right; the other buttons and other
// card indexes need none. The buttons are added by these rights when a card
// index opens and ask them again when pressed: a right taken meanwhile
// refuses the button as a right never held does.

#include "platform/base/AccessRight.h"
#include "platform/objdb/ClassIDTYPE.h"

class Window;

namespace CardIndexRights
{
// The right the button of the flag needs in a card index of the class; a
// right without a name when it needs none.
AccessRight RightOf(ClassIDTYPE axClassId, long axFlag);
// True when the button needs no right or the user holds it.
bool Holds(ClassIDTYPE axClassId, long axFlag);
// Holds; else shows the button's refusal ("You do not have the right to …")
// over the parent and is false.
bool MayPress(Window* pxParent, ClassIDTYPE axClassId, long axFlag);
} // namespace CardIndexRights
