/*
 * Writes and reads exchange files on top of the storages and FileImporter. The extension given at
 * construction decides which class an export may hold, while an import goes by the class the
 * caller passes. Export opens an XML document, lets the storage of each object write into it and
 * finishes it last; Import leaves the reading to a FileImporter and copies out its results.
 */
#include "platform/storage/ImportExportFormat.h"

#include "platform/objdb/objectId.h"
#include "platform/storage/FileImporter.h"
#include "platform/storage/StorageException.h"
#include "platform/storage/StorageFactory.h"
#include "platform/util/XML.h"

namespace
{
const char* const cgApplication = "TintWarden";
}

ImportExportFormat::ImportExportFormat(const std::string& rxName, const std::string& rxExtension)
    : amName(rxName), amExtension(rxExtension)
{
}

ImportExportFormat::~ImportExportFormat() = default;

std::string ImportExportFormat::GetDisplayText() const
{
    return amName;
}

StandardXMLImportExportFormat::StandardXMLImportExportFormat(const std::string& rxDescription, int axVersion,
                                                             const std::string& rxExtension)
    : ImportExportFormat(rxDescription, rxExtension), amVersion(axVersion)
{
}

// Expects lower case without the dot, the form FileImporter::ExtensionOf gives: "twcx" matches,
// ".twcx" or "TWCX" gives 0.
ClassIDTYPE StandardXMLImportExportFormat::ClassOfExtension(const std::string& rxExtension)
{
    if (rxExtension == "twcx" || rxExtension == "twc")
        return ClassIDs::Kunde;
    if (rxExtension == "twsx" || rxExtension == "tws")
        return ClassIDs::Standard;
    if (rxExtension == "twjx" || rxExtension == "twj")
        return ClassIDs::AuftragId;
    return 0;
}

std::string StandardXMLImportExportFormat::GetDisplayText() const
{
    std::string alText = GetName();
    const std::string alMark = "%VERSION%";
    const std::size_t alAt = alText.find(alMark);
    // Only the first mark is replaced: with version 6, "Jobs %VERSION%" becomes "Jobs 6". A name
    // without the mark is shown unchanged.
    if (alAt != std::string::npos)
        alText.replace(alAt, alMark.size(), std::to_string(amVersion));
    return alText;
}

void StandardXMLImportExportFormat::Export(const std::string& rxPath,
                                           std::vector<boost::shared_ptr<objectId>>& rxObjects, ExportSettings)
{
    const ClassIDTYPE alClass = ClassOfExtension(GetExtension());
    const std::string alName = FileImporter::DocumentName(alClass);
    // An unknown extension gave class 0, for which DocumentName is empty, so the export stops
    // before a document is made.
    if (alName.empty())
        throw StorageException(StorageException::NO_STORAGE, "No exchange file of the extension " + GetExtension());
    XML alDocument(alName, cgApplication, "", std::to_string(amVersion), XML_TYPE_WRITE);
    alDocument.Store(rxPath);
    for (const boost::shared_ptr<objectId>& rlObject : rxObjects)
    {
        // The document carries the name of one class, so a null or foreign object ends the export
        // by exception and Finish is not reached.
        if (!rlObject || rlObject->GetClassID() != alClass)
            throw StorageException(StorageException::NO_STORAGE,
                                   rxPath + ": only objects of class " + std::to_string(alClass) + " go in this file");
        StorageFactory::Instance().Create(alClass, alDocument, rlObject.get(), StorageSwitches())->Store();
    }
    alDocument.Finish();
}

void StandardXMLImportExportFormat::Import(const std::string& rxPath,
                                           std::vector<boost::shared_ptr<objectId>>& rxObjects, ClassIDTYPE axClassID,
                                           std::vector<std::string>& rxMessages)
{
    FileImporter alImporter(axClassID);
    const bool alRead = alImporter.Import(rxPath);
    // Messages are passed on before the result is looked at, so a failed import still tells its
    // cause.
    for (const String& rlMessage : alImporter.GetMessages())
        rxMessages.push_back(rlMessage.ToStdString());
    if (alRead)
        rxObjects.insert(rxObjects.end(), alImporter.GetObjects().begin(), alImporter.GetObjects().end());
}
