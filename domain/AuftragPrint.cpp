// Printing a job and the details of its series.
#include "domain/AuftragId.h"
#include "domain/Serie.h"

void AuftragId::Print(MyPrinter& rxPrinter, long axOptions)
{
    objectId::Print(rxPrinter, axOptions);
}

void Serie::PrintDetails(MyPrinter&, const MeasuringCondition&)
{
}
