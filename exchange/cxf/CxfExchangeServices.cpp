/*
 * Puts CxF support in front of another ExchangeServices object, kept in pmNext. Calls about
 * standards and jobs that CxF can serve are answered here, and the rest are passed on unchanged.
 * For the import formats of standards both sources are merged, with CxF first.
 */
#include "exchange/cxf/CxfExchangeServices.h"

#include "exchange/cxf/CXFJobExporter.h"
#include "exchange/cxf/CXFStandardExporter.h"
#include "exchange/cxf/CxFStandardsImport.h"
#include "exchange/cxf/CxFStandardsImportExportFormat.h"
#include "platform/objui/ImportExportFormats.h"

#include <boost/make_shared.hpp>

// pmNext is never null after this: without a given service a default ExchangeServices stands in,
// which is why the forwarding methods call it untested.
CxfExchangeServices::CxfExchangeServices(boost::shared_ptr<ExchangeServices> axNext)
    : pmNext(axNext ? std::move(axNext) : boost::make_shared<ExchangeServices>())
{
}

void CxfExchangeServices::ImportFile(const std::string& rxPath)
{
    pmNext->ImportFile(rxPath);
}

boost::shared_ptr<ImportExportFormats> CxfExchangeServices::GetImportExportFormats(ClassIDTYPE axClassID)
{
    const boost::shared_ptr<ImportExportFormats> alNext = pmNext->GetImportExportFormats(axClassID);
    // For other classes the answer of pmNext goes back as it is, even when empty; for standards
    // the caller gets a list in any case.
    if (axClassID != ClassIDs::Standard)
        return alNext;
    // CxF comes before the formats of the services behind.
    auto alFormats = boost::make_shared<ImportExportFormats>();
    alFormats->Add(boost::make_shared<CxFStandardsImportExportFormat>());
    if (alNext)
        alFormats->Append(*alNext);
    return alFormats;
}

boost::shared_ptr<CXFExporter> CxfExchangeServices::GetCXFExporter(ClassIDTYPE axClassID)
{
    // Each call creates a new exporter, so callers share no exporter state. Classes other than
    // these two are left to pmNext.
    if (axClassID == ClassIDs::AuftragId)
        return boost::make_shared<CXFJobExporter>();
    if (axClassID == ClassIDs::Standard)
        return boost::make_shared<CXFStandardExporter>();
    return pmNext->GetCXFExporter(axClassID);
}

bool CxfExchangeServices::ImportCxFStandards(const std::string& rxPath,
                                             std::vector<boost::shared_ptr<objectId>>& rxObjects,
                                             std::vector<std::string>& rxMessages)
{
    // The list may already hold objects, so success is measured by growth: 5 before and 5 after is
    // false, 5 before and 7 after is true. An aborted import that had read some standards
    // therefore also answers true.
    const std::size_t alBefore = rxObjects.size();
    bool alAborted = false;
    CxFStandardsImport::ImportStandardsFromCxFFile(rxPath, rxObjects, alAborted, rxMessages);
    return rxObjects.size() > alBefore;
}

bool CxfExchangeServices::IsJobUploadImplemented()
{
    return pmNext->IsJobUploadImplemented();
}

bool CxfExchangeServices::IsJobDownloadImplemented()
{
    return pmNext->IsJobDownloadImplemented();
}

bool CxfExchangeServices::IsReferencesDownloadImplemented()
{
    return pmNext->IsReferencesDownloadImplemented();
}

bool CxfExchangeServices::LoadTWJobFromQ27(AuftragId& rxJob)
{
    return pmNext->LoadTWJobFromQ27(rxJob);
}

bool CxfExchangeServices::SaveTWJobToQ27(AuftragId& rxJob)
{
    return pmNext->SaveTWJobToQ27(rxJob);
}
