#pragma once
// The numbers of every database update step, in one list. A new step takes
// the next free number here and is registered with
// DBServer::RegisterDatabaseUpdateStep by the code that owns its tables.

enum DBUpdateStepNumber : unsigned long
{
    eStepObjectInfo = 1,
    eStepFilterData = 2,
    eStepJobSettings = 3,
    eStepOpenWindow = 4,
    eStepAccessUsers = 5,
    eStepMeasurement = 6,
    eStepTolerance = 7,
    eStepSampleWithTolerance = 8,
    eStepSerie = 9,
    eStepJob = 10,
    eStepCustomer = 11,
    eStepStandard = 12,
    eStepDatabaseId = 13,
    // The lookups from a series to the jobs that hold it.
    eStepJobHolderIndexes = 14,
    // The conversion of older colour data; nothing to convert in our databases.
    eStepQNRAConversion = 2010071601,
};
