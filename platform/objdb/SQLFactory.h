#pragma once
// The mappers by class identifier: a new mapper for a class and an object,
// or for an object by its own class.

#include "platform/objdb/ClassIDTYPE.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

class SQL;
class objectId;

class SQLFactory
{
public:
    using CreatorFromObject = boost::function<boost::shared_ptr<SQL>(objectId*)>;
    using CreatorFromShared = boost::function<boost::shared_ptr<SQL>(const boost::shared_ptr<objectId>&)>;

    static SQLFactory& Instance();
    virtual ~SQLFactory() = default;

    // A class registered again takes the new creators.
    virtual void Register(ClassIDTYPE axClassID, const CreatorFromObject& rxFromObject,
                          const CreatorFromShared& rxFromShared, const std::string& rxTable);
    virtual void Unregister(ClassIDTYPE axClassID);

    // Throw DBServerException for a class without a mapper.
    boost::shared_ptr<SQL> CreateSQL(ClassIDTYPE axClassID, objectId* pxObject) const;
    boost::shared_ptr<SQL> CreateSQL(ClassIDTYPE axClassID, const boost::shared_ptr<objectId>& rxObject) const;
    boost::shared_ptr<SQL> CreateSQL(objectId* pxObject) const;
    boost::shared_ptr<SQL> CreateSQL(const boost::shared_ptr<objectId>& rxObject) const;
    bool IsRegistered(ClassIDTYPE axClassID) const;
    size_t GetRegisteredCount() const { return amEntries.size(); }

private:
    struct Entry
    {
        CreatorFromObject amFromObject;
        CreatorFromShared amFromShared;
        std::string amTable;
    };
    const Entry& Find(ClassIDTYPE axClassID) const;

    std::map<ClassIDTYPE, Entry> amEntries;
};

// Registers one mapper for a class from construction to destruction.
class SQLFactoryRegistrar
{
public:
    SQLFactoryRegistrar(ClassIDTYPE axClassID, const SQLFactory::CreatorFromObject& rxCreator,
                        const std::string& rxTable);
    ~SQLFactoryRegistrar();
    SQLFactoryRegistrar(const SQLFactoryRegistrar&) = delete;
    SQLFactoryRegistrar& operator=(const SQLFactoryRegistrar&) = delete;

private:
    std::vector<ClassIDTYPE> amClassIDs;
};

// The creator of a mapper class for SQLFactoryRegistrar.
template <typename XSQL> boost::shared_ptr<SQL> CreateMapper(objectId* pxObject)
{
    return boost::shared_ptr<SQL>(new XSQL(pxObject));
}
