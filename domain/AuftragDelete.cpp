// Deleting a job with its body.
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"

bool AuftragId::DoDelete()
{
    return objectId::DoDelete();
}

PtErrorCode Auftrag::DeleteAll()
{
    return Delete(PT_DEPTH_ALL);
}
