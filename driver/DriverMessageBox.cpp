#include "driver/DriverMessageBox.h"

#include "driver/CInstrument.h"
#include "platform/mfc/DriverUi.h"

namespace Kivex
{
int DriverMessageBox(const std::string& rxText, unsigned axStyle)
{
    return DriverUi::Get().MessageBox(rxText, MODEL_NAME, axStyle | MB_SYSTEMMODAL);
}
} // namespace Kivex
