#pragma once
// The model's trace lines, in the log category "Trace". A text without a
// final line break is held and begins the next line.

#include <string>

namespace ModelTrace
{
void Write(const std::string& rxText);
} // namespace ModelTrace
