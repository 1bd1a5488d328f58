#include "platform/objdb/SQL.h"

#include "platform/base/Assertion.h"

SQL::~SQL() = default;

void SQL::DeleteByIDs(const std::string&, const std::string&)
{
    // A delete that deletes nothing must not pass for done.
    ShowDataError("Must be overloaded.", "SQL", __LINE__);
}

std::vector<boost::shared_ptr<objectId>> SQL::GetExistingObjects(const std::string&)
{
    return {};
}
