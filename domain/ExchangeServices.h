#pragma once
// What the frame and the card indexes ask of the data exchange: importing
// exchange files, the formats and CxF exporter of a class, the CxF standards
// import and the instrument's job file. The program installs its own; the
// default imports nothing, offers no format and no exporter, and has no job
// file functions.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class AuftragId;
class CXFExporter;
class ImportExportFormats;
class objectId;

class ExchangeServices
{
public:
    virtual ~ExchangeServices() = default;

    // Imports the customers, standards or jobs of an exchange file and tells
    // the user how it went.
    virtual void ImportFile(const std::string&) {}

    // The formats the card index of a class offers; empty: none.
    virtual boost::shared_ptr<ImportExportFormats> GetImportExportFormats(ClassIDTYPE) { return {}; }
    // The CxF writer of a class; empty: the card index offers no CxF export.
    virtual boost::shared_ptr<CXFExporter> GetCXFExporter(ClassIDTYPE) { return {}; }
    // Appends the standards of a CxF file and the messages of the reading;
    // true when standards were read.
    virtual bool ImportCxFStandards(const std::string& /*path*/, std::vector<boost::shared_ptr<objectId>>&,
                                    std::vector<std::string>& /*messages*/)
    {
        return false;
    }

    // The instrument's job file: whether a job can be loaded from it, sent to
    // it, and references fetched from it.
    virtual bool IsJobUploadImplemented() { return false; }
    virtual bool IsJobDownloadImplemented() { return false; }
    virtual bool IsReferencesDownloadImplemented() { return false; }
    // Fills the new job identity from the instrument's job file; reports its
    // own errors; true when a job was loaded.
    virtual bool LoadTWJobFromQ27(AuftragId&) { return false; }
    // Writes the job to the instrument's job file; reports its own errors.
    virtual bool SaveTWJobToQ27(AuftragId&) { return false; }

    static ExchangeServices& Get();
    // An empty pointer restores the default.
    static void Install(const boost::shared_ptr<ExchangeServices>& rxServices);
};
