#include "platform/objdb/ObjDBRegistration.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectInfoSQL.h"
#include "platform/objdb/SQLFactory.h"

void RegisterObjDBClasses()
{
    static SQLFactoryRegistrar agObjectInfo(ClassIDs::ObjectInfo, &CreateMapper<ObjectInfoSQL>, "ObjectInfo");
    if (!DBServer::IsUpdateStepRegistered(eStepObjectInfo))
        DBServer::RegisterDatabaseUpdateStep(eStepObjectInfo, &CreateObjectInfoTable);
}
