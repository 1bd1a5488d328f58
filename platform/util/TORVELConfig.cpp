#include "platform/util/TORVELConfig.h"

#include "platform/util/THSingleton.h"

#include <memory>

namespace
{
std::unique_ptr<TORVELConfig>& Holder()
{
    static std::unique_ptr<TORVELConfig> agInstance;
    return agInstance;
}
} // namespace

TORVELConfig* TORVELConfig::CreateTORVELConfig(const std::string& rxPath)
{
    const bool alFirst = !Holder();
    Holder().reset(new TORVELConfig(rxPath));
    if (alFirst)
        THSingleton::Register(&TORVELConfig::DeleteTORVELConfig);
    return Holder().get();
}

TORVELConfig* TORVELConfig::Instance()
{
    return Holder().get();
}

void TORVELConfig::DeleteTORVELConfig()
{
    Holder().reset();
}
