#pragma once
// A message box of the driver: captioned with the model name, system-modal.

#include <string>

namespace Kivex
{
int DriverMessageBox(const std::string& rxText, unsigned axStyle);
} // namespace Kivex
