/*
 * Keeps the single configuration object in THSingletonOf, which owns it; creating it again deletes
 * the previous one, so older pointers become invalid.
 */
#include "platform/util/TORVELConfig.h"

#include "platform/util/THSingleton.h"


TORVELConfig* TORVELConfig::CreateTORVELConfig(const std::string& rxPath)
{
    return THSingletonOf<TORVELConfig>::Set(new TORVELConfig(rxPath));
}

TORVELConfig* TORVELConfig::Instance()
{
    return THSingletonOf<TORVELConfig>::Get();
}

void TORVELConfig::DeleteTORVELConfig()
{
    THSingletonOf<TORVELConfig>::Delete();
}
