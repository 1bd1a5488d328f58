/*
 * Gives the program one access point each for application services, editors and exchange services.
 * Install puts an implementation into the slot, and Get asks that slot, handing it a default
 * object to fall back on.
 */
#include "domain/AppServices.h"
#include "domain/Editors.h"
#include "domain/ExchangeServices.h"

#include "platform/base/InstalledSlot.h"

namespace
{
InstalledSlot<AppServices> agServices;
InstalledSlot<Editors> agEditors;
InstalledSlot<ExchangeServices> agExchange;
} // namespace

AppServices& AppServices::Get()
{
    // Created on the first Get and kept until the program ends, so the slot can return it by
    // reference. The other two Get methods work the same way.
    static AppServices agDefault;
    return agServices.Get(agDefault);
}

void AppServices::Install(const boost::shared_ptr<AppServices>& rxServices)
{
    agServices.Install(rxServices);
}

Editors& Editors::Get()
{
    static Editors agDefault;
    return agEditors.Get(agDefault);
}

void Editors::Install(const boost::shared_ptr<Editors>& rxEditors)
{
    agEditors.Install(rxEditors);
}

ExchangeServices& ExchangeServices::Get()
{
    static ExchangeServices agDefault;
    return agExchange.Get(agDefault);
}

void ExchangeServices::Install(const boost::shared_ptr<ExchangeServices>& rxServices)
{
    agExchange.Install(rxServices);
}
