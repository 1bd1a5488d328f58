#pragma once
// The Kivex driver's failure texts are its own wording ("FAILED to Open
// Serial Port") or name the failure only by a status number ("FAILED
// Measure: Status 5001"); the driver's error code then says what happened.
// This puts it in words.

#include <string>

// The driver's text, followed by the words for its code in brackets when the
// code is one a user can act on and the text does not already say them.
std::string KivexReason(int axCode, const std::string& rxDriverText);
