/*
 * Holds the contents of one exchange document in memory and answers look-ups by identifier.
 * Specifications and objects lie in vectors in the order added, and the indexes beside them are
 * given positions in those vectors, so an identifier list and its vector must stay equally long.
 * Specifications are indexed as they are added; objects are indexed inside FindObject, which takes
 * up just those added since its last call. The default creator is shared by the documents of the
 * process: a mutex guards it, and each new document copies it once, when constructed.
 */
#include "platform/cxf/CxF3.h"

#include <mutex>
#include <stdexcept>

namespace
{
struct DefaultCreator
{
    std::mutex amLock;
    std::string amText;
};

DefaultCreator& Creator()
{
    // Constructed on the first call, which the language makes thread-safe, so the creator can be
    // set or read even while other static objects are still being initialised.
    static DefaultCreator agCreator;
    return agCreator;
}
} // namespace

const char* const CxF3::CoreNamespace = "http://colorexchangeformat.com/CxF3-core";
const char* const CxF3::OwnNamespace = "urn:x-tintward:cxf3";

boost::shared_ptr<CxF3> CxF3::CreateCxF()
{
    return boost::shared_ptr<CxF3>(new CxF3());
}

CxF3::CxF3() : amCreator(GetDefaultCreator())
{
}

CxF3::~CxF3() = default;

void CxF3::SetDefaultCreator(const std::string& rxCreator)
{
    std::lock_guard<std::mutex> alLock(Creator().amLock);
    Creator().amText = rxCreator;
}

std::string CxF3::GetDefaultCreator()
{
    std::lock_guard<std::mutex> alLock(Creator().amLock);
    return Creator().amText;
}

void CxF3::SetFileInformationDescription(const std::string& rxDescription)
{
    amDescription = rxDescription;
}

std::string CxF3::AddColorSpecification(const boost::shared_ptr<CxF3ColorSpecification>& rxSpecification, bool)
{
    if (!rxSpecification)
        throw std::invalid_argument("CxF3: no ColorSpecification to add");
    // The number is the count plus one. In a document whose two entries are "X" and "CS3" the next
    // number gives "CS3", which is taken, so the new entry becomes "CS3_".
    std::string alId = "CS" + std::to_string(amSpecificationOrder.size() + 1);
    while (FindSpecification(alId))
        alId += "_";
    AddColorSpecification(alId, rxSpecification);
    return alId;
}

bool CxF3::AddColorSpecification(const std::string& rxId,
                                 const boost::shared_ptr<CxF3ColorSpecification>& rxSpecification)
{
    if (FindSpecification(rxId))
        return false;
    // Taken before the push, so amOrder equals the entry's place in both vectors; CxF3Reader
    // relies on that to find the wavelength range of a specification.
    const std::size_t alOrder = amSpecificationOrder.size();
    amSpecificationOrder.push_back(rxId);
    amSpecifications.push_back(SpecificationEntry{rxSpecification, alOrder});
    amSpecificationIndex.Insert(alOrder, rxId);
    return true;
}

// The pointer returned leads into amSpecifications and ends its life when the next specification
// is added.
const CxF3::SpecificationEntry* CxF3::FindSpecification(const std::string& rxId) const
{
    // Look-ups mostly follow the order added: the one after the last found
    // is tried first. Identifiers are unique, so a match is the one.
    const std::size_t alNext = amLastFound + 1;
    if (alNext < amSpecificationOrder.size() && amSpecificationOrder[alNext] == rxId)
    {
        // The place is only a hint: size and identifier are compared before it is used, so an
        // outdated one costs a search but gives no wrong entry.
        amLastFound = alNext;
        return &amSpecifications[alNext];
    }
    const std::size_t alFound =
        amSpecificationIndex.Find(rxId, [this](std::size_t i) -> const std::string& { return amSpecificationOrder[i]; });
    if (alFound == CxfIdIndex::npos)
        return nullptr;
    amLastFound = alFound;
    return &amSpecifications[alFound];
}

boost::shared_ptr<CxF3ColorSpecification> CxF3::GetColorSpecification(const std::string& rxId) const
{
    const SpecificationEntry* plEntry = FindSpecification(rxId);
    return plEntry ? plEntry->amSpecification : boost::shared_ptr<CxF3ColorSpecification>();
}

void CxF3::AddObject(const boost::shared_ptr<CxF3Object>& rxObject)
{
    // Indexing and writing dereference the objects without a test, so an empty pointer is refused
    // here.
    if (!rxObject)
        throw std::invalid_argument("CxF3: no object to add");
    amObjects.push_back(rxObject);
}

std::vector<boost::shared_ptr<CxF3Object>> CxF3::GetObjects() const
{
    return amObjects;
}

boost::shared_ptr<CxF3Object> CxF3::FindObject(const std::string& rxId) const
{
    const auto IdAt = [this](std::size_t i) -> const std::string& { return amObjectIds[i]; };
    if (amIndexed < amObjects.size())
    {
        amObjectIndex.Reserve(amObjects.size());
        amObjectIds.reserve(amObjects.size());
        for (; amIndexed < amObjects.size(); ++amIndexed)
        {
            std::string alId = amObjects[amIndexed]->GetId();
            if (amObjectIndex.Find(alId, IdAt) == CxfIdIndex::npos)
                amObjectIndex.Insert(amObjectIds.size(), alId);
            // A repeated identifier is not indexed but still stored, which keeps place i here
            // equal to place i in amObjects.
            amObjectIds.push_back(std::move(alId));
        }
    }
    const std::size_t alFound = amObjectIndex.Find(rxId, IdAt);
    return alFound == CxfIdIndex::npos ? boost::shared_ptr<CxF3Object>() : amObjects[alFound];
}

void CxF3::AddPalette(const std::string& rxName, std::vector<boost::shared_ptr<CxF3Object>> axObjects)
{
    amPalettes.emplace_back(rxName, std::list<boost::shared_ptr<CxF3Object>>(axObjects.begin(), axObjects.end()));
}

std::vector<CxF3::Palette> CxF3::GetPalettes() const
{
    return amPalettes;
}

void CxF3::AddTWJob(const boost::shared_ptr<CxF3Job>& rxJob)
{
    if (!rxJob)
        throw std::invalid_argument("CxF3: no job record to add");
    amJobs.push_back(rxJob);
}

std::vector<boost::shared_ptr<CxF3Job>> CxF3::GetJobs() const
{
    return amJobs;
}

std::string CxF3::GetTargetsGroupName() { return "Targets"; }

std::string CxF3::GetReferencesGroupName() { return "References"; }
