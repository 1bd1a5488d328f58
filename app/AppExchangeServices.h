#pragma once
// The data exchange as the program installs it: dropped and requested files
// are imported by their extension, and the card indexes of jobs and of
// standards offer the Mif import formats.

#include "domain/ExchangeServices.h"

class AppExchangeServices : public ExchangeServices
{
public:
    void ImportFile(const std::string& rxPath) override;
    // Jobs: "ShadeVault"; standards: "ShadeVault standards"; else none.
    boost::shared_ptr<ImportExportFormats> GetImportExportFormats(ClassIDTYPE axClassID) override;
};
