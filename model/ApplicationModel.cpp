/*
 * Hands out the model from a slot; the fallback is built on the first Get, even when another is
 * installed.
 */
#include "model/ApplicationModel.h"

#include "model/TintWardenModel.h"
#include "platform/base/InstalledSlot.h"

namespace
{
InstalledSlot<TintWardenModel> agModel;
}

TintWardenModel& ApplicationModel::Get()
{
    static TintWardenModel agDefault;
    return agModel.Get(agDefault);
}

void ApplicationModel::Install(const boost::shared_ptr<TintWardenModel>& rxModel)
{
    agModel.Install(rxModel);
}
