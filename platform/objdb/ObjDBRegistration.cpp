/*
 * Registers a mapper and two schema steps. The steps do not run here but when DBServer opens a
 * database, so the registration belongs before the opening.
 */
#include "platform/objdb/ObjDBRegistration.h"

#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/ObjectInfoSQL.h"
#include "platform/objdb/SQLFactory.h"

#include <iomanip>
#include <random>
#include <sstream>

namespace
{
// A new database's identification: 16 random hexadecimal digits.
unsigned long CreateDatabaseId()
{
    std::random_device alDevice;
    std::ostringstream alId;
    alId << std::hex << std::setfill('0');
    // Each round adds the low 16 bits of a random number, padded to four digits (0x2A gives 002a),
    // so the text has 16 digits whatever the numbers are.
    for (int i = 0; i < 4; ++i)
        alId << std::setw(4) << (alDevice() & 0xFFFF);
    DBServer::ExecuteSQLNoResult("CREATE TABLE DatabaseId (Id TEXT NOT NULL)", false);
    DBServer::ExecuteSQLNoResult("INSERT INTO DatabaseId (Id) VALUES (?)", false, {alId.str()});
    return 0;
}
} // namespace

void RegisterObjDBClasses()
{
    static SQLFactoryRegistrar agObjectInfo(ClassIDs::ObjectInfo, &CreateMapper<ObjectInfoSQL>, "ObjectInfo");
    if (!DBServer::IsUpdateStepRegistered(eStepObjectInfo))
        DBServer::RegisterDatabaseUpdateStep(eStepObjectInfo, &CreateObjectInfoTable);
    if (!DBServer::IsUpdateStepRegistered(eStepDatabaseId))
        DBServer::RegisterDatabaseUpdateStep(eStepDatabaseId, &CreateDatabaseId);
}
