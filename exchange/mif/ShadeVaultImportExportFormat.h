#pragma once
// The import format "ShadeVault" ("mif") that the job card index offers: it
// reads a Mif file for the class asked for and hands back the objects and
// the reader's messages. It cannot export.

#include "platform/storage/ImportExportFormat.h"

class ShadeVaultImportExportFormat : public ImportExportFormat
{
public:
    ShadeVaultImportExportFormat();

    // Writes nothing.
    void Export(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ExportSettings axSettings) override;
    // Replaces the objects with those read; appends the reader's messages.
    void Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ClassIDTYPE axClassID, std::vector<std::string>& rxMessages) override;
};
