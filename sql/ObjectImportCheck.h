#pragma once
// The name-clash check that the storage side asks for by class: customers
// (101), standards (106) and jobs (108); any other class has none, and its
// objects are never to be stored as they stand.

#include "platform/objdb/ClassIDTYPE.h"
#include "platform/storage/ObjectImportCheckInterface.h"

#include <boost/shared_ptr.hpp>

class Kunde;
class ObjectImportCheckImpl;
class objectId;

// Plain: the checks as the editors use them. Import: a customer whose name
// only customers the user may not read hold is stored under a free name.
// Restore: as Import, and a job clashes only under its own customer.
enum class ImportCheckUse
{
    Plain,
    Import,
    Restore
};

class ObjectImportCheck : public ObjectImportCheckInterface
{
public:
    explicit ObjectImportCheck(ClassIDTYPE axClassID, ImportCheckUse axUse = ImportCheckUse::Plain);
    // The plain check of one stored customer's standards (106) or jobs
    // (108), to be made in the write transaction they are stored in: the
    // standards' check reads only the names of that customer's standards.
    ObjectImportCheck(ClassIDTYPE axClassID, const Kunde& rxCustomer);
    virtual ~ObjectImportCheck();

    bool CheckObject(objectId& rxObject) override;
    void PostCheck(unsigned long axFirst, unsigned long axSecond) override;

private:
    boost::shared_ptr<ObjectImportCheckImpl> pmImpl;
    ImportCheckUse amUse;
};

// Registers the three checks with ObjectImportCheckFactory; may be called
// again.
void RegisterImportChecks();
