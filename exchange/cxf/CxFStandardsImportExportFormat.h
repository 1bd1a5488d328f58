#pragma once
// The import/export format "Color eXchange Format" ("cxf") of standards:
// every object of a CxF3 file, or every sample and series reference of an
// older CxF file, becomes a standard with the tolerance stored with it; the
// export writes a plain CxF3 document with the palette "Standards".

#include "platform/storage/ImportExportFormat.h"

class CxFStandardsImportExportFormat : public ImportExportFormat
{
public:
    CxFStandardsImportExportFormat();

    // Throws std::runtime_error naming the file and the cause when it
    // cannot be written.
    void Export(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ExportSettings axSettings) override;
    // A file that is neither kind throws before anything is appended;
    // objects that cannot become standards are named in rxMessages.
    void Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ClassIDTYPE axClassID, std::vector<std::string>& rxMessages) override;
};
