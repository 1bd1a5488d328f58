/*
 * Keeps the installed frame services in a slot, with a default that answers while none are
 * installed.
 */
#include "model/FrameServices.h"

#include "platform/base/InstalledSlot.h"

namespace
{
InstalledSlot<FrameServices> agServices;
}

FrameServices& FrameServices::Get()
{
    static FrameServices agDefault;
    return agServices.Get(agDefault);
}

void FrameServices::Install(const boost::shared_ptr<FrameServices>& rxServices)
{
    agServices.Install(rxServices);
}
