/*
 * Passes the driver's boxes on to DriverUi, adding the model name as caption and MB_SYSTEMMODAL to
 * the caller's style bits, so that callers give only text, buttons and icon.
 */
#include "driver/DriverMessageBox.h"

#include "driver/CInstrument.h"
#include "platform/mfc/DriverUi.h"

namespace Kivex
{
int DriverMessageBox(const std::string& rxText, unsigned axStyle)
{
    return DriverUi::Get().MessageBox(rxText, MODEL_NAME, axStyle | MB_SYSTEMMODAL);
}

void ShowModelessBox(const std::string& rxText, unsigned axStyle)
{
    DriverUi::Get().ShowModelessBox(rxText, MODEL_NAME, axStyle | MB_SYSTEMMODAL);
}

int ModelessBoxCancelled()
{
    return DriverUi::Get().ModelessBoxCancelled() ? 1 : 0;
}

void CloseModelessBox()
{
    DriverUi::Get().CloseModelessBox();
}
} // namespace Kivex
