#pragma once
// The numbers of every database update step, in one list. A new step takes
// the next free number here and is registered with
// DBServer::RegisterDatabaseUpdateStep by the code that owns its tables.

enum DBUpdateStepNumber : unsigned long
{
    eStepObjectInfo = 1,
    eStepMeasurement = 2,
    eStepTolerance = 3,
    eStepSampleWithTolerance = 4,
};
