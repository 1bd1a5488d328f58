#pragma once
// Ends the program's running boxes, dialogs and menus as their Cancel does,
// and those that open until the run is back in Application::Execute's loop
// with no handler on the stack; then calls the given work there, once.

#include <functional>

// A call while an earlier one still waits is dropped; one made while the
// earlier work runs cancels the boxes that work opens.
void CancelRunningBoxesThen(std::function<void()> axThen);
