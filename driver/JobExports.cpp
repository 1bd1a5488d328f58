/*
 * Exports the driver's reference and job calls as plain functions. Clearing and transmitting run
 * on the session that Locked hands in, while the queries about references and tolerances answer
 * with fixed empty or zero values and use no session data.
 */
#include "driver/ExportGuards.h"
#include "driver/KivexExports.h"

using Kivex::CInstrument;
using Kivex::TheInstrument;
using namespace KivexGuards;

int GetMaxReferences() { return Kivex::MAX_REFERENCES; }

int ClearReferences()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.ClearReferences(); });
}

int GetStoredReferences()
{
    return Locked(0, [](CInstrument&) { return 0; });
}

int SetCurrentReference(int)
{
    return Locked(0, [](CInstrument&) { return 1; });
}

const char* GetRefName() { return ""; }
int GetRefID() { return 0; }
float GetRefValue(int, int) { return 0.0f; }
int GetRefToleranceCount() { return 0; }
int SetCurrentTolerance(int) { return 0; }
const char* GetTolType() { return ""; }
const char* GetTolAngle() { return ""; }
const char* GetTolPrimaryIllumObs() { return ""; }
const char* GetTolSecondaryIllumObs() { return ""; }
float GetTolValue(int) { return 0.0f; }
int GetMaxJobs() { return Kivex::MAX_JOBS; }

int ClearJobs()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.ClearJobs(); });
}

// Takes the session from TheInstrument() inside Guarded, whereas ClearJobs and TransmitJobs get
// theirs from Locked.
int AddJob(const char* pxPath)
{
    return Guarded(0, [&] { return TheInstrument().AddJob(Text(pxPath)); });
}

int TransmitJobs()
{
    return Locked(0, [](CInstrument& rxSession) { return rxSession.TransmitJobs(); });
}
