#pragma once
// Switches the instrument library's automatic series assignment off for its
// lifetime and back to what it was, also when the scope ends by a throw.
// Without the library it does nothing.

class SPMLib;

class AutoAssignmentOff
{
public:
    AutoAssignmentOff();
    ~AutoAssignmentOff();
    AutoAssignmentOff(const AutoAssignmentOff&) = delete;
    AutoAssignmentOff& operator=(const AutoAssignmentOff&) = delete;

private:
    SPMLib* pmLib;
    unsigned char amSaved = 0;
};
