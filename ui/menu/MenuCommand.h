#pragma once
// The runner of the job, sample and print menus' commands: one at a time
// (MenuCommandActive), and a command that throws ends with the flag cleared,
// the wait cursor off, the failure logged and shown.

#include <functional>

// False when another command was running and this one did nothing.
bool RunMenuCommand(const char* pxName, const std::function<void()>& rxCommand);
