// The job's text record: the identity's and the body's.
#include "domain/Auftrag.h"
#include "domain/AuftragId.h"

bool AuftragId::read(ASCIIFile& rxFile)
{
    return objectId::read(rxFile);
}

bool AuftragId::write(ASCIIFile& rxFile)
{
    return objectId::write(rxFile);
}

bool Auftrag::read(ASCIIFile& rxFile)
{
    return objectId::read(rxFile);
}

bool Auftrag::write(ASCIIFile& rxFile)
{
    return objectId::write(rxFile);
}
