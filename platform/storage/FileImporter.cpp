/*
 * Reads an exchange file of one class into objects and keeps the messages of failed attempts.
 * Import checks the class, document name and format version, then lets the class's storage read
 * object after object. Objects gather in a local list and join the importer's own only when the
 * whole file was read, so a failed file adds none.
 */
#include "platform/storage/FileImporter.h"

#include "platform/objdb/DBServerException.h"
#include "platform/base/LogFile.h"
#include "platform/objdb/objectId.h"
#include "platform/storage/StorageFactory.h"
#include "platform/util/XML.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

FileImporter::FileImporter(ClassIDTYPE axClassID) : amClassID(axClassID) {}

FileImporter::~FileImporter() = default;

std::string FileImporter::DocumentName(ClassIDTYPE axClassID)
{
    switch (axClassID)
    {
    case ClassIDs::Kunde: return "Customers";
    case ClassIDs::Standard: return "Standards";
    case ClassIDs::AuftragId: return "Jobs";
    default: return std::string();
    }
}

bool FileImporter::Import(const std::string& rxPath)
{
    // Returns false so that each failing check can record its cause and leave Import in one
    // statement.
    auto Fail = [&](const std::string& rxCause) {
        amMessages.push_back(String(rxPath + ": " + rxCause));
        LogFile::Instance().Write(rxPath + ": " + rxCause, "Import");
        return false;
    };
    const std::string alName = DocumentName(amClassID);
    if (alName.empty())
        return Fail("no exchange file for class " + std::to_string(amClassID));
    std::vector<boost::shared_ptr<objectId>> alRead;
    try
    {
        XML alDocument(alName, "", "", "", XML_TYPE_READ);
        if (!alDocument.Load(rxPath))
            return Fail("not a file of " + alName);
        const std::string& rlVersion = alDocument.GetLoadedDocumentVersion();
        // Compared as text, so "6.0" is refused as well.
        if (rlVersion != "6" && rlVersion != "5")
            return Fail("format version \"" + rlVersion + "\" is not supported");
        boost::shared_ptr<Storage> alStorage =
            StorageFactory::Instance().Create(amClassID, alDocument, nullptr, StorageSwitches());
        if (!alStorage)
            return Fail("no storage for class " + std::to_string(amClassID));
        // A round of Load that leaves no object is skipped and does not end the reading.
        while (alStorage->Load())
            if (boost::shared_ptr<objectId> alObject = alStorage->ReleaseObject())
                alRead.push_back(alObject);
        // Reading must stop at the level directly below the root; any deeper path means an element
        // was left open, and the objects read so far are discarded.
        if (alDocument.GetCurrentPath() != "Document/")
            return Fail("the file ends inside " + alDocument.GetCurrentPath());
    }
    catch (const std::exception& rxError)
    {
        // The reader's own text may begin with the path already.
        std::string alCause = UserText(rxError);
        // Fail puts the path in front again: for a.xml, the cause "a.xml: bad value" is cut to
        // "bad value" here. The 2 covers the colon and the space.
        if (alCause.rfind(rxPath + ": ", 0) == 0)
            alCause.erase(0, rxPath.size() + 2);
        return Fail(alCause);
    }
    // Appends, so objects from files imported earlier with this importer are kept.
    amObjects.insert(amObjects.end(), alRead.begin(), alRead.end());
    return true;
}

std::string FileImporter::ExtensionOf(const std::string& rxPath)
{
    // Taking the file name first keeps a dot in a folder name from counting. "Data.TXT" gives
    // "txt", a name without a dot gives the whole name in lower case, and "data." gives an empty
    // string.
    const std::string alName = std::filesystem::path(rxPath).filename().string();
    const std::size_t alDot = alName.rfind('.');
    std::string alExtension = alDot == std::string::npos ? alName : alName.substr(alDot + 1);
    // The unsigned char parameter matters because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can become.
    std::transform(alExtension.begin(), alExtension.end(), alExtension.begin(),
                   [](unsigned char axChar) { return char(std::tolower(axChar)); });
    return alExtension;
}
