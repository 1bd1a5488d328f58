/*
 * Registers the object database's classes and then the domain's in one fixed sequence, behind a
 * flag that lets it run once.
 */
#include "domain/ClassRegistration.h"

#include "domain/SampleRegistration.h"
#include "domain/SettingsRegistration.h"
#include "platform/objdb/ObjDBRegistration.h"
#include "sql/AuftragIDSQL.h"
#include "sql/AuftragSQL.h"
#include "sql/KundeSQL.h"
#include "sql/StandardSQL.h"
#include "sql/SerieSQL.h"

void RegisterDatabaseClasses()
{
    static bool agDone = false;
    if (agDone)
        return;
    // Set before the first registration, so a call made from within one returns at once.
    agDone = true;
    // The object database's own classes come first.
    RegisterObjDBClasses();
    RegisterSettingsClasses();
    RegisterSampleClasses();
    RegisterSerieSQL();
    RegisterAuftragSQL();
    RegisterKundeSQL();
    RegisterStandardSQL();
    RegisterAuftragIDSQL();
}
