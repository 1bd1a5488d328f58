#pragma once
// The query over classes whose table links an ObjectInfo row: objects whose
// name and description match patterns ("*" matches any text), created in a
// date range, of one owner group, or the one object of an id. The query
// keeps to what the logged-in user may read, under a parent he may read where
// the class has one, unless it is to see every row.

#include "platform/instrument/Query.h"
#include "platform/objdb/PtDate.h"

class ObjectIdQuery : public Query
{
public:
    ObjectIdQuery();
    ~ObjectIdQuery() override;

    // Each replaces the condition of its kind.
    void SetNameCondition(const std::string& rxName);
    // The name itself, compared case-blind by bound equality: "*" is a character here.
    void SetExactNameCondition(const std::string& rxName);
    void SetDescriptionCondition(const std::string& rxDescription);
    // 0: no id condition. With an id, the name, description and date
    // conditions do not apply.
    void SetIDCondition(int axID);
    void SetOwnerGroupCondition(const std::string& rxOwnerGroup);
    // The owner whose readable objects are found; without one (or with an
    // empty one) the logged-in user's.
    void SetReadOwnerCondition(const std::string& rxOwner);
    // Every stored row, whatever the user may read: for the name-clash
    // checks, which load nothing and only ask whether a row matches.
    void SetEveryRowCondition() { amEveryRow = true; }
    // True when a row matches; with SetEveryRowCondition over every row.
    bool FindsAny();
    // Created on a day from axFrom to axTo, both included.
    void SetDateCondition(const PtDate& rxFrom, const PtDate& rxTo);
    void SetSortOrderByName(bool axByName = true);

    int GetIDCondition() const { return amIDCondition; }
    const std::vector<std::string>& GetNameConditions() const { return amNameConditions; }
    const std::vector<std::string>& GetDescriptionConditions() const { return amDescriptionConditions; }

    std::string GetIDQuery() override;

protected:
    // Fill "S-Date-S", "S-ReadOwners-S", "A-AdditionalFromConditions-A" and
    // "A-AdditionalWhereConditions-A" of an id statement.
    void ApplyDateCondition(std::string& rxStatement);
    // Fills "ObjectInfo.Name LIKE 'O-Name-O'" with the name condition.
    void ApplyNameCondition(std::string& rxStatement);
    // Fills "S-ReadOwners-S": the owner-group condition, and the rows the
    // user may read now, each under a parent he may read.
    void ApplyUserCondition(std::string& rxStatement);
    void ApplySpecificConditions(std::string& rxStatement);
    // The rows whose parent the user may read now: rxLink names the parent's
    // row in rxParentTable, which links an ObjectInfo row. Empty while access
    // control is off or the query sees every row.
    std::string ReadableParentCondition(const std::string& rxLink, const std::string& rxParentTable);
    // What a class adds to the read condition for its parent; none by default.
    virtual std::string GetReadableParentCondition() { return std::string(); }
    bool SortsByName() const override { return amSortByName; }
    std::string GetReadOwner() const override { return amReadOwner; }

private:
    // "(<rxInfo>.OwnerGroup IS NULL OR ...)": the rows of that ObjectInfo
    // table (or alias) the user may read now; empty where no reading keeps
    // to groups.
    std::string ReadableGroupCondition(const std::string& rxInfo);

    std::vector<std::string> amNameConditions;
    bool amExactName = false;
    std::vector<std::string> amDescriptionConditions;
    int amIDCondition = 0;
    std::string amOwnerGroup;
    bool amHasOwnerGroup = false;
    std::string amReadOwner;
    bool amHasDates = false;
    PtDate amFrom;
    PtDate amTo;
    bool amSortByName = false;
    bool amEveryRow = false;
};
