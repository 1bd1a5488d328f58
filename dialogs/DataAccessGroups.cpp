#include "dialogs/DataAccessGroups.h"

#include "platform/base/AccessControl.h"
#include "platform/objdb/objectId.h"

#include <algorithm>

bool IsReadOnlyForUser(const objectId& rxObject)
{
    if (rxObject.IsReadOnly())
        return true;
    const std::string& rlGroup = rxObject.GetOwnerGroup();
    if (rlGroup.empty())
        return false;
    const std::vector<std::string> alWriteable = AccessControl::Get().GetWriteableDataAccessGroups();
    return std::find(alWriteable.begin(), alWriteable.end(), rlGroup) == alWriteable.end();
}
