#pragma once
// The import format "ShadeVault standards" ("mif") that the standards card
// index offers: it appends the standards of a Mif file to the caller's
// objects, or shows the reader's messages when the file cannot be read. It
// cannot export.

#include "platform/storage/ImportExportFormat.h"

class MifStandardsImportExportFormat : public ImportExportFormat
{
public:
    MifStandardsImportExportFormat();

    // Writes nothing.
    void Export(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ExportSettings axSettings) override;
    // Leaves the messages as they are.
    void Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ClassIDTYPE axClassID, std::vector<std::string>& rxMessages) override;
};
