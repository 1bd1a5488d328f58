#pragma once
// SIGTERM and SIGINT end the program as the user's quit does: the handler
// runs on the GUI thread once the signal arrived.

#include <functional>

void InstallExitSignals(std::function<void()> axOnSignal);
