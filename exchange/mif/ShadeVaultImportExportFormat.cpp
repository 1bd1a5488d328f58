/*
 * Passes path and class to a fresh MifFileImporter and copies its objects and messages out before
 * it is destroyed.
 */
#include "exchange/mif/ShadeVaultImportExportFormat.h"

#include "exchange/mif/MifFileImporter.h"

#include <boost/make_shared.hpp>

ShadeVaultImportExportFormat::ShadeVaultImportExportFormat() : ImportExportFormat("ShadeVault", "mif") {}

void ShadeVaultImportExportFormat::Export(const std::string&, std::vector<boost::shared_ptr<objectId>>&,
                                          ExportSettings)
{
}

void ShadeVaultImportExportFormat::Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                                          ClassIDTYPE axClassID, std::vector<std::string>& rxMessages)
{
    const auto alImporter = boost::make_shared<MifFileImporter>(axClassID);
    // The result is not looked at: after a failure too, the caller's list is replaced by what the
    // importer holds, and only the messages can tell why.
    alImporter->Import(rxPath);
    rxObjects = alImporter->GetObjects();
    for (const String& rlMessage : alImporter->GetMessages())
        rxMessages.push_back(rlMessage.ToStdString());
}
