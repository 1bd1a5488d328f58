#include "app/AppExchangeServices.h"

#include "exchange/DatabaseFileImport.h"
#include "exchange/mif/MifStandardsImportExportFormat.h"
#include "exchange/mif/ShadeVaultImportExportFormat.h"
#include "platform/objui/ImportExportFormats.h"

#include <boost/make_shared.hpp>

void AppExchangeServices::ImportFile(const std::string& rxPath)
{
    DatabaseFileImport().ImportFile(rxPath);
}

boost::shared_ptr<ImportExportFormats> AppExchangeServices::GetImportExportFormats(ClassIDTYPE axClassID)
{
    auto alFormats = boost::make_shared<ImportExportFormats>();
    if (axClassID == ClassIDs::AuftragId)
        alFormats->Add(boost::make_shared<ShadeVaultImportExportFormat>());
    else if (axClassID == ClassIDs::Standard)
        alFormats->Add(boost::make_shared<MifStandardsImportExportFormat>());
    else
        return {};
    return alFormats;
}
