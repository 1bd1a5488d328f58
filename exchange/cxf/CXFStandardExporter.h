#pragma once
// Writes the selected standards to a CxF file: a CxF3 document "TW
// Standards" with one object and one job record per standard (version code
// 3), or else the older document named after the file.

#include "platform/objui/CXFExporter.h"

class CxF3;

class CXFStandardExporter : public CXFExporter
{
public:
    bool IsExportSupported() const { return true; }
    void PrepareExport() {}
    // Nothing for an empty selection; a file that cannot be written throws
    // std::runtime_error naming it and the cause. True when written.
    bool Export(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                int axVersionCode) override;

    // One standard, refreshed when it is stored, into the document.
    void ExportStandard(const boost::shared_ptr<CxF3>& rxDocument, const boost::shared_ptr<objectId>& rxObject);

private:
    bool ExportCxF3(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects);
    bool ExportOlder(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                     int axVersionCode);

    std::vector<std::string> amLeftOut;
};
