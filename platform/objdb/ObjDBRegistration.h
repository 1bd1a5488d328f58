#pragma once
// Registers what the object database brings itself: the mapper of the
// object information (class 50) and the update step of its table. Calling
// it again does nothing.

void RegisterObjDBClasses();
