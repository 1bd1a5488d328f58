/*
 * Wraps an edit in a transaction on the object, with a copy filled by CopyThisTo as its before
 * image.
 */
#include "domain/StoredEdit.h"

#include "domain/RefusedWrite.h"
#include "platform/objdb/ObjectFactory.h"

StoredEdit::StoredEdit(objectId& rxObject) : rmObject(rxObject)
{
    // A class the factory cannot create gets no transaction: Store still works, but nothing is put
    // back.
    if (const boost::shared_ptr<objectId> plBefore = ObjectFactory::Create(rxObject.GetClassID()))
    {
        rxObject.CopyThisTo(*plBefore);
        rxObject.BeginTransaction(plBefore);
        amOpen = true;
    }
}

StoredEdit::~StoredEdit()
{
    if (amOpen)
        rmObject.AbortTransaction();
}

bool StoredEdit::Store(Window* pxParent, PtDepthMode axDepth)
{
    const PtErrorCode alResult = rmObject.Store(axDepth);
    if (alResult == PT_OK)
    {
        if (amOpen)
            rmObject.CommitTransaction();
        amOpen = false;
        return true;
    }
    if (amOpen)
        rmObject.AbortTransaction();
    // Keeps the destructor from aborting a second time.
    amOpen = false;
    RefusedWrite::TellFailed(pxParent, rmObject.GetBezeichnung(), alResult, false);
    return false;
}
