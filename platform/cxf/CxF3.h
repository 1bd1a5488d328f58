#pragma once
// A CxF3 colour-exchange document (ISO 17972-1): its file description, its
// colour specifications kept under identifiers of the document, its colour
// objects in the order added (found by identifier through an index built
// when first asked for: the first of that identifier; a document is not
// shared between threads), named palettes of objects and the program's
// job records. LoadCxF and SaveCxF read and write it as a file.

#include "platform/cxf/CxF3ColorSpecification.h"
#include "platform/cxf/CxF3Job.h"
#include "platform/cxf/CxF3Object.h"
#include "platform/cxf/CxfIdIndex.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <string>
#include <utility>
#include <vector>

class CxF3
{
public:
    using Palette = std::pair<std::string, std::list<boost::shared_ptr<CxF3Object>>>;

    // The namespace of the CxF3 core elements and that of the program's
    // own elements under CustomResources.
    static const char* const CoreNamespace;
    static const char* const OwnNamespace;

    static boost::shared_ptr<CxF3> CreateCxF();
    // The palette names of the targets and of the references.
    static std::string GetTargetsGroupName();
    static std::string GetReferencesGroupName();
    virtual ~CxF3();

    // True when the file is an XML document whose root is a CxF3 "CxF".
    static bool IsValidFile(const std::string& rxPath);
    // Replaces the contents by the file's. False, with nothing changed, when
    // the file is well-formed XML but no CxF3 document. Throws XMLException
    // for a file that cannot be read or parsed safely (missing, a folder,
    // cut short, a DOCTYPE or entity, an encoding other than UTF-8 and
    // UTF-16 with BOM); nothing changes then either. Values that cannot be
    // taken (spectra too narrow or out of range, numbers that are no finite
    // numbers) are left out and noted on their object (GetLoadNotes).
    virtual bool LoadCxF(const std::string& rxPath);
    // Writes the document through a temporary file; false (and the old file
    // untouched) when that fails.
    virtual bool SaveCxF(const std::string& rxPath) const;
    // The document as SaveCxF writes it.
    std::string ToXml() const;

    // The creator written into every new file (the application's name).
    static void SetDefaultCreator(const std::string& rxCreator);
    static std::string GetDefaultCreator();

    virtual void SetFileInformationDescription(const std::string& rxDescription);
    const std::string& GetFileInformationDescription() const { return amDescription; }
    const std::string& GetCreator() const { return amCreator; }

    // Keeps the ColorSpecification and answers its new identifier. Every call
    // makes an entry of its own; axFlag is accepted for the callers' sake.
    virtual std::string AddColorSpecification(const boost::shared_ptr<CxF3ColorSpecification>& rxSpecification,
                                              bool axFlag);
    // Empty when the document has no ColorSpecification of that identifier.
    virtual boost::shared_ptr<CxF3ColorSpecification> GetColorSpecification(const std::string& rxId) const;
    int GetNrOfColorSpecifications() const { return int(amSpecificationOrder.size()); }
    // In the order added.
    const std::vector<std::string>& GetColorSpecificationIds() const { return amSpecificationOrder; }

    virtual void AddObject(const boost::shared_ptr<CxF3Object>& rxObject);
    // A copy of the list, in the order added.
    virtual std::vector<boost::shared_ptr<CxF3Object>> GetObjects() const;
    int GetNrOfObjects() const { return int(amObjects.size()); }
    // The first object of that identifier; empty when there is none.
    boost::shared_ptr<CxF3Object> FindObject(const std::string& rxId) const;

    virtual void AddPalette(const std::string& rxName, std::vector<boost::shared_ptr<CxF3Object>> axObjects);
    // In the order added.
    virtual std::vector<Palette> GetPalettes() const;

    virtual void AddTWJob(const boost::shared_ptr<CxF3Job>& rxJob);
    virtual std::vector<boost::shared_ptr<CxF3Job>> GetJobs() const;

protected:
    CxF3();

private:
    friend class CxF3Reader;

    // A ColorSpecification and its place in the order added.
    struct SpecificationEntry
    {
        boost::shared_ptr<CxF3ColorSpecification> amSpecification;
        std::size_t amOrder;
    };

    // False, keeping the first, when rxId is taken.
    bool AddColorSpecification(const std::string& rxId, const boost::shared_ptr<CxF3ColorSpecification>& rxSpecification);
    const SpecificationEntry* FindSpecification(const std::string& rxId) const;

    std::string amCreator;
    std::string amDescription;
    // The ColorSpecifications and their identifiers in the order added.
    std::vector<SpecificationEntry> amSpecifications;
    std::vector<std::string> amSpecificationOrder;
    CxfIdIndex amSpecificationIndex;
    // Where the last look-up found its ColorSpecification.
    mutable std::size_t amLastFound = 0;
    std::vector<boost::shared_ptr<CxF3Object>> amObjects;
    // The places in amObjects of the first amIndexed objects by identifier.
    // The identifiers of those objects, and their index.
    mutable std::vector<std::string> amObjectIds;
    mutable CxfIdIndex amObjectIndex;
    mutable std::size_t amIndexed = 0;
    std::vector<Palette> amPalettes;
    std::vector<boost::shared_ptr<CxF3Job>> amJobs;
};
