#pragma once
// The data exchange as the program installs it: dropped and requested files
// are imported by their extension, the card indexes of jobs and of
// standards offer the Mif import formats, and jobs go to and come from the
// instrument's job folder.

#include "domain/ExchangeServices.h"

class AppExchangeServices : public ExchangeServices
{
public:
    void ImportFile(const std::string& rxPath) override;
    // Jobs: "ShadeVault"; standards: "ShadeVault standards"; else none.
    boost::shared_ptr<ImportExportFormats> GetImportExportFormats(ClassIDTYPE axClassID) override;
    bool IsJobUploadImplemented() override;
    bool IsJobDownloadImplemented() override;
    bool IsReferencesDownloadImplemented() override;
    bool LoadTWJobFromQ27(AuftragId& rxJob) override;
    bool SaveTWJobToQ27(AuftragId& rxJob) override;
};
