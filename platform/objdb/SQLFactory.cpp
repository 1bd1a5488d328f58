/*
 * Keeps one process-wide map from class identifier to the functions that make a mapper, and makes
 * mappers through it. A SQLFactoryRegistrar enters its class when constructed and takes it out
 * when destroyed. The CreateSQL overloads without an identifier ask the object for its class and
 * go on to those with one, which look up the entry with Find and call its creator.
 */
#include "platform/objdb/SQLFactory.h"

#include "platform/objdb/DBServerException.h"
#include "platform/objdb/SQL.h"
#include "platform/objdb/objectId.h"

SQLFactory& SQLFactory::Instance()
{
    // Built on the first call, so registrars that are static objects may run in any order. A
    // static registrar calls this in its constructor, so the factory is destroyed after it and
    // Unregister still finds the map.
    static SQLFactory agInstance;
    return agInstance;
}

void SQLFactory::Register(ClassIDTYPE axClassID, const CreatorFromObject& rxFromObject,
                          const CreatorFromShared& rxFromShared, const std::string& rxTable)
{
    amEntries[axClassID] = Entry{rxFromObject, rxFromShared, rxTable};
}

void SQLFactory::Unregister(ClassIDTYPE axClassID)
{
    amEntries.erase(axClassID);
}

const SQLFactory::Entry& SQLFactory::Find(ClassIDTYPE axClassID) const
{
    auto alFound = amEntries.find(axClassID);
    if (alFound == amEntries.end())
        throw DBServerException("No mapper for class " + std::to_string(axClassID));
    return alFound->second;
}

boost::shared_ptr<SQL> SQLFactory::CreateSQL(ClassIDTYPE axClassID, objectId* pxObject) const
{
    return Find(axClassID).amFromObject(pxObject);
}

boost::shared_ptr<SQL> SQLFactory::CreateSQL(ClassIDTYPE axClassID, const boost::shared_ptr<objectId>& rxObject) const
{
    return Find(axClassID).amFromShared(rxObject);
}

boost::shared_ptr<SQL> SQLFactory::CreateSQL(objectId* pxObject) const
{
    // The class is read from the object, so null must be refused here; the overload with an
    // explicit class passes null on to the creator.
    if (!pxObject)
        throw DBServerException("No object for a mapper");
    return CreateSQL(pxObject->GetClassID(), pxObject);
}

boost::shared_ptr<SQL> SQLFactory::CreateSQL(const boost::shared_ptr<objectId>& rxObject) const
{
    if (!rxObject)
        throw DBServerException("No object for a mapper");
    return CreateSQL(rxObject->GetClassID(), rxObject);
}

bool SQLFactory::IsRegistered(ClassIDTYPE axClassID) const
{
    return amEntries.count(axClassID) > 0;
}

SQLFactoryRegistrar::SQLFactoryRegistrar(ClassIDTYPE axClassID, const SQLFactory::CreatorFromObject& rxCreator,
                                         const std::string& rxTable)
    : amClassIDs{axClassID}
{
    // The shared pointer is only looked through, never kept by the mapper.
    SQLFactory::CreatorFromShared alFromShared = [rxCreator](const boost::shared_ptr<objectId>& rxObject) {
        return rxCreator(rxObject.get());
    };
    for (ClassIDTYPE alID : amClassIDs)
        SQLFactory::Instance().Register(alID, rxCreator, alFromShared, rxTable);
}

SQLFactoryRegistrar::~SQLFactoryRegistrar()
{
    for (ClassIDTYPE alID : amClassIDs)
        SQLFactory::Instance().Unregister(alID);
}
