#pragma once
// The Kivex driver's failure texts name some failures only by a status
// number ("FAILED Measure: Status 5001"); the driver's error code then says
// what happened. This puts it in words.

#include <string>

// The driver's text, followed by the words for its code in brackets when the
// text gives only a status number and the code is one a user can act on.
std::string KivexReason(int axCode, const std::string& rxDriverText);
