/*
 * Registers the instrument classes first, then the mappers for samples, tolerances and samples
 * with tolerance, at most once per process.
 */
#include "domain/SampleRegistration.h"

#include "platform/instrument/InstrumentRegistration.h"
#include "sql/SampleMitToleranzSQL.h"
#include "sql/SampleSQL.h"
#include "sql/ToleranzSQL.h"

void RegisterSampleClasses()
{
    static bool agDone = false;
    if (agDone)
        return;
    agDone = true;
    RegisterInstrumentClasses();
    RegisterSampleSQL();
    RegisterToleranzSQL();
    RegisterSampleMitToleranzSQL();
}
