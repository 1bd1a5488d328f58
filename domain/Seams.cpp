#include "domain/AppServices.h"
#include "domain/Editors.h"

namespace
{
template <typename T> struct Installed
{
    boost::shared_ptr<T> pmInstalled;
    T amDefault;
    T& Get() { return pmInstalled ? *pmInstalled : amDefault; }
};

Installed<AppServices>& AppServicesSlot()
{
    static Installed<AppServices> agSlot;
    return agSlot;
}

Installed<Editors>& EditorsSlot()
{
    static Installed<Editors> agSlot;
    return agSlot;
}
} // namespace

AppServices& AppServices::Get()
{
    return AppServicesSlot().Get();
}

void AppServices::Install(const boost::shared_ptr<AppServices>& rxServices)
{
    AppServicesSlot().pmInstalled = rxServices;
}

Editors& Editors::Get()
{
    return EditorsSlot().Get();
}

void Editors::Install(const boost::shared_ptr<Editors>& rxEditors)
{
    EditorsSlot().pmInstalled = rxEditors;
}
