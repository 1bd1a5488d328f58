#pragma once
// A second TintWard on this computer: the first holds the post-office name
// and, through the driver, the instrument. The second tells so once.

#include "platform/base/String.h"

class Window;

// What the program tells of another instance; empty when the post-office
// name is this program's. The instrument is named when it is not connected.
String AnotherInstanceText();
// The text in an information box over the parent, when there is one.
void TellOfAnotherInstance(Window* pxParent);
