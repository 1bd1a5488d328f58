#pragma once
// The CxF entries of the exchange services: the job and standard CxF
// exporters, the "Color eXchange Format" among the standards' import formats
// and the CxF standards import. Everything else goes to the services it is
// built on (the default ones when none are given).

#include "domain/ExchangeServices.h"

class CxfExchangeServices : public ExchangeServices
{
public:
    explicit CxfExchangeServices(boost::shared_ptr<ExchangeServices> axNext = {});

    void ImportFile(const std::string& rxPath) override;
    boost::shared_ptr<ImportExportFormats> GetImportExportFormats(ClassIDTYPE axClassID) override;
    boost::shared_ptr<CXFExporter> GetCXFExporter(ClassIDTYPE axClassID) override;
    // ImportStandardsFromCxFFile with its progress, abort and renaming; the
    // messages name the objects left out. True when standards were read.
    bool ImportCxFStandards(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                            std::vector<std::string>& rxMessages) override;
    bool IsJobUploadImplemented() override;
    bool IsJobDownloadImplemented() override;
    bool IsReferencesDownloadImplemented() override;
    bool LoadTWJobFromQ27(AuftragId& rxJob) override;
    bool SaveTWJobToQ27(AuftragId& rxJob) override;

private:
    boost::shared_ptr<ExchangeServices> pmNext;
};
