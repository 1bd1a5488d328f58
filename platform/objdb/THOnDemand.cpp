/*
 * Ties a database object to its address: Hold fills both from an object, Loaded fetches the object
 * by address through DB when none is held.
 */
#include "platform/objdb/THOnDemand.h"

#include "platform/objdb/PtBase.h"
#include "platform/objdb/objectId.h"

THOnDemand::~THOnDemand() = default;

void THOnDemand::Hold(const boost::shared_ptr<objectId>& rxObject)
{
    amObject = rxObject;
    // An empty pointer clears the address too, so Loaded then answers without asking DB.
    amFileName = rxObject ? String(rxObject->GetURL()) : String();
}

const boost::shared_ptr<objectId>& THOnDemand::Loaded(ClassIDTYPE axClassID)
{
    if (!amObject && !amFileName.IsEmpty())
        amObject = DB::Instance().Load(amFileName.ToStdString(), axClassID);
    return amObject;
}
