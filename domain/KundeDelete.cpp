// Deleting a customer with its jobs and standards.
#include "domain/Kunde.h"

bool Kunde::DoDelete()
{
    return objectId::DoDelete();
}
