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

// The first customer of that name the read owner may read (without one, the
// logged-in user); empty for none. The name is bound as a value; the
// progress display is off meanwhile.
boost::shared_ptr<Kunde> FindCustomerByName(const std::string& rxName, const std::string& rxReadOwner = {});

// Customers, standards and jobs are known by their names: a name of blanks
// alone is refused with the place (rxWhere) and what was read (pxWhat).
void RequireName(const objectId& rxObject, const std::string& rxWhere, const char* pxWhat);
