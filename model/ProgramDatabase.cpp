/*
 * Registers what the database needs, then opens it and runs the SQL setup.
 */
#include "model/ProgramDatabase.h"

#include "domain/ClassRegistration.h"
#include "platform/objdb/DBServer.h"
#include "platform/objdb/DBUpdateSteps.h"
#include "platform/objdb/PtBase.h"
#include "platform/objui/Database.h"
#include "platform/users/DBUserStore.h"

bool ConnectProgramDatabase(const boost::shared_ptr<THVUIProvider>& rxProvider, const std::string& rxDataFolder)
{
    RegisterDatabaseClasses();
    DBUserStore::RegisterUpdateStep();
    // The test keeps a second call from registering the step again; the step itself does no work
    // and returns 0.
    if (!DBServer::IsUpdateStepRegistered(eStepQNRAConversion))
        DBServer::RegisterDatabaseUpdateStep(eStepQNRAConversion, [] { return 0ul; });
    if (!Database::Connect(rxProvider, rxDataFolder))
        return false;
    // Reached only with an open connection.
    DB::CreateDBSQL();
    return true;
}
