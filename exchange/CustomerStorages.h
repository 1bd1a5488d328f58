#pragma once
// The storages of a customer ("Customer", 101) and of a colour standard
// ("Standard", 106). A standard's customer is written by its designation
// and found again by name when read, each name queried once per storage.

#include "domain/Kunde.h"
#include "domain/Standard.h"
#include "platform/storage/StorageTemplate.h"

#include <map>

class KundeStorage : public StorageTemplate<KundeStorage, Kunde>
{
public:
    KundeStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Customer", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;
};

class StandardStorage : public StorageTemplate<StandardStorage, Standard>
{
public:
    StandardStorage(XML& rxDocument, objectId* pxObject, const StorageSwitches& rxSwitches)
        : StorageTemplate(rxDocument, "Standard", pxObject, rxSwitches)
    {
    }

protected:
    void WriteChildren() override;
    void ReadChildren() override;

private:
    std::map<std::string, boost::shared_ptr<Kunde>> amCustomerCache;
};

// While one lives, a customer name of the file that it holds stands for the
// customer it gives: one a restore stored under a free name, or one it left
// out (not stored), whose data are then left out with it.
class FileCustomerNames
{
public:
    FileCustomerNames();
    ~FileCustomerNames();
    FileCustomerNames(const FileCustomerNames&) = delete;
    FileCustomerNames& operator=(const FileCustomerNames&) = delete;

    void Add(const std::string& rxFileName, const boost::shared_ptr<Kunde>& rxCustomer);
    // The customer the living one gives for the name; empty for none.
    static boost::shared_ptr<Kunde> Find(const std::string& rxFileName);

private:
    std::map<std::string, boost::shared_ptr<Kunde>> amCustomers;
    FileCustomerNames* pmBefore;
};

// A customer that FileCustomerNames gives for the name, else the first customer of that name the read owner may read (without one, the
// logged-in user); empty for none. The name is bound as a value; the
// progress display is off meanwhile.
boost::shared_ptr<Kunde> FindCustomerByName(const std::string& rxName, const std::string& rxReadOwner = {});

// Customers, standards and jobs are known by their names: a name of blanks
// alone is refused with the place (rxWhere) and what was read (pxWhat).
void RequireName(const objectId& rxObject, const std::string& rxWhere, const char* pxWhat);
