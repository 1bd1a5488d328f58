/*
 * Connects class identifiers with the functions that create their storages. Registering and
 * unregistering walk the same table, so a class added there is covered by both.
 */
#include "exchange/ExchangeRegistration.h"

#include "exchange/CustomerStorages.h"
#include "exchange/JobStorages.h"
#include "exchange/SampleStorages.h"
#include "platform/storage/StorageFactory.h"
#include "sql/ObjectImportCheck.h"

#include <utility>
#include <vector>

namespace
{
const std::vector<std::pair<ClassIDTYPE, StorageFactory::Creator>>& Storages()
{
    // The table is built on the first call and kept, so it does not depend on the initialisation
    // order of other source files.
    static const std::vector<std::pair<ClassIDTYPE, StorageFactory::Creator>> agStorages = {
        {ClassIDs::AuftragId, &AuftragIdStorage::Create},
        {ClassIDs::Auftrag, &AuftragStorage::Create},
        {ClassIDs::Einstellung, &EinstellungStorage::Create},
        {ClassIDs::FilterData, &FilterDataStorage::Create},
        {ClassIDs::Kunde, &KundeStorage::Create},
        {ClassIDs::OpenWindow, &OpenWindowStorage::Create},
        {ClassIDs::SampleMitToleranz, &SampleMitToleranzStorage::Create},
        {ClassIDs::Sample, &SampleStorage::Create},
        {ClassIDs::Serie, &SerieStorage::Create},
        {ClassIDs::Standard, &StandardStorage::Create},
        {ClassIDs::Toleranz, &ToleranzStorage::Create},
    };
    return agStorages;
}
} // namespace

void RegisterExchangeClasses()
{
    for (const auto& [alClass, alCreator] : Storages())
        StorageFactory::Instance().Register(alClass, alCreator);
    // The import checks are registered here too, but UnregisterExchangeClasses takes out only the
    // storages and has no matching step for the checks.
    RegisterImportChecks();
}

void UnregisterExchangeClasses()
{
    for (const auto& rlEntry : Storages())
        StorageFactory::Instance().Unregister(rlEntry.first);
}
