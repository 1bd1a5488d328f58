/*
 * The Abort button is requested in every case, whatever flag or style is passed.
 */
#include "platform/util/ui/AbbruchDialog.h"

AbbruchDialog::AbbruchDialog(Window* pxParent, const String& rxTitle, const String& rxText, int, WinBits)
    : ProgressWindow(pxParent, rxTitle, rxText, true)
{
}

AbbruchDialog::~AbbruchDialog() = default;
