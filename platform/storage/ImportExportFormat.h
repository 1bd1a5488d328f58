#pragma once
// A named file format that a card index offers for importing and exporting
// objects. StandardXMLImportExportFormat is the program's own exchange file
// (customers "twcx", standards "twsx", jobs "twjx", and the older three
// letter forms), in one format version.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class objectId;

// What the card index's export choice adds; nothing yet.
struct ExportSettings
{
};

class ImportExportFormat
{
public:
    ImportExportFormat(const std::string& rxName, const std::string& rxExtension);
    virtual ~ImportExportFormat();

    // The name, with "%VERSION%" replaced where a format has versions.
    virtual std::string GetDisplayText() const;
    // Throws (StorageException, XMLException) when the file cannot be
    // written whole; an older file then stays as it was.
    virtual void Export(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                        ExportSettings axSettings) = 0;
    // Appends the objects read and the messages of the reading; reads all or
    // nothing.
    virtual void Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                        ClassIDTYPE axClassID, std::vector<std::string>& rxMessages) = 0;

    const std::string& GetName() const { return amName; }
    const std::string& GetExtension() const { return amExtension; }

private:
    std::string amName;
    std::string amExtension;
};

class StandardXMLImportExportFormat : public ImportExportFormat
{
public:
    StandardXMLImportExportFormat(const std::string& rxDescription, int axVersion, const std::string& rxExtension);

    std::string GetDisplayText() const override;
    void Export(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ExportSettings axSettings) override;
    void Import(const std::string& rxPath, std::vector<boost::shared_ptr<objectId>>& rxObjects,
                ClassIDTYPE axClassID, std::vector<std::string>& rxMessages) override;

    // The class of an extension's exchange file; 0 for another extension.
    static ClassIDTYPE ClassOfExtension(const std::string& rxExtension);

private:
    int amVersion;
};
