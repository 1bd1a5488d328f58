#pragma once
// Registers what the object database brings itself: the mapper of the
// object information (class 50), the update step of its table and the
// step that gives a new database its identification. Calling
// it again does nothing.

void RegisterObjDBClasses();
