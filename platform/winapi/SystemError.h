#pragma once
// System error numbers as the driver reports them: their texts, and the
// Winsock numbers that socket errors keep on every platform.

#include <string>

// The system's message for the code; "OS ERROR CODE 0x%X " when it has none.
std::string SystemErrorText(int axCode);

// ECONNREFUSED -> 10061 and the like; an errno without a Winsock number
// stays itself.
int WinsockErrorFromErrno(int axErrno);
