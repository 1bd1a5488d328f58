/*
 * Passes the exchange requests on to the importer, the Mif formats and the job transfer functions.
 * It keeps no state of its own, so the answers are those of the functions called.
 */
#include "app/AppExchangeServices.h"

#include "exchange/DatabaseFileImport.h"
#include "exchange/mif/MifStandardsImportExportFormat.h"
#include "exchange/mif/ShadeVaultImportExportFormat.h"
#include "exchange/q27/JobTransfer.h"
#include "platform/objui/ImportExportFormats.h"

#include <boost/make_shared.hpp>

void AppExchangeServices::ImportFile(const std::string& rxPath)
{
    DatabaseFileImport().ImportFile(rxPath);
}

// A class without import formats gets an empty pointer, not an empty list, so callers must test
// the result before using it.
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

bool AppExchangeServices::IsJobUploadImplemented()
{
    // The leading :: is needed here and below: without it the member would call itself without
    // end.
    return ::IsJobUploadImplemented();
}

bool AppExchangeServices::IsJobDownloadImplemented()
{
    return ::IsJobDownloadImplemented();
}

bool AppExchangeServices::IsReferencesDownloadImplemented()
{
    return ::IsReferencesDownloadImplemented();
}

bool AppExchangeServices::LoadTWJobFromQ27(AuftragId& rxJob)
{
    return ::LoadTWJobFromQ27(rxJob);
}

bool AppExchangeServices::SaveTWJobToQ27(AuftragId& rxJob)
{
    return ::SaveTWJobToQ27(rxJob);
}
