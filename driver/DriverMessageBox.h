#pragma once
// A message box of the driver: captioned with the model name, system-modal.

#include <string>

namespace Kivex
{
int DriverMessageBox(const std::string& rxText, unsigned axStyle);

// A box of the driver that the caller closes: captioned with the model name,
// owned by the host window, with Cancel as its only button.
void ShowModelessBox(const std::string& rxText, unsigned axStyle);
// 1 when the box was answered with Cancel.
int ModelessBoxCancelled();
// Closes the box; closed this way it does not count as cancelled.
void CloseModelessBox();
} // namespace Kivex
