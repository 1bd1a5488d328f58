/*
 * Picks one of three name-clash checks by class id and forwards to it. A class without a check
 * leaves the pointer null: CheckObject then answers false and PostCheck does nothing. The use
 * given at construction ties a restored job to its own customer, and sends customers through
 * CheckOrPassHidden unless it is Plain.
 */
#include "sql/ObjectImportCheck.h"

#include "sql/ObjectImportCheckCustomer.h"
#include "sql/ObjectImportCheckJob.h"
#include "sql/ObjectImportCheckStandard.h"

#include "platform/storage/ObjectImportCheckFactory.h"

ObjectImportCheck::ObjectImportCheck(ClassIDTYPE axClassID, ImportCheckUse axUse) : amUse(axUse)
{
    switch (axClassID)
    {
    case ClassIDs::Kunde: pmImpl.reset(new ObjectImportCheckCustomer); break;
    case ClassIDs::Standard: pmImpl.reset(new ObjectImportCheckStandard); break;
    case ClassIDs::AuftragId: pmImpl.reset(new ObjectImportCheckJob(axUse == ImportCheckUse::Restore)); break;
    default: break;
    }
}

ObjectImportCheck::ObjectImportCheck(ClassIDTYPE axClassID, const Kunde& rxCustomer) : amUse(ImportCheckUse::Plain)
{
    if (axClassID == ClassIDs::Standard)
        pmImpl.reset(new ObjectImportCheckStandard(rxCustomer));
    else if (axClassID == ClassIDs::AuftragId)
        pmImpl.reset(new ObjectImportCheckJob);
}

ObjectImportCheck::~ObjectImportCheck() = default;

bool ObjectImportCheck::CheckObject(objectId& rxObject)
{
    // The cast gives null for an empty pmImpl and for the other two checks, so both cases go on to
    // the last line.
    if (auto* plCustomers = dynamic_cast<ObjectImportCheckCustomer*>(pmImpl.get());
        plCustomers && amUse != ImportCheckUse::Plain)
        return plCustomers->CheckOrPassHidden(rxObject);
    return pmImpl ? pmImpl->CheckObject(rxObject) : false;
}

void ObjectImportCheck::PostCheck(unsigned long axFirst, unsigned long axSecond)
{
    if (pmImpl)
        pmImpl->PostCheck(axFirst, axSecond);
}

void RegisterImportChecks()
{
    // The lambda names no use, so a check made by the factory is a Plain one.
    for (ClassIDTYPE alClass : {ClassIDs::Kunde, ClassIDs::Standard, ClassIDs::AuftragId})
        ObjectImportCheckFactory::Register(alClass, [](ClassIDTYPE axClassID) {
            return boost::shared_ptr<ObjectImportCheckInterface>(new ObjectImportCheck(axClassID));
        });
}
