#pragma once
// A query for stored objects of one class: an id statement of the derived
// class, whose values are bound parameters, gives the ids; Execute loads the
// objects through the class's mapper and answers them in the order of the
// sorted ids.

#include "platform/objdb/ClassIDTYPE.h"
#include "platform/objdb/SQLParameters.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class objectId;

class Query
{
public:
    Query();
    virtual ~Query();

    // Runs the id statement with its parameters.
    virtual std::vector<int> GetIDs();
    // The id statement; values it holds go to GetParameters as it is built.
    virtual std::string GetIDQuery() = 0;
    // Ascending ids, that is in the order the objects were stored.
    virtual void SortResults(std::vector<int>& rxIDs);
    virtual ClassIDTYPE GetClassID() const = 0;
    virtual std::string GetAdditionalFromConditions();
    virtual std::string GetAdditionalWhereConditions();

    // The loaded objects, only those the user may read. Database failures
    // throw.
    std::vector<boost::shared_ptr<objectId>> Execute(bool axFacadeOnly);
    std::string GetTableName() const;

protected:
    // The values of the statement that GetIDQuery is building.
    SQLParameters& GetParameters() { return amParameters; }
    // A parameter holding the value, for the statement text.
    std::string Bind(const SQLValue& rxValue);
    // Execute sorts the objects by name when this answers true.
    virtual bool SortsByName() const;
    // The user whose read rights Execute keeps to; empty: the logged-in user.
    virtual std::string GetReadOwner() const { return std::string(); }

private:
    SQLParameters amParameters;
};
