#include "driver/CInstrument.h"

#include "driver/DriverLog.h"

namespace Kivex
{
std::string CInstrument::GetModelText()
{
    std::lock_guard alLock(amTextMutex);
    return amModelText;
}

std::string CInstrument::GetSerialText()
{
    std::lock_guard alLock(amTextMutex);
    return amSerial;
}

int CInstrument::SendPacket(const std::string& rxBytes)
{
    Diagnostics::SetLastSent(rxBytes.substr(0, rxBytes.find('|')));
    if (Current().SendPacket(rxBytes.data(), int(rxBytes.size())))
        return 1;
    SetDriverError(Current().GetErrorCode(), Current().GetErrorString());
    return 0;
}
} // namespace Kivex
