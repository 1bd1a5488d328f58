/*
 * Registers the object database classes first, then the measurement mapper and its table's update
 * step.
 */
#include "platform/instrument/InstrumentRegistration.h"

#include "platform/instrument/TPtMesswertSQL.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjDBRegistration.h"
#include "platform/objdb/SQLFactory.h"

void RegisterInstrumentClasses()
{
    RegisterObjDBClasses();
    // A local static is constructed on the first call only, so later calls register no second
    // mapper.
    static SQLFactoryRegistrar agMesswert(ClassIDs::Messwert, &CreateMapper<TPtMesswertSQL>, "Measurement");
    if (!DBServer::IsUpdateStepRegistered(eStepMeasurement))
        DBServer::RegisterDatabaseUpdateStep(eStepMeasurement, &CreateMeasurementTable);
}
