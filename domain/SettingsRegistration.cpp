/*
 * Registers three classes with the object factory, the mapper factory and the database update
 * steps, so that their objects can be created and stored by class identifier.
 */
#include "domain/SettingsRegistration.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectFactory.h"
#include "platform/objdb/SQLFactory.h"
#include "sql/EinstellungSQL.h"
#include "sql/FilterDataSQL.h"
#include "sql/OpenWindowSQL.h"

namespace
{
// A number already registered keeps its function, so a second call of RegisterSettingsClasses adds
// no step twice.
void RegisterStep(unsigned long axNumber, unsigned long (*pxStep)())
{
    if (!DBServer::IsUpdateStepRegistered(axNumber))
        DBServer::RegisterDatabaseUpdateStep(axNumber, pxStep);
}
} // namespace

void RegisterSettingsClasses()
{
    ObjectFactory::Register(ClassIDs::Einstellung, &CreateEinstellung);
    ObjectFactory::Register(ClassIDs::FilterData, &CreateFilterData);
    ObjectFactory::Register(ClassIDs::OpenWindow, &CreateOpenWindow);

    // Function statics are built on the first call only and live until the process ends.
    static SQLFactoryRegistrar agEinstellung(ClassIDs::Einstellung, &CreateMapper<EinstellungSQL>, "JobSettings");
    static SQLFactoryRegistrar agFilterData(ClassIDs::FilterData, &CreateMapper<FilterDataSQL>, "FilterData");
    static SQLFactoryRegistrar agOpenWindow(ClassIDs::OpenWindow, &CreateMapper<OpenWindowSQL>, "OpenWindow");

    RegisterStep(eStepFilterData, &CreateFilterDataTable);
    RegisterStep(eStepJobSettings, &CreateJobSettingsTable);
    RegisterStep(eStepOpenWindow, &CreateOpenWindowTable);
}
