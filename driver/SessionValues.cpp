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

int CInstrument::SendReset(const std::string& rxCommand)
{
    Diagnostics::SetLastSent(rxCommand.substr(0, rxCommand.find('|')));
    const int alSent = Current().SendPacket(rxCommand.data(), int(rxCommand.size()));
    if (!alSent)
        SetDriverError(Current().GetErrorCode(), Current().GetErrorString());
    // The instrument restarts: what the port held belongs to the old session.
    Current().ClosePort();
    return alSent;
}
} // namespace Kivex
