/*
 * Writes and reads customers and standards as exchange nodes and resolves a standard's customer
 * from its name. StandardStorage looks in its own cache first, then calls FindCustomerByName,
 * which asks the living FileCustomerNames before it queries the database. The living
 * FileCustomerNames is reached through one file-wide pointer, so its entries affect every lookup
 * made during its lifetime.
 */
#include "exchange/CustomerStorages.h"

#include "domain/CustomerQuery.h"
#include "domain/StoredValues.h"
#include "platform/storage/ObjectStorages.h"
#include "platform/storage/StorageException.h"
#include "platform/util/CurrentWaitVisualizer.h"

#include <boost/pointer_cast.hpp>

namespace
{
FileCustomerNames* pgFileNames = nullptr;
} // namespace

// Instances nest like a stack: each remembers the one before it and the destructor puts that one
// back. They must therefore be destroyed in the reverse order of their creation, or the pointer
// would end on a dead object.
FileCustomerNames::FileCustomerNames() : pmBefore(pgFileNames)
{
    pgFileNames = this;
}

FileCustomerNames::~FileCustomerNames()
{
    pgFileNames = pmBefore;
}

void FileCustomerNames::Add(const std::string& rxFileName, const boost::shared_ptr<Kunde>& rxCustomer)
{
    amCustomers[rxFileName] = rxCustomer;
}

// Only the innermost instance is searched; names held by an outer one are not seen until it is
// current again.
boost::shared_ptr<Kunde> FileCustomerNames::Find(const std::string& rxFileName)
{
    if (!pgFileNames)
        return {};
    const auto alFound = pgFileNames->amCustomers.find(rxFileName);
    return alFound == pgFileNames->amCustomers.end() ? boost::shared_ptr<Kunde>() : alFound->second;
}

boost::shared_ptr<Kunde> FindCustomerByName(const std::string& rxName, const std::string& rxReadOwner)
{
    if (boost::shared_ptr<Kunde> alGiven = FileCustomerNames::Find(rxName))
        return alGiven;
    CustomerQuery alQuery;
    alQuery.SetExactNameCondition(rxName);
    if (!rxReadOwner.empty())
        alQuery.SetReadOwnerCondition(rxReadOwner);
    std::vector<boost::shared_ptr<objectId>> alFound;
    {
        // The pause covers the query alone and ends with this block, before the results are
        // examined.
        WaitVisualizerPause alPause;
        alFound = alQuery.Execute(true);
    }
    // The designation is compared again with the name asked for, so a looser match from the query
    // is passed over. Objects that are not a Kunde are skipped as well.
    for (const boost::shared_ptr<objectId>& rlObject : alFound)
        if (boost::shared_ptr<Kunde> alCustomer = boost::dynamic_pointer_cast<Kunde>(rlObject))
            if (alCustomer->GetBezeichnung().ToStdString() == rxName)
                return alCustomer;
    return {};
}

void RequireName(const objectId& rxObject, const std::string& rxWhere, const char* pxWhat)
{
    if (StoredValues::IsUnnamed(rxObject))
        throw StorageException(StorageException::BAD_VALUE, rxWhere + ": " + pxWhat + " without a name");
}

void KundeStorage::WriteChildren()
{
    CreateStorage(ObjectInfoStorage::ClassID, pmObject)->Store();
    SetBool("IsCustomer", pmObject->IsCustomer());
    SetString("DirectoryName", pmObject->GetDirectoryName());
    SetString("Address", pmObject->GetAddress());
}

void KundeStorage::ReadChildren()
{
    LoadRequired(CreateStorage(ObjectInfoStorage::ClassID, pmObject));
    RequireName(*pmObject, Where("Object/Designation"), "a customer");
    GetBool("IsCustomer", pmObject->amIsCustomer);
    // The current directory name is the starting value, and the setter runs only when the node
    // yields a value, so a file without it leaves the object's own.
    String alDirectory = pmObject->GetDirectoryName();
    if (GetString("DirectoryName", alDirectory))
        pmObject->SetDirectoryName(alDirectory);
    std::string alAddress;
    // "Address" wins when both nodes exist; "Comment" is read only in its absence. With neither,
    // the address stays as it was.
    if (IsNodeAvailable("Address"))
        GetString("Address", alAddress), pmObject->SetAddress(alAddress);
    else if (IsNodeAvailable("Comment"))
        GetString("Comment", alAddress), pmObject->SetAddress(alAddress);
}

void StandardStorage::WriteChildren()
{
    boost::shared_ptr<Kunde> alCustomer = pmObject->GetKundeLink().Get();
    // The test comes before the first write of this method, so a standard without a customer
    // throws before any of its children are written.
    if (!alCustomer)
        throw StorageException(StorageException::BAD_VALUE,
                               GetDocument().GetCurrentPath() + "Customer: the standard has no customer");
    SetString("Customer", alCustomer->GetBezeichnung());
    CreateStorage(SampleMitToleranz::ClassID, pmObject)->Store();
}

void StandardStorage::ReadChildren()
{
    // A missing node or a name that finds no customer is no error here: the link is left as it is
    // and reading goes on. Only customers that were found enter the cache.
    if (IsNodeAvailable("Customer"))
    {
        std::string alName;
        GetString("Customer", alName);
        auto plCached = amCustomerCache.find(alName);
        if (plCached != amCustomerCache.end())
            pmObject->GetKundeLink().Set(plCached->second);
        else if (boost::shared_ptr<Kunde> alCustomer = FindCustomerByName(alName))
        {
            pmObject->GetKundeLink().Set(alCustomer);
            amCustomerCache[alName] = alCustomer;
        }
    }
    RequireElement("SampleMitToleranz");
    LoadRequired(CreateStorage(SampleMitToleranz::ClassID, pmObject));
    // The name can be checked only now, since the designation is part of the SampleMitToleranz
    // data loaded just before.
    RequireName(*pmObject, Where("SampleMitToleranz/Measurement/Object/Designation"), "a standard");
}
