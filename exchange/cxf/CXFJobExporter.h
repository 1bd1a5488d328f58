#pragma once
// Writes the selected jobs to a CxF file: a CxF3 document "TW Jobs"
// (version code 3), with or without the series' samples as the user
// chooses, or else the older document with all samples.

#include "platform/objui/CXFExporter.h"

class AuftragId;
class CxF3;
class Window;

class CXFJobExporter : public CXFExporter
{
public:
    bool IsExportSupported() const { return true; }
    void PrepareExport() {}
    // Nothing for an empty selection. Jobs whose body cannot be loaded are
    // left out and named in one box; a file that cannot be written throws
    // std::runtime_error naming it and the cause. True when written.
    bool Export(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                int axVersionCode) override;

    // One job into the document; false (nothing written) when its body
    // cannot be loaded.
    bool ExportJob(const boost::shared_ptr<CxF3>& rxDocument, const boost::shared_ptr<objectId>& rxObject,
                   bool axReferencesOnly);

protected:
    // Asks whether only the references go along; Cancel: with samples.
    virtual bool AskReferencesOnly(Window* pxParent);

private:
    bool ExportCxF3(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects);
    bool ExportOlder(const std::string& rxPath, const std::vector<boost::shared_ptr<objectId>>& rxObjects,
                     int axVersionCode);

    std::vector<std::string> amLeftOut;
};
