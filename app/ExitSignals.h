#pragma once
// SIGTERM and SIGINT end the program as the user's quit does: the boxes and
// dialogs open then are cancelled, and the handler runs on the GUI thread once
// the event loop is back at its top.

#include <functional>

void InstallExitSignals(std::function<void()> axOnSignal);

// From the signal's quit on, a box is not shown: the run has nobody to answer
// it. Its text goes to the log and stderr, and it answers as its Cancel does.
void AnswerBoxesUnshown();
