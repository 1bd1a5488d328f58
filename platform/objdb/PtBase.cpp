/*
 * Loads stored objects through the mapper SQLFactory makes for their class, and holds the flag
 * that the object database is ready. The two loading methods turn a std::exception into a log line
 * and an empty or PT_ERROR result, so callers learn of it from the result. CreateDBSQL has to come
 * after the connection, the update steps and the mappers are set up.
 */
#include "platform/objdb/PtBase.h"

#include "platform/base/LogFile.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/SQLFactory.h"
#include "platform/objdb/objectId.h"

#include <exception>
#include <stdexcept>

namespace
{
void LogFailure(const std::string& rxWhat, const std::exception& rxError)
{
    LogFile::Instance().Write(rxWhat + " failed: " + rxError.what(), "Database");
}
} // namespace

boost::shared_ptr<objectId> PtBase::Load(const std::string& rxURL, ClassIDTYPE axClassID)
{
    try
    {
        return SQLFactory::Instance().CreateSQL(axClassID, static_cast<objectId*>(nullptr))->CreateObject(rxURL);
    }
    catch (const std::exception& rlError)
    {
        LogFailure("Load of " + rxURL, rlError);
        return {};
    }
}

int PtBase::GetAllCurrentObjects(std::vector<boost::shared_ptr<objectId>>& rxObjects, ClassIDTYPE axClassID,
                                 bool axFacadeOnly)
{
    try
    {
        return SQLFactory::Instance().CreateSQL(axClassID, static_cast<objectId*>(nullptr))->LoadAll(rxObjects, axFacadeOnly);
    }
    catch (const std::exception& rlError)
    {
        LogFailure("Loading class " + std::to_string(axClassID), rlError);
        return PT_ERROR;
    }
}

PtBase& DB::Instance()
{
    static PtBase agInstance;
    return agInstance;
}

namespace
{
// Stays set once CreateDBSQL succeeded; IsCreated also asks for the open connection, so it turns
// false when that closes.
bool agSQLCreated = false;
}

void DB::CreateDBSQL()
{
    if (!DBServer::IsOpen())
        throw std::runtime_error("No database connection");
    if (!DBServer::IsUpdateStepRegistered(eStepQNRAConversion))
        throw std::runtime_error("The database update steps were not registered before the connection.");
    // The object database registers one mapper of its own, the object information.
    if (SQLFactory::Instance().GetRegisteredCount() < 2)
        throw std::runtime_error("The database classes were not registered before the connection.");
    // Reached only when every check passed; a throw above leaves the flag as it was.
    agSQLCreated = true;
}

bool DB::IsCreated()
{
    return agSQLCreated && DBServer::IsOpen();
}
